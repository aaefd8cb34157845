// Soak: thousands of operator actions through the real windows against the
// simulator in the lab, sampling resident memory and open descriptors, and
// checking that no socket stays open between exchanges.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "link/trace.h"
#include "main_window.h"
#include "message_box.h"
#include "net/posix_system.h"
#include "panel.h"

namespace {

// A line of /proc/self/status in kB: VmRSS, RssAnon (the heap and other
// private memory) or RssFile (mapped files: libraries, fonts).
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    }
    return -1;
}

struct Descriptors {
    int all = 0;
    int sockets = 0;
};

Descriptors OpenDescriptors() {
    Descriptors count;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count.all;
        std::error_code error;
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error && target.string().rfind("socket:", 0) == 0) ++count.sockets;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int actions = argc > 1 ? std::atoi(argv[1]) : 10000;
    devlink::SetTraceSink([](std::string_view) {});
    SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    net::PosixSystem system;
    CVA_ZERIDIVEDlg hub(system);
    hub.Create(nullptr);
    hub.show();
    // `--follow` as the second argument: the panel follows the switcher
    // every 200 ms meanwhile.
    if (argc > 2 && std::string(argv[2]) == "--follow") hub.SetFollow(true, 200);
    const auto click_main = [&](int id) {
        QTest::mouseClick(hub.GetDlgItemAs<QPushButton>(id), Qt::LeftButton);
    };
    click_main(IDC_BTN_SCAN);
    if (hub.panel() == nullptr) {
        std::fprintf(stderr, "no switcher answered: run in the lab (scripts/soak)\n");
        return 1;
    }
    // Sockets the program keeps for the window system; the link adds none.
    const int baseline_sockets = OpenDescriptors().sockets;
    std::mt19937 random(6284);
    const int keys[] = {IDC_BTN_PGM1,  IDC_BTN_PGM2,      IDC_BTN_PGM3,     IDC_BTN_PVW_BAR,
                        IDC_BTN_PVW4,  IDC_BTN_CUT,       IDC_BTN_RATE2,    IDC_BTN_RATE1,
                        IDC_BTN_FADE,  IDC_BTN_TRANS_MIX, IDC_BTN_WIPE_R,   IDC_BTN_FTB,
                        IDC_BTN_STILL, IDC_BTN_PIP,       IDC_BTN_AFV,      IDC_BTN_AUDIO_MIX,
                        IDC_BTN_F1,    IDC_BTN_F1 + 1,    IDC_BTN_SYNCHORN, IDC_BTN_AUTO};
    std::printf("%8s %10s %10s %10s %8s %8s\n", "actions", "rss_kb", "anon_kb", "file_kb", "fds",
                "sockets");
    int leaks = 0;
    // Memory is held flat when the RSS at the end stays within 2 % of the
    // RSS after the first 3,000 actions, once the caches have filled.
    constexpr int kSettledActions = 3000;
    long settled_kb = 0;
    long last_kb = 0;
    for (int done = 0; done <= actions; ++done) {
        if (done % 500 == 0) {
            const Descriptors fds = OpenDescriptors();
            last_kb = StatusKb("VmRSS");
            if (done == kSettledActions) settled_kb = last_kb;
            std::printf("%8d %10ld %10ld %10ld %8d %8d\n", done, last_kb, StatusKb("RssAnon"),
                        StatusKb("RssFile"), fds.all, fds.sockets);
            std::fflush(stdout);
        }
        if (done == actions) break;
        VA_ZERIDIVE_6284* panel = hub.panel();
        const int choice = static_cast<int>(random() % 24);
        if (choice < 20) {
            QTest::mouseClick(panel->GetDlgItemAs<QPushButton>(keys[choice]), Qt::LeftButton);
        } else if (choice == 20) {
            QSlider* volume = panel->volume_slider(1);
            volume->setValue(static_cast<int>(random() % 101));
            QTest::mouseRelease(volume, Qt::LeftButton);
        } else if (choice == 21) {
            QComboBox* channel = panel->channel_list(1);
            channel->setCurrentIndex(static_cast<int>(random() % 7));
            emit channel->activated(channel->currentIndex());
        } else if (choice == 22) {
            auto* list = hub.GetDlgItemAs<QComboBox>(IDC_COMBO_DEVICE);
            list->setCurrentIndex(0);
            emit list->activated(0);  // a fresh panel for the same switcher
        } else {
            for (int tick = 0; tick < 60; ++tick) {
                panel->DeliverTimerTick(VA_ZERIDIVE_6284::kAutoTimer);
                panel->DeliverTimerTick(VA_ZERIDIVE_6284::kFunctionFlashTimer);
                panel->DeliverTimerTick(VA_ZERIDIVE_6284::kFtbBlinkTimer);
            }
        }
        QApplication::processEvents();
        if (OpenDescriptors().sockets != baseline_sockets || hub.session().link_open()) {
            ++leaks;
        }
    }
    if (settled_kb > 0 && actions > kSettledActions) {
        std::printf("rss after %d / after %d actions: %.3f\n", actions, kSettledActions,
                    static_cast<double>(last_kb) / static_cast<double>(settled_kb));
    }
    std::printf("socket left open after %d of %d actions\n", leaks, actions);
    return leaks == 0 ? 0 : 1;
}
