// When the session next reads the switcher to follow it. Each party that
// follows (the panel, show control) asks for its own period; the switcher is
// read at the shortest asked. Plain rules, the time comes in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace session {

class FollowSchedule {
  public:
    // Asks for a read every period_ms on behalf of who; 0 withdraws the ask.
    void Follow(const void* who, std::uint32_t period_ms, std::uint32_t now_ms);
    // The shortest period asked; 0 when nobody follows.
    std::uint32_t period_ms() const;
    bool following() const { return period_ms() != 0; }

    // Whether a follow read is due now; taking it starts the next period.
    bool TakeDue(std::uint32_t now_ms);
    // A read was made anyway: the period starts again from it.
    void Restart(std::uint32_t now_ms) { last_ms_ = now_ms; }
    // How long until the next one is due; nothing when nobody follows.
    std::optional<std::uint32_t> MsUntilDue(std::uint32_t now_ms) const;

  private:
    struct Ask {
        const void* who;
        std::uint32_t period_ms;
    };
    std::vector<Ask> asks_;
    std::uint32_t last_ms_ = 0;
};

}  // namespace session
