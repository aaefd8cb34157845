// The state read that a scene is made from: read until one is answered, at
// most kFirstReads times, at once where the host may wait (the window menu,
// vaz-ctl) or as a task in the session's turns where no exchange may wait
// (show control's requests).
#pragma once

#include <optional>

#include "scene.h"
#include "session/switcher_session.h"

namespace scene {

// Reads until one is answered: a scene is what the switcher shows.
bool ReadUntilAnswered(session::SwitcherSession& session);

class SceneCapture final : public session::SessionTask {
  public:
    std::string_view what() const override { return "a save"; }
    bool Turn(session::SwitcherSession& session) override;
    std::optional<std::string> failure() const override;
    // Once ended: the scene of the switcher's state, or nothing when no read
    // was answered.
    const std::optional<Scene>& captured() const { return captured_; }

  private:
    std::optional<Scene> captured_;
    int reads_ = 0;
    bool ended_ = false;
};

}  // namespace scene
