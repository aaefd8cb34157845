/*
 * Starts the program in a fixed order: application, names, look, font warm-up, InitInstance, then
 * the event loop.
 */
#include "win_app.h"

#include <QApplication>

#include "program_look.h"

CWinApp::CWinApp(QString appName) : m_appName(std::move(appName)) {}

CWinApp::~CWinApp() = default;

int CWinApp::Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(m_appName);
    QApplication::setOrganizationName(m_appName);  // where QSettings keeps its file
    vaz::ui::UseProgramLook();
    // Declared after app, so its thread is joined before the application is destroyed, on either
    // return.
    const vaz::ui::FontDatabaseWarmUp fonts;
    if (!InitInstance()) return m_exitCode;
    return QApplication::exec();
}

bool CWinApp::InitInstance() {
    return true;
}
