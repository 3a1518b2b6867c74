// The real game's window with a start-up that lasts as long as a test wants: it makes the window as the
// game does, reads no message until the file GATE exists (the game loading its pictures and sounds),
// then prints every stylus and key message it gets, one a line, until Escape ends it.
// Usage: startup_input GATE
#include <unistd.h>

#include <cstdio>

#include "platform/os.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_input GATE\n");
        return 2;
    }
    if (!os::createWindow("Tavorinex")) return 1;
    while (access(argv[1], F_OK) != 0) usleep(10000);
    for (;;) {
        os::Message m;
        if (!os::peekMessage(m)) {
            os::idleWait();
            continue;
        }
        const unsigned x = m.lParam & 0xFFFF, y = m.lParam >> 16;
        switch (m.code) {
            case os::kMsgStylusDown: std::printf("down %u %u\n", x, y); break;
            case os::kMsgStylusMove: std::printf("move %u %u\n", x, y); break;
            case os::kMsgStylusUp: std::printf("up %u %u\n", x, y); break;
            case os::kMsgKeyDown:
                if (m.wParam == os::kKeyEscape) return 0;
                std::printf("key %u\n", static_cast<unsigned>(m.wParam));
                break;
            default: break;
        }
    }
}
