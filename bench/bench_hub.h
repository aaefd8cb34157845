// The program's main window as the panel benchmarks drive it in the lab: its
// trace lines dropped, every box answered OK, shown on a system that stamps
// each frame's departure.
#pragma once

#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string_view>

#include "link/trace.h"
#include "main_window.h"
#include "message_box.h"
#include "panel.h"
#include "stamping_system.h"

// Quietened before the window is made, so nothing of its set-up is printed.
struct QuietRun {
    QuietRun() {
        devlink::SetTraceSink([](std::string_view) {});
        SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    }
};

struct BenchHub : QuietRun {
    BenchHub() {
        hub.Create(nullptr);
        hub.show();
    }
    // Presses SCANNING: the first switcher's panel, or null (and a word on
    // where to run `script`) when none answered.
    VA_ZERIDIVE_6284* OpenFirstPanel(const char* script) {
        QTest::mouseClick(hub.GetDlgItemAs<QPushButton>(IDC_BTN_SCAN), Qt::LeftButton);
        if (hub.panel() == nullptr) {
            std::fprintf(stderr, "no switcher answered: run in the lab (%s)\n", script);
        }
        return hub.panel();
    }

    StampingSystem system;
    CVA_ZERIDIVEDlg hub{system};
};
