/*
 * Formats, splits and parses the timer's "HH:NN:SS" texts and keeps the countdown state.
 * TKitchenTimer stores only the chosen duration and the clock reading taken at Start; Remaining
 * and OnTick read the clock on every call. Ticks therefore mean something only after SetDuration
 * and then Start. Reset and Stop both clear CanStart, so a new SetDuration is needed before the
 * next Start.
 */
#include "tools/kitchentimer.h"

#include <QDateTime>
#include <QStringList>

namespace KitchenTimer {

namespace {
constexpr qint64 Day = 24 * 3600 * 1000;
}

QString FormatTime(qint64 msecs)
{
    // Negative input shows as zero; e.g. 25 h 3 min 4.9 s = 90184900 ms wraps to 3784900 ms, which
    // is 3784 s or "01:03:04".
    qint64 seconds = (msecs < 0 ? 0 : msecs % Day) / 1000;
    const int h = int(seconds / 3600);
    const int m = int(seconds / 60 % 60);
    const int s = int(seconds % 60);
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

std::array<int, 6> Digits(const QString &text)
{
    std::array<int, 6> digits{};
    // Positions 2 and 5 are skipped as the colons.
    const int positions[6] = {0, 1, 3, 4, 6, 7};
    for (int i = 0; i < 6; ++i) {
        const int p = positions[i];
        // A text that is too short reads its missing positions as 0.
        const QChar c = p < text.size() ? text.at(p) : QChar();
        digits[i] = c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
    }
    return digits;
}

bool ParseTime(const QString &text, qint64 *msecs, QString *error)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    const int limits[3] = {23, 59, 59};
    // A lone number or four parts are rejected; two parts are hours and minutes, so "1:30" gives
    // 5400000.
    if (parts.size() < 2 || parts.size() > 3) {
        if (error)
            *error = QStringLiteral("'%1' is not a valid time").arg(text);
        return false;
    }
    qint64 total = 0;
    const int weights[3] = {3600, 60, 1};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        // Each part is trimmed, so " 1 : 05 " is accepted; toInt rejects empty parts and
        // non-digits.
        const int v = parts.at(i).trimmed().toInt(&ok);
        if (!ok || v < 0 || v > limits[i]) {
            if (error)
                *error = QStringLiteral("'%1' is not a valid time").arg(text);
            return false;
        }
        total += qint64(v) * weights[i];
    }
    *msecs = total * 1000;
    return true;
}

QString PresetText(int tag)
{
    switch (tag) {
    case 180: return QStringLiteral("00:03:00");
    case 300: return QStringLiteral("00:05:00");
    case 600: return QStringLiteral("00:10:00");
    case 1200: return QStringLiteral("00:20:00");
    case 1800: return QStringLiteral("00:30:00");
    case 3600: return QStringLiteral("01:00:00");
    default: return QString();
    }
}

} // namespace KitchenTimer

TKitchenTimer::TKitchenTimer(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
}

void TKitchenTimer::SetDuration(qint64 msecs)
{
    m_SetTime = msecs;
    m_canStart = true;
}

void TKitchenTimer::Reset()
{
    m_running = false;
    m_canStart = false;
}

void TKitchenTimer::Start()
{
    m_StartTime = m_clock();
    m_running = true;
    m_canStart = false;
}

void TKitchenTimer::Stop()
{
    m_running = false;
    m_canStart = false;
}

qint64 TKitchenTimer::Remaining() const
{
    // Elapsed time is measured afresh on each call; e.g. with 180000 set, a reading 181000 ms
    // after Start gives -1000.
    return m_SetTime - (m_clock() - m_StartTime);
}

TKitchenTimer::Tick TKitchenTimer::OnTick(qint64 *remaining) const
{
    const qint64 left = Remaining();
    if (remaining)
        *remaining = left;
    // Exactly zero already counts as Alarm, as does any overshoot.
    return left > 0 ? Tick::Running : Tick::Alarm;
}
