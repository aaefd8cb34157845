#include "win_app.h"

#include <QApplication>

CWinApp::CWinApp(QString appName) : m_appName(std::move(appName)) {}

CWinApp::~CWinApp() = default;

int CWinApp::Run(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(m_appName);
    if (!InitInstance()) return 0;
    return QApplication::exec();
}

bool CWinApp::InitInstance() {
    return true;
}
