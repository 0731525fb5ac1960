// The sharing server under hostile peers and load, over real sockets on
// 127.0.0.1: peers that never read their replies, that stay silent or send
// a byte at a time, hundreds at once, 10 MB requests and half-closed
// connections. Time-outs are shortened so the tests stay fast.
#include "base/textcodec.h"
#include "share/shareprotocol.h"
#include "share/shareserver.h"
#include "tests/support/program.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QtTest>

#include <sys/socket.h>

namespace {

QByteArray sjis(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

using Limits = TShareServer::Limits;

// Sockets of test clients: each keeps what arrived and closes, as the
// program's client does, once its whole expected reply is there.
struct TClient {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray request;
    QByteArray expected;
    QByteArray received;
    bool done = false;
};

} // namespace

class TestShareLoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void peerThatNeverReadsHoldsOneReply();
    void peersNotTakingTheirRepliesAreClosed_data();
    void peersNotTakingTheirRepliesAreClosed();
    void talkingConnectionStaysOpen();
    void requestsWaitWhileUnsentRepliesFillTheRoom();
    void silentAndTrickleConnectionsAreCappedAndClosed();
    void manyClientsAtOnce();
    void hugeRequests();
    void halfClosedAndVanishedPeers();

private:
    std::unique_ptr<TShareServer> makeServer(const Limits &limits);
    QByteArray itemReply(const QString &name) const;
    // Runs the clients to the end: connect, send, read until the expected
    // reply is whole; false when one has not finished within `ms`.
    bool runClients(std::vector<TClient> &clients, TShareServer &server, int ms,
                    int *mostConnections = nullptr);

    std::unique_ptr<QTemporaryDir> m_dir;
    TCookItems m_items;
    QString cookDir() const { return m_dir->path() + u"/Cook"_qs; }
    QByteArray m_list;
};

void TestShareLoad::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString cook = cookDir();
    TProgramFolder::writeBytes(cook + u"/肉じゃが/材料.txt"_qs, sjis(u"じゃがいも\r\n牛肉\r\n"_qs));
    TProgramFolder::writeBytes(cook + u"/肉じゃが/方法.txt"_qs, sjis(u"煮る\r\n"_qs));
    // A 1.2 MB photo: its reply is about 1.6 MB.
    QByteArray photo(1200 * 1024, Qt::Uninitialized);
    QRandomGenerator random(7);
    for (char &c : photo)
        c = char(random.bounded(256));
    TProgramFolder::writeBytes(cook + u"/肉じゃが/写真.jpg"_qs, photo);
    TProgramFolder::writeBytes(cook + u"/親子丼/材料.txt"_qs, sjis(u"鶏肉\r\n"_qs));
    // Folders a peer must never reach: one under "Cook" that is not in the
    // catalogue, one beside it.
    TProgramFolder::writeBytes(cook + u"/隠し/材料.txt"_qs, sjis(u"秘密\r\n"_qs));
    TProgramFolder::writeBytes(m_dir->path() + u"/secret/材料.txt"_qs, sjis(u"秘密\r\n"_qs));
    m_items.clear();
    for (const QString &name : {u"肉じゃが"_qs, u"親子丼"_qs}) {
        TCookItem item;
        item.Caption = name;
        m_items.append(item);
    }
    m_list = sjis(ShareProtocol::ListReply(m_items));
}

std::unique_ptr<TShareServer> TestShareLoad::makeServer(const Limits &limits)
{
    auto server = std::make_unique<TShareServer>([this]() -> const TCookItems & { return m_items; },
                                                 cookDir());
    server->setLimits(limits);
    if (!server->start(0, QHostAddress::LocalHost))
        return nullptr;
    return server;
}

QByteArray TestShareLoad::itemReply(const QString &name) const
{
    QString reply;
    ShareProtocol::ItemReply(m_items, cookDir(), name, &reply);
    return sjis(reply);
}

bool TestShareLoad::runClients(std::vector<TClient> &clients, TShareServer &server, int ms,
                               int *mostConnections)
{
    for (TClient &c : clients) {
        QTcpSocket *s = c.socket.get();
        const QByteArray request = c.request;
        QObject::connect(s, &QTcpSocket::connected, s, [s, request] { s->write(request); });
        s->connectToHost(QHostAddress::LocalHost, server.port());
    }
    QElapsedTimer clock;
    clock.start();
    int finished = 0;
    while (finished < int(clients.size()) && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (mostConnections)
            *mostConnections = std::max(*mostConnections, server.connectionCount());
        for (TClient &c : clients) {
            if (c.done)
                continue;
            c.received += c.socket->readAll();
            if (c.received.size() >= c.expected.size()) {
                c.done = true;
                ++finished;
                c.socket->disconnectFromHost();
            }
        }
    }
    if (finished != int(clients.size()))
        qWarning("%d of %zu clients answered; %d connections open on the server", finished,
                 clients.size(), server.connectionCount());
    return finished == int(clients.size());
}

void TestShareLoad::peerThatNeverReadsHoldsOneReply()
{
    // The peer asks for the recipe with the large photo again and again and
    // takes nothing: the server keeps at most the reply in hand, not one per
    // request.
    Limits limits;
    limits.idleTimeoutMs = 60000;
    auto server = makeServer(limits);
    QVERIFY(server);
    const QByteArray reply = itemReply(u"肉じゃが"_qs);
    QVERIFY(reply.size() > 1500 * 1000);

    QTcpSocket peer;
    peer.setReadBufferSize(1); // takes one byte and no more from the kernel
    peer.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(peer.waitForConnected(3000));
    const QByteArray request = sjis(u"GET_COOK_ITEM:肉じゃが"_qs);
    qint64 most = 0;
    for (int i = 0; i < 30; ++i) {
        peer.write(request);
        QTest::qWait(30);
        most = std::max(most, server->bufferedBytes());
    }
    QVERIFY2(most <= reply.size() + limits.maxReadBytes,
             qPrintable(u"the server held %1 bytes"_qs.arg(most)));
    QCOMPARE(server->connectionCount(), 1);
}

void TestShareLoad::peersNotTakingTheirRepliesAreClosed_data()
{
    QTest::addColumn<int>("burstBytes");
    QTest::newRow("never reads") << 0;
    // A 16 MB reply taken 2 MB at a time, less each idle time than the
    // least a talking peer takes: it would take three times the idle time.
    QTest::newRow("reads too little") << 2 * 1024 * 1024;
}

void TestShareLoad::peersNotTakingTheirRepliesAreClosed()
{
    QFETCH(int, burstBytes);
    QByteArray photo(12 * 1024 * 1024, 'p');
    TProgramFolder::writeBytes(cookDir() + u"/親子丼/写真.jpg"_qs, photo);
    Limits limits;
    limits.idleTimeoutMs = 600;
    limits.minTakenBytes = 64 * 1024 * 1024;
    auto server = makeServer(limits);
    QVERIFY(server);
    QTcpSocket peer;
    peer.setReadBufferSize(1);
    peer.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(peer.waitForConnected(3000));
    peer.write(sjis(u"GET_COOK_ITEM:親子丼"_qs));
    QTRY_VERIFY_WITH_TIMEOUT(server->bufferedBytes() > 0, 3000);
    QElapsedTimer clock;
    clock.start();
    while (server->connectionCount() > 0 && clock.elapsed() < 1500) {
        QTest::qWait(200);
        if (burstBytes > 0) {
            // Straight from the socket: the read buffer of one byte holds
            // the rest back otherwise.
            QByteArray chunk(burstBytes, Qt::Uninitialized);
            ::recv(int(peer.socketDescriptor()), chunk.data(), size_t(chunk.size()), MSG_DONTWAIT);
        }
    }
    QCOMPARE(server->connectionCount(), 0);
    QCOMPARE(server->bufferedBytes(), 0);
    QVERIFY(server->isListening());
}

void TestShareLoad::talkingConnectionStaysOpen()
{
    // Requests on one connection, each read, for four times the idle time:
    // the server answers them all and never closes it.
    Limits limits;
    limits.idleTimeoutMs = 250;
    auto server = makeServer(limits);
    QVERIFY(server);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(peer.waitForConnected(3000));
    for (int i = 0; i < 10; ++i) {
        peer.write("GET_COOK_LIST:");
        QByteArray reply;
        QElapsedTimer clock;
        clock.start();
        while (reply.size() < m_list.size() && clock.elapsed() < 3000) {
            QTest::qWait(10);
            reply += peer.readAll();
        }
        QCOMPARE(reply, m_list);
        QTest::qWait(100);
    }
    QCOMPARE(peer.state(), QAbstractSocket::ConnectedState);
    QCOMPARE(server->connectionCount(), 1);
}

void TestShareLoad::requestsWaitWhileUnsentRepliesFillTheRoom()
{
    // Twelve peers ask for the large reply again and again without reading;
    // the replies they have not taken fill the server's room, so the rest
    // wait (memory stays put) until those peers are closed, and then the
    // clients that waited are answered.
    Limits limits;
    limits.idleTimeoutMs = 500;
    const qint64 room = 1024 * 1024;
    limits.maxUnsentBytes = room;
    auto server = makeServer(limits);
    QVERIFY(server);
    const qint64 reply = itemReply(u"肉じゃが"_qs).size();
    std::vector<std::unique_ptr<QTcpSocket>> stalled;
    for (int i = 0; i < 12; ++i) {
        stalled.push_back(std::make_unique<QTcpSocket>());
        stalled.back()->setReadBufferSize(1);
        stalled.back()->connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(stalled.back()->waitForConnected(3000));
    }
    qint64 most = 0;
    for (int round = 0; round < 3; ++round) {
        for (auto &s : stalled)
            s->write(sjis(u"GET_COOK_ITEM:肉じゃが"_qs));
        QTest::qWait(50);
        most = std::max(most, server->bufferedBytes());
    }
    std::vector<TClient> clients(5);
    for (TClient &c : clients) {
        c.request = "GET_COOK_LIST:";
        c.expected = m_list;
    }
    QElapsedTimer clock;
    clock.start();
    QVERIFY(runClients(clients, *server, 10000));
    for (const TClient &c : clients)
        QCOMPARE(c.received, m_list);
    most = std::max(most, server->bufferedBytes());
    QVERIFY2(most <= room + reply + 12 * limits.maxReadBytes,
             qPrintable(u"the server held %1 bytes"_qs.arg(most)));
    QTRY_COMPARE_WITH_TIMEOUT(server->connectionCount(), 0, 3000);
}

void TestShareLoad::silentAndTrickleConnectionsAreCappedAndClosed()
{
    // Forty peers that connect and say nothing and eight that send a byte
    // at a time (of a well-formed request): no more connections than the
    // cap are held, the silent and the trickling ones are closed, and the
    // clients that ask properly are all answered meanwhile.
    Limits limits;
    limits.maxConnections = 16;
    limits.idleTimeoutMs = 300;
    auto server = makeServer(limits);
    QVERIFY(server);

    std::vector<std::unique_ptr<QTcpSocket>> silent;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, server->port());
    }
    std::vector<std::unique_ptr<QTcpSocket>> trickle;
    for (int i = 0; i < 8; ++i) {
        trickle.push_back(std::make_unique<QTcpSocket>());
        trickle.back()->connectToHost(QHostAddress::LocalHost, server->port());
    }
    const QByteArray slowRequest = "GET_COOK_LIST:";
    int sent = 0;
    QTimer drip;
    connect(&drip, &QTimer::timeout, this, [&] {
        for (auto &s : trickle)
            if (s->state() == QAbstractSocket::ConnectedState)
                s->write(slowRequest.mid(sent % slowRequest.size(), 1));
        ++sent;
    });
    drip.start(60);
    int most = 0;
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200) {
        QTest::qWait(10);
        most = std::max(most, server->connectionCount());
    }

    std::vector<TClient> clients(30);
    for (TClient &c : clients) {
        c.request = "GET_COOK_LIST:";
        c.expected = m_list;
    }
    QVERIFY(runClients(clients, *server, 15000, &most));
    for (const TClient &c : clients)
        QCOMPARE(c.received, m_list);
    QVERIFY2(most <= limits.maxConnections, qPrintable(u"%1 connections held"_qs.arg(most)));

    // Every silent and trickling connection ends on the server's side.
    QTRY_COMPARE_WITH_TIMEOUT(server->connectionCount(), 0, 10000);
    for (auto &s : silent)
        QTRY_COMPARE_WITH_TIMEOUT(s->state(), QAbstractSocket::UnconnectedState, 3000);
    QVERIFY(server->isListening());
}

void TestShareLoad::manyClientsAtOnce()
{
    // 200 clients at once with the program's own limits: every well-formed
    // request gets its whole reply, and names that lead outside the
    // catalogue read nothing.
    auto server = makeServer(Limits());
    QVERIFY(server);
    const QByteArray empty = "ITM:\"\",\"\",\"\",\"\"";
    const QList<QPair<QString, QByteArray>> kinds = {
        {u"GET_COOK_LIST:"_qs, m_list},
        {u"GET_COOK_ITEM:親子丼"_qs, itemReply(u"親子丼"_qs)},
        {u"GET_COOK_ITEM:肉じゃが"_qs, itemReply(u"肉じゃが"_qs)},
        {u"GET_COOK_ITEM:隠し"_qs, empty},
        {u"GET_COOK_ITEM:../secret"_qs, empty},
        {u"GET_COOK_ITEM:肉じゃが/../../secret"_qs, empty},
        {u"GET_COOK_ITEM:"_qs + m_dir->path() + u"/secret"_qs, empty},
    };
    std::vector<TClient> clients(200);
    for (size_t i = 0; i < clients.size(); ++i) {
        // One in ten asks for the large photo.
        const auto &kind = i % 10 == 0 ? kinds.at(2) : kinds.at(i % 7 == 2 ? 0 : i % 7);
        clients[i].request = sjis(kind.first);
        clients[i].expected = kind.second;
    }
    int most = 0;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(runClients(clients, *server, 60000, &most));
    qInfo("200 clients answered in %lld ms, at most %d connections at once", clock.elapsed(), most);
    for (const TClient &c : clients)
        QCOMPARE(c.received, c.expected);
    QVERIFY(most <= server->limits().maxConnections);
}

void TestShareLoad::hugeRequests()
{
    // Three 10 MB requests at once, two of them list requests: those two get
    // the list once, the rest of their bytes is no request, and the server
    // never holds more than a read's worth of each.
    auto server = makeServer(Limits());
    QVERIFY(server);
    const QByteArray tail(10 * 1024 * 1024, 'x');
    std::vector<TClient> clients(3);
    clients[0].request = "GET_COOK_LIST:" + tail;
    clients[1].request = "GET_COOK_LIST:" + tail;
    clients[2].request = tail;
    clients[0].expected = clients[1].expected = m_list;
    for (TClient &c : clients) {
        QTcpSocket *s = c.socket.get();
        const QByteArray request = c.request;
        connect(s, &QTcpSocket::connected, s, [s, request] { s->write(request); });
        s->connectToHost(QHostAddress::LocalHost, server->port());
    }
    qint64 most = 0;
    QElapsedTimer clock;
    clock.start();
    // Until every byte has left the clients.
    while (clock.elapsed() < 30000) {
        QTest::qWait(5);
        most = std::max(most, server->bufferedBytes());
        qint64 left = 0;
        for (TClient &c : clients) {
            c.received += c.socket->readAll();
            left += c.socket->bytesToWrite();
        }
        if (left == 0 && clock.elapsed() > 200)
            break;
    }
    QTest::qWait(200);
    for (TClient &c : clients)
        c.received += c.socket->readAll();
    QCOMPARE(clients[0].received, m_list);
    QCOMPARE(clients[1].received, m_list);
    QCOMPARE(clients[2].received, QByteArray());
    QVERIFY2(most <= 3 * (server->limits().maxReadBytes + m_list.size()),
             qPrintable(u"the server held %1 bytes"_qs.arg(most)));
}

void TestShareLoad::halfClosedAndVanishedPeers()
{
    auto server = makeServer(Limits());
    QVERIFY(server);
    // A peer that ends its side after the request still gets the reply.
    QTcpSocket halfClosed;
    halfClosed.connectToHost(QHostAddress::LocalHost, server->port());
    QVERIFY(halfClosed.waitForConnected(3000));
    halfClosed.write("GET_COOK_LIST:");
    QVERIFY(halfClosed.waitForBytesWritten(3000));
    QCOMPARE(::shutdown(int(halfClosed.socketDescriptor()), SHUT_WR), 0);
    QByteArray reply;
    QElapsedTimer clock;
    clock.start();
    while (reply.size() < m_list.size() && clock.elapsed() < 3000) {
        QTest::qWait(10);
        reply += halfClosed.readAll();
    }
    QCOMPARE(reply, m_list);

    // Peers that vanish with a large reply on its way leave nothing behind.
    for (int i = 0; i < 5; ++i) {
        QTcpSocket gone;
        gone.setReadBufferSize(1);
        gone.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(gone.waitForConnected(3000));
        for (int k = 0; k < 3; ++k) {
            gone.write(sjis(u"GET_COOK_ITEM:肉じゃが"_qs));
            QTest::qWait(50);
        }
        QTRY_VERIFY_WITH_TIMEOUT(server->bufferedBytes() > 0, 3000);
        gone.abort();
    }
    halfClosed.abort();
    QTRY_COMPARE_WITH_TIMEOUT(server->connectionCount(), 0, 5000);
    QCOMPARE(server->bufferedBytes(), 0);
}

QTEST_MAIN(TestShareLoad)
#include "tst_shareload.moc"
