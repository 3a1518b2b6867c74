/*
 * Finds programs on PATH, picks the desktop's dialog program, and runs a dialog as a forked child
 * whose standard output comes back through a pipe. runDialog reads that pipe in short polls so
 * that the caller's pump keeps running while the dialog is open, then reaps the child and judges
 * the answer by its exit status.
 */
#include "platform/sdl/desktop_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sdl {

bool haveProgram(const char* name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string paths = path;
    size_t start = 0;
    while (start <= paths.size()) {
        size_t end = paths.find(':', start);
        if (end == std::string::npos) end = paths.size();
        const std::string candidate = paths.substr(start, end - start) + "/" + name;
        // Empty PATH entries are skipped. The loop also runs once past the last colon, so
        // "/usr/bin:" checks /usr/bin and then stops with start one past the end.
        if (end > start && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

DialogProgram dialogProgram() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const bool kde = desktop != nullptr && std::strstr(desktop, "KDE") != nullptr;
    if (kde && haveProgram("kdialog")) return DialogProgram::Kdialog;
    if (haveProgram("zenity")) return DialogProgram::Zenity;
    if (haveProgram("kdialog")) return DialogProgram::Kdialog;
    return DialogProgram::None;
}

bool runDialog(const std::vector<std::string>& arguments, std::string& output, bool (*pump)()) {
    if (arguments.empty()) return false;
    int pipeFds[2];
    // With O_CLOEXEC neither pipe end survives the exec. The copy dup2 makes carries no such flag,
    // so standard output alone stays open in the dialog, and the read below sees end of file once
    // the dialog exits.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        // The toolkits' warnings are no concern of the player's terminal.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when exec fails; status 127 makes runDialog return false.
        _exit(127);
    }
    close(pipeFds[1]);
    output.clear();
    char buffer[512];
    for (;;) {
        pollfd p = {pipeFds[0], POLLIN, 0};
        // Waking every 30 ms lets pump run even while the dialog writes nothing.
        const int ready = poll(&p, 1, 30);
        if (ready > 0) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            output.append(buffer, static_cast<size_t>(n));
        }
        if (pump != nullptr && !pump()) {
            kill(pid, SIGTERM);
            output.clear();
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    // The wait is retried after a signal interrupts it, so the child is reaped before its status
    // is read.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    // A dialog ended by SIGTERM did not exit normally, so it counts as a refusal.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace sdl
