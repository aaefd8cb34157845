// Dragging the borderless main window by its background. Without a window
// manager (the offscreen platform has none) the window follows the mouse.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "dialog.h"
#include "resource.h"

namespace {

class DraggableWindow : public CDialog {
  public:
    DraggableWindow() : CDialog(IDD_VA_ZERIDIVE_DIALOG) {}

  protected:
    void OnLButtonDown(const QPoint& point) override { StartWindowDrag(mapToGlobal(point)); }
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
    QMouseEvent event(type, local, w->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(w, &event);
}

TEST(WindowDrag, PressOnTheBackgroundAndMoveMovesTheWindow) {
    DraggableWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    window.move(0, 0);
    window.show();
    SendMouse(&window, QEvent::MouseButtonPress, {600, 80}, Qt::LeftButton);
    // 40 right and 25 down of the press, in the window's coordinates.
    SendMouse(&window, QEvent::MouseMove, {640, 105}, Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(40, 25));
    SendMouse(&window, QEvent::MouseButtonRelease, {600, 80}, Qt::NoButton);
    SendMouse(&window, QEvent::MouseMove, {700, 200}, Qt::NoButton);
    EXPECT_EQ(window.pos(), QPoint(40, 25)) << "released: the window stays";
}

}  // namespace
