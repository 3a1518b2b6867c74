/*
 * Maps an SDL key code to the game's virtual-key code, or 0 for a key the game does not use.
 * Letters give their upper-case ASCII code whatever the shift state, and digits give their ASCII
 * code.
 */
#include "platform/sdl/key_codes.h"

#include "platform/os.h"

namespace sdl {

uint32_t virtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
    // F1 to F12 run in order in both numberings: F5 gives 112 + 4 = 116.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint32_t>(112 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint32_t>(97 + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_LEFT: return os::kKeyLeft;
        case SDLK_UP: return os::kKeyUp;
        case SDLK_RIGHT: return os::kKeyRight;
        case SDLK_DOWN: return os::kKeyDown;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return os::kKeyAction;
        case SDLK_SPACE: return os::kKeySpace;
        case SDLK_ESCAPE: return os::kKeyEscape;
        case SDLK_BACKSPACE: return os::kKeyBackspace;
        case SDLK_TAB: return os::kKeyTab;
        case SDLK_PAGEUP: return os::kKeyPageUp;
        case SDLK_PAGEDOWN: return os::kKeyPageDown;
        // SDL places keypad 0 after keypad 9, so it falls outside the 1 to 9 range above and is
        // mapped on its own.
        case SDLK_KP_0: return 96;
        default: return 0;
    }
}

}  // namespace sdl
