// The pages built into the program: the touch panel, the tally pages and
// their list. Each is one self-contained document (its script and style
// inside), so nothing is fetched from anywhere else.
#pragma once

#include <string_view>

namespace web {

struct Page {
    std::string_view content_type;
    std::string_view body;
};

// The page of a path ("/", "/tally", "/tally/1" to "/tally/4", "/tally/bar"),
// or null.
const Page* FindPage(std::string_view path);

// Their documents, each in a file of its own. A page behind the PIN holds
// kPinFormPlace once, before its own script, where FindPage puts kPinForm,
// and the form's style goes at the end of the page's style sheet, which
// ends its head ("</style></head>").
extern const std::string_view kPanelPage;
extern const std::string_view kTallyPage;
extern const std::string_view kTallyListPage;

inline constexpr std::string_view kPinFormPlace = "<!--PIN form-->";
inline constexpr std::string_view kPageStyleEnd = "</style></head>";
// Whether a page has both places, its style's end first.
constexpr bool HasPinFormPlaces(std::string_view page) {
    const std::size_t style_end = page.find(kPageStyleEnd);
    return style_end != std::string_view::npos &&
           page.find(kPinFormPlace, style_end) != std::string_view::npos;
}
// The PIN form and its script, the same on every page behind the PIN:
// pinNeeded() asks the bridge whether it wants the PIN, askPin(then) shows
// the form until the bridge takes the PIN and then calls then().
extern const std::string_view kPinForm;

}  // namespace web
