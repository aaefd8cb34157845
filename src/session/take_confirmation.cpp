#include "take_confirmation.h"

#include <algorithm>
#include <utility>

#include "expected_state.h"
#include "link/command_catalogue.h"
#include "link/trace.h"
#include "link/value_codes.h"

namespace session {
namespace {

using devlink::SwitcherAllData;
using Member = std::uint8_t SwitcherAllData::*;

// The record's fields a request sets; none for one that changes no state.
std::vector<Member> FieldsOf(std::uint8_t code) {
    using namespace devlink;
    switch (code) {
        case CMD_PGM:
            return {&SwitcherAllData::pgmCh};
        case CMD_PVW:
            return {&SwitcherAllData::pvwCh};
        case CMD_CUT:
        case CMD_AUTO:
            return {&SwitcherAllData::pgmCh, &SwitcherAllData::pvwCh};
        case CMD_FTB:
            return {&SwitcherAllData::FTB};
        case CMD_STILL:
            return {&SwitcherAllData::StillState};
        case CMD_PIP:
            return {&SwitcherAllData::PIP_State};
        case CMD_TRANS_MIX:
        case CMD_TRANS_FADE:
            return {&SwitcherAllData::TransType};
        case CMD_TRANS_WIPE:
            return {&SwitcherAllData::TransType, &SwitcherAllData::WipeType};
        case CMD_RATE:
            return {&SwitcherAllData::Rate};
        case CMD_AUDIO_AFV:
        case CMD_AUDIO_MIX:
            return {&SwitcherAllData::AudioType};
        case CMD_AUDIO_CH1:
            return {&SwitcherAllData::AudioCh1};
        case CMD_AUDIO_CH2:
            return {&SwitcherAllData::AudioCh2};
        case CMD_AUDIO_VOL1:
            return {&SwitcherAllData::AudioVol1};
        case CMD_AUDIO_VOL2:
            return {&SwitcherAllData::AudioVol2};
        default:
            return {};
    }
}

SwitcherAllData Expected(const SwitcherAllData& before, const devlink::OperatorRequest& request) {
    SwitcherAllData after = ExpectedAfter(before, request);
    const std::uint8_t argument = request.argument.value_or(0);
    switch (request.code) {
        case devlink::CMD_AUTO:  // the swap, once its rate has run
            std::swap(after.pgmCh, after.pvwCh);
            break;
        case devlink::CMD_AUDIO_CH1:
            after.AudioCh1 = argument;
            break;
        case devlink::CMD_AUDIO_CH2:
            after.AudioCh2 = argument;
            break;
        default:
            break;
    }
    return after;
}

}  // namespace

std::string TakeName(const devlink::OperatorRequest& request) {
    const devlink::CommandInfo* command = devlink::FindCommand(request.code);
    std::string name = command != nullptr ? command->name : "code " + std::to_string(request.code);
    if (name.starts_with("CMD_")) name.erase(0, 4);
    if (!request.argument) return name;
    const bool source = request.code == devlink::CMD_PGM || request.code == devlink::CMD_PVW;
    const auto text =
        source ? devlink::TextOf(devlink::kVideoSources, *request.argument) : std::nullopt;
    return name + " " + (text ? std::string(*text) : std::to_string(*request.argument));
}

TakeConfirmation::TakeConfirmation(SwitcherSession& session, Report report)
    : session_(session), report_(std::move(report)) {
    session_.AddObserver(*this);
}

TakeConfirmation::~TakeConfirmation() {
    session_.RemoveObserver(*this);
}

void TakeConfirmation::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        takes_.clear();
        resending_.clear();
    }
}

SwitcherAllData TakeConfirmation::ExpectedRecord() const {
    SwitcherAllData record = session_.record();
    for (const Take& take : takes_) {
        for (const Field& field : take.fields) record.*field.member = field.expected;
    }
    return record;
}

std::optional<TakeConfirmation::Take> TakeConfirmation::TakeOf(
    const devlink::OperatorRequest& request) const {
    const devlink::CommandInfo* command = devlink::FindCommand(request.code);
    const std::vector<Member> members = FieldsOf(request.code);
    if (command == nullptr || command->exchange != devlink::Exchange::kSendOnly ||
        members.empty()) {
        return std::nullopt;
    }
    const SwitcherAllData before = ExpectedRecord();
    const SwitcherAllData after = Expected(before, request);
    Take take{request,         {}, session_.system().TickMs(), 0, !SetsValue(request.code),
              !record_unknown_};
    for (const Member member : members)
        take.fields.push_back({member, before.*member, after.*member});
    return take;
}

void TakeConfirmation::OnRequestSent(const devlink::OperatorRequest& request, bool sent) {
    if (!enabled_) return;
    const auto resend = std::find(resending_.begin(), resending_.end(), request);
    if (resend != resending_.end()) {
        resending_.erase(resend);
        session_.AskRead();
        return;
    }
    std::optional<Take> take = TakeOf(request);
    if (!take) return;
    // A later request of the operator's owns the fields it sets: an earlier
    // take of any of them is not mended any more.
    take->chained =
        std::erase_if(takes_, [&take](const Take& earlier) {
            return std::any_of(
                earlier.fields.begin(), earlier.fields.end(), [&take](const Field& f) {
                    return std::any_of(take->fields.begin(), take->fields.end(),
                                       [&f](const Field& g) { return g.member == f.member; });
                });
        }) > 0;
    if (!sent) {
        ReportUnconfirmed(*take);
        return;
    }
    takes_.push_back(std::move(*take));
    // Read after the request's own pause, at the next quiet moment.
    session_.AskRead();
}

bool TakeConfirmation::Expired(const Take& take, std::uint32_t now_ms) const {
    const std::uint32_t window =
        take.request.code == devlink::CMD_AUTO ? kAutoConfirmWindowMs : kConfirmWindowMs;
    return static_cast<std::uint32_t>(now_ms - take.since_ms) > window;
}

void TakeConfirmation::OnRecordRead(const RecordRead& read) {
    if (!enabled_) return;
    if (read.outcome == devlink::StateRead::kTaken) record_unknown_ = false;
    if (takes_.empty()) return;
    std::vector<Take> waiting = std::exchange(takes_, {});
    std::vector<Take> mends;
    const std::size_t resends_before = resending_.size();
    const std::uint32_t now = session_.system().TickMs();
    for (Take& take : waiting) {
        if (read.outcome == devlink::StateRead::kTaken && Settle(take, read.record, mends)) {
            continue;
        }
        if (Expired(take, now)) {
            ReportUnconfirmed(take);
            record_unknown_ = true;
            continue;
        }
        takes_.push_back(std::move(take));
    }
    for (Take& mend : mends) takes_.push_back(std::move(mend));
    // A read that was lost or abandoned is asked again at once (a silent
    // switcher paces it by the read's own wait); a take that only needs
    // time, an AUTO running, waits for the next read following makes.
    const bool resent = resending_.size() != resends_before;
    if (!takes_.empty() && !resent && read.outcome != devlink::StateRead::kTaken) {
        session_.AskRead();
    }
}

bool TakeConfirmation::Settle(Take& take, const SwitcherAllData& record, std::vector<Take>& mends) {
    const bool done =
        std::all_of(take.fields.begin(), take.fields.end(),
                    [&record](const Field& f) { return record.*f.member == f.expected; });
    if (done) return true;
    const bool other_hands =
        take.base_known && !take.chained &&
        std::any_of(take.fields.begin(), take.fields.end(), [&record](const Field& f) {
            return record.*f.member != f.before && record.*f.member != f.expected;
        });
    if (other_hands) {
        devlink::Trace("confirm: %s changed on the switcher since, left as it is \n",
                       TakeName(take.request).c_str());
        return true;
    }
    if (!take.toggle) {
        if (take.resends >= kMaxResends) {
            ReportUnconfirmed(take);
            return true;
        }
        ++take.resends;
        Resend(take.request);
        return false;
    }
    if (!take.base_known) {
        ReportUnconfirmed(take);
        return true;
    }
    if (take.request.code == devlink::CMD_CUT) {
        // The picture the CUT would have put on air, by setting both rows.
        devlink::Trace("confirm: CUT lost, setting PGM and PVW \n");
        for (const Field& field : take.fields) {
            const std::uint8_t code =
                field.member == &SwitcherAllData::pgmCh ? devlink::CMD_PGM : devlink::CMD_PVW;
            Take mend{{code, field.expected}, {field}, take.since_ms, 0, false, true};
            Resend(mend.request);
            mends.push_back(std::move(mend));
        }
        return true;
    }
    // AUTO may still be running on the switcher; FTB and STILL are told.
    if (take.request.code == devlink::CMD_AUTO) return false;
    ReportUnconfirmed(take);
    return true;
}

void TakeConfirmation::Resend(const devlink::OperatorRequest& request) {
    devlink::Trace("confirm: %s not done, sent again \n", TakeName(request).c_str());
    if (session_.SubmitRepair(request)) resending_.push_back(request);
}

void TakeConfirmation::ReportUnconfirmed(const Take& take) {
    const Unconfirmed unconfirmed{take.request, TakeName(take.request) + " not confirmed"};
    devlink::Trace("confirm: %s \n", unconfirmed.text.c_str());
    if (report_) report_(unconfirmed);
}

}  // namespace session
