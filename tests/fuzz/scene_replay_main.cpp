// Runs the scene reader's fuzz target over a fixed, seeded set of inputs: a
// full scene cut short at every length, with each byte replaced by a few
// telling ones, deep nesting, the size limit's edges and plain noise, so the
// ordinary (and sanitizer) test runs cover it without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::string FullScene() {
    devlink::SwitcherAllData record;
    record.pgmCh = 3;
    record.pvwCh = 9;
    record.AudioVol1 = 80;
    record.TransType = devlink::kTransTypeWipe;
    record.WipeType = 6;
    record.PIP_State = 1;
    record.PIP_Size = 2;
    record.PIP_Rect_X_H = 0x05;
    record.PIP_Rect_X_L = 0xA0;
    record.Rate = 2;
    record.outputReso = 0x0B;
    return scene::WriteScene(scene::SceneOf(record, "Stage \xC3\xA9", "2026-12-17T20:41:07Z"));
}

void Feed(const std::string& text) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace

int main() {
    std::size_t fed = 0;
    const std::string full = FullScene();
    for (std::size_t length = 0; length <= full.size(); ++length, ++fed) {
        Feed(full.substr(0, length));
    }
    for (std::size_t at = 0; at < full.size(); ++at) {
        for (const char replacement : {'\0', '"', '{', '[', '\\', '\n', '9', '\xC3', '\xFF'}) {
            std::string changed = full;
            changed[at] = replacement;
            Feed(changed);
            ++fed;
        }
    }
    for (const std::size_t depth : {1u, 2u, 100u, 10000u}) {
        Feed(std::string(depth, '[') + std::string(depth, ']'));
        Feed("{\"version\": 1, \"pgm\": " + std::string(depth, '{'));
        fed += 2;
    }
    for (const std::size_t size : {scene::kMaxSceneFileBytes - 1, scene::kMaxSceneFileBytes,
                                   scene::kMaxSceneFileBytes + 1}) {
        std::string padded = full;
        padded.insert(1, std::string(size > full.size() ? size - full.size() : 0, ' '));
        Feed(padded);
        ++fed;
    }
    std::mt19937 random(6284);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(0, 400);
    for (int i = 0; i < 4000; ++i, ++fed) {
        std::string noise(length(random), '\0');
        for (char& c : noise) c = static_cast<char>(byte(random));
        Feed(noise);
    }
    std::printf("replayed %zu inputs\n", fed);
    return 0;
}
