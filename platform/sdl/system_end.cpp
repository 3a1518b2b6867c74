#include "platform/sdl/system_end.h"

#include <csignal>
#include <cstring>
#include <initializer_list>

#include <X11/Xlib.h>
#include <unistd.h>

namespace sdl {
namespace {

volatile std::sig_atomic_t endingSignal = 0;

void (*displayLostSave)(void*) = nullptr;
void* displayLostContext = nullptr;

// The handler only notes the signal: the save runs in the main loop, so a second signal cannot cut it
// short, and SA_RESTART resumes the writes it interrupts.
void onEndingSignal(int) { endingSignal = 1; }

// Xlib calls this on a broken connection and exits the process if it returns. Exiting through exit()
// would run SDL's shut-down on the dead connection, which never ends; the board is whole in memory, so
// it is saved here and the process ends at once.
int onDisplayLost(Display*) {
    static const char kMessage[] = "tavorinex: the connection to the display was lost\n";
    (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    if (displayLostSave != nullptr) displayLostSave(displayLostContext);
    _exit(1);
}

}  // namespace

void catchEndingSignals() {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction previous;
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = onEndingSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool takeEndingSignal() {
    if (endingSignal == 0) return false;
    endingSignal = 0;
    return true;
}

bool endingSignalPending() { return endingSignal != 0; }

void setDisplayLostSave(void (*save)(void* context), void* context) {
    displayLostSave = save;
    displayLostContext = context;
}

void watchDisplayConnection() { XSetIOErrorHandler(onDisplayLost); }

}  // namespace sdl
