/*
 * Answers a control's kind with the skin's colour pair, or with an empty optional.
 */
#include "control_color.h"

namespace vaz::skin {

std::optional<CtlColors> ControlColor(CtlColorKind kind) {
    switch (kind) {
        case CtlColorKind::Edit:
        case CtlColorKind::ListBox:
        case CtlColorKind::Static:
            return CtlColors{kControlText, kControlBackground};
        // Listed without a default, so a compiler that warns on unhandled enumerators points here
        // when a kind is added.
        case CtlColorKind::Button:
        case CtlColorKind::Dialog:
        case CtlColorKind::ScrollBar:
        case CtlColorKind::MsgBox:
            break;
    }
    return std::nullopt;
}

}  // namespace vaz::skin
