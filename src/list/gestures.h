#pragma once

#include <QPoint>
#include <QString>

// Mouse gestures on the recipe list: a drag with the left button is read as
// strokes in four directions, "U", "R", "D" and "L"; four letter sequences
// name list commands.
namespace Gestures {

// The direction of a move from (x0, y0) to (x1, y1) in whole degrees,
// 0 to 360: left 0, up 90, right 180, down 270 (y grows downwards).
int StrokeAngle(int x0, int y0, int x1, int y1);
// The letter of a direction: 45..134 "U", 135..224 "R", 225..314 "D",
// else "L".
QString StrokeLetter(int angle);

// A move is a stroke only beyond this squared distance from the last
// sample point (about 22.4 pixels).
constexpr int MinSquaredDistance = 500;

// The command a letter sequence runs ("miUpdate", "miRecipeDelete",
// "miRecipeRename", "E2"), empty for any other sequence.
QString CommandOf(const QString &letters);
// The sequence as the status bar shows it: with the gesture's name behind
// it when it is one of the four.
QString StatusText(const QString &letters);

// The letters of one drag, sample by sample.
class TStrokeReader {
public:
    void start(QPoint at);
    // True when the move added a letter.
    bool moveTo(QPoint to);
    const QString &letters() const { return m_letters; }

private:
    QPoint m_prev;
    QString m_vector;
    QString m_letters;
};

} // namespace Gestures
