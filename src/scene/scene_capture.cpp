/*
 * Spends one read a turn until one is taken or kFirstReads have failed, then reports the result.
 */
#include "scene_capture.h"

#include "link/terminal_text.h"
#include "scene_folder.h"
#include "scene_recall.h"

namespace scene {

bool SceneCapture::Turn(session::SwitcherSession& session) {
    if (ended_) return false;
    const bool taken = session.Read() == devlink::StateRead::kTaken;
    if (!taken && ++reads_ < kFirstReads) return true;
    // Set before the callback, so a further Turn cannot report twice.
    ended_ = true;
    std::optional<Scene> captured;
    if (taken) {
        captured = SceneOf(session.record(), devlink::Utf8FromLatin1(session.switcher().name),
                           TimeOfSaving());
    }
    if (on_end_) on_end_(captured);
    return false;
}

}  // namespace scene
