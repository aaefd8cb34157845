#include "osc_message.h"

#include <lo/lo.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "shown_text.h"

namespace bridge {
namespace {

struct MessageFree {
    void operator()(void* message) const { lo_message_free(message); }
};
using MessagePtr = std::unique_ptr<void, MessageFree>;

constexpr std::string_view kBundleStart("#bundle\0", 8);

// Read as bytes, never through lo_arg: liblo aligns arguments to 4 bytes only.
template <typename T>
T Read(const lo_arg* argument) {
    T value{};
    std::memcpy(&value, argument, sizeof value);
    return value;
}

std::variant<OscValue, OscDecodeError> Value(char type, const lo_arg* argument) {
    switch (type) {
        case LO_INT32:
            return OscValue{std::int64_t{Read<std::int32_t>(argument)}};
        case LO_INT64:
            return OscValue{Read<std::int64_t>(argument)};
        case LO_FLOAT:
            return OscValue{double{Read<float>(argument)}};
        case LO_DOUBLE:
            return OscValue{Read<double>(argument)};
        case LO_STRING:
        case LO_SYMBOL:
            return OscValue{std::string(reinterpret_cast<const char*>(argument))};
        default:
            return OscDecodeError{"an argument of a type not taken"};
    }
}

}  // namespace

std::variant<OscMessage, OscDecodeError> DecodeOscMessage(std::span<const std::uint8_t> datagram) {
    const std::string_view start(reinterpret_cast<const char*>(datagram.data()),
                                 std::min(datagram.size(), kBundleStart.size()));
    if (start == kBundleStart) return OscDecodeError{"an OSC bundle (only messages are taken)"};
    // liblo takes the bytes as writable; it gets a copy of its own.
    std::vector<std::uint8_t> bytes(datagram.begin(), datagram.end());
    int result = 0;
    const MessagePtr message(lo_message_deserialise(bytes.data(), bytes.size(), &result));
    const char* path = lo_get_path(bytes.data(), static_cast<ssize_t>(bytes.size()));
    if (!message || path == nullptr) {
        return OscDecodeError{"not an OSC message (liblo error " + std::to_string(result) + ")"};
    }
    OscMessage decoded;
    decoded.address = path;
    const char* types = lo_message_get_types(message.get());
    lo_arg** argv = lo_message_get_argv(message.get());
    const int count = lo_message_get_argc(message.get());
    for (int i = 0; i < count; ++i) {
        auto value = Value(types[i], argv[i]);
        if (auto* error = std::get_if<OscDecodeError>(&value)) return *error;
        decoded.arguments.push_back(std::get<OscValue>(std::move(value)));
    }
    return decoded;
}

std::vector<std::uint8_t> EncodeOscMessage(const OscMessage& message) {
    const MessagePtr encoded(lo_message_new());
    for (const OscValue& value : message.arguments) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            lo_message_add_int32(encoded.get(), static_cast<std::int32_t>(*integer));
        } else if (const auto* real = std::get_if<double>(&value)) {
            lo_message_add_float(encoded.get(), static_cast<float>(*real));
        } else {
            lo_message_add_string(encoded.get(), std::get<std::string>(value).c_str());
        }
    }
    std::vector<std::uint8_t> bytes(lo_message_length(encoded.get(), message.address.c_str()));
    std::size_t size = bytes.size();
    lo_message_serialise(encoded.get(), message.address.c_str(), bytes.data(), &size);
    bytes.resize(size);
    return bytes;
}

std::string ShownOscMessage(const OscMessage& message) {
    std::string shown = ShownText(message.address);
    for (const OscValue& value : message.arguments) {
        shown += ' ';
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            shown += std::to_string(*integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", *real);
            shown += text;
        } else {
            shown += '"' + ShownText(std::get<std::string>(value)) + '"';
        }
    }
    return shown;
}

}  // namespace bridge
