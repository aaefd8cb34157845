// Writing a file so that a reader sees the old bytes or the new ones, never
// a part, and so that nothing planted in the folder is written through: the
// bytes go to a new file of a unique name beside the target (created only if
// no such name exists, never following a link), are flushed to disk, and the
// new file is then renamed over the target. A target that is there and is
// not a plain file (a link, a folder, a FIFO, a device) is refused; so is a
// folder that is not there: no folder is made.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why the file was not written ("is a symbolic link", "no such folder",
// "cannot write: No space left on device"), without the path; nothing once
// it is written. Nothing is left behind on failure.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& file,
                                               std::string_view bytes);

}  // namespace platform
