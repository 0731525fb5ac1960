/*
 * The server details window shows whether the sharing server is listening, starts and stops it on
 * the port given at construction, and logs each client's connect and disconnect. Every start, stop
 * or failed start ends in showState, which sets the status panel, the buttons and the host name
 * and emits runningChanged. Each server event queues a log line with a sequence number and starts
 * a host name lookup. Lines reach the log only from the front of that queue once resolved, so they
 * keep event order.
 */
#include "share/serverform.h"

#include "base/messages.h"
#include "share/shareprotocol.h"
#include "share/shareserver.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// A peer of the dual-stack listener shows as its IPv4 address when it has one.
QString addressText(const QHostAddress &peer)
{
    bool isV4 = false;
    const quint32 v4 = peer.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : peer.toString();
}

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    return b;
}

} // namespace

TServerForm::TServerForm(TShareServer *server, quint16 port, QWidget *parent)
    : QDialog(parent), m_server(server), m_port(port)
{
    setObjectName(QStringLiteral("ServerForm"));
    setWindowTitle(QStringLiteral("サーバー詳細画面"));
    setModal(false);

    const QFont fixed(QStringLiteral("ＭＳ ゴシック"));
    Label2 = new QLabel(QStringLiteral("サーバーステータス"), this);
    PanelStatus = new QLabel(this);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    PanelStatus->setTextFormat(Qt::PlainText);
    PanelStatus->setFont(fixed);
    PanelStatus->setAlignment(Qt::AlignCenter);
    PanelStatus->setFrameShape(QFrame::Panel);
    PanelStatus->setFrameShadow(QFrame::Sunken);
    PanelStatus->setAutoFillBackground(true);
    PanelStatus->setMinimumWidth(120);
    Label2->setBuddy(PanelStatus);
    SpeedButton1 = makeButton(QStringLiteral("起動"), QStringLiteral("SpeedButton1"), this);
    SpeedButton2 = makeButton(QStringLiteral("終了"), QStringLiteral("SpeedButton2"), this);
    Label1 = new QLabel(QStringLiteral("アクセスログ"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("アクセスログ"));
    Memo1->setReadOnly(true);
    Memo1->setFont(fixed);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumSize(520, 200);
    // A long run of connections drops the oldest lines.
    Memo1->setMaximumBlockCount(MaxLogLines);
    Label1->setBuddy(Memo1);
    BitBtn1 = makeButton(QStringLiteral("閉じる"), QStringLiteral("BitBtn1"), this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setTextFormat(Qt::PlainText);
    StatusPanel0->setMinimumWidth(100);
    StatusBar1->addWidget(StatusPanel0);
    // Two more status panels, 100 and 50 wide; no member keeps them, so this file never sets their
    // text.
    for (int width : {100, 50}) {
        auto *panel = new QLabel(StatusBar1);
        panel->setMinimumWidth(width);
        StatusBar1->addWidget(panel);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(Label2);
    top->addWidget(PanelStatus);
    top->addWidget(SpeedButton1);
    top->addWidget(SpeedButton2);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label1);
    layout->addWidget(Memo1);
    layout->addLayout(bottom);
    layout->addWidget(StatusBar1);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The button ignores StartServer's result, since the error box has already been shown on
    // failure.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { StartServer(); });
    connect(SpeedButton2, &QPushButton::clicked, this, &TServerForm::StopServer);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    connect(m_server, &TShareServer::clientConnected, this,
            [this](const QHostAddress &peer) { queueLog(true, peer); });
    connect(m_server, &TShareServer::clientDisconnected, this,
            [this](const QHostAddress &peer) { queueLog(false, peer); });
    showState(false);
}

bool TServerForm::StartServer()
{
    QString error;
    // Any listens on IPv4 and IPv6 together, which is why addressText maps peers back to IPv4.
    if (!m_server->start(m_port, QHostAddress::Any, &error)) {
        Messages::Error(this, QStringLiteral("サーバーを起動できませんでした。(ポート %1) ")
                                  .arg(m_port) + error);
        // Even a failed start emits runningChanged(false), so listeners still hear about it.
        showState(false);
        return false;
    }
    showState(true);
    return true;
}

void TServerForm::StopServer()
{
    m_server->stop();
    showState(false);
}

void TServerForm::showState(bool running)
{
    PanelStatus->setText(running ? QStringLiteral("動作中") : QStringLiteral("停止中"));
    QPalette p = PanelStatus->palette();
    // The background is light yellow in both states; only the text colour tells them apart.
    p.setColor(QPalette::Window, QColor(255, 255, 200));
    p.setColor(QPalette::WindowText, running ? QColor(Qt::blue) : QColor(Qt::red));
    PanelStatus->setPalette(p);
    SpeedButton1->setEnabled(!running);
    SpeedButton2->setEnabled(running);
    // The local host name shows only while running.
    StatusPanel0->setText(running ? QHostInfo::localHostName() : QString());
    Q_EMIT runningChanged(running);
}

void TServerForm::queueLog(bool connected, const QHostAddress &peer)
{
    // Sequence numbers never repeat: with m_firstPending 10 and two lines waiting, the new line
    // gets 12.
    const quint64 sequence = m_firstPending + m_pending.size();
    const QString address = addressText(peer);
    m_pending.push_back({connected, QDateTime::currentDateTime(), address, QString()});
    // Lines still waiting for their host names that the log would drop at
    // once are dropped now; their lookups find them gone.
    while (m_pending.size() > size_t(MaxLogLines)) {
        m_pending.pop_front();
        ++m_firstPending;
    }
    // Trimming can expose lines that are already resolved at the front, so they are written now
    // rather than waiting for another lookup.
    flushLog();
    // Passing this as the context means the callback is not run once the form is destroyed.
    QHostInfo::lookupHost(address, this, [this, sequence](const QHostInfo &info) {
        if (sequence < m_firstPending)
            return;
        // The queue index is sequence minus m_firstPending, e.g. 12 - 10 = 2.
        TPendingLine &line = m_pending[sequence - m_firstPending];
        // A failed lookup still marks the line resolved, with an empty host name, so it never
        // holds back the lines behind it.
        line.hostName = info.error() == QHostInfo::NoError ? info.hostName() : QString();
        line.resolved = true;
        flushLog();
    });
}

void TServerForm::flushLog()
{
    // Writing stops at the first unresolved line, so one slow lookup holds back every later line.
    while (!m_pending.empty() && m_pending.front().resolved) {
        const TPendingLine &l = m_pending.front();
        Memo1->appendPlainText(ShareProtocol::AccessLogLine(l.connected, l.when, l.address, l.hostName));
        m_pending.pop_front();
        ++m_firstPending;
    }
}
