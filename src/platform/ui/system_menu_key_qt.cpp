/*
 * Binds the key through a QShortcut, whose default context is the active window; as the window's
 * child it is deleted with it.
 */
#include <QKeySequence>
#include <QObject>
#include <QShortcut>
#include <QWidget>

#include "system_menu_key.h"

namespace vaz::ui {

void BindSystemMenuKey(QWidget& window, std::function<void()> open) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &window);
    QObject::connect(shortcut, &QShortcut::activated, &window, std::move(open));
}

}  // namespace vaz::ui
