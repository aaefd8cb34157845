// Bitmap keys. A CButtonST is bound by number to a push button of a dialog
// and draws one image for every state of that button: black (or the colour
// given) is transparent, 3 px from the left edge, centred vertically, moved
// 1 px right and down while pressed. On a high-density screen it draws the
// bitmap's twin at the same logical size and place. Clicks still reach the
// dialog as the button's clicked notification. The object outlives its
// dialog and is bound again to the button of the next one.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

#include "bound_control.h"
#include "resources.h"

class QPainter;

// Every bitmap of the program draws its black as transparent.
inline const QColor kBlackIsTransparent(0, 0, 0);

class CButtonST : public CBoundControl {
  public:
    static constexpr int kImageLeft = 3;

    // The button takes the bitmap over and drops the one it showed; a null
    // bitmap leaves the button without an image.
    void SetBitmaps(const ResourceBitmap& bitmap, QColor transparent);
    void SetBitmaps(int bitmapId, QColor transparent);
    // Show the parent's background behind the image instead of a face.
    void DrawTransparent(bool repaint = true);
    // Frame while hovered or pressed.
    void DrawBorder(bool enable = true, bool repaint = true);
    // Flat: no raised edges.
    void SetFlat(bool flat = true, bool repaint = true);

    // Resource number of the bitmap shown now; 0 when none.
    int GetBitmapId() const { return m_bitmap.IsNull() ? 0 : m_bitmap.id; }

  protected:
    void OnAttached() override;
    bool OnControlEvent(QEvent* event) override;
    // The face behind the image when the button is not transparent.
    virtual void DrawFace(QPainter& painter, const QRect& rect);

  private:
    void Paint();
    void Repaint(bool repaint);
    // The image for the button's screen, with its transparent colour masked.
    const QPixmap& MaskedImage(qreal devicePixelRatio);

    ResourceBitmap m_bitmap;
    QColor m_maskColour;
    QPixmap m_image;           // m_bitmap masked, for the ratio it was last drawn at
    qint64 m_imageSource = 0;  // cacheKey of the image m_image was made from
    QPixmap m_background;    // the parent's pixels under the button, taken again on another screen
    QRect m_backgroundFrom;  // where in the parent they were taken
    bool m_transparent = false;
    bool m_border = true;
    bool m_flat = true;  // raised edges only when asked for: they would frame a transparent key
};

// The kit's button with a shaded face; the program's keys are all drawn
// transparent, so the shade only shows on a button that is not.
class CShadeButtonST : public CButtonST {
  protected:
    void DrawFace(QPainter& painter, const QRect& rect) override;
};
