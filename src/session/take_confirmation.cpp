#include "take_confirmation.h"

#include <algorithm>
#include <utility>

#include "link/command_catalogue.h"
#include "link/command_effects.h"
#include "link/trace.h"

namespace session {
namespace {

using devlink::SwitcherAllData;
using Member = devlink::RecordField;

// Every field a take sets, from the effects of the requests sent without
// acknowledgement; a change in one that no waiting take sets was made by
// other hands.
const std::vector<Member>& TakeFields() {
    static const std::vector<Member> fields = [] {
        std::vector<Member> all;
        for (const devlink::CommandInfo& command : devlink::kCommandCatalogue) {
            if (command.exchange != devlink::Exchange::kSendOnly) continue;
            for (const Member member : devlink::FieldsOf(*devlink::FindEffect(command.code))) {
                if (std::find(all.begin(), all.end(), member) == all.end()) all.push_back(member);
            }
        }
        return all;
    }();
    return fields;
}

bool IsTransition(std::uint8_t code) {
    return code == devlink::CMD_CUT || code == devlink::CMD_AUTO;
}

}  // namespace

TakeConfirmation::TakeConfirmation(SwitcherSession& session) : session_(session) {
    session_.AddObserver(*this);
}

TakeConfirmation::~TakeConfirmation() {
    session_.RemoveObserver(*this);
}

void TakeConfirmation::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // What was read while off was not watched: the next read tells again.
    record_unknown_ = true;
    takes_.clear();
    resending_.clear();
    last_read_.reset();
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
    if (command == nullptr || command->exchange != devlink::Exchange::kSendOnly) {
        return std::nullopt;
    }
    const devlink::CommandEffect& effect = *devlink::FindEffect(request.code);
    const std::span<const Member> members = devlink::FieldsOf(effect);
    if (members.empty()) return std::nullopt;
    const SwitcherAllData& read = session_.record();
    const SwitcherAllData before = ExpectedRecord();
    const SwitcherAllData after = devlink::Apply(before, request);
    const std::uint32_t now = session_.system().TickMs();
    const bool toggle = effect.kind != devlink::EffectKind::kSetsValue;
    Take take{request, {}, now, now, 0, toggle, !record_unknown_};
    for (const Member member : members)
        take.fields.push_back({member, read.*member, before.*member, after.*member});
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
    // take of any of them is not judged any more, and the later one starts
    // from that earlier one's guess.
    const auto shares_fields = [&take](const Take& earlier) {
        return std::any_of(earlier.fields.begin(), earlier.fields.end(), [&take](const Field& f) {
            return std::any_of(take->fields.begin(), take->fields.end(),
                               [&f](const Field& g) { return g.member == f.member; });
        });
    };
    for (const Take& earlier : takes_) {
        if (!shares_fields(earlier)) continue;
        take->base_known = false;
        if (IsTransition(request.code) && IsTransition(earlier.request.code)) {
            take->after_transition = true;
            take->after_auto = take->after_auto || earlier.request.code == devlink::CMD_AUTO;
        }
    }
    std::erase_if(takes_, shares_fields);
    if (!sent) {
        ReportUnconfirmed(*take);
        return;
    }
    if (last_read_unanswered_) next_answer_suspect_ = true;
    takes_.push_back(std::move(*take));
    // Read after the request's own pause, at the next quiet moment.
    session_.AskRead();
}

bool TakeConfirmation::Expired(const Take& take, std::uint32_t now_ms) const {
    const std::uint32_t window =
        take.request.code == devlink::CMD_AUTO ? kAutoConfirmWindowMs : kConfirmWindowMs;
    return static_cast<std::uint32_t>(now_ms - take.since_ms) > window;
}

bool TakeConfirmation::OthersChanged(const SwitcherAllData& record) const {
    if (!last_read_) return false;
    const std::vector<Member>& fields = TakeFields();
    return std::any_of(fields.begin(), fields.end(), [&](Member member) {
        const bool taken = std::any_of(takes_.begin(), takes_.end(), [member](const Take& t) {
            return std::any_of(t.fields.begin(), t.fields.end(),
                               [member](const Field& f) { return f.member == member; });
        });
        return !taken && record.*member != (*last_read_).*member;
    });
}

void TakeConfirmation::OnRecordRead(const RecordRead& read) {
    const bool answered = read.outcome == devlink::StateRead::kTaken;
    const bool prompt = answered && read.took_ms <= kPromptAnswerMs;
    const bool fresh = prompt && !last_answer_slow_ && !next_answer_suspect_;
    if (read.outcome != devlink::StateRead::kNoLink) {
        last_answer_slow_ = answered && !prompt;
        last_read_unanswered_ = !answered;
    }
    if (answered) next_answer_suspect_ = false;
    if (!enabled_) return;
    if (answered) record_unknown_ = false;
    if (takes_.empty()) {
        if (fresh) last_read_ = read.record;
        return;
    }
    const bool others_changed = fresh && OthersChanged(read.record);
    std::vector<Take> waiting = std::exchange(takes_, {});
    std::vector<Take> mends;
    const std::size_t resends_before = resending_.size();
    const std::uint32_t now = session_.system().TickMs();
    for (Take& take : waiting) {
        Verdict verdict = Verdict::kWait;
        if (answered) verdict = Judge(take, read.record, fresh, others_changed, mends);
        if (verdict == Verdict::kDone) {
            if (last_read_) {
                for (const Field& field : take.fields) (*last_read_).*field.member = field.expected;
            }
            continue;
        }
        if (verdict == Verdict::kWait && !Expired(take, now)) {
            takes_.push_back(std::move(take));
            continue;
        }
        ReportUnconfirmed(take);
        // Its fields are no longer known; after running out of time unseen,
        // nor is the record.
        last_read_.reset();
        if (verdict == Verdict::kWait) record_unknown_ = true;
    }
    for (Take& mend : mends) takes_.push_back(std::move(mend));
    if (fresh && !record_unknown_) last_read_ = read.record;
    // A read that was lost, abandoned or may be an old one's late answer is
    // asked again at once (a silent switcher paces it by the read's own
    // wait); a take that only needs time, an AUTO running, waits for the
    // next read following makes.
    const bool resent = resending_.size() != resends_before;
    if (!takes_.empty() && !resent && !fresh) session_.AskRead();
}

TakeConfirmation::Verdict TakeConfirmation::Judge(Take& take, const SwitcherAllData& record,
                                                  bool fresh, bool others_changed,
                                                  std::vector<Take>& mends) {
    const auto all_fields = [&](auto wanted) {
        return std::all_of(take.fields.begin(), take.fields.end(),
                           [&](const Field& f) { return record.*f.member == wanted(f); });
    };
    const auto expected = [](const Field& f) { return f.expected; };
    const auto before = [](const Field& f) { return f.before; };
    if (all_fields(expected) || (take.after_auto && all_fields(before))) return Verdict::kDone;
    // An answer that may be an old read's: only a later one can tell.
    if (!fresh) return Verdict::kWait;
    // Long after the take a loss and other hands' change look the same: what
    // is not done is told (an AUTO may still be running), never sent again.
    const auto since_sent = static_cast<std::uint32_t>(session_.system().TickMs() - take.sent_ms);
    if (since_sent > kActWithinMs) {
        return take.request.code == devlink::CMD_AUTO ? Verdict::kWait : Verdict::kReport;
    }
    // Still as it was: the take's own fields show the value before it (a
    // value may also show the last read's, when its earlier take was lost).
    const bool untouched = std::all_of(take.fields.begin(), take.fields.end(), [&](const Field& f) {
        const std::uint8_t shown = record.*f.member;
        return shown == f.before || (!take.toggle && shown == f.read);
    });
    if (others_changed || !untouched) {
        devlink::Trace(take.base_known || others_changed
                           ? "confirm: %s changed on the switcher since, left as it is \n"
                           : "confirm: %s followed a take not confirmed, left as it is \n",
                       devlink::NameOf(take.request).c_str());
        return Verdict::kReport;
    }
    return Act(take, mends);
}

TakeConfirmation::Verdict TakeConfirmation::Act(Take& take, std::vector<Take>& mends) {
    const std::uint32_t now = session_.system().TickMs();
    if (!take.toggle) {
        if (take.resends >= kMaxResends) return Verdict::kReport;
        ++take.resends;
        take.sent_ms = now;
        Resend(take.request);
        return Verdict::kWait;
    }
    // AUTO may still be running on the switcher: its window tells.
    if (take.request.code == devlink::CMD_AUTO) return Verdict::kWait;
    // A CUT whose starting point was read, not guessed, is surely lost: the
    // picture it would have put on air, by setting both rows.
    if (take.request.code == devlink::CMD_CUT && take.base_known && !take.after_transition) {
        devlink::Trace("confirm: CUT lost, setting PGM and PVW \n");
        for (const Field& field : take.fields) {
            const std::uint8_t code =
                field.member == &SwitcherAllData::pgmCh ? devlink::CMD_PGM : devlink::CMD_PVW;
            Take mend{{code, field.expected}, {field}, take.since_ms, now, 0, false, true};
            Resend(mend.request);
            mends.push_back(std::move(mend));
        }
        return Verdict::kDone;
    }
    // FTB and STILL, and a CUT from a guess, are told.
    return Verdict::kReport;
}

void TakeConfirmation::Resend(const devlink::OperatorRequest& request) {
    devlink::Trace("confirm: %s not done, sent again \n", devlink::NameOf(request).c_str());
    if (session_.SubmitRepair(request)) resending_.push_back(request);
}

void TakeConfirmation::ReportUnconfirmed(const Take& take) {
    const Unconfirmed unconfirmed{take.request, devlink::NameOf(take.request) + " not confirmed"};
    devlink::Trace("confirm: %s \n", unconfirmed.text.c_str());
    if (report_) report_(unconfirmed);
}

}  // namespace session
