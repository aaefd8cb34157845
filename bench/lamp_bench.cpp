// The cost of one lamp change: a key given another bitmap and repainted
// (Google Benchmark, Qt's offscreen platform).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include "link/trace.h"
#include "main_window.h"
#include "message_box.h"
#include "net/fake_system.h"
#include "panel.h"

namespace {

// A panel on the fake network: one switcher answers the search.
struct PanelOnFakeNetwork {
    PanelOnFakeNetwork() {
        // Set before the click below, whose search it answers from inside the send path; a
        // datagram without 0xFF at byte 16 gets no reply.
        system.SetResponder([this](const net::FakeSystem::SentDatagram& sent) {
            if (sent.bytes[16] != 0xFF) return;
            std::vector<std::uint8_t> answer = {0xA5, 0x6C, 0,   0,   0x42, 0x07, 1,    0,
                                                0,    0,    0,   0,   0,    0,    0x21, 0,
                                                0xFF, 0,    'S', '-', 'x',  '-',  0,    0xAE};
            system.DeliverIn(1, {0x0A4D000B, 7000}, answer);
        });
        hub.Create(nullptr);
        hub.show();
        hub.GetDlgItemAs<QPushButton>(IDC_BTN_SCAN)->click();
    }
    // Declared before the hub, which is built on it and so must be destroyed first.
    net::FakeSystem system;
    CVA_ZERIDIVEDlg hub{system, EventLoopSystem::Waits::kPostedEvents};
};

void LampChange(benchmark::State& state) {
    // Built outside the timed loop, so window set-up and search stay out of the figure.
    PanelOnFakeNetwork fixture;
    QWidget* key = fixture.hub.panel()->GetDlgItem(IDC_BTN_PGM1);
    bool lit = false;
    for (auto _ : state) {
        // Alternates the bitmap, SRC1 on the first pass and PGM1_RED on the second, so no pass
        // sets the one already shown.
        fixture.hub.key_buttons().ShowKeyImage(IDC_BTN_PGM1, lit ? IDB_PGM1_RED : IDB_SRC1);
        // Paints at once; update() would only queue the paint, leaving it untimed.
        key->repaint();
        lit = !lit;
    }
}
BENCHMARK(LampChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    devlink::SetTraceSink([](std::string_view) {});
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
