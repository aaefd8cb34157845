// Whether the operator's hand is on a key or a slider right now: a key
// pressed and not yet let go, a slider's handle held. Kept from the
// controls' own pressed and released signals, so that asking costs nothing
// however many controls the windows hold; a walk over them costs tens of
// microseconds in the moment before a frame leaves, when little of the
// window is in the processor's caches.
#pragma once

class QAbstractButton;
class QAbstractSlider;

namespace vaz::ui {

// From now on, this control's presses and releases count; it stops counting
// when it is destroyed.
void WatchHold(QAbstractButton* key);
void WatchHold(QAbstractSlider* slider);

bool AnyKeyHeld();
bool AnySliderHeld();

}  // namespace vaz::ui
