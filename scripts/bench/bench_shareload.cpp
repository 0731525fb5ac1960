// The sharing server under load, with its own limits, in a process of its
// own so that its memory can be read from /proc: 200 clients at once, 10 MB
// requests, peers that never read the 1.6 MB reply they ask for again and
// again, peers that send a byte a second, a flood of silent connections and
// half-closed ones. Prints the answer times and the server's resident memory
// (sampled every 20 ms) for each phase.
// Usage: bench_shareload [--quick]  (--quick: the slow phases take 3 s
// instead of 15 s; the idle time-out stays the program's own).

#include "base/textcodec.h"
#include "share/shareprotocol.h"
#include "share/shareserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <vector>

namespace {

// Requests and recipe texts are sent and stored as CP932 bytes.
QByteArray sjis(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, so a recipe folder needs no separate mkpath.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// 100 recipes, every tenth with a 1.2 MB photo.
TCookItems makeCollection(const QString &cook)
{
    // Recipes 0, 10, …, 90 get the same block of random bytes as their photo. Seed 3 makes that
    // block identical on every run.
    TCookItems items;
    QRandomGenerator random(3);
    QByteArray photo(1200 * 1024, Qt::Uninitialized);
    for (char &c : photo)
        c = char(random.bounded(256));
    for (int i = 0; i < 100; ++i) {
        TCookItem item;
        item.Caption = QStringLiteral("肉じゃが%1").arg(i);
        const QString dir = cook + QLatin1Char('/') + item.Caption + QLatin1Char('/');
        writeBytes(dir + QStringLiteral("材料.txt"), sjis(QStringLiteral("じゃがいも 3個\r\n牛肉 200g\r\n").repeated(8)));
        writeBytes(dir + QStringLiteral("方法.txt"), sjis(QStringLiteral("1. 切る\r\n2. 煮る\r\n").repeated(10)));
        if (i % 10 == 0)
            writeBytes(dir + QStringLiteral("写真.jpg"), photo);
        items.append(item);
    }
    return items;
}

// Child mode: serves the recipe folders found under cook, sorted by name, each item holding only
// its caption. The server reads items through the lambda, so items must outlive it. Both are
// locals that live until exec returns.
int serve(const QString &cook)
{
    TCookItems items;
    for (const QString &name : QDir(cook).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        TCookItem item;
        item.Caption = name;
        items.append(item);
    }
    TShareServer server([&items]() -> const TCookItems & { return items; }, cook);
    // Port 0 lets the system pick a free port. The port is printed as the only line on stdout.
    if (!server.start(0, QHostAddress::LocalHost))
        return 1;
    std::printf("%u\n", unsigned(server.port()));
    // stdout goes to a pipe and is buffered. Without the flush the parent would wait in
    // waitForReadyRead until it timed out.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Reads the VmRSS line of the process. "VmRSS:   12345 kB" yields 12345. The result is -1 if the
// process is gone or the line is missing.
qint64 residentKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// State of one client connection. answeredMs stays -1 until received reaches expected. The lambdas
// in runClients hold a pointer to the element, so the vector must not grow while they run.
struct TClient {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray request;
    qint64 expected = 0;
    qint64 received = 0;
    qint64 started = 0;
    qint64 answeredMs = -1;
    bool halfClose = false;
};

class TBench {
public:
    TBench(qint64 pid, quint16 port, TCookItems items, QString cook)
        : m_pid(pid), m_port(port), m_items(std::move(items)), m_cook(std::move(cook))
    {
        // Every started and answeredMs value is an offset on this clock.
        m_clock.start();
    }

    qint64 baseline() { return residentKb(m_pid); }

    // Lets the event loop run for `ms`, noting the server's largest size.
    void run(int ms, const std::function<bool()> &done = {})
    {
        QElapsedTimer t;
        t.start();
        // Each pass handles events for at most 5 ms. The server's RSS is sampled whenever 20 ms
        // have passed since the last sample. m_sample is started by resetPeak, so resetPeak must
        // run before the first run.
        while (t.elapsed() < ms && !(done && done())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (m_sample.elapsed() >= 20) {
                m_peakKb = std::max(m_peakKb, residentKb(m_pid));
                m_sample.restart();
            }
        }
    }
    void resetPeak()
    {
        // The peak starts from the current size, so each phase reports its own peak.
        m_peakKb = residentKb(m_pid);
        m_sample.start();
    }
    qint64 peakKb() const { return m_peakKb; }

    qint64 replySize(const QString &request)
    {
        // The size the client waits for is what ShareProtocol::Answer gives for the same request
        // and folder, computed in this process.
        return ShareProtocol::Answer(sjis(request), m_items, m_cook).size();
    }

    // Connects and sends every client's request; each ends once its whole
    // reply is there. Returns how many were answered within `ms`.
    int runClients(std::vector<TClient> &clients, int ms)
    {
        for (TClient &c : clients) {
            QTcpSocket *s = c.socket.get();
            TClient *cp = &c;
            QObject::connect(s, &QTcpSocket::connected, s, [s, cp] {
                s->write(cp->request);
                // Waits up to 1 s for the request to leave, then shuts down the write side. The
                // server sees end of stream while this client can still read the reply.
                if (cp->halfClose) {
                    s->waitForBytesWritten(1000);
                    ::shutdown(int(s->socketDescriptor()), SHUT_WR);
                }
            });
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, cp] {
                // Bytes are counted and then discarded.
                cp->received += s->readAll().size();
                // The answeredMs check makes sure the time is recorded and the disconnect happens
                // only once, on the first read that completes the reply.
                if (cp->answeredMs < 0 && cp->received >= cp->expected) {
                    cp->answeredMs = m_clock.elapsed() - cp->started;
                    s->disconnectFromHost();
                }
            });
            // Set before connecting, so the answer time includes connection setup.
            c.started = m_clock.elapsed();
            s->connectToHost(QHostAddress::LocalHost, m_port);
        }
        // Stops early once every client is answered. Otherwise it stops after ms, and the return
        // value counts only the answered ones.
        run(ms, [&clients] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const TClient &c) { return c.answeredMs >= 0; });
        });
        return int(std::count_if(clients.begin(), clients.end(),
                                 [](const TClient &c) { return c.answeredMs >= 0; }));
    }

    static void printTimes(const char *what, std::vector<TClient> &clients, int answered)
    {
        std::vector<qint64> times;
        for (const TClient &c : clients)
            if (c.answeredMs >= 0)
                times.push_back(c.answeredMs);
        std::sort(times.begin(), times.end());
        // For an even count this takes the upper middle: four times give index 2. With nothing
        // answered the median is -1.
        const qint64 median = times.empty() ? -1 : times[times.size() / 2];
        const qint64 most = times.empty() ? -1 : times.back();
        std::printf("%-44s answered %d/%zu, median %lld ms, slowest %lld ms\n", what, answered,
                    clients.size(), median, most);
    }

    qint64 m_pid;
    quint16 m_port;
    TCookItems m_items;
    QString m_cook;
    QElapsedTimer m_clock, m_sample;
    qint64 m_peakKb = 0;
};

QString itemRequest(int i)
{
    return QStringLiteral("GET_COOK_ITEM:肉じゃが%1").arg(i);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The same program is both the measurer and, when started with --serve, the server child.
    if (args.value(1) == QLatin1String("--serve"))
        return serve(args.value(2));
    const bool quick = args.contains(QStringLiteral("--quick"));
    const int slowMs = quick ? 3000 : 15000;

    QTemporaryDir dir;
    const QString cook = dir.path() + QStringLiteral("/Cook");
    const TCookItems items = makeCollection(cook);
    QProcess server;
    // The server runs in a separate process so its memory can be read on its own.
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), cook});
    if (!server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the server did not start\n");
        return 1;
    }
    // The first stdout line of the child is its port.
    const quint16 port = quint16(server.readLine().trimmed().toUInt());
    TBench bench(server.processId(), port, items, cook);
    // A default-constructed Limits, printed for reference.
    const TShareServer::Limits limits;
    std::printf("server limits: %d connections, idle %d ms, grace %d ms, read %lld bytes, unsent %lld bytes\n",
                limits.maxConnections, limits.idleTimeoutMs, limits.graceMs, limits.maxReadBytes,
                limits.maxUnsentBytes);
    std::printf("server at rest: %lld KB resident\n\n", bench.baseline());

    {
        bench.resetPeak();
        std::vector<TClient> clients(200);
        for (size_t i = 0; i < clients.size(); ++i) {
            // Every fourth client asks for the list and the others ask for recipe i % 100. For
            // example, client 5 asks for 肉じゃが5.
            const QString request = i % 4 == 0 ? QStringLiteral("GET_COOK_LIST:") : itemRequest(int(i % 100));
            clients[i].request = sjis(request);
            clients[i].expected = bench.replySize(request);
        }
        QElapsedTimer t;
        t.start();
        const int answered = bench.runClients(clients, 60000);
        TBench::printTimes("200 clients at once (1 in 10 a 1.6 MB reply)", clients, answered);
        std::printf("%-44s all in %lld ms, server peak %lld KB\n\n", "", t.elapsed(), bench.peakKb());
    }
    {
        bench.resetPeak();
        std::vector<TClient> clients(10);
        // A 10 MB tail follows the list request. A client counts as answered only if it receives
        // as many bytes as the plain list reply.
        const QByteArray tail(10 * 1024 * 1024, 'x');
        for (TClient &c : clients) {
            c.request = "GET_COOK_LIST:" + tail;
            c.expected = bench.replySize(QStringLiteral("GET_COOK_LIST:"));
        }
        const int answered = bench.runClients(clients, 60000);
        TBench::printTimes("10 requests of 10 MB at once", clients, answered);
        // Two more seconds, so memory held after the replies still counts in the peak.
        bench.run(2000);
        std::printf("%-44s server peak %lld KB\n\n", "", bench.peakKb());
    }
    for (const int peers : {1, 20}) {
        // Peers ask for a 1.6 MB reply every 1.2 s and read nothing.
        bench.run(1000);
        bench.resetPeak();
        std::vector<std::unique_ptr<QTcpSocket>> stalled;
        for (int i = 0; i < peers; ++i) {
            stalled.push_back(std::make_unique<QTcpSocket>());
            // With a 1-byte read buffer Qt stops draining the socket. The kernel buffers fill and
            // the server is left with unsent reply data.
            stalled.back()->setReadBufferSize(1);
            stalled.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        // Waits up to 5 s for every peer to connect.
        bench.run(5000, [&stalled] {
            return std::all_of(stalled.begin(), stalled.end(), [](auto &s) {
                return s->state() == QAbstractSocket::ConnectedState;
            });
        });
        QTimer ask;
        QObject::connect(&ask, &QTimer::timeout, [&stalled] {
            for (auto &s : stalled)
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write(sjis(itemRequest(0)));
        });
        ask.start(1200);
        // Fires once at once, so the first requests go out now rather than after 1.2 s.
        Q_EMIT ask.timeout({});
        QElapsedTimer t;
        t.start();
        qint64 closedAt = -1;
        // Requests stop after slowMs. The remaining 12 s leave the server time to close the peers.
        // closedAt stays -1 if any connection is still established at the end.
        bench.run(slowMs + 12000, [&] {
            if (t.elapsed() >= slowMs)
                ask.stop();
            const bool anyOpen = std::any_of(stalled.begin(), stalled.end(), [](auto &s) {
                // Asked of the system: the peer reads nothing, so Qt would not notice.
                tcp_info info{};
                socklen_t size = sizeof info;
                return ::getsockopt(int(s->socketDescriptor()), IPPROTO_TCP, TCP_INFO, &info, &size) == 0
                       && info.tcpi_state == TCP_ESTABLISHED;
            });
            if (!anyOpen && closedAt < 0)
                closedAt = t.elapsed();
            return !anyOpen;
        });
        std::printf("%2d %-41s server peak %lld KB; closed by the server after %lld ms\n\n",
                    peers, peers == 1 ? "peer never reading 1.6 MB replies" : "peers never reading 1.6 MB replies",
                    bench.peakKb(), closedAt);
    }
    {
        // Fifty peers send a byte a second; meanwhile ordinary clients ask.
        bench.resetPeak();
        std::vector<std::unique_ptr<QTcpSocket>> trickle;
        QElapsedTimer t;
        t.start();
        qint64 lastClosed = -1;
        for (int i = 0; i < 50; ++i) {
            trickle.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket *s = trickle.back().get();
            // lastClosed ends up holding the time the last trickling socket became unconnected.
            QObject::connect(s, &QTcpSocket::stateChanged, [&lastClosed, &t](QAbstractSocket::SocketState state) {
                if (state == QAbstractSocket::UnconnectedState)
                    lastClosed = t.elapsed();
            });
            s->connectToHost(QHostAddress::LocalHost, port);
        }
        int sent = 0;
        QTimer drip;
        // Each second every connected peer gets one byte of the 14-byte list request, in turn.
        // sent = 0 sends "G", and sent = 14 starts again at "G".
        QObject::connect(&drip, &QTimer::timeout, [&] {
            const QByteArray request = "GET_COOK_LIST:";
            for (auto &s : trickle)
                if (s->state() == QAbstractSocket::ConnectedState)
                    s->write(request.mid(sent % request.size(), 1));
            ++sent;
        });
        drip.start(1000);
        // Ordinary clients go one at a time, with 5 s each and a gap of slowMs / 20 (750 ms, or
        // 150 ms with --quick), so they are spread over the trickle. Each result is copied back
        // for printTimes.
        std::vector<TClient> clients(20);
        int answered = 0;
        for (TClient &c : clients) {
            c.request = "GET_COOK_LIST:";
            c.expected = bench.replySize(QStringLiteral("GET_COOK_LIST:"));
            std::vector<TClient> one(1);
            one[0].request = c.request;
            one[0].expected = c.expected;
            answered += bench.runClients(one, 5000);
            c.answeredMs = one[0].answeredMs;
            bench.run(slowMs / 20);
        }
        // Waits up to 15 s for every trickling socket to leave the connected state.
        bench.run(15000, [&] {
            return std::none_of(trickle.begin(), trickle.end(), [](auto &s) {
                return s->state() == QAbstractSocket::ConnectedState;
            });
        });
        TBench::printTimes("ordinary clients among 50 sending 1 byte/s", clients, answered);
        std::printf("%-44s server peak %lld KB; the last trickling peer closed after %lld ms\n\n", "",
                    bench.peakKb(), lastClosed);
        // Removes the stateChanged connections. Their lambdas refer to t and lastClosed, which are
        // destroyed before the sockets at the end of the block.
        for (auto &s : trickle)
            s->disconnect();
    }
    {
        // 300 connections that say nothing (more than the cap), then clients.
        bench.resetPeak();
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 300; ++i) {
            silent.push_back(std::make_unique<QTcpSocket>());
            silent.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        // 300 ms lets the silent connections reach the server before the clients start.
        bench.run(300);
        std::vector<TClient> clients(10);
        for (TClient &c : clients) {
            // Recipe 3 has no photo, so its reply is small.
            c.request = sjis(itemRequest(3));
            c.expected = bench.replySize(itemRequest(3));
        }
        const int answered = bench.runClients(clients, 60000);
        TBench::printTimes("10 clients behind 300 silent connections", clients, answered);
        std::printf("%-44s server peak %lld KB\n\n", "", bench.peakKb());
    }
    {
        bench.resetPeak();
        std::vector<TClient> clients(50);
        for (TClient &c : clients) {
            // Recipe 10 has the 1.2 MB photo.
            c.request = sjis(itemRequest(10));
            c.expected = bench.replySize(itemRequest(10));
            c.halfClose = true;
        }
        const int answered = bench.runClients(clients, 30000);
        TBench::printTimes("50 half-closed clients (1.6 MB replies)", clients, answered);
        std::printf("%-44s server peak %lld KB\n", "", bench.peakKb());
    }
    // Compared with the at-rest figure, this shows memory the server kept after all phases.
    std::printf("\nserver at the end: %lld KB resident\n", bench.baseline());
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readAll().constData());
    // The child never leaves its event loop by itself, so it is killed and reaped.
    server.kill();
    server.waitForFinished();
    return 0;
}
