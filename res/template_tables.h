// The dialog tables, one per window; FindDialogTemplate looks them up.
#pragma once

#include "dialog_template.h"

namespace vaz::res {

extern const DialogTemplate kAboutBoxTemplate;
extern const DialogTemplate kMainWindowTemplate;
extern const DialogTemplate kPanelTemplate;
extern const DialogTemplate kPipPageTemplate;
extern const DialogTemplate kInitPageTemplate;
extern const DialogTemplate kResoPageTemplate;
extern const DialogTemplate kSetIpPageTemplate;
extern const DialogTemplate kSrcPageTemplate;

}  // namespace vaz::res
