/*
 * Keeps two first-in, first-out queues. postDroppedFile stores the path before it posts
 * kMsgDropFile, so whoever takes that message finds the path waiting.
 */
#include "platform/message_queue.h"

void MessageQueue::post(uint32_t code, uint32_t wParam, uint32_t lParam) {
    messages.push_back({code, wParam, lParam});
}

bool MessageQueue::take(os::Message& message) {
    if (messages.empty()) return false;
    message = messages.front();
    messages.pop_front();
    return true;
}

void MessageQueue::postDroppedFile(const std::string& path) {
    droppedFiles.push_back(path);
    post(os::kMsgDropFile);
}

// This queue is separate from the message queue: paths come out in the order they were dropped,
// whichever message was taken.
bool MessageQueue::takeDroppedFile(std::string& path) {
    if (droppedFiles.empty()) return false;
    path = droppedFiles.front();
    droppedFiles.pop_front();
    return true;
}
