// What the link needs from whoever shows its messages: its message boxes.
// The main window implements it; tests and tools implement it too.
#pragma once

#include <string_view>

namespace devlink {

class LinkMessages {
  public:
    virtual ~LinkMessages() = default;

    // The application's message box with an OK button.
    virtual void ShowAppMessage(std::string_view text) = 0;
    // A message box without owner, with OK and Cancel; the answer is not used.
    virtual void ShowErrorMessage(std::string_view text, std::string_view caption) = 0;
};

}  // namespace devlink
