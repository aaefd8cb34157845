/*
 * Finds switchers by broadcasting one request and listening for two seconds. A datagram that
 * passes the envelope test is scanned for name ends, and each end found becomes a row of the
 * device table, stamped with the sender's address, until the table is full. That address travels
 * through the shared peer field, so the search loop must set it before it records an answer. A
 * search empties the table first and leaves row 0 chosen when it found anything.
 */
#include "discovery.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "byte_reader.h"
#include "device_link.h"
#include "net/ipv4_text.h"
#include "trace.h"

namespace devlink {
namespace {

constexpr std::uint8_t kNameEndMark = 0x2D;  // "-"

}  // namespace

bool IsSearchAnswer(std::span<const std::uint8_t> datagram) {
    // The empty test comes first because front and back are undefined on an empty span; a one-byte
    // datagram fails on the marker, which reads as 0.
    return !datagram.empty() && datagram.front() == kFrameStart &&
           ByteAt(datagram, kMarkerOffset) == kFrameMarker && datagram.back() == kFrameEnd;
}

std::vector<std::size_t> SearchAnswerNameLengths(std::span<const std::uint8_t> answer) {
    std::vector<std::size_t> lengths;
    if (answer.size() <= kNameOffset + 3) return lengths;
    // With the name AB in bytes 18 and 19, dashes at 20 and 22 give length 2, provided the answer
    // has at least 24 bytes.
    for (std::size_t p = kNameOffset; p + 4 <= answer.size(); ++p) {
        if (answer[p] == kNameEndMark && answer[p + 2] == kNameEndMark) {
            lengths.push_back(p - kNameOffset);
        }
    }
    return lengths;
}

void DeviceLink::RecordSearchAnswer(std::span<const std::uint8_t> answer, int& entries) {
    for (const std::size_t name_length : SearchAnswerNameLengths(answer)) {
        // The table and the list stop at 128 devices; further entries are dropped.
        if (static_cast<std::size_t>(entries) >= kDeviceTableSize) return;
        DeviceRecord& record = state_.m_device_table[static_cast<std::size_t>(entries)];
        record = {};
        const std::string ip_text = net::FormatIpv4(state_.m_peer_addr.ip);
        std::memcpy(record.ipText, ip_text.data(),
                    std::min(ip_text.size(), sizeof record.ipText - 1));
        // These fixed offsets are in range, since a name length exists only for answers of at
        // least 22 bytes.
        record.devType = answer[kDevTypeOffset];
        record.devId = answer[kDevIdOffset];
        record.devVariant = answer[kVariantOffset];
        const auto name = answer.subspan(kNameOffset, name_length);
        record.name.assign(name.begin(), name.end());
        Trace("nameLength = %d  \n", static_cast<int>(name_length));
        ++entries;
        ++state_.m_device_count;
    }
}

SearchResult DeviceLink::SearchDevices() {
    CloseLinkSocket();
    state_.m_device_index = -1;
    state_.m_device_table = {};
    const std::uint32_t start = system_.TickMs();
    const Frame request = BuildSearchRequest(system_.Now());
    state_.m_device_count = 0;
    int entries = 0;
    if (!OpenSearchSocket()) {
        messages_.ShowErrorMessage("Create socket err", "Err");
        Trace("create socket fail \n");
        return {};
    }
    Trace("create socket success \n");
    system_.SendTo(state_.m_udpSockfd, request.view(), state_.m_peer_addr);

    std::array<std::uint8_t, kSearchBufferSize> buffer{};
    while (!Elapsed(start, kSearchWaitMs)) {
        buffer.fill(0);
        const net::Received received = system_.ReceiveFrom(state_.m_udpSockfd, buffer);
        if (received.status != net::ReceiveStatus::kDatagram) {
            system_.WaitReadable(state_.m_udpSockfd, Remaining(start, kSearchWaitMs));
            continue;
        }
        state_.m_peer_addr = received.from;
        const std::span<const std::uint8_t> datagram(buffer.data(), received.size);
        if (IsSearchAnswer(datagram)) {
            Trace("recvBuf[4] = %x \n ", ByteAt(datagram, kDevTypeOffset));
            RecordSearchAnswer(datagram, entries);
        }
        // Follows every datagram, recognised or not, and counts towards the 2000 ms.
        system_.SleepMs(kSearchAnswerPauseMs);
    }
    Trace("time over \n");
    if (entries > 0) state_.m_device_index = 0;
    Trace("m_device_index = %d \n", state_.m_device_index);
    CloseLinkSocket();
    return {true, state_.m_device_count};
}

void TraceSearchOver() {
    Trace("search  over \n");
}

}  // namespace devlink
