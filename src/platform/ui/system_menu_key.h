// Alt+Space, the key of a window's system menu. The main window has no
// title bar and so no system menu of the platform's: the key opens the
// program's own window menu instead, on Linux and on Windows alike (where
// Qt would otherwise take the key to show the native menu the window lacks).
#pragma once

#include <functional>

class QWidget;

namespace vaz::ui {

// Calls `open` when Alt+Space is pressed while `window` is active. The
// binding lives as long as the window.
void BindSystemMenuKey(QWidget& window, std::function<void()> open);

}  // namespace vaz::ui
