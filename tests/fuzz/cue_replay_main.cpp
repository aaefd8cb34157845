// Runs the cue list reader's fuzz target over a fixed, seeded set of inputs:
// a full list of every kind of step cut short at every length, with each
// byte replaced by a few telling ones, deep nesting, the count, name and
// size limits' edges and plain noise, so the ordinary (and sanitizer) test
// runs cover it without libFuzzer.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cue/cue_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Every key of the command table, both states, every acknowledged setting,
// a scene with its options and a wait: each a step a cut or a changed byte
// can spoil.
constexpr std::string_view kFullList = R"({"version": 1, "name": "Sunday service \u00e9",
 "cues": [
  {"name": "Walk-in", "steps": [{"scene": "walk-in", "keep-air": true, "with-format": false},
    {"pgm": "bar"}, {"pvw": 2}, {"pip": "on"}, {"transition": "fade"}, {"wipe": "d"}]},
  {"name": "Welcome \u00e9", "follow": true, "steps": [{"rate": 2}, {"audio": "afv"},
    {"volume": [1, 80]}, {"volume": ["2", "0"]}, {"cut": true}, {"auto": true},
    {"f2": true}, {"f3": true}]},
  {"name": "Break", "follow": false, "steps": [{"ftb": "on"}, {"still": false},
    {"pip-size": "large"}, {"pip-x": 1440}, {"pip-y": 0}, {"pip-border": true},
    {"pip-color": "RED"}, {"pip-width": 2}, {"audio-source-1": "in 2"},
    {"audio-source-2": "in 1"}, {"format": "1080p50"}, {"wait": 600000}]}
 ]}
)";

void Feed(const std::string& text) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// count cues of steps steps each, under a name of name_bytes bytes.
std::string ListOf(std::size_t count, std::size_t steps, std::size_t name_bytes) {
    std::string text =
        "{\"version\": 1, \"name\": \"" + std::string(name_bytes, 'n') + "\", \"cues\": [";
    for (std::size_t i = 0; i < count; ++i) {
        text += std::string(i > 0 ? "," : "") + "{\"name\": \"c\", \"steps\": [";
        for (std::size_t j = 0; j < steps; ++j)
            text += std::string(j > 0 ? "," : "") + "{\"f2\": true}";
        text += "]}";
    }
    return text + "]}";
}

// Random runs of the file's own words, so noise gets past the JSON parser.
std::string TokenNoise(std::mt19937& random) {
    static const std::vector<std::string> kTokens = [] {
        constexpr std::string_view kWords =
            R"({ } [ ] , : "version" 1 "name" "cues" "steps" "follow" "pgm" "volume" "ftb" )"
            R"("scene" "keep-air" "wait" "format" "pip-x" true false null "bar" "on" -1 2.5 )"
            R"("\u0001" "a" 600001 "1080p50")";
        std::vector<std::string> tokens;
        for (std::size_t at = 0; at < kWords.size();) {
            const std::size_t space = std::min(kWords.find(' ', at), kWords.size());
            tokens.emplace_back(kWords.substr(at, space - at));
            at = space + 1;
        }
        return tokens;
    }();
    std::uniform_int_distribution<std::size_t> pick(0, kTokens.size() - 1);
    std::uniform_int_distribution<int> count(0, 60);
    std::string text =
        "{\"version\": 1, \"name\": \"S\", \"cues\": [{\"name\": \"c\", \"steps\": [";
    for (int n = count(random); n > 0; --n) text += kTokens[pick(random)];
    return text + "]}]}";
}

}  // namespace

int main() {
    // A full list refused would leave every cut and change of it testing
    // only the refusal.
    const std::string full(kFullList);
    const auto read = cue::ReadCueList(full);
    if (const auto* error = std::get_if<cue::CueError>(&read)) {
        std::printf("the full list is refused: %s\n", cue::Describe(*error).c_str());
        return 1;
    }
    std::size_t fed = 0;
    for (std::size_t length = 0; length <= full.size(); ++length, ++fed) {
        Feed(full.substr(0, length));
    }
    for (std::size_t at = 0; at < full.size(); ++at) {
        for (const char replacement :
             {'\0', '\x01', '\x7F', '"', '{', '[', '\\', '\n', '9', '\xC2', '\xC3', '\xFF'}) {
            std::string changed = full;
            changed[at] = replacement;
            Feed(changed);
            ++fed;
        }
    }
    for (const std::size_t depth : {1u, 2u, 100u, 10000u}) {
        Feed(std::string(depth, '[') + std::string(depth, ']'));
        Feed("{\"version\": 1, \"name\": " + std::string(depth, '{'));
        Feed("{\"version\": 1, \"name\": \"S\", \"cues\": [{\"name\": \"c\", \"steps\": " +
             std::string(depth, '['));
        Feed(
            "{\"version\": 1, \"name\": \"S\", \"cues\": [{\"name\": \"c\", \"steps\": "
            "[{\"volume\": " +
            std::string(depth, '['));
        fed += 4;
    }
    for (const std::size_t count : {cue::kMaxCues, cue::kMaxCues + 1}) {
        Feed(ListOf(count, 1, 1));
        ++fed;
    }
    for (const std::size_t steps : {cue::kMaxStepsPerCue, cue::kMaxStepsPerCue + 1}) {
        Feed(ListOf(1, steps, 1));
        ++fed;
    }
    for (const std::size_t bytes :
         {std::size_t{0}, cue::kMaxCueNameBytes, cue::kMaxCueNameBytes + 1}) {
        Feed(ListOf(1, 1, bytes));
        ++fed;
    }
    for (const std::size_t size :
         {cue::kMaxCueFileBytes - 1, cue::kMaxCueFileBytes, cue::kMaxCueFileBytes + 1}) {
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
    for (int i = 0; i < 4000; ++i, ++fed) Feed(TokenNoise(random));
    std::printf("replayed %zu inputs\n", fed);
    return 0;
}
