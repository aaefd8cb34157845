/*
 * Looks up a dialog template by its number, walking a fixed list of pointers; a new template is
 * found only once it is added to that list.
 */
#include <array>

#include "dialog_template.h"
#include "template_tables.h"

namespace vaz::res {

const DialogTemplate* FindDialogTemplate(int id) {
    static const std::array<const DialogTemplate*, 8> all = {
        &kAboutBoxTemplate, &kMainWindowTemplate, &kPanelTemplate,     &kPipPageTemplate,
        &kInitPageTemplate, &kResoPageTemplate,   &kSetIpPageTemplate, &kSrcPageTemplate,
    };
    for (const DialogTemplate* t : all) {
        if (t->id == id) return t;
    }
    return nullptr;
}

}  // namespace vaz::res
