/*
 * Builds the byte frames a switcher would send and stages a device link, so tests can run
 * exchanges without a real search. Each frame starts in Head, gets its payload appended and is
 * closed by Seal, which must come last because the length and checksum depend on everything before
 * them. The trace capture works separately, by swapping the process's trace sink for its own
 * lifetime.
 */
#include "link_harness.h"

#include <algorithm>
#include <cstring>

#include "link/frame.h"
#include "net/ipv4_text.h"

namespace testing_support {

std::vector<std::string> ListedDevices(const devlink::DeviceLink& link) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < link.device_count(); ++i) {
        texts.push_back(devlink::DeviceEntryText(link.device_table()[i]));
    }
    return texts;
}

// The sink holds this object's address and does not pass lines on to the previous sink. lines_ is
// declared before previous_, so it already exists when the sink goes in.
TraceCapture::TraceCapture()
    : previous_(
          devlink::SetTraceSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

// Nested captures must end in reverse order, or a sink pointing at a dead capture is put back.
TraceCapture::~TraceCapture() {
    devlink::SetTraceSink(std::move(previous_));
}

int TraceCapture::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void PutSelectedDevice(devlink::DeviceLink& link, int index, net::Endpoint device,
                       std::uint8_t dev_type, std::uint8_t dev_id) {
    devlink::LinkState& state = devlink::LinkTestAccess::State(link);
    devlink::DeviceRecord& record = state.m_device_table[static_cast<std::size_t>(index)];
    // Clearing first leaves zeros after the address text, which is copied without a terminator.
    // The port is not stored.
    record = {};
    const std::string text = net::FormatIpv4(device.ip);
    std::memcpy(record.ipText, text.data(), text.size());
    record.devType = dev_type;
    record.devId = dev_id;
    state.m_device_index = static_cast<std::int8_t>(index);
    // The count only grows: index 2 in an empty table makes it 3, while index 0 in a table of 3
    // leaves it 3.
    state.m_device_count =
        static_cast<std::uint8_t>(std::max<int>(state.m_device_count, index + 1));
}

namespace {

void Seal(std::vector<std::uint8_t>& frame) {
    // The 3 covers the two checksum bytes and the end byte still to come: an acknowledgement has
    // 20 bytes here, so its length is 23, stored as 17 00.
    const std::size_t length = frame.size() + 3;
    frame[2] = static_cast<std::uint8_t>(length & 0xFF);
    frame[3] = static_cast<std::uint8_t>(length >> 8);
    const std::uint16_t sum = devlink::FrameChecksum(frame);
    frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(sum >> 8));
    frame.push_back(0xAE);
}

std::vector<std::uint8_t> Head(std::uint8_t dev_type, std::uint8_t dev_id, std::uint8_t code) {
    // Bytes 2 and 3 stay zero until Seal; the code is the last byte, so payloads start at 17.
    std::vector<std::uint8_t> frame(17, 0);
    frame[0] = 0xA5;
    frame[1] = 0x6C;
    frame[4] = dev_type;
    frame[5] = dev_id;
    frame[6] = 0x01;
    frame[16] = code;
    return frame;
}

}  // namespace

std::vector<std::uint8_t> SearchAnswer(std::string_view name, std::uint8_t dev_type,
                                       std::uint8_t dev_id, std::uint8_t variant) {
    std::vector<std::uint8_t> frame = Head(dev_type, dev_id, 0xFF);
    frame[14] = variant;
    frame.push_back(0x00);  // byte 17, before the name
    frame.insert(frame.end(), name.begin(), name.end());
    for (const char c : std::string_view("-x-")) frame.push_back(static_cast<std::uint8_t>(c));
    Seal(frame);
    return frame;
}

std::vector<std::uint8_t> AckDatagram(std::uint8_t code, std::uint8_t status, std::uint8_t low,
                                      std::uint8_t high) {
    // Type and id match the defaults of PutSelectedDevice.
    std::vector<std::uint8_t> frame = Head(0x42, 0x07, code);
    frame.insert(frame.end(), {status, low, high});
    Seal(frame);
    return frame;
}

std::vector<std::uint8_t> StateReply(const devlink::SwitcherAllData& state) {
    std::vector<std::uint8_t> frame = Head(0x42, 0x07, 0x49);
    // Zeros fill 17 to 32 so that the record starts at 33, one byte per field in table order.
    frame.resize(33, 0);
    for (const auto& field : devlink::kSwitcherFields) frame.push_back(state.*field.member);
    Seal(frame);
    return frame;
}

}  // namespace testing_support
