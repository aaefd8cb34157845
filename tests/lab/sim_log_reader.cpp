/*
 * Turns the simulator's text log into line counts, device states and search records. Each query
 * reads the whole file again through Lines(), so nothing is cached and lines appended in the
 * meantime appear in the next call. DeviceState replays changes in file order, while
 * DeviceRecordOf needs just a START line. WaitForMore compares Count with a number the caller must
 * take before it triggers the event.
 */
#include "sim_log_reader.h"

#include <array>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace lab {
namespace {

constexpr auto kWaitLimit = std::chrono::seconds(10);
constexpr auto kPollPause = std::chrono::milliseconds(20);

// "TIME EVENT rest..." -> EVENT
std::string EventOf(const std::string& line) {
    // A line with fewer than two words leaves the event empty, so it matches no named event.
    std::istringstream words(line);
    std::string time;
    std::string event;
    words >> time >> event;
    return event;
}

// The value of "key=value" among a line's words.
std::optional<std::string> Item(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        // The search from position 0 accepts a prefix only, and the "=" keeps a longer key from
        // matching. For the key "device", the word "device=CAM1" gives "CAM1"; the first match
        // wins.
        if (word.rfind(key + "=", 0) == 0) return word.substr(key.size() + 1);
    }
    return std::nullopt;
}

bool ForDevice(const std::string& line, const std::string& device) {
    // A line without a device item yields an empty optional, which equals no string, not even an
    // empty one.
    return Item(line, "device") == device;
}

std::uint8_t HexByte(const std::string& text) {
    // Accepts digits with or without 0x, so "21" gives 33. Text that does not start with a hex
    // number makes stoul throw.
    return static_cast<std::uint8_t>(std::stoul(text, nullptr, 16));
}

}  // namespace

std::vector<std::string> SimLogReader::Lines() const {
    // A file that cannot be opened gives no lines instead of an error.
    std::ifstream file(path_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> SimLogReader::Events(const std::string& event) const {
    std::vector<std::string> matching;
    for (const std::string& line : Lines()) {
        if (EventOf(line) == event) matching.push_back(line);
    }
    return matching;
}

std::optional<devlink::SwitcherAllData> SimLogReader::DeviceState(const std::string& device) const {
    std::optional<devlink::SwitcherAllData> state;
    for (const std::string& line : Lines()) {
        const std::string event = EventOf(line);
        if (!ForDevice(line, device)) continue;
        if (event == "START") {
            const auto hex = Item(line, "state");
            // Two hex digits are needed for each state byte; a START line of another length makes
            // the whole answer empty.
            if (!hex || hex->size() != 2 * devlink::kSwitcherStateSize) return std::nullopt;
            // A later START begins a new record and drops the changes replayed so far.
            state.emplace();
            for (std::size_t i = 0; i < devlink::kSwitcherStateSize; ++i) {
                // Byte i comes from characters 2i and 2i+1 and goes to field i, so the field table
                // must keep the order of the logged bytes.
                state.value().*devlink::kSwitcherFields[i].member = HexByte(hex->substr(2 * i, 2));
            }
        } else if (event == "STATE" && state) {
            // "TIME STATE device=NAME field old -> new"
            std::istringstream words(line);
            std::string time, kind, who, field, old_value, arrow;
            // Read as an int because extraction into a std::uint8_t takes one character: "42"
            // would become the code of '4'.
            int new_value = 0;
            words >> time >> kind >> who >> field >> old_value >> arrow >> new_value;
            for (const devlink::SwitcherField& f : devlink::kSwitcherFields) {
                if (field == f.name) state.value().*f.member = static_cast<std::uint8_t>(new_value);
            }
        }
    }
    return state;
}

std::optional<devlink::DeviceRecord> SimLogReader::DeviceRecordOf(const std::string& device,
                                                                  const std::string& ip) const {
    for (const std::string& line : Events("START")) {
        if (!ForDevice(line, device)) continue;
        const auto type = Item(line, "type");
        const auto id = Item(line, "id");
        const auto variant = Item(line, "variant");
        // The address must be shorter than ipText, so the copy below leaves at least one byte
        // after it untouched.
        if (!type || !id || !variant || ip.size() >= sizeof(devlink::DeviceRecord::ipText)) {
            return std::nullopt;
        }
        devlink::DeviceRecord record;
        std::memcpy(record.ipText, ip.data(), ip.size());
        record.devType = HexByte(*type);
        record.devId = HexByte(*id);
        record.devVariant = HexByte(*variant);
        return record;
    }
    return std::nullopt;
}

std::size_t SimLogReader::Count(const std::string& fragment) const {
    std::size_t count = 0;
    // A line adds one at most, however often it holds the fragment.
    for (const std::string& line : Lines()) count += line.find(fragment) != std::string::npos;
    return count;
}

bool SimLogReader::WaitForMore(const std::string& fragment, std::size_t seen) const {
    // The steady clock keeps the limit right if the system time is changed during the wait.
    const auto give_up = std::chrono::steady_clock::now() + kWaitLimit;
    while (Count(fragment) <= seen) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(kPollPause);
    }
    return true;
}

}  // namespace lab
