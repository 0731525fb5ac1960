#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

// The kitchen timer's clock and countdown, without its window. Durations
// are milliseconds; "now" comes from a clock the window (or a test) gives.
// Remaining time is always worked out from the start time, so late or
// skipped ticks never make the timer drift.
namespace KitchenTimer {

// "HH:NN:SS" of a duration, seconds truncated; hours beyond 23 wrap as a
// time of day does.
QString FormatTime(qint64 msecs);
// The six digits H H M M S S of a "HH:NN:SS" text; a character that is not
// a digit counts as 0.
std::array<int, 6> Digits(const QString &text);
// "H:M:S" (also "H:M") as a time of day; false with a message when the
// text is no valid time (hours 0-23, minutes and seconds 0-59).
bool ParseTime(const QString &text, qint64 *msecs, QString *error);
// The preset text of a preset button's tag ("00:03:00" for 180); empty
// for an unknown tag.
QString PresetText(int tag);

} // namespace KitchenTimer

class TKitchenTimer {
public:
    using Clock = std::function<qint64()>;  // milliseconds, any fixed origin

    // The wall clock in UTC by default: a countdown also runs through a
    // suspended computer or a daylight-saving change.
    explicit TKitchenTimer(Clock clock = {});

    enum class Tick { Running, Alarm };

    // Chooses a duration (a preset or a confirmed custom time).
    void SetDuration(qint64 msecs);
    qint64 SetTime() const { return m_SetTime; }
    bool CanStart() const { return m_canStart; }
    bool IsRunning() const { return m_running; }

    // Showing the window: a countdown still running is cancelled and a
    // new duration must be chosen.
    void Reset();
    void Start();
    // Stop, also after the alarm: back to idle without a duration to start.
    void Stop();
    // One tick: Running (with the time left) or Alarm when the end is
    // reached. Only meaningful while running.
    Tick OnTick(qint64 *remaining) const;
    qint64 Remaining() const;

private:
    Clock m_clock;
    qint64 m_SetTime = 0;
    qint64 m_StartTime = 0;
    bool m_canStart = false;
    bool m_running = false;
};
