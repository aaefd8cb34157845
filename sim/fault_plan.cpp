/*
 * Turns one answer into the datagrams to send for it, and decides by chance which requests and
 * answers are lost. The loss decisions and the junk draw from one generator, so a seed repeats a
 * run only while the calls come in the same order. Decoys and junk are queued ahead of the real
 * answer, so a link has to pass over them to reach it.
 */
#include "fault_plan.h"

#include <array>

#include "link/command_catalogue.h"
#include "link/frame.h"

namespace sim {
namespace {

constexpr std::size_t kMaxJunkLength = 64;
// Both halves are EE, so the word is EEEE and reads the same in either byte order.
constexpr std::uint16_t kDecoyWord = kDecoyByte << 8 | kDecoyByte;

// A code that is not the one the link waits for.
std::uint8_t OtherCode(std::uint8_t code) {
    // Flipping the lowest bit changes any code: 12 becomes 13, and 13 becomes 12.
    return static_cast<std::uint8_t>(code ^ 0x01);
}

}  // namespace

FaultPlan::FaultPlan(const Faults& faults) : faults_(faults), random_(faults.seed) {}

bool FaultPlan::DropRequest() {
    // A rate of zero returns before drawing, so a fault that is off does not shift the random
    // sequence the others use. Draws lie in [0, 1), so a rate of 1.0 loses every request.
    if (faults_.drop <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < faults_.drop;
}

bool FaultPlan::DropReply() {
    if (faults_.drop_replies <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < faults_.drop_replies;
}

std::uint8_t FaultPlan::AckStatus(std::uint8_t status) const {
    return faults_.status != 0 ? faults_.status : status;
}

std::vector<std::uint8_t> FaultPlan::Junk(std::uint8_t request_code) {
    // At least one byte, so the start byte tested below exists.
    std::uniform_int_distribution<std::size_t> length(1, kMaxJunkLength);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> junk(length(random_));
    for (auto& b : junk) b = static_cast<std::uint8_t>(byte(random_));
    // Junk must never pass for an answer: no search-answer start byte, and
    // never the awaited code or the state reply's code at offset 16.
    if (junk[devlink::kStartOffset] == devlink::kFrameStart) junk[devlink::kStartOffset] = 0;
    if (junk.size() > devlink::kCodeOffset) {
        // The step wraps from FF to 00. Only two values are barred, so the loop ends after at most
        // two steps.
        std::uint8_t& code = junk[devlink::kCodeOffset];
        while (code == request_code || code == devlink::CMD_READ_STATE) ++code;
    }
    return junk;
}

std::vector<Outgoing> FaultPlan::Compose(ReplyKind kind, std::uint8_t request_code,
                                         const Identity& identity,
                                         std::vector<std::uint8_t> answer) {
    std::vector<Outgoing> out;
    if (kind == ReplyKind::kNone) return out;
    if (faults_.wrong_code_first) {
        out.push_back(
            {"wrong-code",
             EncodeAcknowledgement(identity, OtherCode(request_code), 0, kDecoyWord, true),
             std::nullopt});
    }
    if (faults_.other_address && kind != ReplyKind::kSearchAnswer) {
        std::array<std::uint8_t, devlink::kSwitcherStateSize> decoy_record;
        decoy_record.fill(kDecoyByte);
        out.push_back({"other-address",
                       kind == ReplyKind::kStateReply
                           ? EncodeStateReply(identity, StateFromBytes(decoy_record))
                           : EncodeAcknowledgement(identity, request_code, 0, kDecoyWord, true),
                       faults_.other_address});
    }
    for (std::uint32_t i = 0; i < faults_.junk; ++i) {
        out.push_back({"junk", Junk(request_code), std::nullopt});
    }
    if (!faults_.silent) {
        const char* name = kind == ReplyKind::kSearchAnswer ? "search-answer"
                           : kind == ReplyKind::kStateReply ? "state-reply"
                                                            : "ack";
        out.push_back({name, std::move(answer), std::nullopt});
    }
    return out;
}

}  // namespace sim
