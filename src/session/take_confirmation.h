// Takes that hold on a lossy network, without ever changing the air by a
// guess. The switcher acknowledges no control request, so while this is on,
// every operator request is followed by a state read and compared, field by
// field, with what it should have done:
// - it acts only on a read that surely shows the switcher after the take:
//   an answer within kActWithinMs of sending it, and not one that may be a
//   read's from before it (it came slowly, it followed a slow one, or it is
//   the first after a take that followed an unanswered read), showing the
//   take's fields still as they were;
// - then a request that sets a value is sent again, at most kMaxResends
//   more times; a lost CUT is mended by setting PGM and PVW to what it
//   would have made, only when its starting point was read, not guessed;
//   a lost AUTO, FTB or STILL is reported, since a second transition on air
//   is worse than none;
// - a read that shows any change the operator did not make (other hands)
//   ends acting: what is not as asked is reported, nothing is undone;
// - a take that no read shows within its window is reported.
// Acknowledged requests (the pages' settings) are confirmed by their
// acknowledgement and not looked at here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "switcher_session.h"

namespace session {

inline constexpr int kMaxResends = 3;
// How long a take may wait for a read that shows it: long enough for several
// reads lost on the way (300 ms each), longer for an AUTO, whose swap comes
// only when its rate has run.
inline constexpr std::uint32_t kConfirmWindowMs = 3000;
inline constexpr std::uint32_t kAutoConfirmWindowMs = 4000;
// A read started later than this after a request was sent may show what
// other hands did since as well as a loss: it confirms, it never resends.
inline constexpr std::uint32_t kActWithinMs = 1000;
// A switcher answers a state read within a few milliseconds; an answer that
// came later than this may be an earlier read's, late: it confirms, it never
// resends.
inline constexpr std::uint32_t kPromptAnswerMs = 100;

struct Unconfirmed {
    devlink::OperatorRequest request;
    std::string text;  // "PGM 3 not confirmed"
};

class TakeConfirmation final : private SessionObserver {
  public:
    using Report = std::function<void(const Unconfirmed&)>;

    explicit TakeConfirmation(SwitcherSession& session);
    ~TakeConfirmation() override;
    TakeConfirmation(const TakeConfirmation&) = delete;
    TakeConfirmation& operator=(const TakeConfirmation&) = delete;

    // Off: nothing is read, resent or reported; the wire carries only what
    // the operator asked for.
    void SetEnabled(bool enabled);
    void SetReport(Report report) { report_ = std::move(report); }
    bool enabled() const { return enabled_; }
    // Nothing waits to be confirmed.
    bool idle() const { return takes_.empty(); }

  private:
    using Member = std::uint8_t devlink::SwitcherAllData::*;
    struct Field {
        Member member;
        std::uint8_t read;      // as the last read showed it
        std::uint8_t before;    // as the operator's takes still waiting leave it
        std::uint8_t expected;  // as this take leaves it
    };
    struct Take {
        devlink::OperatorRequest request;
        std::vector<Field> fields;
        std::uint32_t since_ms = 0;  // first sent: its window runs from here
        std::uint32_t sent_ms = 0;   // last sent, resends included
        int resends = 0;
        bool toggle = false;
        // A read had shown the switcher when it was sent, and no take of the
        // operator's waited on its fields: its starting point is known.
        bool base_known = true;
        // A CUT or AUTO sent while an AUTO waited: the switcher either ends
        // that transition with it or runs both, so either is as asked.
        bool after_auto = false;
        // A CUT or AUTO sent while another transition waited unconfirmed.
        bool after_transition = false;
    };
    enum class Verdict { kWait, kDone, kReport };

    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override;
    void OnRecordRead(const RecordRead& read) override;

    // The record as the takes still waiting will leave it.
    devlink::SwitcherAllData ExpectedRecord() const;
    std::optional<Take> TakeOf(const devlink::OperatorRequest& request) const;
    // Whether a field the takes waiting do not set differs from the last
    // read: a change the operator did not make.
    bool OthersChanged(const devlink::SwitcherAllData& record) const;
    // fresh: the answer is surely the read's own, not an earlier one's.
    Verdict Judge(Take& take, const devlink::SwitcherAllData& record, bool fresh,
                  bool others_changed, std::vector<Take>& mends);
    Verdict Act(Take& take, std::vector<Take>& mends);
    void Resend(const devlink::OperatorRequest& request);
    void ReportUnconfirmed(const Take& take);
    bool Expired(const Take& take, std::uint32_t now_ms) const;

    SwitcherSession& session_;
    Report report_;
    bool enabled_ = false;
    std::vector<Take> takes_;  // oldest first
    // Requests this sends itself, so their announcement is no new take.
    std::vector<devlink::OperatorRequest> resending_;
    // Until a read shows the switcher (at the start, after a take ran out of
    // time), the record may not be the switcher's.
    bool record_unknown_ = true;
    // The switcher as the last read that surely showed it, with the takes
    // confirmed since, for telling other hands' changes from the operator's.
    std::optional<devlink::SwitcherAllData> last_read_;
    // A read that went unanswered may have left its reply on the way, to
    // come in late as the next read's answer; one answered slowly surely
    // has (a late reply is the sign). Either way the next answer after it
    // only confirms: for a slow one always, for an unanswered one when it
    // is the first after a take (a lost reply is far more common than a
    // late one, and a reply from after the take shows the take).
    bool last_answer_slow_ = false;
    bool last_read_unanswered_ = false;
    bool next_answer_suspect_ = false;
};

}  // namespace session
