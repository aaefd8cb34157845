/*
 * Shows the first problem among a list of findings, with a button for its fix where there is one.
 * Show picks the finding, has Fitted shorten its text and stores the fix in on_fix_, which the
 * button's single click handler looks up at each click. The tool tip holds the full text, and
 * text() reads it back from there.
 */
#include "doctor_note.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "held_controls.h"

namespace {

constexpr int kWidth = 530;
constexpr int kHeight = 58;
constexpr int kButtonWidth = 110;

// The text as it fits the label, words dropped from the end for an ellipsis
// where it does not; the whole of it is the label's tool tip.
QString Fitted(QLabel& label, const QString& text) {
    // Settles the label's style first, so that the font measured is the one it is drawn with.
    label.ensurePolished();
    const QFontMetrics metrics(label.font());
    const auto fits = [&](const QString& candidate) {
        return metrics
                   .boundingRect(QRect(0, 0, label.width(), 10 * kHeight), Qt::TextWordWrap,
                                 candidate)
                   .height() <= label.height();
    };
    if (fits(text)) return text;
    QString cut = text;
    while (!cut.isEmpty() && !fits(cut + QChar(0x2026))) {
        // Drops the last word, or one character when no space is left to cut at: "Check cable"
        // becomes "Check", then "Chec". The text shrinks each time, so the loop ends.
        const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
        cut.truncate(space > 0 ? space : cut.size() - 1);
    }
    return cut + QChar(0x2026);
}

}  // namespace

DoctorNote::DoctorNote(QWidget* parent, Fixes fixes) : QWidget(parent), fixes_(std::move(fixes)) {
    setObjectName("doctorNote");
    resize(kWidth, kHeight);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text_->setGeometry(0, 0, kWidth - kButtonWidth - 8, kHeight);
    // Palette and font rather than a style sheet, which would set up Qt's
    // style-sheet machinery while the window is built.
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, QColor(230, 120, 110));
    text_->setPalette(palette);
    QFont font = text_->font();
    font.setPixelSize(11);
    text_->setFont(font);
    fix_ = new QPushButton(this);
    fix_->setGeometry(kWidth - kButtonWidth, (kHeight - 28) / 2, kButtonWidth, 28);
    vaz::ui::WatchHold(fix_);
    connect(fix_, &QPushButton::clicked, this, [this] {
        if (on_fix_) on_fix_();
    });
    hide();
}

void DoctorNote::Show(const std::vector<session::DoctorFinding>& findings) {
    // The order of the findings decides which problem is shown; an empty list hides the note.
    const auto needs_mending =
        std::find_if(findings.begin(), findings.end(),
                     [](const session::DoctorFinding& f) { return f.cause != "found"; });
    if (needs_mending == findings.end()) {
        hide();
        return;
    }
    const session::DoctorFinding& finding = *needs_mending;
    const QString whole = QString::fromStdString(finding.detail + ".\nFix: " + finding.fix + ".");
    text_->setText(Fitted(*text_, whole));
    text_->setToolTip(whole);
    // Cleared first, or an earlier finding's fix would stay on the button when neither branch
    // applies.
    on_fix_ = nullptr;
    if (finding.suggested_ip && fixes_.set_ip) {
        fix_->setText("Set IP...");
        // The address is copied into the handler, as the findings may be gone by the time of the
        // click.
        on_fix_ = [this, ip = *finding.suggested_ip] { fixes_.set_ip(ip); };
    } else if (fixes_.search_again) {
        fix_->setText("Search again");
        on_fix_ = fixes_.search_again;
    }
    fix_->setVisible(on_fix_ != nullptr);
    show();
    raise();
}

QString DoctorNote::text() const {
    return isHidden() ? QString() : text_->toolTip();
}

// Empty as well when the note is up but its problem has no button.
QString DoctorNote::fix_caption() const {
    return isHidden() || fix_->isHidden() ? QString() : fix_->text();
}
