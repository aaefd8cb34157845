// Saving a scene where no exchange may wait (show control's requests): the
// state read that a scene is made from, as a task in the session's turns.
#pragma once

#include <functional>
#include <optional>

#include "scene.h"
#include "session/switcher_session.h"

namespace scene {

class SceneCapture final : public session::SessionTask {
  public:
    // Called once as it ends: the scene of the switcher's state, or nothing
    // when no read was answered.
    using OnEnd = std::function<void(const std::optional<Scene>&)>;
    explicit SceneCapture(OnEnd on_end) : on_end_(std::move(on_end)) {}

    bool Turn(session::SwitcherSession& session) override;

  private:
    OnEnd on_end_;
    int reads_ = 0;
    bool ended_ = false;
};

}  // namespace scene
