// Today's as-run log, read only: what went on air, when, by whom and
// whether a read showed it, one row a line, the last kShownLines of them.
// Read afresh each time the window is opened; never through a link.
#pragma once

#include <QWidget>
#include <cstddef>
#include <filesystem>

#include "asrun/as_run_time.h"

class QLabel;
class QTableWidget;

class AsRunViewer final : public QWidget {
  public:
    static constexpr std::size_t kShownLines = 5000;

    // clock: what today is.
    AsRunViewer(QWidget* parent, std::filesystem::path data_folder,
                asrun::Clock clock = platform::LocalTimeNow);

    // Reads today's file again and shows the window.
    void Open();

    // "no as-run log today", or what the table holds.
    QString note() const;
    const QTableWidget& table() const { return *table_; }

  private:
    void Read();

    std::filesystem::path data_folder_;
    asrun::Clock clock_;
    QLabel* note_ = nullptr;
    QTableWidget* table_ = nullptr;
};
