// The skin's control colours, shared by the panel and the settings pages:
// light blue text on dark grey for edit, list and static controls; every
// other kind keeps the framework's own look.
#pragma once

#include <QColor>
#include <optional>

#include "control_colors.h"

namespace vaz::skin {

inline const QColor kControlText(60, 180, 255);
inline const QColor kControlBackground(58, 58, 58);

std::optional<CtlColors> ControlColor(CtlColorKind kind);

}  // namespace vaz::skin
