// One look on every platform: the skin sets its colours through palettes,
// which only some styles honour in every control, and its texts were laid
// out for one sans-serif face. The program therefore brings both along
// instead of taking the desktop's.
#pragma once

namespace vaz::ui {

// The face every text of the program is drawn in.
inline constexpr char kProgramFontFamily[] = "DejaVu Sans";

// Sets the style, its own palette and the program's face (loaded from the
// "fonts" folder beside the program when it is there, as in the Windows
// installation; elsewhere the system's copy is used). Called once the Qt
// application exists.
void UseProgramLook();

}  // namespace vaz::ui
