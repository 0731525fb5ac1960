#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

// The drawing tools of the hand-drawn memo, in the order of their tags.
enum class TPaintMode { mNone, mPen, mSelect, mLine, mCircle, mSquare, mEraser, mBrush, mText, mRoundRect };

// What the memo tools do to the bitmap, one mouse event at a time. The
// owner passes mouse points in bitmap coordinates and learns from the
// return values when the drawing has changed the memo.
class TMemoPainter {
public:
    static constexpr int PenWidth = 2;
    static constexpr int EraserSize = 10;
    static constexpr int CornerSize = 10; // rounded rectangle: ellipse of the corners

    TPaintMode fPaintMode = TPaintMode::mPen;
    QColor fSelectedColor = Qt::black;

    bool isDrawing() const { return m_down; }
    QPoint startPoint() const { return m_start; }

    // True when this press changed the memo (pen, eraser, fill).
    bool mouseDown(QImage &image, QPoint at);
    void mouseMove(QImage &image, QPoint at);
    // True when this release changed the memo (the shape tools).
    bool mouseUp(QImage &image, QPoint at);
    // Writes text with a transparent background, its top-left one pixel right
    // of and eight above the point where the text tool was pressed.
    void writeText(QImage &image, const QString &text, const QFont &font, const QColor &colour) const;

    // Fills the 4-connected area of pixels that share the colour of `at`.
    static void floodFill(QImage &image, QPoint at, const QColor &colour);

private:
    bool isShape() const;
    void drawShape(QImage &image, QPoint from, QPoint to, bool inverting) const;
    void penLine(QImage &image, QPoint from, QPoint to) const;
    void erase(QImage &image, QPoint at) const;

    bool m_down = false;
    bool m_bandShown = false;
    QPoint m_start;
    QPoint m_end;
};
