// Takes that hold on a lossy network. The switcher acknowledges no control
// request, so while it is on, every operator request is followed by a state
// read and compared, field by field, with what it should have done:
// - a request that sets a value is sent again when the record shows it not
//   done, at most kMaxResends more times;
// - a toggle is never sent again blindly: a lost CUT is mended by setting
//   PGM and PVW to what it would have made; a lost AUTO, FTB or STILL is
//   reported, since a second transition on air is worse than none;
// - what other hands changed meanwhile is never undone, and a request that a
//   later one of the operator's replaced is left alone;
// - what cannot be confirmed within its window is reported.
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
// only when its rate has run. Resends come much sooner: after each read.
inline constexpr std::uint32_t kConfirmWindowMs = 3000;
inline constexpr std::uint32_t kAutoConfirmWindowMs = 4000;

struct Unconfirmed {
    devlink::OperatorRequest request;
    std::string text;  // "PGM 3 not confirmed"
};

// The request as the operator knows it: "PGM 3", "PVW BAR", "CUT", "RATE 2".
std::string TakeName(const devlink::OperatorRequest& request);

class TakeConfirmation final : private SessionObserver {
  public:
    using Report = std::function<void(const Unconfirmed&)>;

    TakeConfirmation(SwitcherSession& session, Report report);
    ~TakeConfirmation() override;
    TakeConfirmation(const TakeConfirmation&) = delete;
    TakeConfirmation& operator=(const TakeConfirmation&) = delete;

    // Off: nothing is read, resent or reported; the wire carries only what
    // the operator asked for.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // Nothing waits to be confirmed.
    bool idle() const { return takes_.empty(); }

  private:
    struct Field {
        std::uint8_t devlink::SwitcherAllData::*member;
        std::uint8_t before;
        std::uint8_t expected;
    };
    struct Take {
        devlink::OperatorRequest request;
        std::vector<Field> fields;
        std::uint32_t since_ms = 0;
        int resends = 0;
        bool toggle = false;
        // The record it was judged from showed the switcher after every
        // earlier take; without that, a toggle found undone may have been
        // done after all, and is told, never mended.
        bool base_known = true;
        // It was sent while earlier takes of its fields still waited, which
        // it replaced: its expectation counts on them, so a value in between
        // is no sign of other hands.
        bool chained = false;
    };

    void OnRequestSent(const devlink::OperatorRequest& request, bool sent) override;
    void OnRecordRead(const RecordRead& read) override;

    // The record as the takes still waiting will leave it.
    devlink::SwitcherAllData ExpectedRecord() const;
    std::optional<Take> TakeOf(const devlink::OperatorRequest& request) const;
    // Settles one take against the record; true when it is done with.
    bool Settle(Take& take, const devlink::SwitcherAllData& record, std::vector<Take>& mends);
    void Resend(const devlink::OperatorRequest& request);
    void ReportUnconfirmed(const Take& take);
    bool Expired(const Take& take, std::uint32_t now_ms) const;

    SwitcherSession& session_;
    Report report_;
    bool enabled_ = false;
    std::vector<Take> takes_;  // oldest first
    // Requests this sends itself, so their announcement is no new take.
    std::vector<devlink::OperatorRequest> resending_;
    // A take ran out of time without a read showing it: the record may not
    // be the switcher's until the next read.
    bool record_unknown_ = true;
};

}  // namespace session
