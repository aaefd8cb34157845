// The link's message boxes, on a console: lines on standard error.
#pragma once

#include <ostream>

#include "link/link_messages.h"

namespace cli {

class ConsoleMessages final : public devlink::LinkMessages {
  public:
    explicit ConsoleMessages(std::ostream& errors) : errors_(errors) {}

    void ShowAppMessage(std::string_view text) override;
    void ShowErrorMessage(std::string_view text, std::string_view caption) override;

  private:
    std::ostream& errors_;
};

}  // namespace cli
