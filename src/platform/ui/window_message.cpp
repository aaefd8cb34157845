/*
 * Translates Qt key, mouse and wheel events into a WindowMessage with the platform's codes. Both
 * helpers return 0 for what has no counterpart, but the effect differs: a key without a code is
 * still reported, with wParam 0, while a mouse event without a message is refused.
 */
#include "window_message.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace vaz::ui {
namespace {

int VirtualKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
            return VK_TAB;
        case Qt::Key_Space:
            return VK_SPACE;
        default:
            break;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;  // same codes as the platform's virtual keys
    }
    return 0;
}

unsigned MouseMessage(QEvent::Type type, Qt::MouseButton button) {
    const bool left = button == Qt::LeftButton;
    const bool right = button == Qt::RightButton;
    switch (type) {
        case QEvent::MouseButtonPress:
            return left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
        case QEvent::MouseButtonRelease:
            return left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
        case QEvent::MouseButtonDblClick:
            // A right double-click gives 0 and so is not reported, though right presses and
            // releases are.
            return left ? WM_LBUTTONDBLCLK : 0;
        case QEvent::MouseMove:
            // Qt names no button for a move, so the button is not looked at here.
            return WM_MOUSEMOVE;
        default:
            return 0;
    }
}

}  // namespace

bool TranslateInputEvent(QWidget* target, const QEvent* event, WindowMessage& out) {
    // Reset first, so nothing of an earlier message remains; out is changed even when the result
    // is false.
    out = WindowMessage{};
    out.hwnd = target;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<const QKeyEvent*>(event);
            out.message = event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
            out.wParam = VirtualKey(key->key());
            out.control = key->modifiers().testFlag(Qt::ControlModifier);
            // While a key is held, Qt can send releases as well as presses marked as auto-repeat,
            // so a WM_KEYUP with repeat set does not mean that the key was let go.
            out.repeat = key->isAutoRepeat();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            // The platform gives a disabled control no mouse input: it goes
            // to the first enabled window beneath, so a greyed slider's
            // release is not a release on that slider.
            while (!out.hwnd->isEnabled() && out.hwnd->parentWidget() != nullptr) {
                // The climb ends at a widget without a parent even if that is disabled, so hwnd
                // does not become null.
                out.hwnd = out.hwnd->parentWidget();
            }
            out.message = MouseMessage(event->type(), mouse->button());
            // Screen coordinates, rounded to whole pixels, so they hold whichever widget hwnd
            // ended on.
            out.pt = mouse->globalPosition().toPoint();
            return out.message != 0;
        }
        case QEvent::Wheel:
            // Here hwnd stays the target even when it is disabled, and the distance turned is not
            // passed on.
            out.message = WM_MOUSEWHEEL;
            out.pt = static_cast<const QWheelEvent*>(event)->globalPosition().toPoint();
            return true;
        default:
            return false;
    }
}

}  // namespace vaz::ui
