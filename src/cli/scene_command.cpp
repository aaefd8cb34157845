/*
 * Saves a switcher's settings to a scene file, prints such a file, or sends a scene back to the
 * switcher. AddSceneCommands binds the command line to a SceneOptions, SceneCommandOf turns the
 * parsed options into a command, a text or a refusal, and RunScene later carries the command out
 * on a session whose switcher is chosen. A scene file is loaded in the second step, but a last
 * known state only in the third, since it depends on the switcher and on what it shows now. After
 * each exchange the network failure is tested before the missing answer, so the two keep their own
 * exit statuses.
 */
#include "scene_command.h"

#include <CLI/CLI.hpp>

#include "asrun/as_run_log.h"
#include "link/terminal_text.h"
#include "run.h"
#include "scene/last_known.h"
#include "scene/scene_capture.h"
#include "scene/scene_file.h"
#include "scene/scene_folder.h"
#include "scene/scene_recall.h"
#include "session/task_runner.h"

namespace cli {
namespace {

using devlink::StateRead;

std::string Shown(const std::filesystem::path& file) {
    return devlink::TerminalSafe(scene::PathText(file));
}

// Gives the scene, or a refusal whose text is ready to print; show and recall both load through
// here, so a bad file reads the same in either.
std::variant<scene::Scene, SceneRefused> Load(const std::string& file) {
    auto loaded = scene::LoadScene(file);
    if (auto* error = std::get_if<scene::SceneError>(&loaded)) {
        return SceneRefused{"scene " + Shown(file) + ": " + scene::Describe(*error) +
                            " (nothing sent)"};
    }
    return std::get<scene::Scene>(std::move(loaded));
}

// Each setting of a scene, one a line, as the file names it.
std::string ShowScene(const scene::Scene& held) {
    std::string text;
    if (!held.switcher.empty()) text += "switcher  " + devlink::TerminalSafe(held.switcher) + "\n";
    if (!held.saved.empty()) text += "saved     " + devlink::TerminalSafe(held.saved) + "\n";
    for (const scene::SceneSetting& setting : scene::kSceneSettings) {
        // A scene may hold only some of the settings; those it lacks get no line, rather than a
        // default value that the file never named.
        if (!held.Holds(setting)) continue;
        std::string line = std::string(setting.key) + ":";
        // Pads the key and its colon to 17 characters so that the values line up: a key of 5
        // letters gets 11 spaces. resize would also cut a longer key.
        line.resize(17, ' ');
        text += line + scene::WrittenValue(setting, scene::ValueOf(setting, held.values)) + "\n";
    }
    return text;
}

int Failed(const WatchedSystem& system, std::ostream& err) {
    err << "vaz-ctl: scene: " << system.failure() << '\n';
    return kNetworkFailed;
}

int NoState(std::ostream& err) {
    err << "vaz-ctl: scene: no state reply to " << scene::kFirstReads << " reads: nothing sent\n";
    return kNoAnswer;
}

int Save(const SceneCommand& command, session::SwitcherSession& session,
         const WatchedSystem& system, std::ostream& out, std::ostream& err) {
    const bool read = scene::ReadUntilAnswered(session);
    // Tested before the read's own result, so that a socket failure ends with status 5 and not
    // with the 3 of a silent switcher.
    if (!system.failure().empty()) return Failed(system, err);
    if (!read) return NoState(err);
    // SceneOf takes its values from the session's record, so the successful read above has to come
    // first. The name is stored as UTF-8, not in the escaped form that is printed.
    const scene::Scene saved = scene::SceneOf(
        session.record(), devlink::Utf8FromLatin1(session.switcher().name), scene::TimeOfSaving());
    // SaveScene returns a text only when it fails. That ends with status 2, the same as a scene
    // file that cannot be read.
    if (const auto failure = scene::SaveScene(command.file, saved)) {
        err << "vaz-ctl: scene save: " << Shown(command.file) << ": "
            << devlink::TerminalSafe(*failure) << " (not saved)\n";
        return kBadArguments;
    }
    out << "saved " << saved.held.count() << " settings of "
        << devlink::ShownName(session.switcher().name) << " to " << Shown(command.file) << '\n';
    return kDone;
}

int Recall(const SceneCommand& command, session::SwitcherSession& session,
           const WatchedSystem& system, std::ostream& out, std::ostream& err) {
    // Empty when the last known state was asked for; the block below then fills it or returns, so
    // everything after it can dereference chosen.
    std::optional<scene::Scene> chosen = command.scene;
    if (!chosen) {
        // The state to restore is the newest kept that differs from now.
        const bool read = scene::ReadUntilAnswered(session);
        if (!system.failure().empty()) return Failed(system, err);
        if (!read) return NoState(err);
        // The comparison is with session.record(), so it is only as good as the read just above.
        auto choice = scene::ChooseLastKnown(scene::DataFolder(), session.switcher(),
                                             session.record(), command.options);
        const std::string who = devlink::ShownName(session.switcher().name);
        // Nothing kept at all is an error with status 2. States that are kept but do not differ
        // from the current one are a success, since the switcher already shows what a recall would
        // set.
        if (choice.kept == 0) {
            err << "vaz-ctl: scene recall: no state of " << who
                << " is kept on this PC (nothing sent)\n";
            return kBadArguments;
        }
        if (!choice.scene) {
            out << "nothing to change: no state kept of " << who
                << " differs from what it shows now (nothing sent)\n";
            return kDone;
        }
        out << "the last known settings of " << who << ", "
            << (choice.scene->saved.empty()
                    ? std::string("of a time not kept")
                    : "as read at " + devlink::TerminalSafe(choice.scene->saved))
            << '\n';
        // Moved only after the message above has used the scene's time of saving.
        chosen = std::move(choice.scene);
    }
    // Plans against a fresh read and returns before the as-run log and the task runner exist, so
    // the reads are the only exchange. With --last-known this is a second round of reads, after
    // the one that chose the scene.
    if (command.dry_run) {
        const bool read = scene::ReadUntilAnswered(session);
        if (!system.failure().empty()) return Failed(system, err);
        if (!read) return NoState(err);
        out << scene::PreviewText(scene::PlanRecall(*chosen, session.record(), command.options))
            << '\n';
        return kDone;
    }
    // What the recall puts on air, from the recall's first read on.
    const asrun::AsRunLog as_run(session, scene::DataFolder(), [&err](std::string_view line) {
        err << "vaz-ctl: " << line << '\n';
    });
    auto task = std::make_unique<scene::SceneRecall>(*chosen, command.options);
    // Taken before the task is moved into the runner. Moving the unique_ptr leaves the object
    // where it is, so the reference holds for as long as the runner keeps the task; the outcome is
    // read through it after the run.
    const scene::SceneRecall& recall = *task;
    session::TaskRunner runner(session);
    bool shown = false;
    // Prints the plan as the task reports progress, flushed so that the operator sees it while the
    // settings are still being sent. After a network failure it prints nothing, and shown stays
    // false.
    const auto show_plan = [&] {
        if (!system.failure().empty()) return;
        out << scene::PreviewText(*recall.plan()) << '\n' << std::flush;
        shown = true;
    };
    // Chosen and nothing else running: vaz-ctl runs this one task.
    if (const auto why = runner.Start(std::move(task), {.progress = show_plan},
                                      "scene:" + scene::PathText(command.file.stem()))) {
        err << "vaz-ctl: scene recall: " << *why << '\n';
        return kNoAnswer;
    }
    // The callback is the condition for going on: a network failure makes it false and ends the
    // run early, which the next line then reports.
    runner.RunToEnd([&] { return system.failure().empty(); });
    if (!system.failure().empty()) return Failed(system, err);
    if (!recall.outcome().failure.empty()) {
        err << "vaz-ctl: scene recall: " << recall.outcome().failure << '\n';
        return kNoAnswer;
    }
    // Covers a run whose progress callback never printed the plan, so that a recall which did not
    // fail still shows it.
    if (!shown) out << scene::PreviewText(*recall.plan()) << '\n';
    for (const std::string& line : recall.outcome().unconfirmed) {
        err << "vaz-ctl: " << line << '\n';
    }
    out << recall.ResultText() << '\n';
    // Unconfirmed settings do not suppress the result text: their lines go to the error stream,
    // the result to the output, and only the exit status changes to 6.
    return recall.outcome().unconfirmed.empty() ? kDone : kUnconfirmed;
}

}  // namespace

void AddSceneCommands(CLI::App& app, SceneOptions& options, const char* footer) {
    // CLI11 keeps references to the members of options and writes to them during the parse, so the
    // struct must stay alive and in place until then.
    options.app = app.add_subcommand("scene", "save, show or recall the switcher's settings");
    options.app->require_subcommand(1, 1);
    options.app->footer(footer);
    options.save = options.app->add_subcommand("save", "read the switcher and save its settings");
    options.save->add_option("FILE", options.save_file, "the scene file to write")->required();
    options.show = options.app->add_subcommand("show", "print a scene file's settings");
    options.show->add_option("FILE", options.show_file, "the scene file")->required();
    options.recall = options.app->add_subcommand(
        "recall", "send what differs from a scene, each setting confirmed by a read");
    auto* file = options.recall->add_option("FILE", options.recall_file, "the scene file");
    auto* last = options.recall->add_flag(
        "--last-known", options.last_known,
        "the newest state this PC kept of the switcher that differs from what it shows now");
    // CLI11 applies the exclusion both ways, so giving FILE and --last-known together fails in the
    // parse. Neither is marked required, so giving none of them is left for SceneCommandOf to
    // refuse.
    file->excludes(last);
    options.recall->add_flag("--dry-run", options.dry_run, "print what would change; send nothing");
    options.recall->add_flag("--keep-air", options.keep_air,
                             "leave program, preview, still and fade to black as they are");
    // Matters only with --last-known, which otherwise keeps the air as it is. --keep-air wins over
    // it: with all three flags the air is still left alone, and with a FILE it is left alone only
    // by --keep-air.
    options.recall->add_flag("--with-air", options.with_air,
                             "with --last-known: program, preview, still and fade to black too");
    options.recall->add_flag("--with-format", options.with_format,
                             "set the output format too (every output blanks meanwhile)");
    for (CLI::App* sub : {options.save, options.show, options.recall}) sub->footer(footer);
}

std::variant<SceneCommand, SceneShown, SceneRefused> SceneCommandOf(const SceneOptions& options) {
    // show ends here, within the command line's checking: it needs no switcher, so it never
    // becomes a SceneCommand.
    if (options.show->parsed()) {
        auto loaded = Load(options.show_file);
        if (auto* refused = std::get_if<SceneRefused>(&loaded)) return *refused;
        return SceneShown{ShowScene(std::get<scene::Scene>(loaded))};
    }
    SceneCommand command;
    if (options.save->parsed()) {
        command.action = SceneCommand::Action::kSave;
        command.file = options.save_file;
        return command;
    }
    if (options.recall_file.empty() && !options.last_known) {
        return SceneRefused{"scene recall: give a FILE or --last-known"};
    }
    command.dry_run = options.dry_run;
    // The last known state leaves the air alone unless asked: the program
    // on air now is the operator's, not the one before the power cycle.
    command.options = {options.keep_air || (options.last_known && !options.with_air),
                       options.with_format};
    // With --last-known both scene and file stay empty. The empty scene is what tells Recall to
    // look one up, and the empty file makes the name it gives the task a bare "scene:".
    if (!options.last_known) {
        auto loaded = Load(options.recall_file);
        if (auto* refused = std::get_if<SceneRefused>(&loaded)) return *refused;
        command.file = options.recall_file;
        command.scene = std::get<scene::Scene>(std::move(loaded));
    }
    return command;
}

// Expects a session whose switcher is chosen. The action is one of two, so whatever is not a save
// is a recall.
int RunScene(const SceneCommand& command, session::SwitcherSession& session,
             const WatchedSystem& system, std::ostream& out, std::ostream& err) {
    if (command.action == SceneCommand::Action::kSave) {
        return Save(command, session, system, out, err);
    }
    return Recall(command, session, system, out, err);
}

}  // namespace cli
