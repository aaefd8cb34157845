/*
 * Shows what a recall would change and lets the operator set its two options. The dialog keeps its
 * own copies of the scene and of the switcher's state, and ShowPlan works the plan out afresh from
 * those copies each time a box is toggled. The caller reads options() after exec, which gives the
 * choice the last list was made with.
 */
#include "recall_preview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RecallPreview::RecallPreview(QWidget* parent, const QString& title, scene::Scene scene,
                             const devlink::SwitcherAllData& read, scene::RecallOptions options)
    : QDialog(parent), scene_(std::move(scene)), read_(read) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("The switcher now, and what the scene changes:", this));
    changes_ = new QLabel(this);
    changes_->setObjectName("changes");
    // Plain text, since a label left to guess could take a name with angle brackets for markup.
    changes_->setTextFormat(Qt::PlainText);
    changes_->setWordWrap(true);
    changes_->setMinimumWidth(420);
    layout->addWidget(changes_);
    keep_air_ = new QCheckBox("Keep program, preview, still and fade to black as they are", this);
    keep_air_->setObjectName("keepAir");
    keep_air_->setChecked(options.keep_air);
    with_format_ =
        new QCheckBox("Set the output format too (every output blanks while it changes)", this);
    with_format_->setObjectName("withFormat");
    with_format_->setChecked(options.with_format);
    layout->addWidget(keep_air_);
    layout->addWidget(with_format_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Recall");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(keep_air_, &QCheckBox::toggled, this, [this] { ShowPlan(); });
    connect(with_format_, &QCheckBox::toggled, this, [this] { ShowPlan(); });
    // The boxes were set before their signals were connected, so nothing has filled the list yet.
    ShowPlan();
}

scene::RecallOptions RecallPreview::options() const {
    // Read from the boxes themselves, so there is no second copy to keep in step.
    return {keep_air_->isChecked(), with_format_->isChecked()};
}

QString RecallPreview::changes_text() const {
    return changes_->text();
}

void RecallPreview::ShowPlan() {
    QStringList lines;
    for (const std::string& line :
         scene::PreviewLines(scene::PlanRecall(scene_, read_, options()))) {
        lines << QString::fromStdString(line);
    }
    changes_->setText(lines.join('\n'));
}
