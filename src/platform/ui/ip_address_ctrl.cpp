/*
 * Builds a row of four line edits with dot labels between them and reads or writes them as four
 * bytes. A key press reaches eventFilter first, which keeps dots for OnDot and lets the rest
 * through; an edit that follows reaches ClampField, which caps the value and may move focus on.
 * The two paths share m_moved_by_itself, which tells a dot that follows an automatic move from one
 * that has to move focus.
 */
#include "ip_address_ctrl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
constexpr int kFieldMax = 255;
constexpr int kLastField = 3;
}  // namespace

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This limits only the characters, so 256 to 999 can still be typed; ClampField corrects them.
    auto* digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0) layout->addWidget(new QLabel(QStringLiteral("."), this));
        auto* field = new QLineEdit(this);
        field->setValidator(digits);
        field->setMaxLength(3);
        field->setAlignment(Qt::AlignCenter);
        field->setFrame(false);
        field->installEventFilter(this);
        const int index = static_cast<int>(i);
        // textEdited is not sent for setText, so neither SetAddress nor the correction inside
        // ClampField comes back here or moves the focus.
        connect(field, &QLineEdit::textEdited, this, [this, index] { ClampField(index); });
        layout->addWidget(field, 1);
        m_fields[i] = field;
    }
}

void CIPAddressCtrl::SetAddress(std::uint8_t f0, std::uint8_t f1, std::uint8_t f2,
                                std::uint8_t f3) {
    const std::array<std::uint8_t, 4> values = {f0, f1, f2, f3};
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i]->setText(QString::number(values[i]));
}

int CIPAddressCtrl::GetAddress(std::uint8_t& f0, std::uint8_t& f1, std::uint8_t& f2,
                               std::uint8_t& f3) const {
    std::array<std::uint8_t*, 4> out = {&f0, &f1, &f2, &f3};
    int filled = 0;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // setText on a field bypasses the validator and ClampField, so the value is capped again
        // before narrowing: 999 would otherwise wrap to 231.
        const QString text = m_fields[i]->text();
        *out[i] = static_cast<std::uint8_t>(std::min(text.toInt(), kFieldMax));
        // The count tells an empty field from a typed 0: "10", "", "0", "1" gives 10, 0, 0, 1 and
        // returns 3.
        if (!text.isEmpty()) ++filled;
    }
    return filled;
}

void CIPAddressCtrl::MoveTo(int index) {
    Field(index)->setFocus();
    Field(index)->selectAll();
}

int CIPAddressCtrl::IndexOf(const QObject* field) const {
    for (int i = 0; i <= kLastField; ++i) {
        if (field == Field(i)) return i;
    }
    return -1;
}

// Like the platform's control: a value above 255 is corrected to 255, and a
// full field moves on to the next one.
void CIPAddressCtrl::ClampField(int index) {
    QLineEdit* field = Field(index);
    if (field->text().toInt() > kFieldMax) field->setText(QString::number(kFieldMax));
    // Checked after the correction: "999" has become "255", still three characters, so focus moves
    // on; "25" waits for a dot or another digit.
    if (field->text().size() == 3 && index < kLastField) {
        MoveTo(index + 1);
        m_moved_by_itself = true;
    }
}

// A dot moves on from a field that holds digits; right after a full field
// moved on by itself it is that move, so "192.168.1.77" typed straight
// through lands one field per number.
void CIPAddressCtrl::OnDot(int index) {
    // Without this, the dot after "192" would arrive in the second field and, if old digits stood
    // there, skip to the third.
    if (m_moved_by_itself) {
        m_moved_by_itself = false;
        return;
    }
    if (index >= 0 && index < kLastField && !Field(index)->text().isEmpty()) MoveTo(index + 1);
}

bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event) {
    const int index = IndexOf(watched);
    if (index >= 0 && event->type() == QEvent::MouseButtonPress) m_moved_by_itself = false;
    if (index >= 0 && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Period) {
            OnDot(index);
            return true;
        }
        // Cleared before the line edit handles the key, so that a digit which fills the field can
        // set it again.
        m_moved_by_itself = false;
    }
    return QWidget::eventFilter(watched, event);
}
