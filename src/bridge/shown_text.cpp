#include "shown_text.h"

namespace bridge {

std::string ShownText(std::string_view text, std::size_t max_bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text.substr(0, max_bytes)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            shown += "\\x";
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 0x0F];
        }
    }
    if (text.size() > max_bytes) shown += "...";
    return shown;
}

}  // namespace bridge
