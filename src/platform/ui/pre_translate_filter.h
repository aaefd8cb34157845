// Feeds a dialog's input events to PreTranslateMessage. Installed on the
// dialog and on every control inside it (not inside dialogs nested in it,
// which carry their own); it hands each event first to the innermost dialog
// that contains the target, then to each enclosing dialog, until one
// consumes it.
#pragma once

#include <QObject>

class QWidget;

namespace vaz::ui {

class PreTranslateFilter : public QObject {
  public:
    explicit PreTranslateFilter(QWidget* dialog);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QWidget* widget);
};

}  // namespace vaz::ui
