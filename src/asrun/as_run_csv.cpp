/*
 * Turns as-run lines into CSV text, passing every text field through one function that makes it
 * fit for terminal, spreadsheet and CSV, in that order.
 */
#include "as_run_csv.h"

#include "link/terminal_text.h"

namespace asrun {
namespace {

std::string Cell(std::string_view text) {
    std::string cell = devlink::TerminalSafe(text);
    if (!cell.empty() && (cell.front() == '=' || cell.front() == '+' || cell.front() == '-' ||
                          cell.front() == '@')) {
        cell.insert(cell.begin(), '\'');
    }
    // The apostrophe is in place before the quoting, so it lands inside the quotes: =1,2 becomes
    // "'=1,2".
    if (cell.find_first_of(",\"") == std::string::npos) return cell;
    std::string quoted = "\"";
    for (const char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string CsvHeader() {
    return "time,switcher,change,value,by,confirmed\r\n";
}

std::string CsvRow(const AsRunLine& line) {
    return Cell(line.time) + "," + Cell(line.switcher) + "," + Cell(line.change) + "," +
           Cell(line.value) + "," + Cell(line.by) + "," + (line.confirmed ? "true" : "false") +
           "\r\n";
}

}  // namespace asrun
