#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include "system_menu_key.h"

namespace vaz::ui {
namespace {

// Qt's Windows key handling answers Alt+Space itself (it shows the native
// system menu, which a window without a title bar does not have), so the key
// is taken here, before Qt sees it.
class SystemMenuKeyFilter : public QAbstractNativeEventFilter {
  public:
    SystemMenuKeyFilter(QWidget& window, std::function<void()> open)
        : window_(window), open_(std::move(open)) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (eventType != "windows_generic_MSG") return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message != WM_SYSKEYDOWN || msg->wParam != VK_SPACE) return false;
        const HWND top = ::GetAncestor(msg->hwnd, GA_ROOT);
        if (top == nullptr || top != reinterpret_cast<HWND>(window_.winId())) return false;
        // The menu runs its own loop: opened once this message is done with.
        QMetaObject::invokeMethod(&window_, open_, Qt::QueuedConnection);
        return true;
    }

  private:
    QWidget& window_;
    std::function<void()> open_;
};

}  // namespace

void BindSystemMenuKey(QWidget& window, std::function<void()> open) {
    auto* filter = new SystemMenuKeyFilter(window, std::move(open));
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(&window, &QObject::destroyed, [filter] {
        QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    });
}

}  // namespace vaz::ui
