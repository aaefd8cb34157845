// Message boxes. They go through a replaceable handler so that tests can
// record them instead of blocking on a modal box.
#pragma once

#include <QString>
#include <functional>

class QWidget;

inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;

struct MessageBoxRequest {
    QWidget* owner = nullptr;  // null: no owner window
    QString text;
    QString caption;
    unsigned type = MB_OK;
};

// Returns IDOK or IDCANCEL.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Installs a handler and returns the one it replaces; an empty handler puts
// back the real message box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The application's message box: the application's name as caption.
int AfxMessageBox(const QString& text, unsigned type = MB_OK);
// The language id the program's own boxes give: US English.
inline constexpr unsigned kLanguageUsEnglish = 0x0409;

// A message box with its own caption. The language id only chose the
// platform's button texts; Qt's are used.
int MessageBoxEx(QWidget* owner, const QString& text, const QString& caption, unsigned type,
                 unsigned languageId);
