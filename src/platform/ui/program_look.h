// One look on every platform: the skin sets its colours through palettes,
// which only some styles honour in every control, and its texts were laid
// out for one sans-serif face. The program therefore brings both along
// instead of taking the desktop's.
#pragma once

#include <thread>

namespace vaz::ui {

// The face every text of the program is drawn in.
inline constexpr char kProgramFontFamily[] = "DejaVu Sans";

// Sets the style, its own palette and the program's face (loaded from the
// "fonts" folder beside the program when it is there, as in the Windows
// installation; elsewhere the system's copy is used). Called once the Qt
// application exists.
void UseProgramLook();

// Reads the system's fonts on a thread of its own while the first window is
// built: the first text drawn would otherwise wait for all of it (on Linux
// fontconfig's set-up and the font list take about 20 ms, more than the
// window's own start-up). That text waits only for what is left. Ends before
// it goes out of scope, which must come before the application's end.
class FontDatabaseWarmUp {
  public:
    FontDatabaseWarmUp();
    ~FontDatabaseWarmUp();
    FontDatabaseWarmUp(const FontDatabaseWarmUp&) = delete;
    FontDatabaseWarmUp& operator=(const FontDatabaseWarmUp&) = delete;

  private:
    std::thread thread_;
};

}  // namespace vaz::ui
