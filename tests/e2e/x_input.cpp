/*
 * Drives the pointer and keyboard, and looks up windows, by running xdotool as a child process.
 * The input functions build one argument list each and report success by its exit status. Window
 * queries parse its printed output instead: VisibleWindows supplies the ids that GeometryOf takes.
 */
#include "x_input.h"

#include <cstdlib>
#include <sstream>

#include "child_process.h"

namespace e2e {
namespace {

constexpr int kDragSteps = 5;

bool Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args).exit_status == 0;
}

std::string Text(int number) {
    return std::to_string(number);
}

}  // namespace

bool Click(ScreenPoint at) {
    return Xdotool({"mousemove", Text(at.x), Text(at.y), "click", "1"});
}

// The whole drag goes into a single xdotool run, so press, moves and release keep their order
// without a new process between them.
bool Drag(ScreenPoint from, ScreenPoint to) {
    std::vector<std::string> args = {"mousemove", Text(from.x), Text(from.y), "mousedown", "1"};
    for (int step = 1; step <= kDragSteps; ++step) {
        // Multiplying before dividing keeps the rounding small and makes the last step land
        // exactly on the target: from 10 to 30 the steps are 14, 18, 22, 26, 30.
        const int x = from.x + (to.x - from.x) * step / kDragSteps;
        const int y = from.y + (to.y - from.y) * step / kDragSteps;
        args.insert(args.end(), {"mousemove", Text(x), Text(y)});
    }
    args.insert(args.end(), {"mouseup", "1"});
    return Xdotool(args);
}

bool Keys(const std::vector<std::string>& names) {
    std::vector<std::string> args = {"key"};
    args.insert(args.end(), names.begin(), names.end());
    return Xdotool(args);
}

bool Type(const std::string& text) {
    return Xdotool({"type", text});
}

std::vector<XWindow> VisibleWindows(const std::string& window_class) {
    // xdotool takes the class as a pattern; the anchors keep out classes that merely contain the
    // name.
    const CommandResult found =
        RunCommand({"xdotool", "search", "--onlyvisible", "--class", "^" + window_class + "$"});
    std::istringstream ids(found.output);
    std::vector<XWindow> windows;
    for (std::string id; ids >> id;) {
        // Each id needs a run of its own for the title. The line feed that ends the output is cut
        // off so that titles compare exactly.
        std::string title = RunCommand({"xdotool", "getwindowname", id}).output;
        if (!title.empty() && title.back() == '\n') title.pop_back();
        windows.push_back({id, title});
    }
    return windows;
}

std::optional<ScreenRect> GeometryOf(const XWindow& window) {
    const CommandResult shell = RunCommand({"xdotool", "getwindowgeometry", "--shell", window.id});
    if (shell.exit_status != 0) return std::nullopt;
    // Lines of NAME=VALUE: WINDOW, X, Y, WIDTH, HEIGHT, SCREEN.
    ScreenRect geometry;
    int found = 0;
    std::istringstream lines(shell.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        // Pairs each wanted name with the field it fills; WINDOW and SCREEN match none and are
        // passed over.
        for (auto [key, field] :
             {std::pair{"X", &geometry.x}, std::pair{"Y", &geometry.y},
              std::pair{"WIDTH", &geometry.width}, std::pair{"HEIGHT", &geometry.height}}) {
            if (name == key) *field = value, ++found;
        }
    }
    // All four values are required, so a missing line gives no geometry rather than a rectangle
    // with a zero left in it.
    if (found != 4) return std::nullopt;
    return geometry;
}

}  // namespace e2e
