/*
 * Routes a settings page's background painting and control colours to the skin's shared routines,
 * keeping no state here.
 */
#include "settings_page.h"

#include "background_painter.h"
#include "control_color.h"
#include "resource.h"

bool CSettingsPage::OnEraseBkgnd(QPainter& dc) {
    return vaz::skin::PaintBackground(dc, rect(), IDB_PAGE_BACKGROUND);
}

std::optional<CtlColors> CSettingsPage::OnCtlColor(CtlColorKind kind) {
    return vaz::skin::ControlColor(kind);
}
