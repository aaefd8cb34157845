// The connection doctor's finding in the main window, beside SCANNING: its
// cause and fix in words, and the fix as a button where there is one
// (search again; set the switcher's address). Hidden while all is well.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "session/connection_doctor.h"

class QLabel;
class QPushButton;

class DoctorNote final : public QWidget {
  public:
    struct Fixes {
        std::function<void()> search_again;
        // Opens the device IP window with this address suggested.
        std::function<void(std::uint32_t)> set_ip;
    };
    DoctorNote(QWidget* parent, Fixes fixes);

    // Shows the first finding that needs mending; hides for "found".
    void Show(const std::vector<session::DoctorFinding>& findings);
    // The whole finding; the note shows as much of it as fits.
    QString text() const;
    QString fix_caption() const;

  private:
    Fixes fixes_;
    QLabel* text_ = nullptr;
    QPushButton* fix_ = nullptr;
    std::function<void()> on_fix_;
};
