// A device link on the fake network, with windows that record what the link
// asked of them and a capture of every trace line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/device_link.h"
#include "link/trace.h"
#include "link_test_access.h"
#include "net/fake_system.h"
#include "session_test_access.h"

namespace testing_support {

class RecordingWindows : public devlink::LinkMessages {
  public:
    struct Box {
        std::string text;
        std::string caption;  // empty for the application's own box
    };

    void ShowAppMessage(std::string_view text) override {
        boxes.push_back({std::string(text), {}});
    }
    void ShowErrorMessage(std::string_view text, std::string_view caption) override {
        boxes.push_back({std::string(text), std::string(caption)});
    }

    std::vector<Box> boxes;
};

// The device list's text of every device the last search found, in order.
std::vector<std::string> ListedDevices(const devlink::DeviceLink& link);

// Collects trace lines while it lives.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    int Count(const std::string& line) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    devlink::TraceSink previous_;
};

inline constexpr net::Endpoint kDeviceA{0x0A4D000B, 7000};   // 10.77.0.11
inline constexpr net::Endpoint kDeviceB{0x0A4D000C, 7000};   // 10.77.0.12
inline constexpr net::Endpoint kStranger{0x0A4D0063, 7000};  // 10.77.0.99

// Puts a device in the link's table at index and selects it, as if a search
// had found it there.
void PutSelectedDevice(devlink::DeviceLink& link, int index, net::Endpoint device,
                       std::uint8_t dev_type = 0x42, std::uint8_t dev_id = 0x07);

struct LinkHarness {
    explicit LinkHarness(std::uint32_t start_tick = 0) : system(start_tick) {}

    void SelectDevice(int index, net::Endpoint device, std::uint8_t dev_type = 0x42,
                      std::uint8_t dev_id = 0x07) {
        PutSelectedDevice(link, index, device, dev_type, dev_id);
    }

    net::FakeSystem system;
    RecordingWindows windows;
    devlink::DeviceLink link{system, windows};
    TraceCapture trace;
};

// The same around a switcher session.
struct SessionHarness {
    void SelectDevice(int index, net::Endpoint device, std::uint8_t dev_type = 0x42,
                      std::uint8_t dev_id = 0x07) {
        PutSelectedDevice(session::SessionTestAccess::Link(session), index, device, dev_type,
                          dev_id);
    }

    net::FakeSystem system;
    RecordingWindows windows;
    session::SwitcherSession session{system, windows};
    TraceCapture trace;
};

// A search answer: A5 6C, length, type, id, zeros, variant at 14, code 0xFF at
// 16, name bytes and "-x-" at 18, checksum, AE.
std::vector<std::uint8_t> SearchAnswer(std::string_view name, std::uint8_t dev_type,
                                       std::uint8_t dev_id, std::uint8_t variant);
// An acknowledgement: code at 16, status at 17, value at 18 and 19.
std::vector<std::uint8_t> AckDatagram(std::uint8_t code, std::uint8_t status, std::uint8_t low,
                                      std::uint8_t high = 0);
// A 59-byte state reply carrying the record at 33-55.
std::vector<std::uint8_t> StateReply(const devlink::SwitcherAllData& state);

}  // namespace testing_support
