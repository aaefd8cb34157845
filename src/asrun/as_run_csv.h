// The as-run log as CSV (RFC 4180) for a spreadsheet: a header, then one
// row a line. Every cell is shown terminal-safe (so a row stays one row on
// any terminal); a cell that starts with = + - or @ is given a leading ' so
// that no spreadsheet takes it for a formula; a cell with a comma or a
// quote is quoted.
#pragma once

#include <string>

#include "as_run_line.h"

namespace asrun {

// "time,switcher,change,value,by,confirmed" and its CRLF.
std::string CsvHeader();
std::string CsvRow(const AsRunLine& line);

}  // namespace asrun
