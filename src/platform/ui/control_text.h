// Window text of a control, whatever Qt widget stands for it.
#pragma once

#include <QString>

class QWidget;

namespace vaz::ui {

void SetControlText(QWidget* control, const QString& text);
QString ControlText(const QWidget* control);

}  // namespace vaz::ui
