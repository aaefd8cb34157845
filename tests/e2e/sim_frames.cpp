/*
 * Rebuilds frames from the simulator's RX log lines, one per line and in log order, then lets a
 * test ask a frame for its code or payload. Both accessors work on the raw bytes at fixed offsets
 * and give an empty answer when the frame is too short.
 */
#include "sim_frames.h"

#include <sstream>

#include "link/frame.h"

namespace e2e {
namespace {

constexpr std::size_t kTrailerLength = 3;  // checksum (2) and end byte

}  // namespace

std::uint8_t ReceivedFrame::Code() const {
    return bytes.size() > devlink::kCodeOffset ? bytes[devlink::kCodeOffset] : 0;
}

std::vector<std::uint8_t> ReceivedFrame::Payload() const {
    // Without this check a short frame would make the begin iterator pass the end one.
    if (bytes.size() < devlink::kPayloadOffset + kTrailerLength) return {};
    return {bytes.begin() + devlink::kPayloadOffset, bytes.end() - kTrailerLength};
}

std::vector<ReceivedFrame> ReceivedFrames(const lab::SimLogReader& log) {
    std::vector<ReceivedFrame> frames;
    // "TIME RX from=IP:PORT to=IP len=N HH HH ..."
    for (const std::string& line : log.Events("RX")) {
        std::istringstream words(line);
        std::string time, event;
        words >> time >> event;
        ReceivedFrame frame;
        for (std::string word; words >> word;) {
            if (word.rfind("to=", 0) == 0) {
                frame.to = word.substr(3);
            } else if (word.size() == 2 && word.find('=') == std::string::npos) {
                // Only two-character words without '=' are bytes, so "len=20" is skipped and "1F"
                // becomes 31.
                frame.bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace e2e
