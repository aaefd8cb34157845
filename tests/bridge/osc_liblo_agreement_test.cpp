// Our OSC codec against liblo, the reference the show-control world builds
// on (Linux only: liblo is the tests' oracle, not part of the program). What
// ours encodes liblo reads back value for value and byte for byte, what
// liblo encodes ours reads, and what liblo refuses ours refuses too.
#include <gtest/gtest.h>
#include <lo/lo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bridge/osc_message.h"
#include "hex.h"

namespace {

using bridge::OscMessage;
using bridge::OscValue;
using testing_support::FromHex;
using testing_support::ToHex;

struct MessageFree {
    void operator()(void* message) const { lo_message_free(message); }
};
using LoMessage = std::unique_ptr<void, MessageFree>;

// Messages of every type and padding case that ours sends: each value as
// ours encodes it (int32, float32 exactly representable, string, T, F).
const std::vector<OscMessage>& Table() {
    static const std::vector<OscMessage> table = {
        {"/vaz/cut", {}},
        {"/vaz/pgm", {std::int64_t{3}}},
        {"/vaz/volume", {std::int64_t{2}, std::int64_t{100}}},
        {"/vaz/online", {std::int64_t{0}}},
        {"/i", {std::int64_t{-2147483647 - 1}, std::int64_t{2147483647}, std::int64_t{-1}}},
        {"/vaz/rate", {2.0}},
        {"/f", {-0.5, 0.0, 1e-3f, 3.4028234663852886e38, 123456.0f}},
        {"/vaz/transition", {std::string("mix")}},
        {"/s",
         {std::string(""), std::string("a"), std::string("ab"), std::string("abc"),
          std::string("abcd"), std::string("abcde")}},
        {"/utf8", {std::string("caf\xc3\xa9 \xef\xbc\x8c")}},
        {"/vaz/cut", {true}},
        {"/vaz/cut", {false}},
        {"/mixed", {std::int64_t{1}, std::string("wipe"), false, 0.25, true, std::int64_t{9}}},
        {"/a/very/long/address/of/thirty/three", {std::int64_t{7}}},
        {"/abc", {}},
        {"/abcd", {}},
    };
    return table;
}

// liblo's reading of a datagram, in our model; refused as an empty address.
OscMessage ReadByLiblo(std::vector<std::uint8_t> bytes) {
    int result = 0;
    const LoMessage message(lo_message_deserialise(bytes.data(), bytes.size(), &result));
    if (!message) return {};
    OscMessage read;
    read.address = lo_get_path(bytes.data(), static_cast<ssize_t>(bytes.size()));
    const char* types = lo_message_get_types(message.get());
    lo_arg** argv = lo_message_get_argv(message.get());
    for (int i = 0; i < lo_message_get_argc(message.get()); ++i) {
        const auto* raw = reinterpret_cast<const char*>(argv[i]);
        // Read as bytes: liblo aligns arguments to 4 bytes only.
        switch (types[i]) {
            case LO_INT32: {
                std::int32_t value;
                std::memcpy(&value, raw, sizeof value);
                read.arguments.emplace_back(std::int64_t{value});
                break;
            }
            case LO_FLOAT: {
                float value;
                std::memcpy(&value, raw, sizeof value);
                read.arguments.emplace_back(double{value});
                break;
            }
            case LO_STRING:
                read.arguments.emplace_back(std::string(raw));
                break;
            case LO_TRUE:
                read.arguments.emplace_back(true);
                break;
            case LO_FALSE:
                read.arguments.emplace_back(false);
                break;
            default:
                ADD_FAILURE() << "liblo read a type ours never sends: " << types[i];
        }
    }
    return read;
}

std::vector<std::uint8_t> EncodedByLiblo(const OscMessage& message) {
    const LoMessage encoded(lo_message_new());
    for (const OscValue& value : message.arguments) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            lo_message_add_int32(encoded.get(), static_cast<std::int32_t>(*integer));
        } else if (const auto* real = std::get_if<double>(&value)) {
            lo_message_add_float(encoded.get(), static_cast<float>(*real));
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            lo_message_add_string(encoded.get(), text->c_str());
        } else if (std::get<bool>(value)) {
            lo_message_add_true(encoded.get());
        } else {
            lo_message_add_false(encoded.get());
        }
    }
    std::size_t size = lo_message_length(encoded.get(), message.address.c_str());
    std::vector<std::uint8_t> bytes(size);
    lo_message_serialise(encoded.get(), message.address.c_str(), bytes.data(), &size);
    bytes.resize(size);
    return bytes;
}

TEST(OscLibloAgreement, LibloReadsWhatOursEncodes) {
    for (const OscMessage& message : Table()) {
        EXPECT_EQ(ReadByLiblo(bridge::EncodeOscMessage(message)), message) << message.address;
    }
}

TEST(OscLibloAgreement, OursReadsWhatLibloEncodes) {
    for (const OscMessage& message : Table()) {
        const auto decoded = bridge::DecodeOscMessage(EncodedByLiblo(message));
        ASSERT_TRUE(std::holds_alternative<OscMessage>(decoded))
            << message.address << ": " << std::get<bridge::OscDecodeError>(decoded).reason;
        EXPECT_EQ(std::get<OscMessage>(decoded), message);
    }
}

TEST(OscLibloAgreement, BothEncodeTheSameBytes) {
    for (const OscMessage& message : Table()) {
        EXPECT_EQ(ToHex(bridge::EncodeOscMessage(message)), ToHex(EncodedByLiblo(message)))
            << message.address;
    }
}

// The wider types senders may use, which ours takes as the bridge's values.
TEST(OscLibloAgreement, OursReadsLiblosInt64DoubleAndSymbol) {
    const LoMessage encoded(lo_message_new());
    lo_message_add_int64(encoded.get(), -5000000000);
    lo_message_add_double(encoded.get(), 0.1);
    lo_message_add_symbol(encoded.get(), "fade");
    std::size_t size = lo_message_length(encoded.get(), "/w");
    std::vector<std::uint8_t> bytes(size);
    lo_message_serialise(encoded.get(), "/w", bytes.data(), &size);

    const auto decoded = bridge::DecodeOscMessage(bytes);
    ASSERT_TRUE(std::holds_alternative<OscMessage>(decoded));
    EXPECT_EQ(std::get<OscMessage>(decoded),
              (OscMessage{"/w", {std::int64_t{-5000000000}, 0.1, std::string("fade")}}));
}

TEST(OscLibloAgreement, WhatLibloRefusesOursRefuses) {
    const std::vector<const char*> refused = {
        "2F 76 61 7A",                                         // address not ended
        "2F 78 00 41  2C 00 00 00",                            // address padding not NUL
        "2F 78 00 00  2C 69 00 00  00 00",                     // an int32 cut short
        "2F 78 00 00  2C 73 00 00  62 61 72 21",               // a string not ended
        "2F 78 00 00  2C 73 00 00  61 00 62 00",               // string padding not NUL
        "2F 78 00 00  2C 66 00 00  3F 80",                     // a float cut short
        "2F 78 00 00  2C 69 69 00  00 00 00 01",               // a type without its argument
        "2F 78 00 00  2C 69 00 00  00 00 00 01  00 00 00 02",  // bytes after the last argument
    };
    for (const char* hex : refused) {
        const std::vector<std::uint8_t> bytes = FromHex(hex);
        std::vector<std::uint8_t> copy = bytes;
        int result = 0;
        const LoMessage by_liblo(lo_message_deserialise(copy.data(), copy.size(), &result));
        EXPECT_EQ(by_liblo, nullptr) << "liblo takes " << hex;
        EXPECT_TRUE(std::holds_alternative<bridge::OscDecodeError>(bridge::DecodeOscMessage(bytes)))
            << "ours takes " << hex;
    }
}

}  // namespace
