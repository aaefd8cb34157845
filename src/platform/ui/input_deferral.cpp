#include "input_deferral.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool IsPress(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            return true;
        default:
            return false;
    }
}

// Menus and open lists run loops of their own and must stay usable.
bool InPopup(const QObject* receiver) {
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        return widget->window()->windowType() == Qt::Popup;
    }
    if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
        return window->type() == Qt::Popup;
    }
    return false;
}

// A modal window in front takes the input its owner would have had.
bool BlockedByModal(const QObject* receiver) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return false;
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        return widget->window() != modal;
    }
    if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
        return window != modal->windowHandle();
    }
    return true;
}

}  // namespace

InputDeferral::InputDeferral() {
    QCoreApplication::instance()->installEventFilter(this);
}

InputDeferral::~InputDeferral() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void InputDeferral::Begin() {
    ++depth_;
}

void InputDeferral::End() {
    if (depth_ > 0) --depth_;
    // Delivered when control is back in an event loop, after the handler
    // that waited has run to its end.
    if (depth_ == 0 && !held_.empty()) QTimer::singleShot(0, this, [this] { Deliver(); });
}

bool InputDeferral::Holds(const QObject* receiver, const QEvent* event) const {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            break;
        case QEvent::MouseMove:
            // Hovering goes on; a drag stays in order with its press.
            if (held_.empty() &&
                static_cast<const QMouseEvent*>(event)->buttons() == Qt::NoButton) {
                return false;
            }
            break;
        default:
            return false;
    }
    return !InPopup(receiver);
}

bool InputDeferral::eventFilter(QObject* receiver, QEvent* event) {
    const bool waiting = depth_ > 0;
    // Input that comes before the held input is delivered queues behind it.
    const bool behind_held = !delivering_ && !held_.empty();
    if (!(waiting || behind_held) || !Holds(receiver, event)) return false;
    held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
    if (waiting && IsPress(event) && on_press_) on_press_();
    return true;
}

void InputDeferral::Deliver() {
    if (delivering_) return;
    delivering_ = true;
    while (depth_ == 0 && !held_.empty()) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.receiver.isNull() || BlockedByModal(next.receiver)) continue;
        QCoreApplication::sendEvent(next.receiver, next.event.get());
    }
    delivering_ = false;
}
