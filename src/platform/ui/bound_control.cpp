/*
 * Forwards window-style calls to a bound Qt widget and sees that widget's events before it does,
 * through an event filter. Attach and Detach keep the filter and the pointer in step. The pointer
 * turns null when the widget is destroyed, after which the calls do nothing and the text reads as
 * empty.
 */
#include "bound_control.h"

#include "control_text.h"

CBoundControl::~CBoundControl() {
    Detach();
}

void CBoundControl::Attach(QWidget* control) {
    // Binding the same control again changes nothing, so OnAttached does not run twice for it.
    if (control == m_control) return;
    Detach();
    m_control = control;
    if (m_control) {
        m_control->installEventFilter(this);
        OnAttached();
        m_control->update();
    }
}

void CBoundControl::Detach() {
    if (m_control) m_control->removeEventFilter(this);
    m_control = nullptr;
}

void CBoundControl::MoveWindow(int x, int y, int width, int height, bool repaint) {
    if (!m_control) return;
    m_control->setGeometry(x, y, width, height);
    if (repaint) m_control->update();
}

void CBoundControl::ShowWindow(bool show) {
    if (m_control) m_control->setVisible(show);
}

void CBoundControl::EnableWindow(bool enable) {
    if (m_control) m_control->setEnabled(enable);
}

void CBoundControl::SetWindowText(const QString& text) {
    if (m_control) vaz::ui::SetControlText(m_control, text);
}

QString CBoundControl::GetWindowText() const {
    return m_control ? vaz::ui::ControlText(m_control) : QString();
}

void CBoundControl::Invalidate() {
    if (m_control) m_control->update();
}

bool CBoundControl::OnControlEvent(QEvent* /*event*/) {
    return false;
}

bool CBoundControl::eventFilter(QObject* watched, QEvent* event) {
    // True stops the event here, and the control never receives it.
    if (watched == m_control && OnControlEvent(event)) return true;
    return QObject::eventFilter(watched, event);
}
