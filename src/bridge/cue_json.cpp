/*
 * Describes a cue show as one JSON object, read from its state and its list without changing
 * either. The current and next cues are looked up by index, and null stands for a cue or step
 * there is none of.
 */
#include "cue_json.h"

namespace bridge {
namespace {

using Json = nlohmann::ordered_json;

const char* PhaseWord(cue::ShowState::Phase phase) {
    using Phase = cue::ShowState::Phase;
    switch (phase) {
        case Phase::kEmpty:
            return "empty";
        case Phase::kReady:
            return "ready";
        case Phase::kRunning:
            return "running";
        case Phase::kStopped:
            return "stopped";
        case Phase::kDone:
            return "done";
    }
    return "empty";
}

Json CueAt(const cue::CueList& list, int index) {
    // A negative index or one past the end gives null: with 3 cues, 2 is the last that names one,
    // and an empty list has none.
    if (index < 0 || index >= static_cast<int>(list.cues.size())) return nullptr;
    return {{"index", index}, {"name", list.cues[static_cast<std::size_t>(index)].name}};
}

}  // namespace

Json CueJson(const cue::CueShow& show) {
    const cue::ShowState& state = show.state();
    Json names = Json::array();
    for (const cue::Cue& each : show.list().cues) names.push_back(each.name);
    // Braced pairs that each begin with a string become an object, and ordered_json keeps the keys
    // in the order written.
    return {{"list", state.list},
            {"file", state.file},
            {"phase", PhaseWord(state.phase)},
            {"current", CueAt(show.list(), state.current)},
            {"next", CueAt(show.list(), state.next)},
            {"step", state.step >= 0 ? Json(state.step) : Json(nullptr)},
            {"reason", state.reason},
            {"cues", std::move(names)}};
}

}  // namespace bridge
