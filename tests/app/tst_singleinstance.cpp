// The request a second start sends to the running copy.
#include "app/singleinstance.h"

#include <QtTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pathsSurviveTheRequest();
    void malformedRequests_data();
    void malformedRequests();
};

// Paths with non-ASCII letters, a space, a newline and a literal "%20" must all come back
// unchanged, even though the request is made of lines with percent escapes.
void TestSingleInstance::pathsSurviveTheRequest()
{
    const QStringList files = {u"/home/u/mail/肉じゃが.ulr"_qs, u"/tmp/a b/activate"_qs, u"/tmp/two\nlines%20.ulr"_qs};
    QStringList read;
    QVERIFY(TSingleInstance::parseRequest(TSingleInstance::request(files), &read));
    QCOMPARE(read, files);
    // An empty list still makes a valid request, which reads back as no files.
    QVERIFY(TSingleInstance::parseRequest(TSingleInstance::request({}), &read));
    QVERIFY(read.isEmpty());
    // Only the first MaxFiles are sent.
    QStringList many;
    // Five more paths than the limit, to show that request drops the surplus instead of failing.
    for (int i = 0; i < TSingleInstance::MaxFiles + 5; ++i)
        many << QStringLiteral("/r/%1.ulr").arg(i);
    QVERIFY(TSingleInstance::parseRequest(TSingleInstance::request(many), &read));
    QCOMPARE(read, many.mid(0, TSingleInstance::MaxFiles));
}

void TestSingleInstance::malformedRequests_data()
{
    QTest::addColumn<QByteArray>("data");
    // A request counts only when it ends with an activate line. Requests that lack it, end in a
    // partial line, hold an unknown command, go on after activate or carry MaxFiles + 1 open lines
    // are all rejected.
    QTest::newRow("not yet whole") << QByteArray("open %2Fa.ulr\n");
    QTest::newRow("unfinished line") << QByteArray("open %2Fa.ulr\nactiv");
    QTest::newRow("unknown line") << QByteArray("delete %2Fa\nactivate\n");
    QTest::newRow("more after the end") << QByteArray("activate\nopen %2Fa\n");
    QByteArray tooMany;
    for (int i = 0; i <= TSingleInstance::MaxFiles; ++i)
        tooMany += "open %2Fx\n";
    QTest::newRow("too many files") << tooMany + "activate\n";
}

void TestSingleInstance::malformedRequests()
{
    QFETCH(QByteArray, data);
    QStringList files;
    QVERIFY(!TSingleInstance::parseRequest(data, &files));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
