#pragma once

class QAbstractButton;
class QNetworkReply;

// How a wait for a download ended.
enum class TWaitEnd {
    Finished,        // the reply finished by itself (well or not)
    DeadlineReached, // aborted: the whole download took too long
    Cancelled,       // aborted: the cancel button or Escape
    CloseRequested,  // aborted: a window was asked to close; it closes after the wait
};

// Waits on the user-interface thread for a reply the work at hand needs,
// with an overall deadline: a server that sends a byte now and then never
// trips the time-out between bytes. Painting, timers and the network are
// served meanwhile; the user's input is held back except what ends the
// wait: a click on `cancel` (when given), Escape in any window of the
// program, and a request to close a window, which is carried out once the
// wait is over. On return the reply is finished (aborted where it had to
// be).
TWaitEnd WaitForReply(QNetworkReply *reply, int deadlineMs, QAbstractButton *cancel = nullptr);
