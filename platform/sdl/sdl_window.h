// What the SDL backend's files share: the one window with its frame and message queue, and the calls
// that the dialogs make on it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/message_queue.h"
#include "platform/os.h"
#include "platform/screen_geometry.h"
#include "platform/sdl/window_bar.h"

namespace sdl {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint16_t> frame = std::vector<uint16_t>(kFrameWidth * kFrameHeight, 0);
    std::vector<uint16_t> landscape = std::vector<uint16_t>(kLandscapeWidth * kLandscapeHeight, 0);
    std::vector<uint16_t> shown;  // the frame last put on the window; exposes repaint it from the texture
    MessageQueue queue;
    WindowBar bar;  // where the picture lies in the window, and the buttons beside it
    bool stylusDown = false;
    bool displayOpen = false;
};


Window& win();
void post(uint32_t code, uint32_t wParam = 0, uint32_t lParam = 0);
void postCloseOnce();
// The frame point under a point of the window, clamped to the screen.
uint32_t framePoint(int windowX, int windowY);
// Puts the texture on the window again, as it was last drawn.
void present();
// While a modal dialog is open the window keeps repainting and answering the window manager, but takes
// no input; a click on its close button is kept for when the dialog has closed. False when the system
// closes the game, which ends the dialog.
bool pumpWhileModal();

}  // namespace sdl
