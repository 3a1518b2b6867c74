#include "platform/sdl/single_instance.h"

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

void askFirstCopyToRaise() {
    sockaddr_un address;
    if (!fillAddress(address, socketPath)) return;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const char request = 'r';
        (void)!write(fd, &request, 1);
    }
    close(fd);
}

}  // namespace

bool claimSingleInstance() {
    const std::string base = basePath();
    socketPath = base + ".sock";
    lockFd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) return true;  // no lock can be had: run rather than refuse to start
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        close(lockFd);
        lockFd = -1;
        askFirstCopyToRaise();
        return false;
    }
    sockaddr_un address;
    if (!fillAddress(address, socketPath)) return true;
    unlink(socketPath.c_str());  // left behind by a copy that crashed; we hold the lock now
    listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd >= 0 && (bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
                          listen(listenFd, 4) != 0)) {
        close(listenFd);
        listenFd = -1;
    }
    return true;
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
