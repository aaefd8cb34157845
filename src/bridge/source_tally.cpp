/*
 * Builds a full set of displays from the table of video sources on each call, comparing each
 * source's code with the program and preview codes in the record.
 */
#include "source_tally.h"

#include "link/value_codes.h"

namespace bridge {

std::vector<TslDisplay> SourceTallies(const std::optional<devlink::SwitcherAllData>& state) {
    std::vector<TslDisplay> displays;
    for (std::size_t i = 0; i < devlink::kVideoSources.size(); ++i) {
        const devlink::CodedValue& source = devlink::kVideoSources[i];
        Tally tally = Tally::kOff;
        if (state && state->pgmCh == source.code) {
            tally = Tally::kRed;
        } else if (state && state->pvwCh == source.code) {
            tally = Tally::kGreen;
        }
        TslDisplay display;
        // The index follows the place in kVideoSources, so reordering that table would renumber
        // the displays.
        display.index = static_cast<std::uint16_t>(i + 1);
        display.right = display.text = display.left = tally;
        display.label = std::string(source.text);
        displays.push_back(std::move(display));
    }
    return displays;
}

}  // namespace bridge
