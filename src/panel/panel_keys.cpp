/*
 * Finds a key's button by its offset from IDC_BTN_F1; an id outside the array throws
 * std::out_of_range.
 */
#include "panel_keys.h"

#include "resources.h"

CShadeButtonST& PanelKeys::KeyButton(int controlId) {
    return buttons_.at(static_cast<std::size_t>(controlId - IDC_BTN_F1));
}

void PanelKeys::ShowKeyImage(int controlId, int bitmapId) {
    KeyButton(controlId).SetBitmaps(LoadResourceBitmap(bitmapId), kBlackIsTransparent);
}
