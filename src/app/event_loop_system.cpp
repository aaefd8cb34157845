/*
 * Keeps the windows alive while the link waits for a socket or pauses. Both overrides go through
 * Wait, which holds operator input for its whole length and then either runs a nested event loop
 * or delivers the posted events before the inner system waits. A press seen meanwhile can set the
 * abandoned flag, which the Begin and End calls around a read clear.
 */
#include "event_loop_system.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

EventLoopSystem::EventLoopSystem(net::System& inner, Waits waits)
    : net::ForwardingSystem(inner), waits_(waits) {}

void EventLoopSystem::BeginAbandonable() {
    abandonable_ = true;
    abandoned_ = false;
}

void EventLoopSystem::EndAbandonable() {
    abandonable_ = false;
    abandoned_ = false;
}

void EventLoopSystem::WaitReadable(net::SocketHandle socket, std::uint32_t timeout_ms) {
    Wait(socket, timeout_ms);
}

void EventLoopSystem::SleepMs(std::uint32_t ms) {
    Wait(net::kNoSocket, ms);
}

void EventLoopSystem::Wait(net::SocketHandle socket, std::uint32_t timeout_ms) {
    if (abandonable_ && abandoned_) return;
    InputHold hold(input_);
    if (waits_ == Waits::kPostedEvents) {
        // Outside an abandonable stretch this stores false, so a press leaves the wait to run in
        // full.
        input_.SetOnPress([this] { abandoned_ = abandonable_; });
        QCoreApplication::sendPostedEvents();
        input_.SetOnPress({});
        if (abandoned_) return;
        if (socket == net::kNoSocket) {
            inner().SleepMs(timeout_ms);
        } else {
            inner().WaitReadable(socket, timeout_ms);
        }
        return;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::unique_ptr<QSocketNotifier> readable;
    if (socket != net::kNoSocket) {
        readable =
            std::make_unique<QSocketNotifier>(static_cast<qintptr>(socket), QSocketNotifier::Read);
        QObject::connect(readable.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    }
    input_.SetOnPress([this, &loop] {
        if (!abandonable_) return;
        abandoned_ = true;
        loop.quit();
    });
    deadline.start(static_cast<int>(timeout_ms));
    loop.exec();
    // The handler holds a reference to the local loop, so it is cleared before that loop is
    // destroyed.
    input_.SetOnPress({});
}
