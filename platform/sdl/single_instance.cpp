#include "platform/sdl/single_instance.h"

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

// $XDG_RUNTIME_DIR belongs to the user alone; without it /tmp is shared, so the uid goes in the name.
std::string basePath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tavorinex";
    return "/tmp/tavorinex-" + std::to_string(getuid());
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
    const int fd = open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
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
    const std::string lockPath = base + ".lock";
    socketPath = base + ".sock";
    lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) return Instance::Only;  // no lock can be had: run rather than refuse to start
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
