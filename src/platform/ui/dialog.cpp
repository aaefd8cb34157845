/*
 * Runs a template dialog as a plain QWidget: it builds the controls, routes their signals to
 * message map handlers, and hosts the timers, the drawing and a modal loop. Create and DoModal
 * both go through CreateWindow, which fills m_controls before it connects the map and calls
 * OnInitDialog, since both steps find controls by number. m_created refuses a second build until
 * DestroyWindow clears it; the same object can then be created again. A modal result travels
 * through m_endResult, which EndDialog sets and DoModal reads after its loop.
 */
#include "dialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "control_factory.h"
#include "control_text.h"
#include "pre_translate_filter.h"
#include "resource.h"

CDialog::CDialog(int templateId, QWidget* owner)
    : m_template(vaz::res::FindDialogTemplate(templateId)),
      m_owner(owner),
      m_timers([this](int id) { OnTimer(id); }) {
    new vaz::ui::PreTranslateFilter(this);
}

CDialog::~CDialog() = default;

bool CDialog::Create(QWidget* parent) {
    const bool child = m_template && (m_template->style & vaz::res::kChild) != 0;
    if (!CreateWindow(parent, !child)) return false;
    // A child page shows itself; a pop-up waits for its owner to show it.
    if (child) show();
    return true;
}

int CDialog::DoModal() {
    m_endResult.reset();
    if (!CreateWindow(m_owner, true)) return -1;
    // A result at this point means that EndDialog was called during OnInitDialog. No loop existed
    // then for it to quit, so entering one now would wait for a second EndDialog.
    if (!m_endResult) {
        setWindowModality(Qt::ApplicationModal);
        show();
        QEventLoop loop;
        m_modalLoop = &loop;
        loop.exec();
        m_modalLoop = nullptr;
    }
    // The loop can also end without EndDialog, as when the application quits; that counts as a
    // cancel. The -1 above is different: no window was built.
    const int result = m_endResult.value_or(IDCANCEL);
    DestroyWindow();
    return result;
}

// Records the result, hides the window and asks the loop to stop, but leaves the controls alive,
// so a control's own handler may call it. DoModal destroys them once the loop has returned. For a
// modeless dialog this only hides the window.
void CDialog::EndDialog(int result) {
    m_endResult = result;
    hide();
    if (m_modalLoop) m_modalLoop->quit();
}

bool CDialog::DestroyWindow() {
    if (!m_created) return false;
    // Cleared first, so that a call coming back here during the teardown returns false at once.
    m_created = false;
    m_timers.KillAll();
    // Nested dialogs are not in m_controls, so they are looked up among the direct children;
    // deeper ones are reached by the recursion. They lose their controls and timers but stay as
    // objects.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* nested = dynamic_cast<CDialog*>(child)) nested->DestroyWindow();
    }
    // Later, not now: the destruction may come from a handler of one of them.
    auto dispose = [](QWidget* control) {
        control->hide();
        control->deleteLater();
    };
    for (auto& [id, control] : m_controls) dispose(control);
    for (QWidget* control : m_unnumbered) dispose(control);
    // The widgets live on until the event loop deletes them, but GetDlgItem must stop returning
    // them now, and a new Create must start with empty lists.
    m_controls.clear();
    m_unnumbered.clear();
    hide();
    return true;
}

bool CDialog::CreateWindow(QWidget* parent, bool topLevel) {
    if (m_created || !m_template) return false;
    const unsigned style = m_template->style;
    if (!topLevel) {
        setParent(parent, Qt::Widget);
    } else {
        Qt::WindowFlags flags = Qt::Window;
        flags |= (style & vaz::res::kCaption) != 0 ? Qt::Dialog : Qt::FramelessWindowHint;
        if ((style & vaz::res::kSysMenu) != 0) flags |= Qt::WindowSystemMenuHint;
        // With a window flag set, the dialog stays a window of its own and parent is only its
        // owner. setParent also hides the widget, so showing it is left to the callers, after the
        // controls exist.
        setParent(parent, flags);
    }
    setWindowTitle(QString::fromUtf8(m_template->caption));
    QFont dialogFont = font();
    dialogFont.setPointSize(m_template->fontPointSize);
    setFont(dialogFont);
    resize(m_template->width, m_template->height);
    CreateControls();
    ConnectMessageMap();
    // Set before OnInitDialog, so that HasWindow and DestroyWindow already work inside it. The
    // message map is connected by then too: a slider value changed there reaches its CustomDraw
    // handler.
    m_created = true;
    OnInitDialog();
    return true;
}

void CDialog::CreateControls() {
    for (const vaz::res::ControlTemplate& control : m_template->controls) {
        QWidget* widget = vaz::ui::CreateControl(control, this);
        // Several controls may share IDC_STATIC. As a map key it would keep only the last of them,
        // and DestroyWindow would miss the others.
        if (control.id == IDC_STATIC) {
            m_unnumbered.push_back(widget);
        } else {
            m_controls[control.id] = widget;
        }
        for (CtlColorKind kind : vaz::ui::ColorKindsOf(control)) {
            const std::optional<CtlColors> colors = OnCtlColor(kind);
            if (!colors) continue;
            auto* combo = qobject_cast<QComboBox*>(widget);
            if (combo && kind == CtlColorKind::ListBox) {
                vaz::ui::ApplyControlColors(combo->view(), *colors, true);
            } else {
                // An owner-drawn group box draws only its frame and caption.
                const bool fill = control.kind != vaz::res::ControlKind::GroupBox;
                vaz::ui::ApplyControlColors(widget, *colors, fill);
            }
        }
    }
}

void CDialog::ConnectMessageMap() {
    std::map<int, bool> mapped;
    for (const MessageMapEntry& entry : GetMessageMap()) {
        // The range includes both ends: firstId 5 and lastId 7 connect up to three controls, and
        // numbers without a control are skipped.
        for (int id = entry.firstId; id <= entry.lastId; ++id) {
            if (QWidget* control = GetDlgItem(id)) {
                ConnectNotification(entry, id, control);
                // Only clicks count here. An OK button mapped for some other notification alone
                // still gets the default OnOK below.
                if (entry.code == Notification::Clicked) mapped[id] = true;
            }
        }
    }
    // OK and Cancel buttons without a handler of their own end the dialog.
    if (auto* ok = GetDlgItemAs<QAbstractButton>(IDOK); ok && !mapped[IDOK]) {
        connect(ok, &QAbstractButton::clicked, this, [this] { OnOK(); });
    }
    if (auto* cancel = GetDlgItemAs<QAbstractButton>(IDCANCEL); cancel && !mapped[IDCANCEL]) {
        connect(cancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
    }
}

// The handler keeps its own copy of id, so one entry can serve a range and still learn which
// control sent the signal. An entry whose code does not suit the control's widget type connects
// nothing.
void CDialog::ConnectNotification(const MessageMapEntry& entry, int id, QWidget* control) {
    auto invoke = entry.invoke;
    auto handler = [this, invoke, id] { invoke(*this, id); };
    switch (entry.code) {
        case Notification::Clicked:
            if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                connect(button, &QAbstractButton::clicked, this, handler);
            }
            break;
        case Notification::SelChange:
            // activated: only the user's choice, never a change made in code.
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                connect(combo, &QComboBox::activated, this, handler);
            }
            break;
        case Notification::CustomDraw:
            if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
                // Unlike activated above, valueChanged also reports changes made in code.
                connect(slider, &QAbstractSlider::valueChanged, this, handler);
            }
            break;
    }
}

QWidget* CDialog::GetDlgItem(int id) const {
    auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void CDialog::SetDlgItemText(int id, const QString& text) {
    if (QWidget* control = GetDlgItem(id)) vaz::ui::SetControlText(control, text);
}

QString CDialog::GetDlgItemText(int id) const {
    const QWidget* control = GetDlgItem(id);
    return control ? vaz::ui::ControlText(control) : QString();
}

void CDialog::MoveWindow(int x, int y, int width, int height, bool repaint) {
    setGeometry(x, y, width, height);
    if (repaint) update();
}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return true;
}

void CDialog::SetTimer(int id, int periodMs) {
    m_timers.Set(id, periodMs);
}

void CDialog::KillTimer(int id) {
    m_timers.Kill(id);
}

bool CDialog::PreTranslateMessage(WindowMessage* /*pMsg*/) {
    return false;
}

QPixmap CDialog::RenderClientArea(const QRect& rect, qreal devicePixelRatio) {
    // A 60 x 20 rectangle at ratio 1.5 gives 90 x 30 device pixels; the ratio set on the pixmap
    // lets the painter go on in logical units.
    QPixmap pixmap((QSizeF(rect.size()) * devicePixelRatio).toSize());
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(palette().color(QPalette::Window));
    QPainter painter(&pixmap);
    // Moves the dialog's coordinates so that rect's corner falls on the pixmap's origin: with rect
    // at (40, 10), a point drawn at (40, 10) lands on (0, 0).
    painter.translate(-rect.topLeft());
    if (!OnEraseBkgnd(painter)) painter.fillRect(this->rect(), palette().window());
    OnPaint(painter);
    return pixmap;
}

QPixmap BackgroundUnder(const QWidget* control) {
    QWidget* parent = control->parentWidget();
    const qreal ratio = control->devicePixelRatioF();
    if (auto* dialog = dynamic_cast<CDialog*>(parent)) {
        // geometry() is in the parent's coordinates, as RenderClientArea expects.
        return dialog->RenderClientArea(control->geometry(), ratio);
    }
    QPixmap plain((QSizeF(control->size()) * ratio).toSize());
    plain.setDevicePixelRatio(ratio);
    plain.fill(parent ? parent->palette().color(QPalette::Window) : QColor(Qt::gray));
    return plain;
}

void CDialog::StartWindowDrag(const QPoint& globalPos) {
    QWidget* top = window();
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove()) return;
    // No window manager to do it (a bare X server): follow the mouse.
    m_dragOffset = globalPos - top->pos();
}

// An override that neither calls this base nor runs UpdateData itself leaves the members bound in
// DoDataExchange without their controls.
bool CDialog::OnInitDialog() {
    return UpdateData(false);
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

std::span<const MessageMapEntry> CDialog::GetMessageMap() const {
    return {};
}

void CDialog::OnTimer(int /*id*/) {}

bool CDialog::OnEraseBkgnd(QPainter& /*dc*/) {
    return false;
}

void CDialog::OnPaint(QPainter& /*dc*/) {}

std::optional<CtlColors> CDialog::OnCtlColor(CtlColorKind /*kind*/) {
    return std::nullopt;
}

void CDialog::OnLButtonDown(const QPoint& /*point*/) {}

void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Keep these steps the same as in RenderClientArea, or transparent controls would show a
    // background that differs from the dialog around them.
    if (!OnEraseBkgnd(painter)) painter.fillRect(rect(), palette().window());
    OnPaint(painter);
}

void CDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDown(event->position().toPoint());
    event->accept();
}

void CDialog::mouseMoveEvent(QMouseEvent* event) {
    // The offset is the press position inside the window: pressed at (500, 300) with the window at
    // (450, 280) it is (50, 20), so a cursor at (510, 300) moves the window to (460, 280). It is
    // unset while the window system does the move.
    if (m_dragOffset) window()->move(event->globalPosition().toPoint() - *m_dragOffset);
    event->accept();
}

void CDialog::mouseReleaseEvent(QMouseEvent* event) {
    m_dragOffset.reset();
    event->accept();
}

// Esc and Enter end a top-level dialog (Enter presses the focused or the
// default button first); nested dialogs leave them to their parent.
void CDialog::keyPressEvent(QKeyEvent* event) {
    if (!isWindow()) {
        event->ignore();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Escape:
            OnCancel();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PressDefaultButton();
            break;
        default:
            event->ignore();
            return;
    }
    event->accept();
}

// The focused push button wins, even one inside a nested dialog, since isAncestorOf looks through
// all depths. Next comes the default button with the lowest number, and OnOK only when there is
// none. A disabled default button still ends the search, and its click() does nothing.
void CDialog::PressDefaultButton() {
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (focused && isAncestorOf(focused)) {
        focused->click();
        return;
    }
    for (auto& [id, control] : m_controls) {
        if (auto* button = qobject_cast<QPushButton*>(control); button && button->isDefault()) {
            button->click();
            // The click handler may have called DestroyWindow and emptied m_controls, so the loop
            // must not go on.
            return;
        }
    }
    OnOK();
}

// A request to close becomes a cancel and is then refused, so that Qt does not hide the window by
// itself. What happens to it is up to OnCancel, which a derived dialog may override.
void CDialog::closeEvent(QCloseEvent* event) {
    OnCancel();
    event->ignore();
}
