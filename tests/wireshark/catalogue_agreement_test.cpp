// The dissector's command table and state record must say what the link
// says: the same codes, names, request lengths and acknowledged commands, and
// the 23 state fields in the same order.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "link/command_catalogue.h"
#include "link/switcher_state.h"

namespace wireshark_test {
namespace {

// Reads the dissector's Lua source as plain text, pulls out the command rows and the state field
// names with regular expressions, and compares them with kCommandCatalogue and kSwitcherFields.
// Both sides are first brought to one form, a map of LuaCommand by code or a list of names, so
// that plain equality does the checking. No Lua runs here, so the parsing rests on how the script
// is laid out: a row written in another shape is not seen and counts as missing.
struct LuaCommand {
    std::string name;
    int length = 0;
    bool acked = false;
    friend bool operator==(const LuaCommand&, const LuaCommand&) = default;
};

std::string DissectorText() {
    std::ifstream in(VAZ_DISSECTOR);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of the form  [0x83] = { name = "CMD_CUT", length = 20 },
std::map<int, LuaCommand> LuaCommands(const std::string& text, int& duplicates) {
    // Group 4 is the optional acked part, so its mere presence means true. A row that spelled out
    // acked = false would not match at all.
    static const std::regex row(
        R"re(\[0x([0-9A-Fa-f]{2})\]\s*=\s*\{\s*name\s*=\s*"(\w+)",\s*length\s*=\s*(\d+)(,\s*acked\s*=\s*true)?\s*\})re");
    std::map<int, LuaCommand> commands;
    duplicates = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row);
         it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        const LuaCommand command{m[2].str(), std::stoi(m[3].str()), m[4].matched};
        // The code is read as hexadecimal, so "83" becomes 131. The first row of a repeated code
        // stays in the map and later ones are only counted.
        if (!commands.emplace(std::stoi(m[1].str(), nullptr, 16), command).second) ++duplicates;
    }
    return commands;
}

// The names in  local state_fields = { { "pgmCh", sources }, ... }
std::vector<std::string> LuaStateFields(const std::string& text) {
    const std::size_t begin = text.find("local state_fields = {");
    // The closing brace must stand alone on its line, so the braces that end single entries do not
    // cut the block short.
    const std::size_t end = text.find("\n}\n", begin);
    if (begin == std::string::npos || end == std::string::npos) return {};
    const std::string block = text.substr(begin, end - begin);
    static const std::regex name(R"re(\{\s*"(\w+)")re");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(block.begin(), block.end(), name);
         it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1].str());
    }
    return names;
}

TEST(DissectorCatalogue, CommandTableMatchesTheLinkCatalogue) {
    const std::string text = DissectorText();
    ASSERT_FALSE(text.empty()) << VAZ_DISSECTOR;
    int duplicates = 0;
    const std::map<int, LuaCommand> lua = LuaCommands(text, duplicates);
    EXPECT_EQ(duplicates, 0);

    std::map<int, LuaCommand> link;
    for (const devlink::CommandInfo& info : devlink::kCommandCatalogue) {
        link[info.code] = {info.name, info.length, info.exchange == devlink::Exchange::kAcked};
    }
    for (const auto& [code, command] : link) {
        const auto found = lua.find(code);
        ASSERT_NE(found, lua.end()) << command.name << " is missing from the dissector";
        EXPECT_EQ(found->second, command)
            << "code " << code << ": dissector says " << found->second.name << "/"
            << found->second.length << "/" << found->second.acked;
    }
    // The loop above finds commands the dissector lacks; this one finds commands only the
    // dissector has.
    for (const auto& [code, command] : lua) {
        EXPECT_TRUE(link.contains(code)) << command.name << " is not in the link's catalogue";
    }
}

TEST(DissectorCatalogue, StateFieldsFollowTheRecordOrder) {
    const std::vector<std::string> lua = LuaStateFields(DissectorText());
    std::vector<std::string> link;
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) link.push_back(field.name);
    EXPECT_EQ(lua, link);
}

}  // namespace
}  // namespace wireshark_test
