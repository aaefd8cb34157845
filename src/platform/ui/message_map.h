// Message maps: a per-class table that binds a notification of a numbered
// control to a member handler of the dialog class.
//
//   std::span<const MessageMapEntry> MyDlg::GetMessageMap() const {
//       static constexpr MessageMapEntry map[] = {
//           OnClicked<&MyDlg::OnBnClickedCut>(IDC_BTN_CUT),
//           OnClickedRange<&MyDlg::OnFunctionKey>(IDC_BTN_F1, IDC_BTN_F8),
//           OnSelChange<&MyDlg::OnSelchangeCh1>(IDC_COMBO_CH1),
//           OnCustomDraw<&MyDlg::OnCustomdrawVol1>(IDC_SLIDER_VOL1),
//       };
//       return map;
//   }
#pragma once

#include <type_traits>

class CDialog;

enum class Notification {
    Clicked,     // a button was clicked (by the user or by a click() call)
    SelChange,   // the user chose an entry of a combo box; not sent for changes made in code
    CustomDraw,  // a trackbar's position changed: update the labels that follow it, nothing else
};

struct MessageMapEntry {
    Notification code;
    int firstId;
    int lastId;
    void (*invoke)(CDialog& dialog, int controlId);
};

namespace vaz::ui::detail {

template <class Handler>
struct HandlerClass;
template <class C>
struct HandlerClass<void (C::*)()> {
    using type = C;
};
template <class C>
struct HandlerClass<void (C::*)(int)> {
    using type = C;
};

template <auto Handler>
void Invoke(CDialog& dialog, int controlId) {
    using C = typename HandlerClass<decltype(Handler)>::type;
    auto& self = static_cast<C&>(dialog);
    if constexpr (std::is_invocable_v<decltype(Handler), C&, int>) {
        (self.*Handler)(controlId);
    } else {
        (self.*Handler)();
    }
}

}  // namespace vaz::ui::detail

template <auto Handler>
constexpr MessageMapEntry OnClicked(int id) {
    return {Notification::Clicked, id, id, &vaz::ui::detail::Invoke<Handler>};
}
// One handler for a range of buttons; it may take the control number.
template <auto Handler>
constexpr MessageMapEntry OnClickedRange(int firstId, int lastId) {
    return {Notification::Clicked, firstId, lastId, &vaz::ui::detail::Invoke<Handler>};
}
template <auto Handler>
constexpr MessageMapEntry OnSelChange(int id) {
    return {Notification::SelChange, id, id, &vaz::ui::detail::Invoke<Handler>};
}
template <auto Handler>
constexpr MessageMapEntry OnCustomDraw(int id) {
    return {Notification::CustomDraw, id, id, &vaz::ui::detail::Invoke<Handler>};
}
