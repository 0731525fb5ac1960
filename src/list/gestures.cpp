/*
 * Turns mouse drags into four-direction letters and maps letter sequences to list commands.
 * TStrokeReader converts each long enough move into a letter through StrokeAngle and StrokeLetter.
 * It appends the letter only when it differs from the last one. CommandOf and StatusText look the
 * result up in one table.
 */
#include "list/gestures.h"

#include <cmath>

namespace Gestures {

int StrokeAngle(int x0, int y0, int x1, int y1)
{
    // Start minus end: a move to the left gives a positive dx and angle 0.
    const double dx = x0 - x1;
    const double dy = y0 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return 0;
    // 3.14159 rather than the exact pi: near the edges of the direction
    // bands the letters then come out as they always have.
    const double f = std::acos(dx / length) * 180 / 3.14159;
    // A move 30 pixels up gives dx 0, dy 30, f 90 and g 90, which is "U".
    const double g = dy < 0 ? 360 - f : f;
    const double whole = std::floor(g);
    // Rounds half up: 134.5 becomes 135, which is "R".
    return int(whole) + (g - whole >= 0.5 ? 1 : 0);
}

QString StrokeLetter(int angle)
{
    if (angle >= 45 && angle <= 134)
        return QStringLiteral("U");
    if (angle >= 135 && angle <= 224)
        return QStringLiteral("R");
    if (angle >= 225 && angle <= 314)
        return QStringLiteral("D");
    return QStringLiteral("L");
}

namespace {

struct Gesture {
    const char16_t *letters;
    const char16_t *suffix;
    const char16_t *command;
};

const Gesture Table[] = {
    {u"UD", u" [更新]", u"miUpdate"},
    {u"RDLU", u" [削除]", u"miRecipeDelete"},
    {u"DL", u" [料理名変更]", u"miRecipeRename"},
    {u"DR", u" [レシピ属性変更]", u"E2"},
};

const Gesture *Find(const QString &letters)
{
    for (const Gesture &g : Table)
        if (letters == QStringView(g.letters))
            return &g;
    return nullptr;
}

} // namespace

QString CommandOf(const QString &letters)
{
    const Gesture *g = Find(letters);
    return g ? QString::fromUtf16(g->command) : QString();
}

QString StatusText(const QString &letters)
{
    const Gesture *g = Find(letters);
    return g ? letters + QString::fromUtf16(g->suffix) : letters;
}

void TStrokeReader::start(QPoint at)
{
    m_prev = at;
    m_vector.clear();
    m_letters.clear();
}

bool TStrokeReader::moveTo(QPoint to)
{
    const int dx = m_prev.x() - to.x();
    const int dy = m_prev.y() - to.y();
    // A short move leaves m_prev in place, so a slow drag adds up until it passes the threshold.
    if (dx * dx + dy * dy <= MinSquaredDistance)
        return false;
    const QString letter = StrokeLetter(StrokeAngle(m_prev.x(), m_prev.y(), to.x(), to.y()));
    m_prev = to;
    // Repeated letters merge: right, right, down gives "RD".
    if (letter == m_vector)
        return false;
    m_vector = letter;
    m_letters += letter;
    return true;
}

} // namespace Gestures
