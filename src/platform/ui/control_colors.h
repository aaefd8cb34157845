// Control colours: a dialog answers per kind of control, the way a window's
// control-colour handler answers, and the answer is applied to the control.
#pragma once

#include <QColor>
#include <optional>

class QWidget;

enum class CtlColorKind { Button, Dialog, Edit, ListBox, ScrollBar, Static, MsgBox };

struct CtlColors {
    QColor text;
    QColor background;
};

namespace vaz::ui {

// Text and background roles of the control and everything inside it.
// fillBackground: paint the control's rectangle in the background colour
// (static texts and trackbars do; an owner-drawn frame must not).
void ApplyControlColors(QWidget* control, const CtlColors& colors, bool fillBackground);

}  // namespace vaz::ui
