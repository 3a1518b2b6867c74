// The window's message queue as the desktop and headless backends keep it: messages in the order they
// were posted, and the paths of the files dropped on the window, each announced by a kMsgDropFile.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/os.h"

struct MessageQueue {
    std::deque<os::Message> messages;
    std::deque<std::string> droppedFiles;

    void post(uint32_t code, uint32_t wParam = 0, uint32_t lParam = 0);
    bool empty() const { return messages.empty(); }
    // The last message posted is `code`.
    bool endsWith(uint32_t code) const { return !messages.empty() && messages.back().code == code; }
    // The oldest message, taken off the queue; false when there is none.
    bool take(os::Message& message);
    // Keeps the path for takeDroppedFile and posts kMsgDropFile.
    void postDroppedFile(const std::string& path);
    bool takeDroppedFile(std::string& path);
};
