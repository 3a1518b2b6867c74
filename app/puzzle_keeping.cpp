#include "app/puzzle_keeping.h"

#include "app/app.h"
#include "game/clock_file.h"
#include "platform/file_stream.h"
#include "platform/unkept_notice.h"

namespace {

bool hasPuzzleToWrite(const PuzzleBoard& board) {
    return board.active && (board.completed || (board.pieces != nullptr && board.drawOrder != nullptr));
}

}  // namespace

void tellReplacement(bool written, const char* what) {
    if (written) noteKept(what);
    else tellNotKept(what, describeFileError(lastReplaceError()));
}

bool keepPuzzle(App& app, bool tell) {
    const PuzzleBoard& board = app.gameMenu.board;
    app.autosave.cancel();
    if (!hasPuzzleToWrite(board)) return true;
    const bool unfinished = app.extras.unfinished(app);
    const char* what = unfinished ? kPuzzleNotKept : kFinishNotKept;
    const bool written = board.save();
    if (tell) tellReplacement(written, what);
    if (!written || !unfinished) return written;
    const bool clockWritten = app.extras.keepClock();
    if (tell) tellReplacement(clockWritten, kClockNotKept);
    return true;
}

void keepSettings(App& app, bool tell) {
    const Settings& now = app.settings;
    if (app.settingsReadable) {
        const bool written = saveSettings(now);
        if (tell) tellReplacement(written, kSettingsNotKept);
        return;
    }
    const Settings& read = app.readSettings;
    if (tell && (now.rotateKey != read.rotateKey || now.volumePercent != read.volumePercent))
        tellNotKept(kSettingsNotKept, "the settings file could not be read, and is left as it is");
}

void Autosave::moved(uint32_t now) {
    if (pending) return;
    pending = true;
    movedAt = now;
}

void Autosave::poll(App& app, uint32_t now) {
    if (pending && now - movedAt >= kDelay) keepPuzzle(app);
}
