#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "parent_console.h"

namespace platform {
namespace {

// True when the handle leads somewhere: a file, a pipe or a console.
bool Leads(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void ReopenOnConsole(FILE* stream) {
    FILE* reopened = nullptr;
    if (::freopen_s(&reopened, "CONOUT$", "w", stream) == 0) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
}

UINT g_console_code_page = 0;

// The console is the parent's: its code page goes back as it was.
void RestoreCodePage() {
    ::SetConsoleOutputCP(g_console_code_page);
}

}  // namespace

void UseParentConsole() {
    // What whoever started us sent to a file or pipe stays there.
    const bool output_free = !Leads(STD_OUTPUT_HANDLE);
    const bool errors_free = !Leads(STD_ERROR_HANDLE);
    if (!output_free && !errors_free) return;
    // Started from the Start menu or Explorer there is no parent console,
    // and none is made.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (output_free) ReopenOnConsole(stdout);
    if (errors_free) ReopenOnConsole(stderr);
    // The trace lines are UTF-8 (a few carry a full-width comma).
    g_console_code_page = ::GetConsoleOutputCP();
    if (g_console_code_page != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreCodePage);
    }
}

}  // namespace platform
