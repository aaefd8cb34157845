/*
 * Decodes an OSC datagram into an address and typed arguments, encodes one back, and renders a
 * message as text of limited length. Decoding runs one OscReader through address, type tags and
 * arguments in that order, each read starting where the last one ended. The first thing that does
 * not fit ends it with an OscDecodeError, so a message is returned only when the whole datagram
 * was understood. Encoding writes the same three parts in the same order.
 */
#include "osc_message.h"

#include <bit>
#include <cstdio>
#include <optional>
#include <string_view>

#include "shown_text.h"

namespace bridge {
namespace {

// The length is given because the NUL belongs to the mark: without it the view would end before
// the NUL.
constexpr std::string_view kBundleStart("#bundle\0", 8);

// Reads a datagram front to back; every read is checked against its end.
class OscReader {
  public:
    explicit OscReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool AtEnd() const { return offset_ == bytes_.size(); }

    // A NUL-ended string padded with NULs to a multiple of four bytes.
    std::optional<std::string> String() {
        const std::size_t start = offset_;
        std::size_t end = start;
        while (end < bytes_.size() && bytes_[end] != 0) ++end;
        if (end == bytes_.size()) return std::nullopt;
        // Room for at least one NUL: a text of 3 bytes takes 4, but one of 4 bytes takes 8.
        const std::size_t padded = (end - start) / 4 * 4 + 4;
        // The end found above may still lack its padding; without this check the loop below could
        // read past the datagram.
        if (bytes_.size() - start < padded) return std::nullopt;
        for (std::size_t i = end; i < start + padded; ++i) {
            if (bytes_[i] != 0) return std::nullopt;
        }
        // Moved only after the checks, so a failed read leaves the reader where it was.
        offset_ = start + padded;
        return std::string(reinterpret_cast<const char*>(bytes_.data() + start), end - start);
    }

    // A big-endian number of N bytes.
    template <std::size_t N>
    std::optional<std::uint64_t> BigEndian() {
        // Written as a subtraction, which cannot wrap: offset_ never passes the size.
        if (bytes_.size() - offset_ < N) return std::nullopt;
        std::uint64_t value = 0;
        // The first byte ends up highest: 00 00 01 02 gives 258.
        for (std::size_t i = 0; i < N; ++i) value = value << 8 | bytes_[offset_ + i];
        offset_ += N;
        return value;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
};

std::variant<OscValue, OscDecodeError> Argument(char type, OscReader& reader) {
    const OscDecodeError cut_short{"an argument cut short"};
    switch (type) {
        case 'i': {
            const auto bits = reader.BigEndian<4>();
            if (!bits) return cut_short;
            // Through int32 first, to keep the sign: FF FF FF FF is -1, not 4294967295.
            return OscValue{std::int64_t{static_cast<std::int32_t>(*bits)}};
        }
        case 'h': {
            const auto bits = reader.BigEndian<8>();
            if (!bits) return cut_short;
            return OscValue{static_cast<std::int64_t>(*bits)};
        }
        case 'f': {
            const auto bits = reader.BigEndian<4>();
            if (!bits) return cut_short;
            return OscValue{double{std::bit_cast<float>(static_cast<std::uint32_t>(*bits))}};
        }
        case 'd': {
            const auto bits = reader.BigEndian<8>();
            if (!bits) return cut_short;
            return OscValue{std::bit_cast<double>(*bits)};
        }
        case 's':
        case 'S': {
            auto text = reader.String();
            if (!text) return OscDecodeError{"a string argument not ended or not padded"};
            return OscValue{std::move(*text)};
        }
        case 'T':
            // T and F are whole in their tag: the reader does not move.
            return OscValue{true};
        case 'F':
            return OscValue{false};
        default:
            // The length of an unknown type is unknown too, so the arguments after it could not be
            // found.
            return OscDecodeError{"an argument of a type not taken"};
    }
}

void AppendString(std::vector<std::uint8_t>& bytes, std::string_view text) {
    // A NUL would end the string early for every receiver: it ends it here.
    text = text.substr(0, text.find('\0'));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // One to four NULs, counted from the text alone: 5 bytes get 3, 4 bytes get 4, an empty text
    // gets 4. Each string thus adds a multiple of four, which keeps what follows aligned.
    bytes.resize(bytes.size() + 4 - text.size() % 4, 0);
}

void AppendBigEndian32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

std::string ShownArgument(const OscValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&value)) {
        char text[32];
        // At most six significant digits, which fits the buffer even with sign and exponent.
        std::snprintf(text, sizeof text, "%g", *real);
        return text;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return '"' + ShownText(*text, kShownStringBytes) + '"';
    }
    return std::get<bool>(value) ? "true" : "false";
}

}  // namespace

std::variant<OscMessage, OscDecodeError> DecodeOscMessage(std::span<const std::uint8_t> datagram) {
    // The shorter of the two lengths, so that a datagram under eight bytes is not read past its
    // end.
    const std::string_view start(reinterpret_cast<const char*>(datagram.data()),
                                 std::min(datagram.size(), kBundleStart.size()));
    // Tested before the address, so that a bundle gets its own reason and not the one for a
    // missing address.
    if (start == kBundleStart) return OscDecodeError{"an OSC bundle (only messages are taken)"};
    OscReader reader(datagram);
    auto address = reader.String();
    if (!address || !address->starts_with('/')) {
        return OscDecodeError{"no OSC address (a string starting with /)"};
    }
    const auto types = reader.String();
    if (!types || !types->starts_with(',')) return OscDecodeError{"no type tags"};
    OscMessage message;
    message.address = std::move(*address);
    // The tags without their comma, in order: each one says how many bytes the reader takes next,
    // so none can be skipped.
    for (const char type : std::string_view(*types).substr(1)) {
        auto value = Argument(type, reader);
        if (auto* error = std::get_if<OscDecodeError>(&value)) return *error;
        message.arguments.push_back(std::get<OscValue>(std::move(value)));
    }
    // Bytes left over mean that the tags and the data disagree.
    if (!reader.AtEnd()) return OscDecodeError{"bytes after the last argument"};
    return message;
}

std::vector<std::uint8_t> EncodeOscMessage(const OscMessage& message) {
    // The tags stand before the arguments in the datagram, so the values are gone through twice:
    // here for the tags, below for the bytes.
    std::string types = ",";
    for (const OscValue& value : message.arguments) {
        if (std::holds_alternative<std::int64_t>(value)) {
            types += 'i';
        } else if (std::holds_alternative<double>(value)) {
            types += 'f';
        } else if (std::holds_alternative<std::string>(value)) {
            types += 's';
        } else {
            types += std::get<bool>(value) ? 'T' : 'F';
        }
    }
    std::vector<std::uint8_t> bytes;
    AppendString(bytes, message.address);
    AppendString(bytes, types);
    for (const OscValue& value : message.arguments) {
        // True and false match no branch here: their tag has said it already.
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            AppendBigEndian32(bytes, static_cast<std::uint32_t>(*integer));
        } else if (const auto* real = std::get_if<double>(&value)) {
            AppendBigEndian32(bytes, std::bit_cast<std::uint32_t>(static_cast<float>(*real)));
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            AppendString(bytes, *text);
        }
    }
    return bytes;
}

std::string ShownOscMessage(const OscMessage& message) {
    std::string shown = ShownText(message.address, kShownAddressBytes);
    for (std::size_t i = 0; i < message.arguments.size(); ++i) {
        const std::string argument = " " + ShownArgument(message.arguments[i]);
        // Measured before the argument is added, its leading space included, so arguments are
        // shown whole or not at all. If the fourth of five does not fit, three are shown and "2
        // more arguments" follows; that ending is not counted in the limit.
        if (shown.size() + argument.size() > kShownMessageBytes) {
            const std::size_t left = message.arguments.size() - i;
            return shown + " \u2026 " + std::to_string(left) +
                   (left == 1 ? " more argument" : " more arguments");
        }
        shown += argument;
    }
    return shown;
}

}  // namespace bridge
