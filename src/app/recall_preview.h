// The box a recall shows before anything is sent: what the scene will
// change on the switcher as a read just showed it, what is already as saved,
// and the operator's choice to keep the air and to set the output format.
#pragma once

#include <QDialog>

#include "scene/recall_plan.h"

class QCheckBox;
class QLabel;

class RecallPreview final : public QDialog {
  public:
    RecallPreview(QWidget* parent, const QString& title, scene::Scene scene,
                  const devlink::SwitcherAllData& read, scene::RecallOptions options);

    scene::RecallOptions options() const;
    // The changes as listed, one a line.
    QString changes_text() const;

  private:
    void ShowPlan();

    scene::Scene scene_;
    devlink::SwitcherAllData read_;
    QLabel* changes_ = nullptr;
    QCheckBox* keep_air_ = nullptr;
    QCheckBox* with_format_ = nullptr;
};
