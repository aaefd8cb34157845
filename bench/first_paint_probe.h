// For the start-up benchmark: prints the time from the launch (the driver
// puts its clock in VAZ_BENCH_LAUNCH_NS) to the end of the window's first
// paint, then ends the program. The clock is read once the paint event has
// been handled, so that what the window draws (its background image, its
// keys) counts as much as getting there.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

class FirstPaintProbe : public QObject {
  public:
    explicit FirstPaintProbe(QWidget* window) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QMetaObject::invokeMethod(this, &FirstPaintProbe::Report, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void Report() {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const char* launch = std::getenv("VAZ_BENCH_LAUNCH_NS");
        const long long elapsed =
            now.tv_sec * 1000000000LL + now.tv_nsec - (launch ? std::atoll(launch) : 0);
        std::printf("%.3f\n", elapsed / 1e6);
        QCoreApplication::exit(0);
    }

    bool done_ = false;
};
