/*
 * Shows today's as-run log in a window of its own, a note line above a five-column table. Open
 * reads the day's file, then shows and raises the window; nothing refreshes the table while it
 * stays open. Read empties the table, passes the day's lines through a queue that keeps the last
 * kShownLines, fills one row for each kept line and ends with the note. On a failure or with no
 * file, the note alone says so.
 */
#include "as_run_viewer.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <deque>
#include <string>

#include "asrun/as_run_reader.h"
#include "asrun/day_files.h"
#include "control_color.h"
#include "control_colors.h"

namespace {

// kColumns is the count, not a column. The header labels, the widths and the cells in Read follow
// this order, so a new column goes before it and into each of them.
enum Column { kTime, kChange, kValue, kBy, kConfirmed, kColumns };

const QColor kUnconfirmedText(255, 95, 85);

QString Text(const std::string& utf8) {
    // The length is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// "10:41:07.123" of "2027-01-04T10:41:07.123+01:00": the file is the day's.
QString ClockOf(const std::string& time) {
    // A time that does not parse is shown as it stands, so its row is not lost.
    const auto parsed = asrun::ParseTimeText(time);
    if (!parsed) return Text(time);
    return QString::asprintf("%02d:%02d:%02d.%03d", parsed->hour, parsed->minute, parsed->second,
                             parsed->millisecond);
}

}  // namespace

// Qt::Window makes this a top-level window although it has a parent, which still owns and deletes
// it.
AsRunViewer::AsRunViewer(QWidget* parent, std::filesystem::path data_folder, asrun::Clock clock)
    : QWidget(parent, Qt::Window), data_folder_(std::move(data_folder)), clock_(std::move(clock)) {
    setObjectName("asRunViewer");
    setWindowTitle("As-run log (today)");
    resize(720, 560);
    vaz::ui::ApplyControlColors(this, {vaz::skin::kControlText, vaz::skin::kControlBackground},
                                true);
    note_ = new QLabel(this);
    note_->setObjectName("note");
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    QFont note_font = note_->font();
    note_font.setPixelSize(14);
    note_font.setBold(true);
    note_->setFont(note_font);
    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName("lines");
    table_->setHorizontalHeaderLabels({"Time", "Change", "Value", "By", "Confirmed"});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->horizontalHeader()->setSectionResizeMode(kBy, QHeaderView::Stretch);
    table_->setColumnWidth(kTime, 110);
    table_->setColumnWidth(kChange, 100);
    table_->setColumnWidth(kValue, 120);
    table_->setColumnWidth(kConfirmed, 90);
    QPalette palette = table_->palette();
    palette.setColor(QPalette::Base, QColor(40, 40, 40));
    palette.setColor(QPalette::AlternateBase, QColor(48, 48, 48));
    table_->setPalette(palette);
    table_->setAlternatingRowColors(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(note_);
    layout->addWidget(table_, 1);
}

void AsRunViewer::Open() {
    Read();
    show();
    raise();
    activateWindow();
}

QString AsRunViewer::note() const {
    return note_->text();
}

void AsRunViewer::Read() {
    // Emptied before anything can fail, so the early returns below leave no rows of an earlier
    // read under the new note.
    table_->setRowCount(0);
    // The clock is asked once, so both dates agree even when midnight passes during the read.
    // Going through the day number carries over a month's end: 31 January gives 1 February.
    const asrun::Date today = asrun::DateOf(clock_());
    const asrun::Date tomorrow = asrun::DateOfDayNumber(asrun::DayNumber(today) + 1);
    const QString day = Text(asrun::DateText(today));
    // The day's lines are read whole (the file is bounded) and the last
    // kShownLines kept.
    std::deque<asrun::AsRunLine> lines;
    std::size_t dropped = 0;
    const asrun::ReadOutcome outcome =
        asrun::ReadAsRun(asrun::AsRunFolder(data_folder_),
                         {today, today, asrun::DateText(today), asrun::DateText(tomorrow)},
                         [&](const asrun::AsRunLine& line) {
                             lines.push_back(line);
                             if (lines.size() > kShownLines) {
                                 lines.pop_front();
                                 ++dropped;
                             }
                         });
    if (!outcome.failure.empty()) {
        note_->setText("Today's as-run log is not shown: " + Text(outcome.failure));
        return;
    }
    // Only a missing file ends here; one that was read but gave no lines goes on to a note of 0
    // lines.
    if (outcome.files == 0) {
        note_->setText("no as-run log today (" + day + ")");
        return;
    }
    // The rows must exist before setItem can fill them.
    table_->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const asrun::AsRunLine& line = lines[static_cast<std::size_t>(row)];
        const QString cells[kColumns] = {ClockOf(line.time), Text(line.change), Text(line.value),
                                         Text(line.by), line.confirmed ? "yes" : "NO"};
        for (int column = 0; column < kColumns; ++column) {
            // The table takes ownership of each item in setItem and deletes it when the rows are
            // cleared.
            auto* item = new QTableWidgetItem(cells[column]);
            if (!line.confirmed) item->setForeground(kUnconfirmedText);
            table_->setItem(row, column, item);
        }
    }
    if (table_->rowCount() > 0) table_->scrollToBottom();
    // With 5003 lines read, the note says "its last 5000 lines of 5003": the total is what was
    // kept plus what was dropped.
    QString note = dropped > 0 ? QString("As-run log %1: its last %2 lines of %3")
                                     .arg(day)
                                     .arg(lines.size())
                                     .arg(lines.size() + dropped)
                               : QString("As-run log %1: %2 lines").arg(day).arg(lines.size());
    if (outcome.skipped > 0) {
        note += QString("; lines that are no as-run line: %1").arg(outcome.skipped);
    }
    if (outcome.cut_short > 0) note += "; the file is longer than any day's log: read in part";
    note_->setText(note);
}
