// vaz-ctl doctor, and the doctor's lines after a search that found nothing:
// why no switcher is found or answering, and how to mend it.
#pragma once

#include <ostream>

#include "net/system.h"
#include "session/switcher_session.h"

namespace cli {

// A look at this PC, one search and one state read per switcher found, then
// each finding: "cause: detail" and "  fix: ..." lines, or with json an array
// of {cause, detail, fix[, set_ip]}. Status 0 when all is well, 1 when
// something needs mending, 5 when the network could not be used.
int RunDoctor(session::SwitcherSession& session, net::System& system, bool json, std::ostream& out,
              std::ostream& err);

// After a search that found nothing: what this PC tells, on err.
void TellWhyNothingFound(net::System& system, std::ostream& err);

}  // namespace cli
