/*
 * Writes one text colour and one background colour into a control's palette, starting from its
 * present palette so that the roles not listed keep their colours.
 */
#include "control_colors.h"

#include <QPalette>
#include <QWidget>

namespace vaz::ui {

void ApplyControlColors(QWidget* control, const CtlColors& colors, bool fillBackground) {
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, colors.text);
    }
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) {
        palette.setColor(role, colors.background);
    }
    control->setPalette(palette);
    control->setAutoFillBackground(fillBackground);
}

}  // namespace vaz::ui
