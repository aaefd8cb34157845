// The application object: owns the Qt application for the run and calls
// InitInstance, which runs the program's windows. When InitInstance returns
// false the program ends.
#pragma once

#include <QString>

class QWidget;

class CWinApp {
  public:
    explicit CWinApp(QString appName);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Creates the Qt application, runs InitInstance and, when it returns
    // true, the event loop. Returns the process exit code.
    int Run(int argc, char** argv);

    QWidget* m_pMainWnd = nullptr;

  protected:
    virtual bool InitInstance();

    int m_exitCode = 0;  // Run's result when InitInstance returns false
  private:
    QString m_appName;
};
