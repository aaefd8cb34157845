/*
 * Renders the found switchers and one switcher's state, each either as an aligned table or as
 * indented JSON, onto a stream the caller passes in. Received names take one of two paths: the
 * tables show them through ShownName, while JSON converts them from Latin-1 to UTF-8 and leaves
 * the escaping to Dump. Nothing is kept between calls, so the writers can be used in any order.
 */
#include "report.h"

#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>

#include "bridge/state_json.h"
#include "link/terminal_text.h"

namespace cli {
namespace {

using devlink::SwitcherAllData;
using Json = nlohmann::ordered_json;

constexpr std::size_t kNameColumnWidth = 22;
constexpr int kJsonIndent = 2;

// Characters, not bytes: the shown name is plain ASCII escapes and Latin-1
// letters, each one column wide.
std::size_t Columns(std::string_view utf8) {
    std::size_t columns = 0;
    // A UTF-8 continuation byte has the form 10xxxxxx, so masking it with 0xC0 gives 0x80 and it
    // is not counted: é, the bytes C3 A9, adds one column.
    for (const char c : utf8) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// Escapes every character outside printable ASCII, DEL and C1 included.
std::string Dump(const Json& json) {
    return bridge::JsonText(json, kJsonIndent);
}

}  // namespace

void WriteDeviceTable(std::ostream& out, const std::vector<FoundDevice>& devices) {
    out << "index  name                  address          type  id    variant\n";
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const FoundDevice& d = devices[i];
        const std::string name = devlink::ShownName(d.name);
        char identity[32];
        std::snprintf(identity, sizeof identity, "0x%02X  0x%02X  0x%02X", d.type, d.id, d.variant);
        // The name is padded by hand because setw counts bytes, not columns. A name of 4 columns
        // gets 22 - 4 = 18 spaces; one of 22 or more is capped at 21 and still gets one space,
        // which also keeps the unsigned subtraction from wrapping.
        out << std::left << std::setw(7) << i << name
            << std::string(kNameColumnWidth - std::min(Columns(name), kNameColumnWidth - 1), ' ')
            << std::setw(17) << d.address << identity << '\n';
    }
}

void WriteDeviceJson(std::ostream& out, const std::vector<FoundDevice>& devices) {
    Json list = Json::array();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const FoundDevice& d = devices[i];
        list.push_back({{"index", i},
                        {"name", devlink::Utf8FromLatin1(d.name)},
                        {"address", d.address},
                        {"type", d.type},
                        {"id", d.id},
                        {"variant", d.variant}});
    }
    out << Dump(list) << '\n';
}

void WriteStateTable(std::ostream& out, const SwitcherAllData& state) {
    for (const devlink::SwitcherField& field : devlink::kSwitcherFields) {
        // field.member is a pointer to a member of the record, so the field table alone decides
        // which values are printed and in what order.
        const std::uint8_t value = state.*field.member;
        const std::string meaning = bridge::FieldMeaning(field.name, value, state);
        // Without the int cast the stream would print the byte as a character.
        out << std::left << std::setw(15) << field.name << std::right << std::setw(4) << int(value)
            << (meaning.empty() ? "" : "  ") << meaning << '\n';
    }
}

void WriteStateJson(std::ostream& out, const SwitcherAllData& state) {
    out << Dump(bridge::StateJson(state)) << '\n';
}

}  // namespace cli
