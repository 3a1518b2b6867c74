/*
 * Reports how a file replacement went, and starts the autosave's wait when a move is finished.
 */
#include "app/puzzle_keeping.h"

#include "platform/file_stream.h"
#include "platform/unkept_notice.h"

void tellReplacement(bool written, const char* what) {
    if (written) noteKept(what);
    else tellNotKept(what, describeFileError(lastReplaceError()));
}

void Autosave::moved(uint32_t now) {
    // Keeps the first unwritten move's time, so a quick run of moves is saved 500 ms after its
    // first move.
    if (pending) return;
    pending = true;
    movedAt = now;
}
