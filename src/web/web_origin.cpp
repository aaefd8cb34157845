/*
 * Decides by text alone, without a name lookup, whether a request's Host is local and its Origin
 * is that same host. OriginAllowed checks Host first through IsLocalHostName, which strips the
 * port and then tries an IPv4 address before a name; after that it compares Origin less its
 * scheme.
 */
#include "web_origin.h"

#include <algorithm>
#include <charconv>

namespace web {
namespace {

bool IsIpv4(std::string_view text) {
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') return false;
            text.remove_prefix(1);
        }
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        const std::size_t digits = static_cast<std::size_t>(end - text.data());
        // from_chars takes no sign or space for an unsigned, so "-1" has no digits; 256 fails by
        // value and 0001 by length.
        if (error != std::errc{} || digits == 0 || digits > 3 || value > 255) return false;
        text.remove_prefix(digits);
    }
    return text.empty();
}

bool IsPort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > 0 && value <= 65535;
}

bool IsLabel(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    });
}

}  // namespace

bool IsLocalHostName(std::string_view host) {
    const std::size_t colon = host.find(':');
    if (colon != std::string_view::npos) {
        // A colon with nothing after it is refused, and so is an IPv6 address: [::1] leaves ":1]",
        // not a port.
        if (!IsPort(host.substr(colon + 1))) return false;
        host = host.substr(0, colon);
    }
    if (IsIpv4(host)) return true;
    if (!IsLabel(host) || host.front() == '.' || host.back() == '.') return false;
    return host == "localhost" || host.find('.') == std::string_view::npos ||
           host.ends_with(".local");
}

bool OriginAllowed(std::string_view origin, std::string_view host) {
    if (!IsLocalHostName(host)) return false;
    if (origin.empty()) return true;
    constexpr std::string_view kHttp = "http://";
    constexpr std::string_view kHttps = "https://";
    // The port is compared too: a page from panel:8080 may not call panel:9090.
    if (origin.starts_with(kHttp)) return origin.substr(kHttp.size()) == host;
    if (origin.starts_with(kHttps)) return origin.substr(kHttps.size()) == host;
    return false;
}

}  // namespace web
