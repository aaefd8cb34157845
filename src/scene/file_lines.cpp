#include "file_lines.h"

#include <algorithm>

namespace scene {

int LineAt(std::string_view text, std::size_t position) {
    const std::size_t end = std::min(position, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + end, '\n'));
}

}  // namespace scene
