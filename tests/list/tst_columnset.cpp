/*
 * Checks the column list store against its file format: the twelve built-in columns, the exact
 * bytes Save writes to Column.dat in the program folder, and how Parse and Load read text back.
 * The reading tests cover fallbacks for bad fields, a missing or damaged file and a file marked as
 * UTF-8. The helpers build files in the same layout Save produces, so whole files can be compared
 * byte for byte. Each test works in its own temporary folder, which it passes with a trailing
 * slash as the program folder.
 */
#include "list/columnset.h"
#include "base/textcodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives an empty array when the file can't be opened, so a missing Column.dat fails the byte
// comparison instead of stopping the test.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One column entry as the file holds it, CR LF after every line.
QByteArray entry(const char *captionCp932, const char *width, const char *use)
{
    // The caption goes in as raw bytes, so callers pass it already encoded. Width and use are
    // copied as text, which lets tests write widths such as "x".
    return QByteArray("      <Column>\r\n         <Caption>") + captionCp932 + "</Caption>\r\n         <Width>" + width
           + "</Width>\r\n         <Use>" + use + "</Use>\r\n      </Column>\r\n";
}

QByteArray document(const QByteArray &entries)
{
    // Wraps the entries in the header and the Document and List elements, with the indents and CR
    // LF that Save writes. The declaration always names Shift_JIS.
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n   <List>\r\n" + entries
           + "   </List>\r\n</Document>\r\n";
}

} // namespace

class TestColumnSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsAreTheTwelveColumns();
    void savedBytesAreExact();
    void roundTripKeepsEveryField();
    void parseRules_data();
    void parseRules();
    void missingFileGivesDefaults();
    void damagedFileFailsWithMessage();
    void utf8MarkedFileReads();
    void captionWithMarkupCharactersReadsBack();
};

void TestColumnSet::defaultsAreTheTwelveColumns()
{
    // Five of the twelve columns are shown. The loop collects captions and widths of just those,
    // in list order, so a change in order or in which columns are on shows up as a list mismatch.
    const TColumnDatas d = ColumnSet::Defaults();
    QCOMPARE(d.size(), 12);
    QStringList shown;
    QList<int> widths;
    for (const TColumnData &c : d)
        if (c.Use) {
            shown << c.Caption;
            widths << c.Width;
        }
    QCOMPARE(shown, (QStringList{u"料理名"_qs, u"種類"_qs, u"量"_qs, u"画"_qs, u"登録日付"_qs}));
    QCOMPARE(widths, (QList<int>{70, 50, 40, 25, 75}));
    // Hidden columns carry their own widths too; the last one's is 40.
    QCOMPARE(d.last().Caption, u"タイトル"_qs);
    QCOMPARE(d.last().Width, 40);
}

void TestColumnSet::savedBytesAreExact()
{
    QTemporaryDir dir;
    // A negative width and a hidden half-width caption show that Save writes values as given: -3
    // stays -3 and false becomes False.
    const TColumnDatas columns{{u"料理名"_qs, 70, true}, {u"ｶﾛﾘｰ"_qs, -3, false}};
    QString error;
    QVERIFY(ColumnSet::Save(dir.path() + u'/', columns, &error));
    // 料理名 in code page 932, half-width katakana as single bytes.
    const QByteArray expected
        = document(entry("\x97\xBF\x97\x9D\x96\xBC", "70", "True") + entry("\xB6\xDB\xD8\xB0", "-3", "False"));
    QCOMPARE(readBytes(dir.filePath(u"Column.dat"_qs)), expected);
}

void TestColumnSet::roundTripKeepsEveryField()
{
    QTemporaryDir dir;
    const QString programDir = dir.path() + u'/';
    TColumnDatas columns = ColumnSet::Defaults();
    // Moving the sixth default to the front, showing it, widening one and adding a zero-width
    // column give a list unlike the defaults. The round trip therefore can't pass by falling back
    // to them.
    columns.move(5, 0);
    columns[0].Use = true;
    columns[3].Width = 123;
    columns.append({u"むずかしさ"_qs, 0, true});
    QString error;
    QVERIFY(ColumnSet::Save(programDir, columns, &error));
    const QByteArray first = readBytes(dir.filePath(u"Column.dat"_qs));

    TColumnDatas back;
    QVERIFY2(ColumnSet::Load(programDir, &back, &error), qPrintable(error));
    // The list read back must match field by field and in order. A second Save of it must then
    // give the same bytes as the first.
    QCOMPARE(back, columns);
    QVERIFY(ColumnSet::Save(programDir, back, &error));
    QCOMPARE(readBytes(dir.filePath(u"Column.dat"_qs)), first);
}

void TestColumnSet::parseRules_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<TColumnDatas>("expected");

    // Builds one column with no indents or line breaks, so Parse is shown not to depend on the
    // layout Save writes.
    const auto column = [](const QString &caption, const QString &width, const QString &use) -> QString {
        return u"<Column><Caption>"_qs + caption + u"</Caption><Width>"_qs + width + u"</Width><Use>"_qs + use
               + u"</Use></Column>"_qs;
    };
    // Use is true only for the exact text True; other casings read as false.
    QTest::newRow("true in lower case is false")
        << column(u"量"_qs, u"40"_qs, u"true"_qs) << TColumnDatas{{u"量"_qs, 40, false}};
    QTest::newRow("TRUE is false") << column(u"量"_qs, u"40"_qs, u"TRUE"_qs) << TColumnDatas{{u"量"_qs, 40, false}};
    // Any width that is not a plain integer in int range falls back to 50. A negative integer is
    // kept as it is.
    QTest::newRow("non-integer width") << column(u"量"_qs, u"4.5"_qs, u"True"_qs)
                                       << TColumnDatas{{u"量"_qs, 50, true}};
    QTest::newRow("empty width") << column(u"量"_qs, QString(), u"True"_qs) << TColumnDatas{{u"量"_qs, 50, true}};
    QTest::newRow("width with unit") << column(u"量"_qs, u"40px"_qs, u"True"_qs)
                                     << TColumnDatas{{u"量"_qs, 50, true}};
    QTest::newRow("width too large") << column(u"量"_qs, u"2147483648"_qs, u"True"_qs)
                                     << TColumnDatas{{u"量"_qs, 50, true}};
    QTest::newRow("negative width") << column(u"量"_qs, u"-7"_qs, u"True"_qs) << TColumnDatas{{u"量"_qs, -7, true}};
    // A column with no children gets an empty caption, width 50 and Use false.
    QTest::newRow("missing fields") << u"<Column/>"_qs << TColumnDatas{{QString(), 50, false}};
    QTest::newRow("any element name") << u"<Other><Caption>画</Caption><Width>25</Width><Use>True</Use></Other>"_qs
                                      << TColumnDatas{{u"画"_qs, 25, true}};
    QTest::newRow("escaped caption") << column(u"A&amp;B"_qs, u"10"_qs, u"False"_qs)
                                     << TColumnDatas{{u"A&B"_qs, 10, false}};
    // An empty List gives an empty result, not the defaults.
    QTest::newRow("no children") << QString() << TColumnDatas{};
}

void TestColumnSet::parseRules()
{
    QFETCH(QString, list);
    QFETCH(TColumnDatas, expected);
    const QString text = u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n   <List>\r\n"_qs + list
                         + u"\r\n   </List>\r\n</Document>\r\n"_qs;
    // The stale entry shows that Parse replaces the list's contents rather than appending to them.
    TColumnDatas columns{{u"stale"_qs, 1, true}};
    QString error;
    QVERIFY2(ColumnSet::Parse(text, &columns, &error), qPrintable(error));
    QCOMPARE(columns, expected);
}

void TestColumnSet::missingFileGivesDefaults()
{
    QTemporaryDir dir;
    TColumnDatas columns;
    QString error;
    // With no Column.dat in the folder, Load succeeds and gives the defaults.
    QVERIFY(ColumnSet::Load(dir.path() + u'/', &columns, &error));
    QCOMPARE(columns, ColumnSet::Defaults());

    // A document without "List" counts as an empty list.
    writeBytes(dir.filePath(u"Column.dat"_qs), "<Document></Document>");
    QVERIFY(ColumnSet::Load(dir.path() + u'/', &columns, &error));
    QVERIFY(columns.isEmpty());
}

void TestColumnSet::damagedFileFailsWithMessage()
{
    QTemporaryDir dir;
    // Cutting the file at 120 bytes stops it inside the first entry, so its elements are never
    // closed.
    writeBytes(dir.filePath(u"Column.dat"_qs), document(entry("A", "1", "True")).left(120));
    TColumnDatas columns{{u"kept"_qs, 1, true}};
    QString error;
    // Load fails with a message and leaves the caller's list as it was.
    QVERIFY(!ColumnSet::Load(dir.path() + u'/', &columns, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(columns.size(), 1);
}

void TestColumnSet::utf8MarkedFileReads()
{
    QTemporaryDir dir;
    const QByteArray body = document(entry("料理名", "88", "True") + entry("種類", "x", "False"));
    // The declaration still names Shift_JIS, so the byte order mark has to decide the encoding for
    // these captions to read back.
    writeBytes(dir.filePath(u"Column.dat"_qs), "\xEF\xBB\xBF" + body);
    TColumnDatas columns;
    QString error;
    QVERIFY2(ColumnSet::Load(dir.path() + u'/', &columns, &error), qPrintable(error));
    // The second entry's width of x falls back to 50.
    QCOMPARE(columns, (TColumnDatas{{u"料理名"_qs, 88, true}, {u"種類"_qs, 50, false}}));
}

void TestColumnSet::captionWithMarkupCharactersReadsBack()
{
    // A hand-edited caption with "&" must not make the next start-up fail.
    QTemporaryDir dir;
    const QString programDir = dir.path() + u'/';
    const TColumnDatas columns{{u"塩<&>分"_qs, 40, true}};
    QString error;
    QVERIFY(ColumnSet::Save(programDir, columns, &error));
    // Save writes the three markup characters as entities, so the file stays well formed and Load
    // decodes them back.
    QVERIFY(readBytes(dir.filePath(u"Column.dat"_qs)).contains("&lt;&amp;&gt;"));
    TColumnDatas back;
    QVERIFY2(ColumnSet::Load(programDir, &back, &error), qPrintable(error));
    QCOMPARE(back, columns);
}

QTEST_GUILESS_MAIN(TestColumnSet)
#include "tst_columnset.moc"
