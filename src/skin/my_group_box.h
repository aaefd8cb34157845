// The settings pages' frame: a grey rounded frame drawn by hand, with the
// caption set into its top line over pixels of the parent's background
// captured once.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRect>

#include "bound_control.h"

namespace vaz::skin {

inline const QColor kGroupFrame(168, 168, 168);
inline const QColor kGroupCaption(128, 128, 128);

// The font a fresh paint context starts with. The caption is measured in it,
// although it is drawn in the control's own, narrower font.
QFont DefaultDeviceFont();

struct GroupBoxGeometry {
    QRect frame;           // outline: first and last pixel rows and columns
    QRect captionStrip;    // background copied back over the frame line; may be empty
    QPoint captionOrigin;  // top left of the caption text
};

// clientSize: the box; captionSize: the caption measured in DefaultDeviceFont
// (an empty caption has no strip).
GroupBoxGeometry LayoutGroupBox(QSize clientSize, QSize captionSize);

}  // namespace vaz::skin

class CMyGroupBox : public CStatic {
  public:
    // Takes the parent's pixels under the box, unless taken already.
    void CaptureBackground();

  protected:
    void OnAttached() override;
    bool OnControlEvent(QEvent* event) override;

  private:
    void Paint();

    QPixmap m_captured_bk;
};
