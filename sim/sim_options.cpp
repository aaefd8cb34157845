/*
 * Turns the argument list into a SimOptions, or into the first error met. ParseOptions walks the
 * arguments once and hands values to small parsers that yield nothing unless the whole text fits;
 * ParseDevice does the same for the comma-separated items of one device. Checks that compare
 * devices run after the walk, once the full list is known. ParsedOptions::options is filled in as
 * the last step, so it is set only on success, while warnings leave the run possible.
 */
#include "sim_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "hex_text.h"
#include "net/ipv4_text.h"

namespace sim {
namespace {

constexpr std::string_view kDefaultName = "VAZ6284";

// Decimal, or hexadecimal with a 0x prefix.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, T max) {
    int base = 10;
    // A bare "0x" is too short to count as a prefix: it is read as decimal, stops at the x and is
    // refused. A leading zero alone does not mean octal, so "010" is ten.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Read into 64 bits so that the range check comes before the narrowing cast: "256" for a byte
    // is seen as 256 and refused, not wrapped to 0. An unsigned from_chars takes no sign and no
    // leading blank, so "-1" and "+5" fail as well.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops without an error at the first character that is no digit, so "12ms" gives
    // 12 with end short of the text; comparing end is what refuses it.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

std::optional<std::uint8_t> ParseByte(std::string_view text) {
    return ParseNumber<std::uint8_t>(text, 255);
}

std::optional<std::uint32_t> ParseCount(std::string_view text) {
    return ParseNumber<std::uint32_t>(text, 0xFFFFFFFFu);
}

std::optional<double> ParseFraction(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod also accepts "nan", and these comparisons are false for NaN; the negated range
    // refuses it, where value < 0.0 || value > 1.0 would let it through.
    if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0.0 && value <= 1.0)) {
        return std::nullopt;
    }
    return value;
}

std::optional<devlink::SwitcherAllData> ParseStateHex(std::string_view text) {
    // The exact length is what keeps the two-character reads below inside the text: 23 bytes need
    // 46 digits, the last pair starting at offset 44.
    if (text.size() != 2 * devlink::kSwitcherStateSize) return std::nullopt;
    std::array<std::uint8_t, devlink::kSwitcherStateSize> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto [end, error] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        // A pair such as "4g" parses as 4 without an error but ends one character early, so end
        // has to be compared too.
        if (error != std::errc() || end != text.data() + 2 * i + 2) return std::nullopt;
    }
    return StateFromBytes(bytes);
}

std::optional<AutoDurations> ParseDurations(std::string_view text) {
    AutoDurations durations{};
    for (std::size_t i = 0; i < durations.size(); ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i + 1 == durations.size();
        // A comma must follow each number but the last. With "1,2" the second pass finds no comma
        // though a third number is due; with "1,2,3,4" the third pass still finds one. Both are
        // refused.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const auto value = ParseCount(text.substr(0, comma));
        if (!value) return std::nullopt;
        durations[i] = *value;
        if (!last) text.remove_prefix(comma + 1);
    }
    return durations;
}

// The panel ends a name at the first "-", byte, "-"; the answer puts "-x-"
// after the name, so a name holding that pattern, or ending in "-" and one
// byte, is listed more than once.
bool NameListedOnce(std::string_view name) {
    const std::string answer = std::string(name) + "-x-";
    // p stops before the appended mark, whose own "-x-" is the one match a name should give, and p
    // + 2 stays within the answer. "CAM-1" becomes "CAM-1-x-", where the dashes at 3 and 5 make it
    // fail, while "CAM-12" passes.
    for (std::size_t p = 0; p < name.size(); ++p) {
        if (answer[p] == '-' && answer[p + 2] == '-') return false;
    }
    return true;
}

// Fills device in place and returns an empty string, or the error text. The items may come in any
// order, and a repeated key overwrites the earlier value. index is the number of devices already
// listed, so the first gets id 1 unless id= says otherwise.
std::string ParseDevice(std::string_view text, std::size_t index, DeviceConfig& device) {
    device.name = std::string(kDefaultName);
    device.identity.dev_id = static_cast<std::uint8_t>(index + 1);
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The rest becomes empty after the last item, which ends the loop, so a trailing comma is
        // accepted, but an empty item in the middle fails for want of a "=". No value can hold a
        // comma, a name included.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return "device item without '=': " + std::string(item);
        const std::string_view key = item.substr(0, equals);
        const std::string_view value = item.substr(equals + 1);
        if (key == "name") {
            // The limit counts bytes, not characters, and the message spells it out, so the text
            // must change along with kMaxNameLength.
            if (value.size() > kMaxNameLength) return "device name longer than 64 bytes";
            device.name = std::string(value);
        } else if (key == "ip") {
            device.address = net::ParseIpv4(value);
            if (!device.address) return "bad device address: " + std::string(value);
        } else if (key == "conflict") {
            if (value != "yes") return "bad device conflict (only yes): " + std::string(value);
            device.address_conflict = true;
        } else if (key == "type" || key == "id" || key == "variant") {
            const auto byte = ParseByte(value);
            if (!byte) return "bad device " + std::string(key) + ": " + std::string(value);
            (key == "type" ? device.identity.dev_type
             : key == "id" ? device.identity.dev_id
                           : device.identity.dev_variant) = *byte;
        } else {
            return "unknown device item: " + std::string(key);
        }
    }
    return {};
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
    ParsedOptions parsed;
    SimOptions options;
    // Returns a copy of parsed whose options are still unset, which is how the caller tells a
    // failure.
    auto fail = [&parsed](std::string error) {
        parsed.error = std::move(error);
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool has_value = i + 1 < args.size();
        const std::string_view value = has_value ? args[i + 1] : std::string_view{};

        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--silent") {
            options.faults.silent = true;
        } else if (arg == "--wrong-code-first") {
            options.faults.wrong_code_first = true;
        } else if (arg == "--device" || arg == "--state" || arg == "--auto-ms" || arg == "--log" ||
                   arg == "--delay-ms" || arg == "--drop" || arg == "--drop-replies" ||
                   arg == "--seed" || arg == "--status" || arg == "--other-address-first" ||
                   arg == "--junk" || arg == "--control") {
            if (!has_value) return fail(std::string(arg) + " needs a value");
            // The value is consumed whatever it looks like: "--log --silent" sets the path to
            // "--silent".
            ++i;
            if (arg == "--device") {
                DeviceConfig device;
                const std::string error = ParseDevice(value, options.devices.size(), device);
                if (!error.empty()) return fail(error);
                options.devices.push_back(std::move(device));
            } else if (arg == "--state") {
                const auto state = ParseStateHex(value);
                if (!state) return fail("--state needs 46 hex digits (the 23-byte record)");
                options.initial_state = *state;
            } else if (arg == "--auto-ms") {
                const auto durations = ParseDurations(value);
                if (!durations) return fail("--auto-ms needs three numbers: RATE1,RATE2,RATE3");
                options.auto_durations = *durations;
            } else if (arg == "--log") {
                options.log_path = std::string(value);
            } else if (arg == "--control") {
                // An empty control_path means no front panel, so an empty value is refused rather
                // than quietly turning the panel off.
                if (value.empty()) return fail("--control needs a path, or - for standard input");
                options.control_path = std::string(value);
            } else if (arg == "--delay-ms" || arg == "--seed" || arg == "--junk") {
                const auto count = ParseCount(value);
                if (!count) return fail(std::string(arg) + " needs a whole number");
                if (arg == "--junk" && *count > kMaxJunk) {
                    return fail("--junk takes at most " + std::to_string(kMaxJunk));
                }
                (arg == "--delay-ms" ? options.faults.delay_ms
                 : arg == "--seed"   ? options.faults.seed
                                     : options.faults.junk) = *count;
            } else if (arg == "--drop" || arg == "--drop-replies") {
                const auto fraction = ParseFraction(value);
                if (!fraction) return fail(std::string(arg) + " needs a fraction from 0 to 1");
                (arg == "--drop" ? options.faults.drop : options.faults.drop_replies) = *fraction;
            } else if (arg == "--status") {
                const auto status = ParseByte(value);
                // ParseByte lets 0 through, so the lower bound is checked here.
                if (!status || *status == 0) return fail("--status needs a value from 1 to 255");
                options.faults.status = *status;
            } else {
                // Only --other-address-first is left at this point. An option added to the list
                // above without a branch of its own would land here and be read as an address.
                options.faults.other_address = net::ParseIpv4(value);
                if (!options.faults.other_address) {
                    return fail("--other-address-first needs an IPv4 address");
                }
            }
        } else {
            return fail("unknown option: " + std::string(arg));
        }
    }

    // This device has no address and so answers on any; its id is the default in Identity, not one
    // set by ParseDevice.
    if (options.devices.empty()) {
        DeviceConfig device;
        device.name = std::string(kDefaultName);
        options.devices.push_back(device);
    }
    for (std::size_t a = 0; a < options.devices.size(); ++a) {
        const DeviceConfig& device = options.devices[a];
        if (!NameListedOnce(device.name)) {
            parsed.warnings.push_back("device name \"" + device.name +
                                      "\" holds \"-\", a byte, \"-\" with the end mark: the panel "
                                      "lists it more than once");
        }
        if (device.address_conflict && !device.address) {
            return fail("a device with conflict=yes needs ip=");
        }
        // Comparing with earlier devices only covers each pair once and leaves it to the later
        // device to declare the conflict: conflict=yes on just the first of two sharing devices
        // does not help, as the second is the one tested.
        for (std::size_t b = 0; b < a; ++b) {
            const bool same_any = !device.address || !options.devices[b].address;
            const bool same = same_any || *device.address == *options.devices[b].address;
            // conflict=yes excuses equal addresses, but not an earlier device without ip=. When
            // the flag is on, this device's own address is known to be set, because of the check
            // above.
            if (same && !(device.address_conflict && options.devices[b].address)) {
                return fail("two devices share an address (a device without ip= takes them all)");
            }
        }
    }
    parsed.options = std::move(options);
    return parsed;
}

// The default state is taken from the code, but the other numbers here (64 datagrams, 1024
// answers, 10000 junk, the default durations) are plain text and must be edited along with their
// constants.
std::string HelpText() {
    return R"(vaz-switcher-sim: a stand-in for model 6284 video switchers on UDP port 7000.

Usage: vaz-switcher-sim [options]

Devices (one run serves several):
  --device name=NAME[,ip=A.B.C.D][,type=N][,id=N][,variant=N][,conflict=yes]
        Add a device; repeat for more. Without ip= the device answers on any
        local address (only when it is the only device). conflict=yes lets it
        share the address of a device before it, as two switchers set to one
        address would: both answer everything sent there. Defaults: name
        VAZ6284, type 0x42, id = its position (1, 2, ...), variant 0x21.
        Numbers are decimal or 0x-prefixed hexadecimal.
  --state HEX     Power-on state of every device: the 23-byte record as 46 hex
                  digits, in record order (pgmCh first, RtdSource last).
                  Default (program 1, preview 2, PIP small at 640,360):
                  )" +
           HexPacked(StateBytes(DefaultSwitcherState())) +
           R"(
  --auto-ms A,B,C How long AUTO takes at RATE1, RATE2, RATE3 in ms
                  (default 1000,2000,3000). Program and preview swap at the end.
  --log PATH      Append the log to PATH instead of standard output.
  --control PATH  Take front-panel commands, one a line, from the FIFO PATH (made
                  when missing, removed at the end) or, for -, standard input:
                    pgm S | pvw S   program / preview source: 1 2 3 4 bar (or 9)
                    cut | auto | ftb
                    set FIELD VALUE any field of the record by its name, 0-255
                                    (e.g. set AudioVol1 80)
                    silent on|off   stop / resume taking and answering anything
                    device NAME|all which devices the next commands change
                                    (default all)
                  Each is logged as PANEL with the STATE lines it causes; a bad
                  or over-long (256 bytes) line is logged and ignored.

Faults:
  --silent                  Never send the answer itself (fault datagrams below
                            still go out).
  --delay-ms N              Send every answer N ms late.
  --drop F                  Lose a fraction F (0-1) of well-formed requests.
  --drop-replies F          Lose a fraction F (0-1) of the answers of requests
                            that took effect (the change stays).
  --seed N                  Seed of --drop, --drop-replies and --junk (default 1).
  --status N                Acknowledge with status N (1-255); the value is still
                            the one in force.
  --wrong-code-first        Before each answer, send an acknowledgement of
                            another code carrying 0xEE values.
  --other-address-first IP  Before each acknowledgement or state reply, send a
                            copy carrying 0xEE values from IP, an address held on
                            the device's side.
  --junk N                  Before each answer, send N junk datagrams (at most
                            10000).

Signals:
  SIGUSR1         Every device swaps program and preview, as if its own panel
                  did a CUT (logged as ADVANCE).
  SIGINT, SIGTERM End the run.

Log (one line each, flushed): time, then RX (every datagram received, hex),
IGNORE (malformed, with the reason), DROP, NOTE (request that changed nothing),
PANEL (a front-panel command, taken or ignored),
STATE (one changed field), ADDRESS, ADVANCE, TX (every datagram sent, hex),
TXFAIL (a send the system refused), STOP, START (each device, with its whole
state) and READY (listening). Control characters in names are shown as \xNN.

Under a flood it reads at most 64 datagrams between looks at its timers and
due answers, and keeps at most 1024 answers waiting: past that the oldest is
dropped (logged as DROP ... reply queue full).
)";
}

}  // namespace sim
