// A dialog built from a numbered template. Constructing the object creates no
// controls; Create (modeless) or DoModal builds the template's controls,
// connects the message map, runs OnInitDialog (whose base runs the data
// exchange) and only then returns or shows the window.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <map>
#include <optional>
#include <span>

#include "control_colors.h"
#include "data_exchange.h"
#include "dialog_template.h"
#include "dialog_timers.h"
#include "message_map.h"
#include "window_message.h"

class QEventLoop;
class QPainter;

// The pixels a control covers on its parent: the parent dialog's own drawing
// under the control's rectangle, or the parent's plain background colour; at
// the control's device pixel ratio.
QPixmap BackgroundUnder(const QWidget* control);

class CDialog : public QWidget {
  public:
    explicit CDialog(int templateId, QWidget* owner = nullptr);
    ~CDialog() override;

    // Modeless: a child of parent, or a pop-up owned by parent, as the
    // template says. Returns false when the template does not exist or the
    // window exists already.
    bool Create(QWidget* parent);
    // Modal: runs a local event loop until EndDialog and returns its result.
    int DoModal();
    void EndDialog(int result);
    // Destroys the controls and stops the timers; the object stays.
    bool DestroyWindow();
    bool HasWindow() const { return m_created; }

    QWidget* GetDlgItem(int id) const;
    template <class Widget>
    Widget* GetDlgItemAs(int id) const {
        return qobject_cast<Widget*>(GetDlgItem(id));
    }
    void SetDlgItemText(int id, const QString& text);
    QString GetDlgItemText(int id) const;
    void MoveWindow(int x, int y, int width, int height, bool repaint = true);
    bool UpdateData(bool saveAndValidate = true);

    void SetTimer(int id, int periodMs);
    void KillTimer(int id);
    bool IsTimerRunning(int id) const { return m_timers.IsRunning(id); }
    int TimerPeriod(int id) const { return m_timers.Period(id); }
    // Runs one tick of a running timer at once (tests drive timers with it).
    bool DeliverTimerTick(int id) { return m_timers.DeliverTick(id); }

    // Sees every input event for the dialog and its controls before they do;
    // true consumes it. Nested dialogs are asked first.
    virtual bool PreTranslateMessage(WindowMessage* pMsg);

    // The dialog's own drawing (background and paint) under rect, without
    // its controls: what a transparent control shows behind itself. Drawn
    // with devicePixelRatio device pixels per logical pixel.
    QPixmap RenderClientArea(const QRect& rect, qreal devicePixelRatio);

    // Moves a borderless top-level window with the mouse from a press at
    // globalPos: the window system's move where it has one, else by hand.
    void StartWindowDrag(const QPoint& globalPos);

  protected:
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual std::span<const MessageMapEntry> GetMessageMap() const;
    virtual void OnTimer(int id);
    // Return true when the background was drawn.
    virtual bool OnEraseBkgnd(QPainter& dc);
    virtual void OnPaint(QPainter& dc);
    // Colours for a kind of control; nullopt leaves the control's own look.
    virtual std::optional<CtlColors> OnCtlColor(CtlColorKind kind);
    // Left button pressed on the dialog's own surface, not on a control.
    virtual void OnLButtonDown(const QPoint& point);
    virtual void OnOK();
    virtual void OnCancel();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool CreateWindow(QWidget* parent, bool topLevel);
    void CreateControls();
    void ConnectMessageMap();
    void ConnectNotification(const MessageMapEntry& entry, int id, QWidget* control);
    void PressDefaultButton();

    const vaz::res::DialogTemplate* m_template;
    QWidget* m_owner;
    bool m_created = false;
    std::map<int, QWidget*> m_controls;
    std::vector<QWidget*> m_unnumbered;
    vaz::ui::DialogTimers m_timers;
    QEventLoop* m_modalLoop = nullptr;
    std::optional<int> m_endResult;
    std::optional<QPoint> m_dragOffset;  // set while following the mouse by hand
};
