/*
 * Both ways of reading give up after kFirstReads unanswered reads: ReadUntilAnswered loops within
 * one call, while SceneCapture makes one read a turn and keeps its count between turns.
 */
#include "scene_capture.h"

#include "link/terminal_text.h"
#include "scene_folder.h"
#include "scene_recall.h"

namespace scene {
namespace {

bool ReadOnce(session::SwitcherSession& session) {
    return session.Read() == devlink::StateRead::kTaken;
}

Scene SceneOfRead(const session::SwitcherSession& session) {
    return SceneOf(session.record(), devlink::Utf8FromLatin1(session.switcher().name),
                   TimeOfSaving());
}

}  // namespace

bool ReadUntilAnswered(session::SwitcherSession& session) {
    for (int i = 0; i < kFirstReads; ++i) {
        if (ReadOnce(session)) return true;
    }
    return false;
}

bool SceneCapture::Turn(session::SwitcherSession& session) {
    if (ended_) return false;
    const bool taken = ReadOnce(session);
    // True asks for another turn. The last permitted failure falls through instead, ending the
    // task with nothing captured.
    if (!taken && ++reads_ < kFirstReads) return true;
    ended_ = true;
    if (taken) captured_ = SceneOfRead(session);
    return false;
}

std::optional<std::string> SceneCapture::failure() const {
    if (!ended_ || captured_) return std::nullopt;
    return "the switcher did not answer";
}

}  // namespace scene
