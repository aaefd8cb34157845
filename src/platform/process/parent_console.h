// Where a windowed program's trace lines go. On Linux they go to standard
// output as they always do. On Windows a windowed program starts without a
// console: started from one (cmd, PowerShell), it writes to that console;
// started from the Start menu, it opens none; with its output sent to a file
// or a pipe, it writes there.
#pragma once

namespace platform {

// Call first thing in main(), before anything is written.
void UseParentConsole();

}  // namespace platform
