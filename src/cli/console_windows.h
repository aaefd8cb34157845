// The link's message boxes, on a console: lines on standard error.
#pragma once

#include <ostream>

#include "link/link_windows.h"

namespace cli {

class ConsoleWindows final : public devlink::LinkWindows {
  public:
    explicit ConsoleWindows(std::ostream& errors) : errors_(errors) {}

    void ShowAppMessage(std::string_view text) override;
    void ShowErrorMessage(std::string_view text, std::string_view caption) override;

  private:
    std::ostream& errors_;
};

}  // namespace cli
