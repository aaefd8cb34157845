/*
 * Finds what went on air by comparing each state read with the one before, and finds who asked by
 * matching each change with the requests lately sent. OnRequestSent fills recent_, and
 * OnRecordRead takes from it through TakeCause, so a request must be announced before the read
 * that shows its effect. An AUTO's start is the one line written on sending, and stays
 * unconfirmed; the others come from a read. Both paths end in Write, which adds the switcher's
 * name and the format last read.
 */
#include "as_run_log.h"

#include <algorithm>
#include <cctype>

#include "link/command_catalogue.h"
#include "link/terminal_text.h"
#include "link/value_codes.h"

namespace asrun {
namespace {

using devlink::SwitcherAllData;

std::string Lowercase(std::string_view text) {
    std::string lower(text);
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "1".."4", "bar"; a code the switcher should not send, as its number.
std::string SourceText(std::uint8_t code) {
    const auto word = devlink::TextOf(devlink::kVideoSources, code);
    return word ? Lowercase(*word) : std::to_string(code);
}

std::string OnOff(std::uint8_t state) {
    return state != 0 ? "on" : "off";
}

std::string FormatText(std::uint8_t code) {
    const auto word = devlink::TextOf(devlink::kOutputFormats, code);
    return word ? std::string(*word) : std::string();
}

// Which switcher a read is of: another chosen starts the counting afresh.
std::string SwitcherKey(const devlink::DeviceRecord& switcher) {
    return std::string(devlink::IpTextOf(switcher)) + " " + std::to_string(switcher.devType) + " " +
           switcher.name;
}

bool Touches(const devlink::CommandEffect& effect, devlink::RecordField field) {
    const auto fields = devlink::FieldsOf(effect);
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

// A value request explains only the value it sets; a toggle or a swap
// explains any change of its field.
bool Explains(const devlink::CommandEffect& effect, const devlink::OperatorRequest& request,
              devlink::RecordField field, const SwitcherAllData& before,
              const SwitcherAllData& now) {
    if (effect.kind != devlink::EffectKind::kSetsValue) return true;
    // The request is applied to the earlier record and the field compared with the new one: a
    // request for source 2 explains a read that shows 2, not one that shows 3.
    return devlink::Apply(before, request).*field == now.*field;
}

}  // namespace

AsRunLog::AsRunLog(session::SwitcherSession& session, const std::filesystem::path& data, Log log,
                   Clock clock)
    : session_(session), clock_(std::move(clock)), files_(AsRunFolder(data), std::move(log)) {
    session_.AddObserver(*this);
}

AsRunLog::~AsRunLog() {
    session_.RemoveObserver(*this);
}

void AsRunLog::OnRequestSent(const devlink::OperatorRequest& request, bool sent) {
    if (!sent) return;
    const devlink::CommandEffect* effect = devlink::FindEffect(request.code);
    // Only requests with a known effect on some field enter recent_, which is why TakeCause can
    // use FindEffect's result without a null test.
    if (effect == nullptr || devlink::FieldsOf(*effect).empty()) return;
    const std::uint32_t now_ms = session_.system().TickMs();
    ForgetOlderThanWindow(now_ms);
    recent_.push_back({request, session_.asker(), now_ms});
    if (recent_.size() > kMaxRecentRequests) recent_.pop_front();
    if (request.code == devlink::CMD_AUTO) {
        // No read shows an AUTO begin: its frame leaving is all there is.
        Write(clock_(), kAutoStartChange, last_read_ ? SourceText(last_read_->pvwCh) : "",
              session_.asker(), false);
    }
}

void AsRunLog::OnRecordRead(const session::RecordRead& read) {
    // A failed read leaves last_read_ as it was, so the next good one is compared with the last
    // state known.
    if (read.outcome != devlink::StateRead::kTaken || !session_.has_switcher()) return;
    const std::string of = SwitcherKey(session_.switcher());
    if (of != last_read_of_) {
        // What ours did before it shows in it already.
        recent_.clear();
        last_read_ = read.record;
        last_read_of_ = of;
        format_ = FormatText(read.record.outputReso);
        return;
    }
    // A copy, since last_read_ is overwritten just below while the old values are still needed.
    const SwitcherAllData before = *last_read_;
    const SwitcherAllData& now = read.record;
    last_read_ = now;
    format_ = FormatText(now.outputReso);
    if (now == before) return;
    const std::uint32_t now_ms = session_.system().TickMs();
    ForgetOlderThanWindow(now_ms);
    // One time for the read's lines: an AUTO's end and its program change
    // are one moment.
    const AsRunTime time = clock_();
    if (now.pgmCh != before.pgmCh) {
        const auto cause = TakeCause(&SwitcherAllData::pgmCh, before, now);
        const std::string by = cause ? cause->asker : std::string(kSwitcherAsker);
        // The AUTO's end is written before its program change and with the same time, because
        // EdlWriter recognises a dissolve by that order and that match. Sent at tick 5000 and read
        // at 6040, its length is 1040.
        if (cause && cause->request.code == devlink::CMD_AUTO) {
            Write(time, kAutoEndChange, std::to_string(now_ms - cause->at_ms), by, true);
        }
        Write(time, kProgramChange, SourceText(now.pgmCh), by, true);
    }
    const struct {
        std::string_view change;
        devlink::RecordField field;
    } toggles[] = {{kFadeToBlackChange, &SwitcherAllData::FTB},
                   {kStillChange, &SwitcherAllData::StillState},
                   {kPipChange, &SwitcherAllData::PIP_State}};
    // Each field looks for its own cause, so changes shown by one read can have different askers.
    for (const auto& toggle : toggles) {
        if (now.*toggle.field == before.*toggle.field) continue;
        const auto cause = TakeCause(toggle.field, before, now);
        Write(time, toggle.change, OnOff(now.*toggle.field),
              cause ? cause->asker : std::string(kSwitcherAsker), true);
    }
}

std::optional<AsRunLog::Sent> AsRunLog::TakeCause(devlink::RecordField field,
                                                  const SwitcherAllData& before,
                                                  const SwitcherAllData& now) {
    // Searched from the newest back. A newer request that does not explain the change is passed
    // over and stays: with 2 and then 3 asked for, a read showing 2 takes the first and leaves the
    // second for a later read.
    for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
        const devlink::CommandEffect* effect = devlink::FindEffect(it->request.code);
        if (!Touches(*effect, field) || !Explains(*effect, it->request, field, before, now)) {
            continue;
        }
        // Copied out, because the erase below removes the entry itself.
        Sent cause = *it;
        // Those before it of the same field were overtaken by it.
        const auto first_kept = it.base();
        const auto older = std::remove_if(recent_.begin(), first_kept, [field](const Sent& sent) {
            return Touches(*devlink::FindEffect(sent.request.code), field);
        });
        recent_.erase(older, first_kept);
        return cause;
    }
    return std::nullopt;
}

void AsRunLog::ForgetOlderThanWindow(std::uint32_t now_ms) {
    // The queue is oldest first, so the loop can stop at the first entry still in the window; one
    // exactly 10000 ms old is kept. Unsigned subtraction stays right when the tick counter wraps:
    // from 0xFFFFFF00 to 0x100 is 512 ms.
    while (!recent_.empty() && now_ms - recent_.front().at_ms > kAttributionWindowMs) {
        recent_.pop_front();
    }
}

void AsRunLog::Write(const AsRunTime& time, std::string_view change, std::string value,
                     std::string by, bool confirmed) {
    // The day comes from the line's own time, not from a second look at the clock, so date and
    // time agree at midnight.
    files_.Write(DateOf(time),
                 {TimeText(time), devlink::Utf8FromLatin1(session_.switcher().name),
                  std::string(change), std::move(value), std::move(by), confirmed, format_});
}

}  // namespace asrun
