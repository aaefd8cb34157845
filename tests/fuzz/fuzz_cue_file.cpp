// Fuzz target: the cue list reader, over any bytes a file may hold. A file is
// refused or read as a list within the reader's bounds, whose names are one
// line of text and whose every step is whole for its kind: a key sends the
// frame its words send, a state names FTB or STILL, a setting holds a value
// the switcher codes, a scene a plain name, a wait its bounded time.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>
#include <vector>

#include "cue/cue_file.h"
#include "link/operator_commands.h"
#include "scene/scene.h"
#include "scene/scene_folder.h"

namespace {

using cue::CueStep;

// C0 controls, DEL, and the C1 controls (0xC2 0x80-0x9F in UTF-8): a
// name or a step's text shown on a terminal is one line of plain text.
bool HoldsControl(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

bool IsName(std::string_view name) {
    return !name.empty() && name.size() <= cue::kMaxCueNameBytes && !HoldsControl(name);
}

// The step's words, read back through the command table, send its frame.
bool KeyHolds(const CueStep& step) {
    const devlink::OperatorCommand* command = devlink::FindOperatorCommand(step.word);
    if (command == nullptr || step.arguments.size() != command->argument_count) return false;
    std::vector<std::uint32_t> values;
    for (std::size_t i = 0; i < step.arguments.size(); ++i) {
        const auto value = devlink::ArgumentValue(command->arguments[i], step.arguments[i]);
        if (!value) return false;
        values.push_back(*value);
    }
    if (!(devlink::BuildOperatorRequest(*command, values) == step.request)) return false;
    return step.setting == nullptr || scene::Valid(*step.setting, step.value);
}

bool StepHolds(const CueStep& step) {
    if (step.shown.empty() || HoldsControl(step.shown)) return false;
    switch (step.kind) {
        case CueStep::Kind::kKey:
            return KeyHolds(step);
        case CueStep::Kind::kState:
            return (step.word == "ftb" || step.word == "still") && step.setting != nullptr &&
                   step.word == step.setting->key &&
                   step.request == devlink::OperatorRequestOf(step.word);
        case CueStep::Kind::kSetting:
            return step.setting != nullptr && step.word == step.setting->key &&
                   scene::Valid(*step.setting, step.value);
        case CueStep::Kind::kScene:
            return scene::IsPlainSceneName(step.scene);
        case CueStep::Kind::kWait:
            return step.wait_ms <= cue::kMaxWaitMs;
    }
    return false;
}

bool ListHolds(const cue::CueList& list) {
    if (!IsName(list.name) || list.cues.empty() || list.cues.size() > cue::kMaxCues) return false;
    for (const cue::Cue& cue : list.cues) {
        if (!IsName(cue.name) || cue.steps.empty() || cue.steps.size() > cue::kMaxStepsPerCue) {
            return false;
        }
        for (const CueStep& step : cue.steps) {
            if (!StepHolds(step)) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = cue::ReadCueList(text);
    const auto* list = std::get_if<cue::CueList>(&read);
    if (list != nullptr && !ListHolds(*list)) std::abort();
    return 0;
}
