// vaz-ctl scene: save the switcher's settings to a file, show a file, and
// recall one (or the last state this PC read of the switcher) with every
// setting confirmed by a read. A file is read while the command line is
// checked, so a bad one sends nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "scene/recall_plan.h"
#include "scene/scene.h"
#include "session/switcher_session.h"
#include "watched_system.h"

namespace CLI {
class App;
}

namespace cli {

struct SceneCommand {
    enum class Action { kSave, kRecall };
    Action action = Action::kRecall;
    std::filesystem::path file;
    // recall: the file's scene; nothing for the last known state, which is
    // looked up once the switcher is chosen.
    std::optional<scene::Scene> scene;
    bool dry_run = false;
    scene::RecallOptions options;
};

// The scene subcommands, as CLI11 fills them in.
struct SceneOptions {
    CLI::App* app = nullptr;
    CLI::App* save = nullptr;
    CLI::App* recall = nullptr;
    CLI::App* show = nullptr;
    std::string save_file;
    std::string recall_file;
    std::string show_file;
    bool last_known = false;
    bool dry_run = false;
    bool keep_air = false;
    bool with_air = false;
    bool with_format = false;
};

void AddSceneCommands(CLI::App& app, SceneOptions& options, const char* footer);

// What the parsed scene subcommand asks for: a command to run, the text of
// `scene show`, or what is wrong with the file or the options.
struct SceneShown {
    std::string text;
};
struct SceneRefused {
    std::string message;
};
std::variant<SceneCommand, SceneShown, SceneRefused> SceneCommandOf(const SceneOptions& options);

int RunScene(const SceneCommand& command, session::SwitcherSession& session,
             const WatchedSystem& system, std::ostream& out, std::ostream& err);

}  // namespace cli
