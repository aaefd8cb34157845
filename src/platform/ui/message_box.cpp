/*
 * Turns both kinds of message box call into one MessageBoxRequest and passes it to the current
 * handler, a single static shared by the whole program.
 */
#include "message_box.h"

#include <QApplication>
#include <QMessageBox>

#include "resource.h"

namespace {

int ShowQtMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(
        QMessageBox::NoIcon, request.caption, request.text,
        request.type == MB_OKCANCEL ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
        request.owner);
    // Escape or closing the window counts as Cancel when that button exists, and as Ok when Ok
    // stands alone.
    return box.exec() == QMessageBox::Cancel ? IDCANCEL : IDOK;
}

MessageBoxHandler& CurrentHandler() {
    // Made on first use, so it is ready even for calls during static initialisation.
    static MessageBoxHandler handler = ShowQtMessageBox;
    return handler;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = CurrentHandler();
    CurrentHandler() = handler ? std::move(handler) : MessageBoxHandler(ShowQtMessageBox);
    return previous;
}

int AfxMessageBox(const QString& text, unsigned type) {
    return CurrentHandler()({nullptr, text, QApplication::applicationName(), type});
}

int MessageBoxEx(QWidget* owner, const QString& text, const QString& caption, unsigned type,
                 unsigned /*languageId*/) {
    return CurrentHandler()({owner, text, caption, type});
}
