// The link with the switchers: one UDP socket, opened for each exchange and
// closed after it, the device table of the last search and the state record
// of the selected switcher, all private to it. The switcher session owns it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "command_catalogue.h"
#include "device_record.h"
#include "frame.h"
#include "link_messages.h"
#include "net/system.h"
#include "switcher_state.h"

namespace devlink {

inline constexpr std::uint16_t kSwitcherPort = 7000;
inline constexpr std::uint32_t kBroadcastAddress = 0xFFFFFFFF;
inline constexpr std::uint32_t kAckWaitMs = 500;
inline constexpr std::uint32_t kStateReadWaitMs = 300;
inline constexpr std::uint32_t kSearchWaitMs = 2000;
inline constexpr std::uint32_t kSendPauseMs = 10;
inline constexpr std::uint32_t kSearchAnswerPauseMs = 50;
inline constexpr std::size_t kAckBufferSize = 128;
inline constexpr std::size_t kSearchBufferSize = 128;
inline constexpr std::size_t kStateBufferSize = 1024;
inline constexpr std::size_t kStateRecordOffset = 33;
inline constexpr std::size_t kStateReplyMinLength = kStateRecordOffset + kSwitcherStateSize;

// The switcher's answer to an acknowledged command.
struct Acknowledgement {
    std::uint8_t code = 0;
    std::uint8_t status = 0;  // 0 = carried out
    std::uint8_t value_low = 0;
    std::uint8_t value_high = 0;
    bool succeeded() const { return status == 0; }
};

// The link's state, plain data, private to the link.
struct LinkState {
    net::SocketHandle m_udpSockfd = net::kNoSocket;
    net::Endpoint m_peer_addr;
    std::int8_t m_device_index = -1;
    DeviceTable m_device_table{};
    std::uint8_t m_device_count = 0;
    SwitcherAllData m_switcher_all_data;
};

// How a search ended. The device table holds what was found; the caller shows
// it, selects a device and then calls TraceSearchOver.
struct SearchResult {
    bool socket_opened = false;  // false: the error box was shown and nothing was sent
    std::uint8_t found = 0;      // devices recorded in the table
};

// How a state read ended.
enum class StateRead {
    kNoLink,     // there was no link to read with: nothing sent
    kNoAnswer,   // no reply in time: the record keeps its values
    kTaken,      // the record holds the switcher's reply
    kAbandoned,  // given up before its deadline: the record keeps its values
};

// Told the moment each request frame has left (bytes sent, or -1), before
// the exchange pauses or waits for its answer.
using SentListener = std::function<void(int sent)>;

class DeviceLink {
  public:
    DeviceLink(net::System& system, LinkMessages& messages)
        : system_(system), messages_(messages) {}

    void SetSentListener(SentListener listener) { sent_listener_ = std::move(listener); }

    bool StartNetwork();
    bool OpenSearchSocket();
    bool OpenDeviceSocket();
    void CloseLinkSocket();

    // Send-only exchange: open, send once, pause 10 ms, close. before_close
    // runs after the pause with the send's result (bytes sent or -1).
    // Returns the send's result.
    int SendCommand(const Frame& frame, const std::function<void(int)>& before_close = {});
    int SendCommand(std::uint8_t code, std::span<const std::uint8_t> payload = {});
    int SendCommand(std::uint8_t code, std::uint8_t argument);

    // Acknowledged exchange: waits up to 500 ms for the device's answer and
    // stores what the command's acknowledgement carries.
    std::optional<Acknowledgement> SendAckedCommand(std::uint8_t code,
                                                    std::span<const std::uint8_t> payload);
    std::optional<Acknowledgement> SendAckedCommand(std::uint8_t code, std::uint8_t argument);
    std::optional<Acknowledgement> SendAckedPosition(std::uint8_t code, std::uint16_t position);

    SearchResult SearchDevices();
    // What the last search found: the table, and how many entries it holds.
    const DeviceTable& device_table() const { return state_.m_device_table; }
    std::uint8_t device_count() const { return state_.m_device_count; }

    // The entry chosen, -1 for none.
    std::int8_t chosen_index() const { return state_.m_device_index; }
    // Chooses a found entry (its list row), or none with -1; closes the socket.
    void Choose(int index);
    // The selected device's record; an all-zero record when none is selected.
    const DeviceRecord& SelectedDevice() const;

    // Between exchanges it never is.
    bool socket_open() const { return state_.m_udpSockfd != net::kNoSocket; }
    // The address last sent to or heard from.
    const net::Endpoint& peer() const { return state_.m_peer_addr; }

    // What the last read and the acknowledgements since left.
    const SwitcherAllData& record() const { return state_.m_switcher_all_data; }
    void ClearRecord() { state_.m_switcher_all_data = {}; }

    // Whole-state read; true when a reply was taken.
    bool ReadState();
    // The same read, given up (socket closed at once) when abandoned() says so
    // after a wait.
    StateRead ReadStateUnless(const std::function<bool()>& abandoned);

    net::System& system() { return system_; }

  private:
    // Tests stage tables and records without a switcher.
    friend struct LinkTestAccess;

    std::optional<Acknowledgement> AwaitAcknowledgement(std::uint8_t code, std::uint32_t start,
                                                        const Frame& frame);
    void RecordSearchAnswer(std::span<const std::uint8_t> answer, int& entries);
    bool Elapsed(std::uint32_t start, std::uint32_t deadline_ms);
    std::uint32_t Remaining(std::uint32_t start, std::uint32_t deadline_ms);

    int SendRequestFrame(const Frame& frame);

    net::System& system_;
    LinkMessages& messages_;
    SentListener sent_listener_;
    LinkState state_;
};

// Traces the PIP position the state record holds, as XPOS and YPOS.
void TracePipPosition(const SwitcherAllData& state);

// The last trace line of a search, once its result has been shown and acted on.
void TraceSearchOver();

}  // namespace devlink
