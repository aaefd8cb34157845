// What the link needs from the windows: its message boxes, the device list
// and the selection step that ends a search. The main window implements it;
// tests and tools implement it too.
#pragma once

#include <string>
#include <string_view>

namespace devlink {

class LinkWindows {
  public:
    virtual ~LinkWindows() = default;

    // The application's message box with an OK button.
    virtual void ShowAppMessage(std::string_view text) = 0;
    // A message box without owner, with OK and Cancel; the answer is not used.
    virtual void ShowErrorMessage(std::string_view text, std::string_view caption) = 0;

    virtual int DeviceListCount() = 0;
    virtual void ClearDeviceList() = 0;
    virtual void InsertDeviceEntry(int index, const std::string& utf8_text) = 0;
    virtual void SelectDeviceEntry(int index) = 0;

    // Opens (or not) the panel for the device m_device_index names.
    virtual void SelectDevice() = 0;
};

}  // namespace devlink
