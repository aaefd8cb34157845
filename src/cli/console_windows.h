// The link's window needs, on a console: message boxes become lines on
// standard error and the device list is kept for the search's output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "link/link_windows.h"

namespace cli {

class ConsoleWindows final : public devlink::LinkWindows {
  public:
    explicit ConsoleWindows(std::ostream& errors) : errors_(errors) {}

    void ShowAppMessage(std::string_view text) override;
    void ShowErrorMessage(std::string_view text, std::string_view caption) override;
    int DeviceListCount() override { return static_cast<int>(entries_.size()); }
    void ClearDeviceList() override { entries_.clear(); }
    void InsertDeviceEntry(int index, const std::string& text) override {
        entries_.insert(entries_.begin() + index, text);
    }
    void SelectDeviceEntry(int) override {}
    void SelectDevice() override {}

    const std::vector<std::string>& entries() const { return entries_; }

  private:
    std::ostream& errors_;
    std::vector<std::string> entries_;
};

}  // namespace cli
