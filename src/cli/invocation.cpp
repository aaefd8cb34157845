/*
 * Turns the argument list into an Invocation or a usage error, without sending anything. Options
 * are consumed up to the first argument that does not begin with two dashes; that one is the
 * command, and what follows belongs to it. The words search and state are settled at once, while
 * others go to Parse, which picks a branch by name and builds the code and payload. Small helpers
 * check the number of arguments and look up values, and some branches rework the request a helper
 * returned once they know it is not an error.
 */
#include "invocation.h"

#include <charconv>
#include <map>
#include <optional>

#include "link/command_catalogue.h"
#include "link/value_codes.h"
#include "net/ipv4_text.h"

namespace cli {

// Nothing ties this text to the branches of Parse, so a command or value changed there must be
// changed here by hand. As a raw string it keeps its line ends and spacing as typed.
const char* const kUsage = R"(usage: vaz-ctl [options] COMMAND [ARGS]

Finds 6284 switchers on the local network and controls one of them.

options:
  --device D     the switcher: index, name or address from the search (default: the first)
  --json         machine-readable output (search, state)
  --verbose      the link's trace lines on standard error
  --help, --version

commands:
  search                       list the switchers that answer
  state                        read and print the switcher's whole state
  pgm SOURCE | pvw SOURCE      program / preview source: 1 2 3 4 bar
  cut | auto | ftb | still     the keys of the same names
  pip on|off                   picture-in-picture key
  transition mix|fade          transition type
  wipe l|u|r|d                 wipe transition and direction
  rate 1|2|3                   transition rate
  audio afv|mix                audio follows video, or mixer
  audio-source 1|2 SOURCE      rca "in 1".."in 4" mic1 mic2 (also in1..in4)
  volume 1|2 0-100             audio channel volume
  f2 | f3                      function keys F2 and F3
  format FORMAT                1080p60 1080p50 1080i60 1080i50 1080p30 1080p25 1080p24
  pip-border enable|disable    acknowledged PIP settings from here on
  pip-color white|red|blue|green
  pip-width 2-7
  pip-size small|medium|large
  pip-x POSITION | pip-y POSITION   0-65535
  set-ip A.B.C.D               change the switcher's address

exit status: 0 done, 1 no such switcher, 2 bad arguments, 3 no answer in time,
4 the switcher reported a failure, 5 the network could not be used
)";

namespace {

using devlink::CodeOf;

std::optional<unsigned> Number(std::string_view text, unsigned low, unsigned high) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text needs no test of its own, as from_chars reports an error for it. For 0 to 100,
    // "100" passes, "101" fails the range and "10x" fails the end check.
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Keeps only the low eight bits, so callers limit, mask or shift the value first.
std::uint8_t Byte(unsigned value) {
    return static_cast<std::uint8_t>(value);
}

using Arguments = std::span<const std::string_view>;
using Result = std::variant<DeviceRequest, UsageError>;

UsageError Bad(std::string_view command, std::string_view what) {
    return {std::string(command) + ": " + std::string(what)};
}

Result NoArgument(std::uint8_t code, std::string_view command, Arguments args) {
    // Extra words are refused, not ignored, so "cut 1" is an error and does not become a cut.
    if (!args.empty()) return Bad(command, "takes no argument");
    return DeviceRequest{code, {}};
}

// A wrong count and an unknown word give the same message. On success the payload holds exactly
// one byte, which the transition, wipe and audio branches rely on when they read payload[0].
Result OneCoded(std::uint8_t code, std::string_view command, Arguments args,
                std::span<const devlink::CodedValue> table, std::string_view expected) {
    if (args.size() != 1) return Bad(command, "expects " + std::string(expected));
    const auto value = CodeOf(table, args[0]);
    if (!value) return Bad(command, "expects " + std::string(expected));
    return DeviceRequest{code, {*value}};
}

// Checks the count and the channel but leaves the payload empty, so the caller must parse the
// value itself. extra is the number of arguments after the channel: with 1 the count must be 2,
// which makes args[1] valid once this succeeds.
Result Channel(std::string_view command, Arguments args, std::uint8_t first, std::uint8_t second,
               size_t extra) {
    if (args.size() != 1 + extra) return Bad(command, "expects a channel (1 or 2) and a value");
    const auto channel = Number(args[0], 1, 2);
    if (!channel) return Bad(command, "the channel is 1 or 2");
    return DeviceRequest{*channel == 1 ? first : second, {}};
}

Result Parse(std::string_view command, Arguments args) {
    using namespace devlink;
    // The keys are views of string literals, which last for the whole run, so the static map can
    // hold them without copies.
    static const std::map<std::string_view, std::uint8_t> kPlainKeys = {
        {"cut", CMD_CUT},     {"auto", CMD_AUTO}, {"ftb", CMD_FTB},
        {"still", CMD_STILL}, {"f2", CMD_F2},     {"f3", CMD_F3},
    };
    if (const auto key = kPlainKeys.find(command); key != kPlainKeys.end()) {
        return NoArgument(key->second, command, args);
    }
    if (command == "pgm" || command == "pvw") {
        return OneCoded(command == "pgm" ? CMD_PGM : CMD_PVW, command, args, kVideoSources,
                        "a source: 1 2 3 4 bar");
    }
    if (command == "pip") {
        static constexpr CodedValue kOnOff[] = {{"on", 1}, {"off", 0}};
        return OneCoded(CMD_PIP, command, args, kOnOff, "on or off");
    }
    if (command == "transition") {
        static constexpr CodedValue kTypes[] = {{"mix", CMD_TRANS_MIX}, {"fade", CMD_TRANS_FADE}};
        // Here the word selects the command code, not a payload value. The 0 passed in does not
        // leave this branch on success, because the looked-up byte takes its place.
        auto result = OneCoded(0, command, args, kTypes, "mix or fade");
        // The new request is built before it is assigned, so payload[0] is read while the old
        // payload still exists. "fade" ends as CMD_TRANS_FADE with an empty payload.
        if (auto* request = std::get_if<DeviceRequest>(&result))
            *request = {request->payload[0], {}};
        return result;
    }
    if (command == "wipe") {
        auto result = OneCoded(CMD_TRANS_WIPE, command, args, kWipeDirections, "l, u, r or d");
        if (auto* request = std::get_if<DeviceRequest>(&result)) {
            // The table's code is only an offset from kWipePayloadBase; the sum is what the
            // request carries.
            request->payload[0] = Byte(kWipePayloadBase + request->payload[0]);
        }
        return result;
    }
    if (command == "rate") {
        // The words count from 1 but the payload from 0: "rate 3" carries 2.
        static constexpr CodedValue kRateKeys[] = {{"1", 0}, {"2", 1}, {"3", 2}};
        return OneCoded(CMD_RATE, command, args, kRateKeys, "1, 2 or 3");
    }
    if (command == "audio") {
        static constexpr CodedValue kModes[] = {{"afv", CMD_AUDIO_AFV}, {"mix", CMD_AUDIO_MIX}};
        // As with transition, the looked-up byte moves from the payload into the code, so "afv"
        // and "mix" become two commands without arguments.
        auto result = OneCoded(0, command, args, kModes, "afv or mix");
        if (auto* request = std::get_if<DeviceRequest>(&result))
            *request = {request->payload[0], {}};
        return result;
    }
    if (command == "audio-source") {
        auto result = Channel(command, args, CMD_AUDIO_CH1, CMD_AUDIO_CH2, 1);
        // args[1] may be read only inside this test, since a failed Channel can mean that there is
        // no second argument.
        if (auto* request = std::get_if<DeviceRequest>(&result)) {
            const auto source = CodeOf(kAudioSources, args[1]);
            if (!source) return Bad(command, "the source is rca, in 1-in 4, mic1 or mic2");
            request->payload = {*source};
        }
        return result;
    }
    if (command == "volume") {
        auto result = Channel(command, args, CMD_AUDIO_VOL1, CMD_AUDIO_VOL2, 1);
        if (auto* request = std::get_if<DeviceRequest>(&result)) {
            const auto volume = Number(args[1], 0, 100);
            // This tests for a missing value, not for zero: a volume of 0 is valid and goes out as
            // a zero byte.
            if (!volume) return Bad(command, "the volume is 0 to 100");
            request->payload = {Byte(*volume)};
        }
        return result;
    }
    if (command == "format") {
        return OneCoded(CMD_OUTPUT_RESO, command, args, kOutputFormats, "an output format");
    }
    if (command == "pip-border") {
        return OneCoded(CMD_PIP_BOR_EN, command, args, kPipBorderEnable, "enable or disable");
    }
    if (command == "pip-color") {
        return OneCoded(CMD_PIP_BOR_COLOR, command, args, kPipBorderColors,
                        "white, red, blue or green");
    }
    if (command == "pip-width") {
        return OneCoded(CMD_PIP_BOR_WIDTH, command, args, kPipBorderWidths, "2 to 7");
    }
    if (command == "pip-size") {
        return OneCoded(CMD_PIP_SIZE, command, args, kPipSizes, "small, medium or large");
    }
    if (command == "pip-x" || command == "pip-y") {
        // The count is tested first so that args[0] is not read when there is none. A wrong count
        // and a bad number then share one message.
        const auto position = args.size() == 1 ? Number(args[0], 0, 0xFFFF) : std::nullopt;
        if (!position) return Bad(command, "expects a position 0-65535");
        // Low byte first: position 300 is 0x012C, so the payload is 2C 01.
        return DeviceRequest{command == "pip-x" ? CMD_PIP_X : CMD_PIP_Y,
                             {Byte(*position & 0xFF), Byte(*position >> 8)}};
    }
    if (command == "set-ip") {
        const auto address = args.size() == 1 ? net::ParseIpv4(args[0]) : std::nullopt;
        if (!address) return Bad(command, "expects an address A.B.C.D");
        DeviceRequest request{CMD_SET_IP, std::vector<std::uint8_t>(12, 0)};
        for (int i = 0; i < 4; ++i)
            request.payload[static_cast<std::size_t>(i)] = Byte((*address >> (24 - 8 * i)) & 0xFF);
        return request;
    }
    return UsageError{"unknown command: " + std::string(command)};
}

}  // namespace

std::variant<Invocation, UsageError> ParseInvocation(std::span<const std::string_view> arguments) {
    Invocation invocation;
    std::size_t i = 0;
    // Options count only before the command: in "state --json" the loop has already stopped, so
    // --json is taken as an argument and refused.
    for (; i < arguments.size() && arguments[i].starts_with("--"); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--help" || option == "--version") {
            invocation.kind =
                option == "--help" ? Invocation::Kind::kHelp : Invocation::Kind::kVersion;
            // Returns at once, so whatever follows --help or --version goes unchecked, while an
            // unknown option before it has already been refused.
            return invocation;
        }
        if (option == "--json") {
            invocation.json = true;
        } else if (option == "--verbose") {
            invocation.verbose = true;
        } else if (option == "--device") {
            // The increment moves on to the option's value, and the loop's own increment then
            // passes it. Comparing with the size first keeps the index in range when --device
            // comes last. An empty value is refused because an empty device field means the first
            // one found.
            if (++i == arguments.size() || arguments[i].empty()) {
                return UsageError{"--device needs an index, name or address"};
            }
            invocation.device = arguments[i];
        } else {
            return UsageError{"unknown option: " + std::string(option)};
        }
    }
    if (i == arguments.size()) return UsageError{"no command given"};
    const std::string_view command = arguments[i];
    // The command exists here, so i + 1 is at most the size and the span is simply empty when no
    // arguments follow.
    const Arguments rest = arguments.subspan(i + 1);
    if (command == "search" || command == "state") {
        if (!rest.empty()) return UsageError{std::string(command) + ": takes no argument"};
        invocation.kind =
            command == "search" ? Invocation::Kind::kSearch : Invocation::Kind::kState;
        return invocation;
    }
    auto parsed = Parse(command, rest);
    // With errors returned here, the variant must hold a DeviceRequest, so the std::get below
    // cannot throw.
    if (auto* error = std::get_if<UsageError>(&parsed)) return *error;
    invocation.kind = Invocation::Kind::kRequest;
    invocation.request = std::get<DeviceRequest>(parsed);
    return invocation;
}

}  // namespace cli
