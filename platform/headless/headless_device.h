// The device the headless backend stands for: its clock, window, message queue and frame memory, and the
// log of everything it shows the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/message_queue.h"

namespace headless {

struct Device {
    Config config;
    uint32_t clock = 0;
    MessageQueue queue;
    std::vector<std::string> log;
    bool echo = false;
    bool windowOpen = false;
    bool displayOpen = false;
    std::vector<uint16_t> frame;  // the frame memory, one span of the layout
    int32_t minOffset = 0;
    uint32_t presented = 0;
    int32_t lastState = -1;
    std::vector<uint32_t> sleeps;
    uint32_t lastVolume = 0;
    uint32_t chooserStart = 0;

    void logLine(const std::string& line);
    // The frame memory's lowest and highest offsets from the pixel (0, 0), in pixels.
    void layoutOffsets(int32_t& lowest, int32_t& highest) const;
};

// The one device; headless::reset starts it afresh.
Device& device();

}  // namespace headless
