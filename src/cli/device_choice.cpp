/*
 * Resolves a device choice to a position in the search results. Unless the choice is for the first
 * device or strictly by name, the text is tried as an index, then as an address, then as a name.
 * The first form it fits is final: a failed lookup does not fall through to the next.
 */
#include "device_choice.h"

#include <charconv>

#include "link/terminal_text.h"
#include "net/ipv4_text.h"

namespace cli {
namespace {

std::optional<std::size_t> Index(const std::string& text) {
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The end check refuses trailing text: "2" gives 2, while "2b" is no index and can still match
    // a name.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return index;
}

bool NameMatches(const FoundDevice& device, const std::string& wanted) {
    return wanted == device.name || wanted == devlink::Utf8FromLatin1(device.name) ||
           wanted == devlink::ShownName(device.name);
}

std::optional<std::size_t> Find(const std::vector<FoundDevice>& devices, auto matches) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (matches(devices[i])) return i;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> Choose(const std::vector<FoundDevice>& devices,
                                  const DeviceChoice& choice) {
    const std::string& wanted = choice.text;
    switch (choice.by) {
        case DeviceChoice::By::kFirst:
            return devices.empty() ? std::nullopt : std::optional<std::size_t>(0);
        case DeviceChoice::By::kName:
            return Find(devices, [&](const FoundDevice& d) { return NameMatches(d, wanted); });
        case DeviceChoice::By::kAnyForm:
            break;
    }
    if (const auto index = Index(wanted)) {
        // With two devices "2" yields nothing, even if one of them is named "2"; kName reaches
        // that one.
        return *index < devices.size() ? index : std::nullopt;
    }
    if (net::ParseIpv4(wanted)) {
        return Find(devices, [&](const FoundDevice& d) { return d.address == wanted; });
    }
    return Find(devices, [&](const FoundDevice& d) { return NameMatches(d, wanted); });
}

}  // namespace cli
