// The link's message boxes, on a console: lines on standard error, with
// --verbose only, as vaz-ctl reports every failure itself.
#pragma once

#include <ostream>

#include "link/link_messages.h"

namespace cli {

class ConsoleMessages final : public devlink::LinkMessages {
  public:
    ConsoleMessages(std::ostream& errors, bool shown) : errors_(errors), shown_(shown) {}

    void ShowAppMessage(std::string_view text) override;
    void ShowErrorMessage(std::string_view text, std::string_view caption) override;

  private:
    std::ostream& errors_;
    bool shown_;
};

}  // namespace cli
