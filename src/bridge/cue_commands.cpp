/*
 * Carries out one cue word and turns the result into an answer. The show's phase is tested first,
 * and a word refused there never reaches the show. A load then reads the list from the folder,
 * while the other words call the show, whose reason, if it gives one, is passed on. An empty
 * answer means the word was carried out.
 */
#include "cue_commands.h"

#include <optional>
#include <system_error>
#include <variant>

#include "cue/cue_folder.h"

namespace bridge {
namespace {

using Phase = cue::ShowState::Phase;

// Why the word cannot be done in this phase, or nothing.
std::optional<CueAnswer> NotInPhase(Phase phase, CueWord word) {
    switch (phase) {
        case Phase::kEmpty:
            if (word != CueWord::kLoad) return CueAnswer{409, "no cue list loaded"};
            return std::nullopt;
        case Phase::kRunning:
            if (word == CueWord::kGo || word == CueWord::kSkip || word == CueWord::kLoad) {
                return CueAnswer{409, "a cue is running"};
            }
            return std::nullopt;
        case Phase::kDone:
            if (word != CueWord::kLoad) return CueAnswer{409, "the cue list has ended"};
            return std::nullopt;
        case Phase::kReady:
            // The run has not begun.
            if (word == CueWord::kStop) return CueAnswer{409, "no cue is running"};
            return std::nullopt;
        case Phase::kStopped:
            return std::nullopt;
    }
    // Reached only by a value that none of the cases names.
    return std::nullopt;
}

CueAnswer Load(cue::CueShow& show, const std::string& list, const std::filesystem::path& folder) {
    const std::filesystem::path file = cue::CuePath(folder, list);
    std::error_code error;
    // symlink_status does not follow a link, so a dangling one counts as present and is left to
    // LoadCueList. With the error code it does not throw either: a path that cannot be examined
    // also goes on to the load, and its failure answers 400, not 404.
    if (std::filesystem::symlink_status(file, error).type() ==
        std::filesystem::file_type::not_found) {
        return {404, "no such cue list"};
    }
    auto loaded = cue::LoadCueList(file);
    if (const auto* refused = std::get_if<cue::CueError>(&loaded)) {
        return {400, cue::Describe(*refused)};
    }
    // Reached only with a list that loaded, so a refused file leaves the show's present list in
    // place.
    show.Load(std::get<cue::CueList>(std::move(loaded)), list);
    return {};
}

}  // namespace

CueAnswer CarryCueWord(cue::CueShow& show, bool has_switcher, CueWord word, const std::string& list,
                       const std::filesystem::path& folder) {
    if (const auto refused = NotInPhase(show.state().phase, word)) return *refused;
    std::optional<std::string> why;
    switch (word) {
        case CueWord::kLoad:
            return Load(show, list, folder);
        case CueWord::kGo:
            why = show.Go();
            break;
        case CueWord::kSkip:
            why = show.Skip();
            break;
        case CueWord::kStop:
            // Stop returns no reason here, so the answer is success.
            show.Stop();
            break;
    }
    if (!why) return {};
    // Not now for want of a switcher; otherwise not in this show's state
    // (a scene's recall runs).
    return {has_switcher ? 409 : 503, *why};
}

}  // namespace bridge
