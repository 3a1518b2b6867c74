// A piece of a test run in a child process as a player who is not root: root reads and writes every
// file whatever its mode, so a file the player may not read can only be shown to another user. The
// child also keeps a test whose code may hang (an open that waits for good) from hanging the program.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures {

constexpr uid_t kNobody = 65534;

// The child's exit code; -1, the child killed, when it has not ended after `seconds`.
inline int inPlayerProcess(const std::function<int()>& body, int seconds = 30) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
        _exit(body());
    }
    if (pid < 0) return -2;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

}  // namespace fixtures
