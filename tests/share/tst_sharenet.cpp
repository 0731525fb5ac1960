// Sharing over real sockets on 127.0.0.1: the server against hostile and
// many clients, the client window against the server and against a fake
// peer, the server chooser, and two whole programs talking to each other.
#include "base/textcodec.h"
#include "share/clientforms.h"
#include "share/serverform.h"
#include "share/shareserver.h"
#include "share/sharing.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Encodes text as CP932 bytes, the encoding used for the recipe files written here and for every
// expected list or item reply.
QByteArray sjis(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

// Fills a w by h RGB32 image with one colour and returns its JPEG encoding in memory, so the test
// has real picture bytes both for a recipe file on disk and for photo fields in fake replies.
QByteArray jpegBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// One request on a fresh connection, as the client of the other program
// makes it; the reply is what arrived until the server went quiet.
QByteArray ask(quint16 port, const QByteArray &request, int waitMs = 5000)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // A failed connect returns this marker instead of an empty reply, so a comparison with an
    // empty QByteArray can't pass when no connection was made.
    if (!socket.waitForConnected(3000))
        return "no connection";
    socket.write(request);
    QByteArray reply;
    QElapsedTimer t;
    t.start();
    // Reads until waitMs runs out or a batch is followed by 60 ms with nothing new; a server that
    // never answers yields an empty reply after the full wait, and a reply sent in parts less than
    // 60 ms apart comes back whole.
    while (t.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (socket.bytesAvailable() || socket.waitForReadyRead(20)) {
            reply += socket.readAll();
            QTest::qWait(60);
            QCoreApplication::processEvents();
            reply += socket.readAll();
            if (!socket.bytesAvailable())
                break;
        }
    }
    return reply;
}

// A peer that answers every request with fixed bytes, optionally in two
// parts with a pause between them.
class TFakePeer : public QObject {
public:
    // Listens on port 0 so the system picks a free port, which port() reports. Every readyRead on
    // an accepted socket records the bytes read in requests, so one request that arrives in two
    // reads shows up as two entries. After replyDelayMs it writes first, and then second after
    // secondDelayMs if second is not empty.
    TFakePeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                ++connections;
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    requests.append(s->readAll());
                    if (replyDelayMs < 0)
                        return;
                    // The timers use the socket as their context, so a pending reply is dropped if
                    // that socket is destroyed first.
                    QTimer::singleShot(replyDelayMs, s, [this, s] {
                        s->write(first);
                        if (!second.isEmpty())
                            QTimer::singleShot(secondDelayMs, s, [this, s] { s->write(second); });
                    });
                });
            }
        });
    }
    quint16 port() const { return server.serverPort(); }
    QTcpServer server;
    QByteArray first, second;
    int replyDelayMs = 0;   // -1: never answer
    // The pause before the second part; at 600 ms it is well past the 200 ms the failure cases
    // name for a cut reply.
    int secondDelayMs = 600;
    // Counts accepted connections, so a test can check that clicks made while waiting opened no
    // second one.
    int connections = 0;
    QList<QByteArray> requests;
};

// The spy is made inside this call, so it sees only a requestFinished emitted after the call. That
// works because the requests finish in the event loop that spy.wait runs, not during the click
// that starts them.
bool waitFinished(TClientForm &client, int ms = 5000)
{
    QSignalSpy spy(&client, &TClientForm::requestFinished);
    return spy.wait(ms);
}

} // namespace

class TestShareNet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void serverSurvivesHostileClients();
    void serverAnswersManyClientsAtOnce();
    void serverLogsAndStops();
    void accessLogKeepsItsLastLines();
    void portTakenLeavesStopped();
    void clientShowsListAndRecipe();
    void clientListAnswersTheKeyboard();
    void clientReplyFailures_data();
    void clientReplyFailures();
    void clientIgnoresClicksWhileWaiting();
    void clientReportsUnreachableServer();
    void clientEndsWaitWhenNoReplyComes();
    void chooserAddsEditsDeletesAndSaves();
    void addressDialogNeedsBothFields_data();
    void addressDialogNeedsBothFields();
    void twoProgramsTalk();
    void entriesHiddenByDefault();

private:
    // Made again in init, so each test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The catalogue the servers read through their lambdas; both entries are captions only, and
    // only the first has a folder of files.
    TCookItems m_items;
    QString cookDir() const { return m_dir->path() + u"/Cook"_qs; }
    QByteArray m_photo;
};

// Runs before every test. It writes the four files of 肉じゃが in CP932 with CR LF lines and the photo
// as m_photo. 親子丼 has no folder, so asking for it gives empty fields and no picture.
void TestShareNet::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_photo = jpegBytes(320, 200);
    TProgramFolder::writeBytes(cookDir() + u"/肉じゃが/材料.txt"_qs, sjis(u"じゃがいも\r\n牛肉\r\n"_qs));
    TProgramFolder::writeBytes(cookDir() + u"/肉じゃが/方法.txt"_qs, sjis(u"煮る\r\n"_qs));
    TProgramFolder::writeBytes(cookDir() + u"/肉じゃが/写真.jpg"_qs, m_photo);
    TProgramFolder::writeBytes(cookDir() + u"/肉じゃが/コメント.txt"_qs, sjis(u"甘め\r\n"_qs));
    m_items.clear();
    for (const QString &name : {u"肉じゃが"_qs, u"親子丼"_qs}) {
        TCookItem item;
        item.Caption = name;
        m_items.append(item);
    }
}

void TestShareNet::serverSurvivesHostileClients()
{
    // The server is given a function that returns the test's catalogue, plus the folder that holds
    // the recipe files; port 0 in start lets the system pick a free port.
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    QVERIFY(server.start(0, QHostAddress::LocalHost));
    const quint16 port = server.port();
    // The expected list reply: "LST:" followed by each caption in quotes, each with a trailing
    // comma, in catalogue order.
    const QByteArray list = sjis(u"LST:\"肉じゃが\",\"親子丼\","_qs);

    // Random bytes, an empty connection, one that never sends, 1 MB at once.
    QByteArray noise;
    // 4096 fixed pseudo-random bytes with no command at their start; the server must send nothing
    // back within 800 ms.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 193 + 17) & 0xff));
    QCOMPARE(ask(port, noise, 800), QByteArray());
    {
        QTcpSocket empty;
        empty.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(empty.waitForConnected(3000));
        empty.disconnectFromHost();
    }
    // Held open and never written to for the rest of the test, so the requests after it show that
    // a silent client doesn't block the others.
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(idle.waitForConnected(3000));
    QByteArray huge(1024 * 1024, 'x');
    QCOMPARE(ask(port, huge, 800), QByteArray());
    // A valid command with 1 MB after it is still answered; only the start of the reply is
    // checked.
    QByteArray hugeList = "GET_COOK_LIST:" + huge;
    QVERIFY(ask(port, hugeList).startsWith(list));

    // After all the hostile connections, a plain request still gets exactly the list, and the
    // server is still listening.
    QCOMPARE(ask(port, "GET_COOK_LIST:"), list);
    QVERIFY(server.isListening());
}

void TestShareNet::serverAnswersManyClientsAtOnce()
{
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    QVERIFY(server.start(0, QHostAddress::LocalHost));
    const QByteArray list = sjis(u"LST:\"肉じゃが\",\"親子丼\","_qs);
    // All 50 sockets connect before any of them writes, so their requests are handled while the
    // others are still open.
    constexpr int Clients = 50;
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < Clients; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->connectToHost(QHostAddress::LocalHost, server.port());
    }
    for (auto &s : sockets) {
        QVERIFY(s->waitForConnected(3000));
        s->write("GET_COOK_LIST:");
    }
    QElapsedTimer t;
    t.start();
    int answered = 0;
    // Polls every 20 ms for up to 10 s and recounts from zero on each pass, counting sockets that
    // hold at least a full list reply.
    while (answered < Clients && t.elapsed() < 10000) {
        QTest::qWait(20);
        answered = 0;
        for (auto &s : sockets)
            answered += s->bytesAvailable() >= list.size() ? 1 : 0;
    }
    QCOMPARE(answered, Clients);
    // Each socket must hold exactly one list reply, with nothing more.
    for (auto &s : sockets)
        QCOMPARE(s->readAll(), list);
}

void TestShareNet::serverLogsAndStops()
{
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    QWidget owner;
    // Port 0 lets the form's start button pick a free port; the test then reads it back with
    // server.port().
    TServerForm form(&server, 0, &owner);
    QCOMPARE(form.PanelStatus->text(), u"停止中"_qs);
    QVERIFY(!form.SpeedButton2->isEnabled());
    QSignalSpy running(&form, &TServerForm::runningChanged);
    form.SpeedButton1->click();
    QVERIFY(server.isListening());
    QCOMPARE(form.PanelStatus->text(), u"動作中"_qs);
    QCOMPARE(form.PanelStatus->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QVERIFY(!form.SpeedButton1->isEnabled());
    QVERIFY(!form.StatusPanel0->text().isEmpty());
    QCOMPARE(running.last().at(0).toBool(), true);

    QCOMPARE(ask(server.port(), "GET_COOK_LIST:").left(4), QByteArray("LST:"));
    // Waits for exactly two log lines, the connect and the disconnect of the one connection ask
    // made.
    QTRY_COMPARE(form.Memo1->toPlainText().split(u'\n').size(), 2);
    const QStringList lines = form.Memo1->toPlainText().split(u'\n');
    QVERIFY(lines.at(0).startsWith(u"接続 "_qs));
    QVERIFY(lines.at(1).startsWith(u"切断 "_qs));
    QCOMPARE(lines.at(0).mid(3 + 25, 15), u"127.0.0.1      "_qs);

    // A connection still open when the server stops is closed with it.
    QTcpSocket open;
    open.connectToHost(QHostAddress::LocalHost, server.port());
    QVERIFY(open.waitForConnected(3000));
    // Gives the server's event loop time to accept the connection, so that stopping has an
    // accepted socket to close.
    QTest::qWait(50);
    form.SpeedButton2->click();
    QVERIFY(!server.isListening());
    QCOMPARE(form.PanelStatus->text(), u"停止中"_qs);
    QVERIFY(form.StatusPanel0->text().isEmpty());
    QTRY_COMPARE(open.state(), QAbstractSocket::UnconnectedState);
}

// Emits the server's signals directly, with no sockets. That gives MaxLogLines + 201 lines:
// connects, then one disconnect. The form must keep only the newest MaxLogLines, so the oldest 201
// connect lines go and the disconnect stays last. The 30 s timeout allows for the time it takes to
// append that many lines.
void TestShareNet::accessLogKeepsItsLastLines()
{
    // A long run of connections leaves the newest lines, not all of them.
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    TServerForm form(&server, 0);
    const int events = TServerForm::MaxLogLines + 200;
    for (int i = 0; i < events; ++i)
        Q_EMIT server.clientConnected(QHostAddress::LocalHost);
    Q_EMIT server.clientDisconnected(QHostAddress::LocalHost);
    QTRY_VERIFY_WITH_TIMEOUT(form.Memo1->document()->lastBlock().text().startsWith(u"切断 "_qs),
                             30000);
    QCOMPARE(form.Memo1->document()->blockCount(), TServerForm::MaxLogLines);
    QVERIFY(form.Memo1->toPlainText().startsWith(u"接続 "_qs));
}

void TestShareNet::portTakenLeavesStopped()
{
    // Holds a free port on every address, so the share server can't bind the same port.
    QTcpServer squatter;
    QVERIFY(squatter.listen(QHostAddress::Any, 0));
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    TServerForm form(&server, squatter.serverPort());
    TMessageBoxAnswerer answers;
    // Starting fails, returns false and shows one message that names the port. The status stays
    // stopped and the start button stays enabled, so the user can try again.
    QVERIFY(!form.StartServer());
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.at(0).contains(QString::number(squatter.serverPort())));
    QCOMPARE(form.PanelStatus->text(), u"停止中"_qs);
    QVERIFY(form.SpeedButton1->isEnabled());
}

// Clicking BitBtn1 asks for the list; waiting() is true from the click until requestFinished, and
// the list box is filled in the order of the reply.
void TestShareNet::clientShowsListAndRecipe()
{
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    QVERIFY(server.start(0, QHostAddress::LocalHost));
    TClientForm client(server.port());
    client.SetServer(u"台所"_qs, u"127.0.0.1"_qs);
    client.show();
    client.BitBtn1->click();
    QVERIFY(client.waiting());
    QVERIFY(waitFinished(client));
    QVERIFY(!client.waiting());
    QCOMPARE(client.ListBox1->count(), 2);
    QCOMPARE(client.ListBox1->item(0)->text(), u"肉じゃが"_qs);

    client.ListBox1->setCurrentRow(0);
    // ListBox1Click shows the chosen name at once, before the item reply comes back.
    client.ListBox1Click();
    QCOMPARE(client.PanelRecipeName->text(), u"肉じゃが"_qs);
    QVERIFY(waitFinished(client));
    // CR LF lines read from the CP932 files show as "\n" in the text boxes.
    QCOMPARE(client.Memo1->toPlainText(), u"じゃがいも\n牛肉\n"_qs);
    QCOMPARE(client.Memo2->toPlainText(), u"煮る\n"_qs);
    QCOMPARE(client.Memo3->toPlainText(), u"甘め\n"_qs);
    QVERIFY(!client.Image1->pixmap().isNull());
    // The picture is scaled down to fit the image label's width, and the override cursor is gone
    // once the request is finished.
    QVERIFY(client.Image1->pixmap().width() <= client.Image1->width());
    QVERIFY(client.StatusPanel0->text().isEmpty());
    QVERIFY(!QApplication::overrideCursor());

    // A recipe without photo clears the picture.
    client.ListBox1->setCurrentRow(1);
    client.ListBox1Click();
    QVERIFY(waitFinished(client));
    QVERIFY(client.Image1->pixmap().isNull());
    QCOMPARE(client.Memo1->toPlainText(), QString());
}

// Selecting row 0 with setCurrentRow before any key is pressed starts no request, as the waiting()
// check shows; Memo1 is given text so the next check can show that the reply replaced it.
void TestShareNet::clientListAnswersTheKeyboard()
{
    // Moving through the list by keyboard asks for the recipe reached, as a
    // click does; Enter asks again for the one shown.
    TShareServer server([this]() -> const TCookItems & { return m_items; }, cookDir());
    QVERIFY(server.start(0, QHostAddress::LocalHost));
    TClientForm client(server.port());
    client.SetServer(u"台所"_qs, u"127.0.0.1"_qs);
    client.show();
    QVERIFY(QTest::qWaitForWindowExposed(&client));
    client.BitBtn1->click();
    QVERIFY(waitFinished(client));
    client.ListBox1->setFocus();
    client.ListBox1->setCurrentRow(0);
    QVERIFY(!client.waiting());
    client.Memo1->setPlainText(u"before"_qs);

    QTest::keyClick(client.ListBox1, Qt::Key_Down);
    // COMMAND holds the request as text, set before the reply arrives.
    QCOMPARE(client.COMMAND, u"GET_COOK_ITEM:親子丼"_qs);
    QCOMPARE(client.PanelRecipeName->text(), u"親子丼"_qs);
    QVERIFY(waitFinished(client));
    QCOMPARE(client.Memo1->toPlainText(), QString());

    QTest::keyClick(client.ListBox1, Qt::Key_Up);
    QVERIFY(waitFinished(client));
    QCOMPARE(client.PanelRecipeName->text(), u"肉じゃが"_qs);
    client.Memo1->clear();
    // Memo1 is cleared first, so its text afterwards can only come from the new reply; Return must
    // also leave the window open.
    QTest::keyClick(client.ListBox1, Qt::Key_Return);
    QVERIFY(client.waiting());
    QVERIFY(waitFinished(client));
    QCOMPARE(client.Memo1->toPlainText(), u"じゃがいも\n牛肉\n"_qs);
    QVERIFY(client.isVisible());
}

// first and second are the two parts the fake peer sends, message is the one message box text
// expected (empty for none), and ingredients is what Memo1 must hold afterwards.
void TestShareNet::clientReplyFailures_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ingredients");

    // An "ERR:" reply shows its message and leaves the ingredients already shown unchanged.
    QTest::newRow("server error") << QByteArray("ERR:") << QByteArray() << u"Error SeverReply"_qs
                                  << u"before"_qs;
    const QByteArray photo = jpegBytes(64, 64).toBase64();
    // The photo field "!!!!" is not a picture: the message appears, but the ingredients field
    // before it is still shown.
    QTest::newRow("photo that is no picture")
        << QByteArray("ITM:\"a\",\"b\",\"!!!!\",\"c\"") << QByteArray()
        << u"Error ClientSocketRead"_qs << u"a"_qs;
    // The first part ends in the middle of the base64 photo, and the rest comes 600 ms later,
    // after the client has stopped reading. The client shows the fields it has and reports the
    // broken photo.
    QTest::newRow("reply slower than 200 ms is cut, photo with it")
        << QByteArray("ITM:\"a\",\"b\",\"") + photo.left(photo.size() / 2)
        << photo.mid(photo.size() / 2) + "\",\"c\"" << u"Error ClientSocketRead"_qs << u"a"_qs;
    // Cut after the second field's opening quote: no message, the ingredients still appear, and
    // the comment box stays empty.
    QTest::newRow("cut reply without photo loses its last fields")
        << QByteArray("ITM:\"a\",\"") << QByteArray("b\",\"\",\"c\"") << QString() << u"a"_qs;
}

void TestShareNet::clientReplyFailures()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QString, message);
    QFETCH(QString, ingredients);
    TFakePeer peer;
    peer.first = first;
    peer.second = second;
    // The list box is filled by hand, so ListBox1Click asks the fake peer for that one entry; the
    // request must be the CP932 bytes of the command.
    TClientForm client(peer.port());
    client.SetServer(u"x"_qs, u"127.0.0.1"_qs);
    client.Memo1->setPlainText(u"before"_qs);
    client.ListBox1->addItem(u"肉じゃが"_qs);
    client.ListBox1->setCurrentRow(0);
    TMessageBoxAnswerer answers;
    client.ListBox1Click();
    QVERIFY(waitFinished(client));
    QCOMPARE(peer.requests.value(0), sjis(u"GET_COOK_ITEM:肉じゃが"_qs));
    QCOMPARE(answers.texts, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(client.Memo1->toPlainText(), ingredients);
    QVERIFY(!client.waiting());
    if (message.isEmpty())
        QCOMPARE(client.Memo3->toPlainText(), QString());
}

// The peer answers after 300 ms, so the second list click and the item click both come while the
// first request is still waiting.
void TestShareNet::clientIgnoresClicksWhileWaiting()
{
    TFakePeer peer;
    peer.first = "LST:\"a\",";
    peer.replyDelayMs = 300;
    TClientForm client(peer.port());
    client.SetServer(u"x"_qs, u"127.0.0.1"_qs);
    client.BitBtn1Click();
    client.BitBtn1Click();
    client.ListBox1->addItem(u"b"_qs);
    client.ListBox1->setCurrentRow(0);
    client.ListBox1Click();
    // The item click did not replace the pending command, and there was only one connection.
    QCOMPARE(client.COMMAND, u"GET_COOK_LIST:"_qs);
    QVERIFY(waitFinished(client));
    QCOMPARE(peer.connections, 1);
    // The reply replaced the list box contents, so the "b" added by hand is gone.
    QCOMPARE(client.ListBox1->count(), 1);
    QCOMPARE(client.ListBox1->item(0)->text(), u"a"_qs);
}

void TestShareNet::clientReportsUnreachableServer()
{
    // The port was just in use and is freed when the scope ends, so the client's connect is
    // refused.
    quint16 closedPort;
    {
        QTcpServer s;
        QVERIFY(s.listen(QHostAddress::LocalHost, 0));
        closedPort = s.serverPort();
    }
    TClientForm client(closedPort);
    client.SetServer(u"x"_qs, u"127.0.0.1"_qs);
    TMessageBoxAnswerer answers;
    client.BitBtn1Click();
    QVERIFY(waitFinished(client));
    QCOMPARE(answers.texts, QStringList{u"接続先が見つかりません"_qs});
    QVERIFY(!client.waiting());
}

void TestShareNet::clientEndsWaitWhenNoReplyComes()
{
    TFakePeer peer;
    peer.replyDelayMs = -1;
    TClientForm client(peer.port());
    // The peer never answers, so the short timeout ends the wait; the message follows and the
    // override cursor is restored.
    client.replyTimeoutMs = 300;
    client.SetServer(u"x"_qs, u"127.0.0.1"_qs);
    TMessageBoxAnswerer answers;
    client.BitBtn1Click();
    QVERIFY(waitFinished(client));
    QCOMPARE(answers.texts, QStringList{u"サーバーから応答がありませんでした。"_qs});
    QVERIFY(!client.waiting());
    QVERIFY(!QApplication::overrideCursor());
}

// The list file starts with one entry; with nothing selected, the OK and edit buttons are
// disabled.
void TestShareNet::chooserAddsEditsDeletesAndSaves()
{
    const QString path = m_dir->path() + u"/ServerList.dat"_qs;
    TProgramFolder::writeBytes(path, sjis(u"\"台所\",\"192.168.0.5\"\r\n"_qs));
    TClientForm client(ShareProtocol::DefaultPort);
    TClientStartForm chooser(path, &client);
    chooser.show();
    QCOMPARE(chooser.ListView1->topLevelItemCount(), 1);
    QVERIFY(!chooser.BitBtn1->isEnabled());
    QVERIFY(!chooser.SpeedButton2->isEnabled());

    // Add through the address dialog.
    QTimer::singleShot(50, [&chooser] {
        QCOMPARE(chooser.IPEditForm->windowTitle(), u"新規接続先登録画面"_qs);
        QVERIFY(chooser.IPEditForm->Edit1->text().isEmpty());
        chooser.IPEditForm->Edit1->setText(u"居間"_qs);
        chooser.IPEditForm->Edit2->setText(u"10.0.0.2"_qs);
        chooser.IPEditForm->BitBtn1->click();
    });
    chooser.SpeedButton1->click();
    QCOMPARE(chooser.ListView1->topLevelItemCount(), 2);

    // Edit the first row.
    chooser.ListView1->setCurrentItem(chooser.ListView1->topLevelItem(0));
    QVERIFY(chooser.SpeedButton2->isEnabled());
    // Editing opens the same dialog with a different title and the chosen row's name filled in;
    // only the address is changed.
    QTimer::singleShot(50, [&chooser] {
        QCOMPARE(chooser.IPEditForm->windowTitle(), u"接続先編集画面"_qs);
        QCOMPARE(chooser.IPEditForm->Edit1->text(), u"台所"_qs);
        chooser.IPEditForm->Edit2->setText(u"192.168.0.6"_qs);
        chooser.IPEditForm->BitBtn1->click();
    });
    chooser.SpeedButton2->click();

    // Delete the second row: "No" keeps it, "Yes" removes it.
    chooser.ListView1->setCurrentItem(chooser.ListView1->topLevelItem(1));
    {
        // The two queued answers are used in order: the first delete click gets No, the second
        // gets Yes.
        TMessageBoxAnswerer answers;
        answers.queue(QMessageBox::No);
        answers.queue(QMessageBox::Yes);
        chooser.SpeedButton3->click();
        QCOMPARE(chooser.ListView1->topLevelItemCount(), 2);
        chooser.SpeedButton3->click();
        QCOMPARE(chooser.ListView1->topLevelItemCount(), 1);
        QCOMPARE(answers.texts.at(0), u"選択された接続先を削除してもよろしいですか？"_qs);
    }

    chooser.close();
    // Closing writes the list: the edited first row stays, and the deleted 居間 row is gone.
    QCOMPARE(TProgramFolder::readBytes(path), sjis(u"\"台所\",\"192.168.0.6\"\r\n"_qs));

    // Every close writes the list, also when nothing changed.
    chooser.show();
    QFile::remove(path);
    chooser.BitBtn2->click();
    QCOMPARE(TProgramFolder::readBytes(path), sjis(u"\"台所\",\"192.168.0.6\"\r\n"_qs));
}

void TestShareNet::addressDialogNeedsBothFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    // With both fields empty, only the name message appears, so the name is checked first.
    QTest::newRow("both empty: the name first") << QString() << QString()
                                                << u"接続先名称が入力されていません"_qs;
    QTest::newRow("no address") << u"a"_qs << QString() << u"IPアドレスが入力されていません"_qs;
    QTest::newRow("both filled") << u"a"_qs << u"b"_qs << QString();
}

void TestShareNet::addressDialogNeedsBothFields()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, message);
    TIPEditForm dialog;
    dialog.show();
    dialog.Edit1->setText(name);
    dialog.Edit2->setText(address);
    TMessageBoxAnswerer answers;
    dialog.BitBtn1->click();
    QCOMPARE(answers.texts, message.isEmpty() ? QStringList() : QStringList{message});
    // The dialog stays open exactly when a message was shown, and closes when both fields are
    // filled.
    QCOMPARE(dialog.isVisible(), !message.isEmpty());
}

void TestShareNet::twoProgramsTalk()
{
    // Finds a free port on every address and frees it again, so both programs can be set to the
    // same sharing port.
    quint16 port;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::Any, 0));
        port = probe.serverPort();
    }
    TProgramFolder serverFolder, clientFolder;
    serverFolder.addRecipe(u"肉じゃが"_qs, u"じゃがいも\r\n"_qs, u"煮る\r\n"_qs);
    serverFolder.addRecipe(u"親子丼"_qs);
    TStartupOptions serverOptions = serverFolder.options();
    serverOptions.sharing = true;
    serverOptions.sharingPort = port;
    TStartupOptions clientOptions = clientFolder.options();
    clientOptions.sharing = true;
    clientOptions.sharingPort = port;
    // Both programs run with sharing on; the server's folder has one recipe with ingredients and
    // method, and one with no texts given.
    TUmamiLedgerApp serverApp(serverOptions), clientApp(clientOptions);
    QVERIFY(serverApp.start());
    QVERIFY(clientApp.start());

    TMainForm *serverMain = serverApp.mainForm();
    QVERIFY(serverMain->action(u"miClient"_qs)->isVisible());
    QVERIFY(serverMain->findChild<QMenu *>(u"miServer"_qs)->menuAction()->isVisible());
    serverMain->action(u"miServerStart"_qs)->trigger();
    // Starting the server writes "SERVER MODE" into status panel 3 and swaps which of start and
    // stop is enabled.
    QCOMPARE(serverMain->StatusPanels.at(3)->text(), u"SERVER MODE"_qs);
    QVERIFY(!serverMain->action(u"miServerStart"_qs)->isEnabled());
    QVERIFY(serverMain->action(u"miServerStop"_qs)->isEnabled());

    TMainForm *clientMain = clientApp.mainForm();
    auto *chooser = clientMain->findChild<TClientStartForm *>();
    auto *client = clientMain->findChild<TClientForm *>();
    QVERIFY(chooser && client);
    // The list file is written before the chooser is opened, so the chooser finds the one entry
    // pointing at the server program.
    TProgramFolder::writeBytes(clientFolder.file(u"ServerList.dat"_qs),
                               sjis(u"\"隣\",\"127.0.0.1\"\r\n"_qs));
    clientMain->action(u"miClient"_qs)->trigger();
    QVERIFY(chooser->isVisible());
    chooser->ListView1->setCurrentItem(chooser->ListView1->topLevelItem(0));
    // The spy exists before OK is clicked, because OK hides the chooser, shows the client form and
    // asks for the list right away.
    QSignalSpy finished(client, &TClientForm::requestFinished);
    chooser->BitBtn1->click();
    QVERIFY(!chooser->isVisible());
    QVERIFY(client->isVisible());
    QCOMPARE(client->Edit2->text(), u"隣"_qs);
    QVERIFY(finished.wait(5000));
    QCOMPARE(client->ListBox1->count(), 2);
    client->ListBox1->setCurrentRow(0);
    client->ListBox1Click();
    QVERIFY(finished.wait(5000));
    QCOMPARE(client->Memo1->toPlainText(), u"じゃがいも\n"_qs);

    // Stopping clears status panel 3 and enables start again.
    serverMain->action(u"miServerStop"_qs)->trigger();
    QVERIFY(serverMain->StatusPanels.at(3)->text().isEmpty());
    QVERIFY(serverMain->action(u"miServerStart"_qs)->isEnabled());
}

// A program started without the sharing option hides both the client entry and the server menu.
void TestShareNet::entriesHiddenByDefault()
{
    TProgramFolder folder;
    TRunningProgram program(folder);
    QVERIFY(program.started);
    QVERIFY(!program.main()->action(u"miClient"_qs)->isVisible());
    QVERIFY(!program.main()->findChild<QMenu *>(u"miServer"_qs)->menuAction()->isVisible());
}

QTEST_MAIN(TestShareNet)
#include "tst_sharenet.moc"
