// What the link needs from the windows: its message boxes. The main window
// implements it; tests and tools implement it too.
#pragma once

#include <string_view>

namespace devlink {

class LinkWindows {
  public:
    virtual ~LinkWindows() = default;

    // The application's message box with an OK button.
    virtual void ShowAppMessage(std::string_view text) = 0;
    // A message box without owner, with OK and Cancel; the answer is not used.
    virtual void ShowErrorMessage(std::string_view text, std::string_view caption) = 0;
};

}  // namespace devlink
