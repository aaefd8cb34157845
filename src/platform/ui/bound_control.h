// An object bound to a control of a dialog by its number. The object may
// outlive the control: when the control's window is destroyed the object is
// left unbound and can be bound again to a control of another dialog.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class CBoundControl : public QObject {
  public:
    CBoundControl() = default;
    ~CBoundControl() override;
    CBoundControl(const CBoundControl&) = delete;
    CBoundControl& operator=(const CBoundControl&) = delete;

    // Binds to this control, leaving any control bound before.
    void Attach(QWidget* control);
    void Detach();
    QWidget* GetSafeHwnd() const { return m_control; }

    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    void ShowWindow(bool show);
    void EnableWindow(bool enable);
    void SetWindowText(const QString& text);
    QString GetWindowText() const;
    void Invalidate();

  protected:
    // Called after binding to a new control.
    virtual void OnAttached() {}
    // Events of the bound control, before the control itself; true consumes.
    virtual bool OnControlEvent(QEvent* event);

  private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> m_control;
};

// A static control (text, frame or group box).
class CStatic : public CBoundControl {};
