// For the benchmarks that drive the program's event loop: runs it for a
// while, or until something is done, sleeping in it between looks.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <chrono>

inline double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` or limit_ms is up; false when it was.
// `done` is looked at every look_ms (0: whenever the loop is idle).
template <typename Done>
bool RunUntil(Done done, int limit_ms, int look_ms = 0) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(look_ms);
    QTimer::singleShot(limit_ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}
