#include <windows.h>

#include <cstdio>

#include "parent_console.h"

namespace platform {
namespace {

// True when the handle leads somewhere: a file, a pipe or a console.
bool Leads(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void Reopen(FILE* stream, DWORD which, const char* mode) {
    if (Leads(which)) return;  // sent to a file or pipe by whoever started us
    FILE* reopened = nullptr;
    if (::freopen_s(&reopened, "CONOUT$", mode, stream) == 0) {
        std::setvbuf(stream, nullptr, _IONBF, 0);
    }
}

}  // namespace

void UseParentConsole() {
    if (Leads(STD_OUTPUT_HANDLE) && Leads(STD_ERROR_HANDLE)) return;
    // Started from the Start menu or Explorer there is no parent console,
    // and none is made.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    Reopen(stdout, STD_OUTPUT_HANDLE, "w");
    Reopen(stderr, STD_ERROR_HANDLE, "w");
}

}  // namespace platform
