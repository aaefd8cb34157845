// Input events as the windows' message pre-filters see them.
#pragma once

#include <QPoint>

class QEvent;
class QWidget;

inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;

inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;

// Not named MSG: Qt declares that name for the Windows message on Windows.
struct WindowMessage {
    QWidget* hwnd = nullptr;  // the control or window the event is for
    unsigned message = 0;
    int wParam = 0;        // virtual key of key messages
    bool control = false;  // key messages: Ctrl was held
    bool repeat = false;   // key messages: sent again by a held key
    QPoint pt;             // global position of mouse messages
};

namespace vaz::ui {

// False when the event is no input message (paint, timer, ...).
bool TranslateInputEvent(QWidget* target, const QEvent* event, WindowMessage& out);

}  // namespace vaz::ui
