// The browser's dialogs: message boxes and the Yes/No question as HTML dialogs over the canvas, the
// colour chooser as the browser's colour input, the picture chooser as a file input whose file is kept
// in the player's storage. The game waits for each answer, as on the desktop.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/dialog_arguments.h"
#include "platform/os.h"
#include "platform/web/web_page.h"

EM_ASYNC_JS(int, tv_message_box, (const char* text, const char* caption, int question), {
    return await Module.tv.messageBox(UTF8ToString(text), UTF8ToString(caption), question != 0);
});
EM_ASYNC_JS(int, tv_choose_colour, (int start), { return await Module.tv.chooseColour(start); });
EM_ASYNC_JS(char*, tv_choose_picture, (), { return await Module.tv.choosePicture(); });

namespace os {

MessageBoxAnswer showMessageBox(const char* text, const char* caption, MessageBoxKind kind) {
    const bool question = kind == MessageBoxKind::YesNo;
    const int answer = tv_message_box(screenText(text).c_str(), caption, question ? 1 : 0);
    const MessageBoxAnswer result =
        !question ? MessageBoxAnswer::Ok : answer == 1 ? MessageBoxAnswer::Yes : MessageBoxAnswer::No;
    const char* name = result == MessageBoxAnswer::Yes ? "yes" : result == MessageBoxAnswer::No ? "no" : "ok";
    web::logLine(std::string("message \"") + text + "\" \"" + caption + "\" -> " + name);
    return result;
}

bool chooseColour(uint32_t& colour) {
    // The page opens on the current colour and answers 0xRRGGBB, or -1 when the player cancels.
    const int start = static_cast<int>((colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
    const int rgb = tv_choose_colour(start);
    if (rgb < 0) return false;
    colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    return true;
}

// The browser's file input opens where the browser likes; the start folder means nothing there.
FileChoice chooseImageFile(std::string& path, const std::string&) {
    const std::string chosen = web::takeString(tv_choose_picture());
    if (chosen.empty()) return FileChoice::Cancelled;
    path = chosen;
    web::logLine("file chooser -> " + chosen);
    return FileChoice::Chosen;
}

}  // namespace os
