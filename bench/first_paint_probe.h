// For the start-up benchmark: prints the time from the launch (the driver
// puts its clock in VAZ_BENCH_LAUNCH_NS) to the window's first paint, then
// ends the program.
#pragma once

#include <QCoreApplication>
#include <QEvent>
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
            timespec now{};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const char* launch = std::getenv("VAZ_BENCH_LAUNCH_NS");
            const long long elapsed =
                now.tv_sec * 1000000000LL + now.tv_nsec - (launch ? std::atoll(launch) : 0);
            std::printf("%.3f\n", elapsed / 1e6);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool done_ = false;
};
