/*
 * Keeps track of which buttons and sliders are pressed at the moment. WatchHold ties a control's
 * press, release and destruction to one of two sets, and AnyKeyHeld and AnySliderHeld only test
 * whether their set is empty. A control never passed to WatchHold is not counted.
 */
#include "held_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QSet>

namespace vaz::ui {
namespace {

// The GUI thread's only: controls live there.
QSet<const QObject*>& HeldKeys() {
    static QSet<const QObject*> held;
    return held;
}

QSet<const QObject*>& HeldSliders() {
    static QSet<const QObject*> held;
    return held;
}

template <typename Control, typename Signal>
void Watch(Control* control, Signal pressed, Signal released, QSet<const QObject*>& held) {
    // The address serves only as a key in the set and is never dereferenced, so the handler of
    // destroyed can still use it.
    const QObject* key = control;
    QObject::connect(control, pressed, control, [key, &held] { held.insert(key); });
    QObject::connect(control, released, control, [key, &held] { held.remove(key); });
    // Gone while held: its release never comes.
    QObject::connect(control, &QObject::destroyed, [key, &held] { held.remove(key); });
}

}  // namespace

void WatchHold(QAbstractButton* key) {
    Watch(key, &QAbstractButton::pressed, &QAbstractButton::released, HeldKeys());
}

void WatchHold(QAbstractSlider* slider) {
    Watch(slider, &QAbstractSlider::sliderPressed, &QAbstractSlider::sliderReleased, HeldSliders());
}

bool AnyKeyHeld() {
    return !HeldKeys().isEmpty();
}

bool AnySliderHeld() {
    return !HeldSliders().isEmpty();
}

}  // namespace vaz::ui
