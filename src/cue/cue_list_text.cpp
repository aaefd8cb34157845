/*
 * Flattens a cue list into terminal lines, counting cues and steps from 1 where the vectors count
 * from 0. A list without cues still gives one line, its name; a cue without steps gives only its
 * heading.
 */
#include "cue_list_text.h"

#include "link/terminal_text.h"

namespace cue {

std::vector<std::string> ShownCueList(const CueList& list) {
    std::vector<std::string> lines = {devlink::TerminalSafe(list.name)};
    for (std::size_t c = 0; c < list.cues.size(); ++c) {
        const Cue& cue = list.cues[c];
        lines.push_back(std::to_string(c + 1) + " " + devlink::TerminalSafe(cue.name) +
                        (cue.follow ? " (follows)" : ""));
        for (std::size_t s = 0; s < cue.steps.size(); ++s) {
            lines.push_back("    " + std::to_string(s + 1) + " " +
                            devlink::TerminalSafe(cue.steps[s].shown));
        }
    }
    return lines;
}

}  // namespace cue
