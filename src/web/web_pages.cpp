/*
 * Matches a path exactly against the built-in pages and gives a pointer to a static Page, which
 * stays valid and is not to be freed; the five tally paths share one document, whose script reads
 * its path.
 */
#include "web_pages.h"

#include <array>

namespace web {
namespace {

constexpr std::string_view kHtml = "text/html; charset=utf-8";

}  // namespace

const Page* FindPage(std::string_view path) {
    static const Page panel{kHtml, kPanelPage};
    static const Page tally{kHtml, kTallyPage};
    static const Page list{kHtml, kTallyListPage};
    static constexpr std::array<std::string_view, 5> kTallies = {"/tally/1", "/tally/2", "/tally/3",
                                                                 "/tally/4", "/tally/bar"};
    if (path == "/") return &panel;
    if (path == "/tally") return &list;
    for (const std::string_view tally_path : kTallies) {
        if (path == tally_path) return &tally;
    }
    return nullptr;
}

}  // namespace web
