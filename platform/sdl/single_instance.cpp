#include "platform/sdl/single_instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sdl {
namespace {

int lockFd = -1;
int listenFd = -1;
std::string socketPath;

// Something at `path` that is the player's own, not a link, and writable by no one else.
bool ownedAndPrivate(const struct stat& info) {
    return info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// $XDG_RUNTIME_DIR belongs to the user alone; without it the temporary folder is shared, so the lock
// and the socket go in a folder of the player's own there, made private. Empty when that folder is
// taken by a link, a file or another user's folder: any of them could be laid there by another user.
std::string basePath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tavorinex";
    const char* temporary = std::getenv("TMPDIR");
    std::string folder = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    if (folder.back() != '/') folder += '/';
    folder += "tavorinex-" + std::to_string(getuid());
    struct stat info;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    // The player's own folder opened to others is closed again; the sticky temporary folder keeps
    // anyone else from putting another in its place meanwhile.
    const bool own = lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
    if (own && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) chmod(folder.c_str(), 0700);
    if (!own || lstat(folder.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        std::fprintf(stderr,
                     "tavorinex: %s is not a private folder of this user; a second copy of the game will not be "
                     "noticed.\n",
                     folder.c_str());
        return "";
    }
    return folder + "/tavorinex";
}

// Opens the lock file without following a link, and keeps it only when it is the player's own regular
// file.
int openLockFile(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ownedAndPrivate(info)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool fillAddress(sockaddr_un& address, const std::string& path) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// The display this copy shows its window on: DISPLAY without its screen number (":0.0" and ":0" are one
// server), else WAYLAND_DISPLAY; empty for none.
std::string displayName() {
    const char* x = std::getenv("DISPLAY");
    if (x != nullptr && x[0] != '\0') {
        std::string name = x;
        const size_t colon = name.rfind(':');
        const size_t dot = name.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos) name.erase(dot);
        return name;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr ? wayland : "";
}

// The first copy's display as it wrote it into the lock file: the text before the first line end, empty
// while it is not written yet.
std::string runningDisplay(const std::string& lockPath) {
    const int fd = openLockFile(lockPath, O_RDONLY);
    if (fd < 0) return "";
    char text[256];
    const ssize_t n = read(fd, text, sizeof text);
    close(fd);
    if (n <= 0) return "";
    const char* end = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(n)));
    return end == nullptr ? "" : std::string(text, static_cast<size_t>(end - text));
}

// The lock file is rewritten in place, not replaced: the lock belongs to the file the copies opened. The
// name goes in before the old text is cut off, so a reader sees a whole line or none.
void recordDisplay(const std::string& name) {
    const std::string line = name + "\n";
    if (pwrite(lockFd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size()))
        (void)!ftruncate(lockFd, static_cast<off_t>(line.size()));
}

bool askFirstCopyToRaise() {
    sockaddr_un address;
    if (!fillAddress(address, socketPath)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // The first copy takes the connection itself as the request and may close it before the byte
    // arrives: the byte is sent without the broken-pipe signal, which would end this copy unheard.
    const bool asked = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (asked) {
        const char request = 'r';
        (void)!send(fd, &request, 1, MSG_NOSIGNAL);
    }
    close(fd);
    return asked;
}

Instance answerSecondStart(const std::string& lockPath) {
    const std::string running = runningDisplay(lockPath);
    const std::string own = displayName();
    if (!running.empty() && running != own) {
        std::fprintf(stderr, "Tavorinex is already running on display %s; only one copy can run at a time.\n",
                     running.c_str());
        return Instance::OtherDisplay;
    }
    if (askFirstCopyToRaise())
        std::fputs("Tavorinex is already running; its window was brought forward.\n", stderr);
    else
        std::fputs("Tavorinex is already running.\n", stderr);
    return Instance::Raised;
}

}  // namespace

Instance claimSingleInstance() {
    const std::string base = basePath();
    if (base.empty()) return Instance::Only;  // no lock can be had: run rather than refuse to start
    const std::string lockPath = base + ".lock";
    socketPath = base + ".sock";
    lockFd = openLockFile(lockPath, O_RDWR | O_CREAT);
    if (lockFd < 0) {
        socketPath.clear();
        return Instance::Only;
    }
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        lockFd = -1;
        return answerSecondStart(lockPath);
    }
    recordDisplay(displayName());
    sockaddr_un address;
    if (!fillAddress(address, socketPath)) return Instance::Only;
    unlink(socketPath.c_str());  // left behind by a copy that crashed; we hold the lock now
    listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd >= 0 && (bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                          listen(listenFd, 4) != 0)) {
        close(listenFd);
        listenFd = -1;
    }
    return Instance::Only;
}

bool raiseRequested() {
    if (listenFd < 0) return false;
    bool requested = false;
    for (;;) {
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) break;
        requested = true;
        close(fd);
    }
    return requested;
}

void releaseSingleInstance() {
    if (listenFd >= 0) {
        close(listenFd);
        unlink(socketPath.c_str());
        listenFd = -1;
    }
    if (lockFd >= 0) {
        close(lockFd);
        lockFd = -1;
    }
}

}  // namespace sdl
