// The dialogs of the real game: message boxes, the colour chooser and the picture chooser, through the
// desktop's dialog program when there is one, otherwise SDL's own box and the in-window chooser.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "platform/dialog_arguments.h"
#include "platform/os.h"
#include "platform/sdl/colour_chooser.h"
#include "platform/sdl/desktop_dialog.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/system_end.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The user's Pictures folder as the desktop names it, else ~/Pictures, else the home folder.
std::string pictureFolder() {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable != nullptr ? homeVariable : "";
    std::string folder;
    if (sdl::haveProgram("xdg-user-dir") && sdl::runDialog({"xdg-user-dir", "PICTURES"}, folder, nullptr) &&
        isDirectory(folder))
        return folder;
    if (isDirectory(home + "/Pictures")) return home + "/Pictures";
    return isDirectory(home) ? home : ".";
}

}  // namespace

namespace os {

using sdl::framePoint;
using sdl::present;
using sdl::pumpWhileModal;
using sdl::win;

MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    const bool question = kind == MessageBoxKind::YesNo;
    const bool error = !question && SDL_strcmp(caption, "Error") == 0;
    const DialogProgram program = sdl::dialogProgram();
    if (program != DialogProgram::None) {
        // The dialog program answers Yes (or OK) with exit status 0; the window keeps repainting meanwhile.
        std::string out;
        const bool yes = sdl::runDialog(messageBoxArguments(program, text, caption, question, error), out,
                                        pumpWhileModal);
        if (!question) return MessageBoxAnswer::Ok;
        // A question the system's end cut short (the dialog is closed with the game) was not answered.
        if (sdl::endingSignalPending()) return MessageBoxAnswer::NotShown;
        return yes ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    }
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
    const SDL_MessageBoxButtonData yesNo[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}};
    const std::string shown = screenText(text);
    SDL_MessageBoxData data = {};
    data.flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.window = win().window;
    data.title = caption;
    data.message = shown.c_str();
    data.numbuttons = question ? 2 : 1;
    data.buttons = question ? yesNo : ok;
    // SDL's box does not repaint the window behind it, so the last frame is put there first.
    present();
    int button = -1;
    const bool shownOnScreen = SDL_ShowMessageBox(&data, &button) == 0;
    if (!shownOnScreen) std::fprintf(stderr, "%s: %s (%s)\n", caption, shown.c_str(), SDL_GetError());
    // Clicks and keys that reached the game window while the box was open are dropped, as with the
    // dialog programs.
    pumpWhileModal();
    if (!question) return MessageBoxAnswer::Ok;
    if (!shownOnScreen || sdl::endingSignalPending()) return MessageBoxAnswer::NotShown;
    return button == 1 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
}

bool chooseColour(uint32_t& colour) {
    std::string out;
    unsigned r = 0, g = 0, b = 0;
    if (sdl::haveProgram("zenity")) {
        if (!sdl::runDialog(colourChooserArguments(DialogProgram::Zenity, colour), out, pumpWhileModal)) return false;
        if (std::sscanf(out.c_str(), "rgb(%u,%u,%u)", &r, &g, &b) != 3 &&
            std::sscanf(out.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3)
            return false;
    } else if (sdl::haveProgram("kdialog")) {
        if (!sdl::runDialog(colourChooserArguments(DialogProgram::Kdialog, colour), out, pumpWhileModal)) return false;
        if (std::sscanf(out.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3) return false;
    } else {
        // The chooser is drawn over the game's frame. The game presents only what it changes itself, so
        // its frame is put back and shown again whatever the answer.
        const std::vector<uint16_t> kept = win().frame;
        const bool chosen = sdl::chooseColourInWindow(colour, win().frame.data(), framePoint, [] { endDraw(); });
        win().frame = kept;
        endDraw();
        return chosen;
    }
    colour = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
    return true;
}

FileChoice chooseImageFile(std::string& path, const std::string& startFolder) {
    const DialogProgram program = sdl::dialogProgram();
    if (program == DialogProgram::None) return FileChoice::Unavailable;
    const std::string folder = isDirectory(startFolder) ? startFolder : pictureFolder();
    std::string out;
    if (!sdl::runDialog(pictureChooserArguments(program, folder), out, pumpWhileModal) || out.empty())
        return FileChoice::Cancelled;
    path = out;
    return FileChoice::Chosen;
}

}  // namespace os
