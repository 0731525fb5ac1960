#pragma once

#include <QDialog>
#include <QDateTime>
#include <QHostAddress>
#include <deque>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TShareServer;

// "サーバー詳細画面": the sharing server's state, its two buttons and the
// access log of the whole run. Closing it leaves the server running.
class TServerForm : public QDialog {
    Q_OBJECT
public:
    TServerForm(TShareServer *server, quint16 port, QWidget *parent = nullptr);

    // The access log keeps this many of its newest lines.
    static constexpr int MaxLogLines = 3000;

    // False, after the error box, when the port cannot be listened on; the
    // window and menus then stay stopped.
    bool StartServer();
    void StopServer();

    QLabel *Label2 = nullptr;
    QLabel *PanelStatus = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr;

Q_SIGNALS:
    // The main window's entries and status text follow these.
    void runningChanged(bool running);

private:
    void showState(bool running);
    // Log lines wait for the peer's host name, so they come out in the
    // order of the events even when the lookups finish out of order.
    void queueLog(bool connected, const QHostAddress &peer);
    void flushLog();

    struct TPendingLine {
        bool connected;
        QDateTime when;
        QString address;
        QString hostName;
        bool resolved = false;
    };
    TShareServer *m_server;
    quint16 m_port;
    std::deque<TPendingLine> m_pending;
    quint64 m_firstPending = 0; // sequence number of m_pending.front()
};
