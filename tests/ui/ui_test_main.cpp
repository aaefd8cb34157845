// Window tests run on Qt's offscreen platform, with one application object,
// and keep their files and settings in folders of the run's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the program keeps of each switcher goes to a folder of the run's own.
    const QTemporaryDir data;
    qputenv("VAZ_DATA_DIR", data.path().toLocal8Bit());
    // And its settings: ctest runs each case as a process of its own, many at
    // once, and one case's show-control settings (a PIN) must not reach another.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
