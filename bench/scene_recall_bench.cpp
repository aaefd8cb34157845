// Recalling a whole scene, in the lab against a simulator (with --drop F
// --drop-replies F for a lossy link): RECALLS recalls alternating between
// two scenes that differ in every setting but the format, each timed from
// its first read to its end, with the requests it sent and how many
// settings it reported set; after each, the switcher's state read until two
// answers agree, and every setting reported set that the switcher does not
// hold counted. Usage: vaz-scene-recall-bench [RECALLS]   (in scripts/lab run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "link/command_catalogue.h"
#include "link/trace.h"
#include "net/forwarding_system.h"
#include "net/real_system.h"
#include "scene/scene_recall.h"

namespace {

// Reads of the switcher's state are left out of the count, so the figure holds only what a recall
// asks the switcher to change.
class CountingSystem final : public net::ForwardingSystem {
  public:
    explicit CountingSystem(net::System& inner) : net::ForwardingSystem(inner) {}
    int SendTo(net::SocketHandle s, std::span<const std::uint8_t> b, net::Endpoint to) override {
        // The size test comes first because a datagram that ends before the code byte has none to
        // look at; it is passed on uncounted.
        if (b.size() > devlink::kCodeOffset && b[devlink::kCodeOffset] != devlink::CMD_READ_STATE) {
            ++requests;
        }
        return net::ForwardingSystem::SendTo(s, b, to);
    }
    std::size_t requests = 0;
};

class QuietWindows final : public devlink::LinkMessages {
  public:
    void ShowAppMessage(std::string_view) override {}
    void ShowErrorMessage(std::string_view, std::string_view) override {}
};

// Fields not assigned here keep the record's defaults in both looks, so they never differ between
// the two scenes.
devlink::SwitcherAllData Look(bool second) {
    devlink::SwitcherAllData record;
    record.pgmCh = second ? 3 : 1;
    record.pvwCh = second ? 4 : 2;
    record.AudioType = second ? devlink::kAudioTypeMix : devlink::kAudioTypeAfv;
    record.AudioCh1 = second ? 3 : 7;
    record.AudioVol1 = second ? 90 : 50;
    record.AudioCh2 = second ? 4 : 8;
    record.AudioVol2 = second ? 10 : 50;
    record.TransType = second ? devlink::kTransTypeWipe : devlink::kTransTypeMix;
    record.WipeType = second ? 6 : 0;
    record.FTB = second ? 1 : 0;
    record.PIP_State = second ? 1 : 0;
    record.PIP_Bor_En = second ? 1 : 0;
    record.PIP_Bor_Color = second ? 2 : 0;
    record.PIP_Bor_Width = second ? 5 : 2;
    record.PIP_Size = second ? 2 : 0;
    // The position is high byte times 256 plus low byte: 0x02 and 0x58 give 512 + 88 = 600.
    record.PIP_Rect_X_H = second ? 0x02 : 0x01;  // 600 or 256
    record.PIP_Rect_X_L = second ? 0x58 : 0x00;
    record.PIP_Rect_Y_L = second ? 100 : 50;
    record.StillState = second ? 1 : 0;
    record.Rate = second ? 2 : 0;
    record.outputReso = 0x07;
    return record;
}

// The switcher's state as it is: read until two answers in a row agree.
std::optional<devlink::SwitcherAllData> Truth(session::SwitcherSession& session) {
    std::optional<devlink::SwitcherAllData> last;
    for (int i = 0; i < 40; ++i) {
        // A failed read uses up one of the 40 tries but keeps the last answer, so the two that
        // agree may have failures between them.
        if (session.Read() != devlink::StateRead::kTaken) continue;
        // The first answer is compared with an empty optional and cannot match, so at least two
        // reads must succeed: answers A, B, B return B at the third.
        if (last == session.record()) return last;
        last = session.record();
    }
    return std::nullopt;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and becomes 1, so the division by recalls below is
    // never by zero.
    const int recalls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    devlink::SetTraceSink([](std::string_view) {});
    net::RealSystem real;
    CountingSystem counting(real);
    QuietWindows windows;
    session::SwitcherSession session(counting, windows);
    session.StartNetwork();
    // The condition does the work: up to ten searches, ending at the first that finds a switcher.
    for (int i = 0; i < 10 && session.Search().found == 0; ++i) {
    }
    if (session.found().empty()) {
        std::fprintf(stderr, "vaz-scene-recall-bench: no switcher answered the search\n");
        return 1;
    }
    session.Choose(0);

    std::vector<double> ms;
    std::size_t requests = 0, fully_set = 0, unconfirmed = 0, false_set = 0, no_first_read = 0;
    for (int i = 0; i < recalls; ++i) {
        const scene::Scene look = scene::SceneOf(Look(i % 2 == 1), "", "");
        const std::size_t requests_before = counting.requests;
        const auto start = std::chrono::steady_clock::now();
        scene::SceneRecall recall(look, {});
        while (recall.Turn(session)) {
        }
        // Taken before the check below, so its reads add nothing to the time. A recall without a
        // first read is timed too.
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        requests += counting.requests - requests_before;
        if (!recall.plan()) {
            ++no_first_read;
            continue;
        }
        fully_set += recall.outcome().unconfirmed.empty();
        unconfirmed += recall.outcome().unconfirmed.size();
        const auto truth = Truth(session);
        if (!truth) {
            std::fprintf(stderr,
                         "vaz-scene-recall-bench: the switcher's state could not be read\n");
            return 1;
        }
        for (const scene::SceneSetting* setting : recall.plan()->in_reach) {
            const auto& missed = recall.outcome().not_confirmed;
            // The search compares pointers, not the settings' contents.
            if (std::find(missed.begin(), missed.end(), setting) != missed.end()) continue;
            false_set += scene::ValueOf(*setting, *truth) != scene::ValueOf(*setting, look.values);
        }
    }
    // The 19 is fixed text: Look's assignments without the format, the two X bytes counted as one
    // position. It must follow any change there.
    std::printf(
        "recalls %d (19 settings each, all changed): median %.1f ms, p99 %.1f ms, max "
        "%.1f ms\n",
        recalls, Percentile(ms, 0.5), Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf(
        "requests per recall %.1f; all set %zu; settings not confirmed %zu; no first read "
        "%zu\n",
        static_cast<double>(requests) / recalls, fully_set, unconfirmed, no_first_read);
    std::printf("settings reported set that the switcher does not hold: %zu\n", false_set);
    // Only a false report fails the run here; unconfirmed settings and missing first reads are
    // just printed.
    return false_set == 0 ? 0 : 1;
}
