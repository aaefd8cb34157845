// The yardstick: a plain Qt Widgets window of the same size with 40 push
// buttons, ending at its first paint.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include "first_paint_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 720);
    for (int i = 0; i < 40; ++i) {
        auto* button = new QPushButton(QString("K%1").arg(i), &window);
        button->setGeometry(20 + (i % 10) * 120, 120 + (i / 10) * 100, 100, 60);
    }
    FirstPaintProbe probe(&window);
    window.show();
    return QApplication::exec();
}
