/*
 * Sees events before the watched widgets do: input is translated once into a WindowMessage, then
 * offered to PreTranslateMessage of the dialogs found on the way up from the target. Watch covers
 * the widgets present at construction, and ChildAdded events extend it to later ones.
 */
#include "pre_translate_filter.h"

#include <QChildEvent>
#include <QPointer>
#include <QWidget>

#include "dialog.h"
#include "window_message.h"

namespace vaz::ui {
namespace {

bool IsDialog(const QObject* object) {
    return dynamic_cast<const CDialog*>(object) != nullptr;
}

// Qt offers an ignored key event to each parent in turn, as the same event
// object. The dialogs have seen it already at its first target.
struct LastKeyEvent {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    // Becomes null when the widget is destroyed, so a dead target is not compared.
    QPointer<QWidget> target;
};

// The record is static because nested dialogs have filters of their own and must share it. A later
// event may reuse the same address, so the type must match and the new target must be an ancestor
// of the recorded one.
bool IsRepeatedDelivery(QWidget* target, const QEvent* event) {
    static LastKeyEvent last;
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!key) return false;
    if (event == last.event && event->type() == last.type && last.target && target != last.target &&
        target->isAncestorOf(last.target)) {
        // The record keeps the first target, so the next parent up is recognised as well.
        return true;
    }
    last = {event, event->type(), target};
    return false;
}

}  // namespace

PreTranslateFilter::PreTranslateFilter(QWidget* dialog) : QObject(dialog) {
    Watch(dialog);
}

void PreTranslateFilter::Watch(QWidget* widget) {
    widget->installEventFilter(this);
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget && !IsDialog(childWidget)) Watch(childWidget);
    }
}

bool PreTranslateFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target) return false;
    if (event->type() == QEvent::ChildAdded) {
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && !IsDialog(child)) Watch(child);
        return false;
    }
    WindowMessage msg;
    if (!TranslateInputEvent(target, event, msg) || IsRepeatedDelivery(target, event)) return false;
    // parentWidget also leads from a window to its owner, so input a dialog leaves alone reaches
    // the dialog that owns it.
    for (QWidget* w = target; w; w = w->parentWidget()) {
        if (auto* dialog = dynamic_cast<CDialog*>(w); dialog && dialog->PreTranslateMessage(&msg)) {
            return true;
        }
    }
    return false;
}

}  // namespace vaz::ui
