// Fuzz target: the scene reader, over any bytes a file may hold. A file is
// refused or read as a scene; a scene read writes out as a file that reads
// back as the same scene.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = scene::ReadScene(text);
    const auto* held = std::get_if<scene::Scene>(&read);
    if (held == nullptr) return 0;
    const auto again = scene::ReadScene(scene::WriteScene(*held));
    const auto* reread = std::get_if<scene::Scene>(&again);
    if (reread == nullptr || !(*reread == *held)) std::abort();
    return 0;
}
