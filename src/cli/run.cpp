#include "run.h"

#include <algorithm>
#include <cctype>

#include "console_windows.h"
#include "link/device_link.h"
#include "link/trace.h"
#include "net/ipv4_text.h"
#include "report.h"

namespace cli {
namespace {

std::vector<FoundDevice> FoundDevices(const devlink::DeviceLink& link) {
    std::vector<FoundDevice> devices;
    for (int i = 0; i < link.m_device_count; ++i) {
        const devlink::DeviceRecord& record = link.m_device_table[static_cast<std::size_t>(i)];
        devices.push_back({i, devlink::NameText(record), record});
    }
    return devices;
}

// Index of the chosen device: by index, by address or by name.
std::optional<int> Choose(const std::vector<FoundDevice>& devices, const std::string& wanted) {
    if (devices.empty()) return std::nullopt;
    if (wanted.empty()) return 0;
    if (std::all_of(wanted.begin(), wanted.end(), [](char c) { return std::isdigit(c); })) {
        const int index = wanted.size() < 4 ? std::stoi(wanted) : -1;
        if (index >= 0 && index < static_cast<int>(devices.size())) return index;
        return std::nullopt;
    }
    const bool by_address = net::ParseIpv4(wanted).has_value();
    for (const FoundDevice& d : devices) {
        if ((by_address ? std::string(devlink::IpTextOf(d.record)) : d.name) == wanted) {
            return d.index;
        }
    }
    return std::nullopt;
}

int SendRequest(devlink::DeviceLink& link, const DeviceRequest& request, std::ostream& out,
                std::ostream& err) {
    const devlink::CommandInfo* command = devlink::FindCommand(request.code);
    if (command->exchange == devlink::Exchange::kAcked) {
        const auto answer = link.SendAckedCommand(request.code, request.payload);
        if (!answer) {
            err << "vaz-ctl: " << command->name << ": no acknowledgement within "
                << devlink::kAckWaitMs << " ms\n";
            return kNoAnswer;
        }
        const unsigned value =
            command->store == devlink::AckStore::kPipX || command->store == devlink::AckStore::kPipY
                ? answer->value_high * 256u + answer->value_low
                : answer->value_low;
        out << command->name << ": status " << int(answer->status)
            << (answer->succeeded() ? " (done)" : " (failed)") << ", value now " << value << '\n';
        return answer->succeeded() ? kDone : kDeviceFailed;
    }
    int sent = -1;
    if (request.code == devlink::CMD_SET_IP) {
        std::array<std::uint8_t, devlink::kSetIpPayloadLength> payload{};
        std::copy(request.payload.begin(), request.payload.end(), payload.begin());
        sent = link.SendCommand(devlink::BuildSetIpRequest(link.SelectedDevice(), payload));
    } else {
        sent = link.SendCommand(request.code, request.payload);
    }
    if (sent < 0) {
        err << "vaz-ctl: " << command->name << ": the request could not be sent\n";
        return kNetworkFailed;
    }
    out << command->name << ": sent to " << devlink::IpTextOf(link.SelectedDevice()) << '\n';
    return kDone;
}

}  // namespace

int Run(const Invocation& invocation, net::System& system, std::ostream& out, std::ostream& err) {
    // The link's trace lines would mix with the output: keep them on standard
    // error, and only when asked for.
    const devlink::TraceSink previous =
        devlink::SetTraceSink([&err, verbose = invocation.verbose](std::string_view line) {
            if (verbose) err << line << std::flush;
        });
    struct RestoreSink {
        devlink::TraceSink sink;
        ~RestoreSink() { devlink::SetTraceSink(std::move(sink)); }
    } restore{previous};

    ConsoleWindows windows(err);
    devlink::DeviceLink link(system, windows);
    if (!link.StartNetwork()) return kNetworkFailed;
    link.SearchDevices();
    devlink::TraceSearchOver();
    const std::vector<FoundDevice> devices = FoundDevices(link);
    if (invocation.kind == Invocation::Kind::kSearch) {
        PrintDevices(out, devices, invocation.json);
        return kDone;
    }
    const std::optional<int> chosen = Choose(devices, invocation.device);
    if (!chosen) {
        err << "vaz-ctl: "
            << (devices.empty() ? std::string("no switcher answered the search")
                                : "no switcher \"" + invocation.device + "\" among " +
                                      std::to_string(devices.size()) + " found")
            << '\n';
        return kNoSuchDevice;
    }
    link.m_device_index = static_cast<std::int8_t>(*chosen);
    if (invocation.kind == Invocation::Kind::kState) {
        if (!link.ReadState()) {
            err << "vaz-ctl: no state reply within " << devlink::kStateReadWaitMs << " ms\n";
            return kNoAnswer;
        }
        PrintState(out, link.m_switcher_all_data, invocation.json);
        return kDone;
    }
    return SendRequest(link, invocation.request, out, err);
}

}  // namespace cli
