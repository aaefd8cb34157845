// Creates the Qt widget that stands for one control of a dialog template.
#pragma once

#include <vector>

#include "control_colors.h"
#include "dialog_template.h"

class QWidget;

namespace vaz::ui {

// Combo boxes keep this height whatever height their template gives: the
// template's height includes the dropped list.
inline constexpr int kComboFieldHeight = 20;

QWidget* CreateControl(const res::ControlTemplate& control, QWidget* parent);

// The kinds of colour request the control makes: a combo box asks for its
// field (edit) and for its list (list box).
std::vector<CtlColorKind> ColorKindsOf(const res::ControlTemplate& control);

}  // namespace vaz::ui
