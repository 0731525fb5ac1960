/*
 * Builds throwaway cook folders under a temporary directory and checks what ScanCookFolder makes
 * of them. It covers which entries it lists and their order, the fields it reads from status and
 * ingredient files, the photo mark, and how it fails. Each slot gets a fresh folder from init,
 * writes files with put, scans into a TCookItems list and compares single fields or whole entries
 * flattened by describe. Later slots compare one-thread and multi-thread scans, check progress
 * callbacks and names that are not UTF-8, and check that ReadCatalogueEntry and IsListedEntry
 * agree with the scan.
 */
#include "store/catalogscan.h"
#include "store/recipefolderreader.h"
#include "store/statusfile.h"
#include "base/textcodec.h"
#include "tests/support/timeout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes bytes to a file, making its missing parent folders first; section(u'/', 0, -2) drops the
// last path part to get the parent. A failed mkpath or open is recorded as a test failure through
// QVERIFY.
void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(path.section(u'/', 0, -2)));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// Files without a byte order mark are written as CP932 bytes. The encodings slot shows the scan
// reading these as well as BOM-marked UTF-8 and UTF-16.
QByteArray cp932(const QString &s)
{
    return TextCodec::encodeCp932(s);
}

// Two parallel tables: the file name at position n maps to the index text at the same position. So
// ImageFileName=fish.bmp in fullRecipe matches Fish.bmp and gives ImageIndex 41, which shows the
// lookup ignores letter case.
TIconTables icons()
{
    TIconTables t;
    t.pImageFileNameTable = {u"Apple.bmp"_qs, u"Fish.bmp"_qs};
    t.pImageIndexTable = {u"40"_qs, u"41"_qs};
    return t;
}

// A catalogue entry that cannot come from a scan, to show what a scan replaced.
TCookItem stale()
{
    // Every field that a scan fills is set to a value no test folder produces. Any of these left
    // in the list after a scan means the entry was not replaced.
    TCookItem item;
    item.Caption = u"old"_qs;
    item.Kind = u"old"_qs;
    item.ImageIndex = 9;
    item.Zairyo = u"old"_qs;
    item.Visible = true;
    return item;
}

// Values a scan leaves when a recipe has no usable status file: -1 for the numbers and empty
// strings for the text fields.
void checkUnset(const TCookItem &item)
{
    QCOMPARE(item.ImageIndex, -1);
    QCOMPARE(item.Kind, QString());
    QCOMPARE(item.Amount, QString());
    QCOMPARE(item.SaveDate, QString());
    QCOMPARE(item.Calorie, QString());
    QCOMPARE(item.Price, QString());
    QCOMPARE(item.WorkTime, QString());
    QCOMPARE(item.Group, QString());
    QCOMPARE(item.Salt, QString());
    QCOMPARE(item.NiceValue, -1);
    QCOMPARE(item.DifficultValue, -1);
}

// Compares with a default-built TCookItem, except Visible, which must be false. The failure slots
// use this for list slots the scan sized but never filled.
void checkDefault(const TCookItem &item)
{
    const TCookItem d;
    QCOMPARE(item.Caption, d.Caption);
    QCOMPARE(item.ImageIndex, d.ImageIndex);
    QCOMPARE(item.Kind, d.Kind);
    QCOMPARE(item.ExistStr, d.ExistStr);
    QCOMPARE(item.NiceValue, d.NiceValue);
    QCOMPARE(item.Zairyo, d.Zairyo);
    QCOMPARE(item.Visible, false);
}

// Every field, so that two catalogues can be compared entry for entry.
QString describe(const TCookItem &i)
{
    // Joins every field with '|', so a QCOMPARE of two lists shows which entry differs and in
    // which field. Numbers are written as decimal text and Visible as a word.
    return QStringList{QString::number(i.ImageIndex), i.Caption, i.Kind, i.Amount, i.ExistStr,
                       i.SaveDate, i.Calorie, i.Price, i.WorkTime, i.Group, i.Salt,
                       QString::number(i.NiceValue), QString::number(i.DifficultValue), i.Zairyo,
                       i.Visible ? u"visible"_qs : u"hidden"_qs}
        .join(u'|');
}

QStringList describe(const TCookItems &items)
{
    QStringList out;
    for (const TCookItem &i : items)
        out << describe(i);
    return out;
}

QStringList captions(const TCookItems &items)
{
    QStringList out;
    for (const TCookItem &i : items)
        out << i.Caption;
    return out;
}

} // namespace

// Each slot runs after init, which gives it a new empty Cook folder. Replacing m_tmp deletes the
// previous QTemporaryDir and, with it, the previous slot's files.
class TestCatalogScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void emptyFolder();
    void missingFolder();
    void fullRecipe();
    void minimalRecipe();
    void photoMarkWithCapitalExtension();
    void plainFileEntry();
    void hiddenEntries();
    void lowerCaseStatus();
    void ratings_data();
    void ratings();
    void nameOrder();
    void encodings();
    void zairyoText_data();
    void zairyoText();
    void failureStopsAtEntry_data();
    void failureStopsAtEntry();
    void unreadableFile();
    void specialFilesCountAsAbsent_data();
    void specialFilesCountAsAbsent();
    void threadsGiveTheSameCatalogue();
    void namesThatAreNotUtf8();
    void progressIsReported();
    void oneEntryAsTheScanReadsIt();

private:
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Path of the folder every scan reads; it exists and is empty when each slot starts.
    QString m_cook;
};

void TestCatalogScan::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_cook = m_tmp->filePath(u"Cook"_qs);
    QVERIFY(QDir().mkpath(m_cook));
}

// A successful scan replaces the list instead of appending to it: the stale entry is gone and
// nothing takes its place.
void TestCatalogScan::emptyFolder()
{
    TCookItems items{stale()};
    QString error;
    QVERIFY(ScanCookFolder(m_cook, icons(), items, &error));
    QVERIFY(items.isEmpty());
}

// Failing to read the folder still empties the list, and the error text names the missing path.
void TestCatalogScan::missingFolder()
{
    TCookItems items{stale()};
    QString error;
    QVERIFY(!ScanCookFolder(m_cook + u"/none"_qs, icons(), items, &error));
    QVERIFY(items.isEmpty());
    QVERIFY(error.contains(u"none"_qs));
}

// Every status key, with CR LF lines and CP932 bytes, plus ingredient, method and photo files.
// ImageFileName wins over Icon=3, so ImageIndex comes from the icon tables as 41, not 3.
void TestCatalogScan::fullRecipe()
{
    const QString dir = m_cook + u"/肉じゃが"_qs;
    put(dir + u"/Status.txt"_qs,
        cp932(u"Icon=3\r\nKind=主菜\r\nAmount=2人前\r\nCalorie=450\r\nPrice=300\r\n"
              u"WorkTime=30分\r\nDate=2024/05/01\r\nGroup=和食\r\nSalt=2.5\r\n"
              u"NiceValue=4\r\nDifficultValue=2\r\nImageFileName=fish.bmp\r\n"_qs));
    put(dir + u"/材料.txt"_qs, cp932(u"じゃがいも　2個\r\n牛肉　200g\r\n"_qs));
    put(dir + u"/方法.txt"_qs, cp932(u"煮る\r\n"_qs));
    put(dir + u"/写真.jpg"_qs, "\xFF\xD8");

    TCookItems items;
    QString error;
    QVERIFY2(ScanCookFolder(m_cook, icons(), items, &error), qPrintable(error));
    QCOMPARE(items.size(), 1);
    const TCookItem &item = items.at(0);
    QCOMPARE(item.Caption, u"肉じゃが"_qs);
    QCOMPARE(item.ImageIndex, 41);
    QCOMPARE(item.Kind, u"主菜"_qs);
    QCOMPARE(item.Amount, u"2人前"_qs);
    // ○ means a photo file was found; minimalRecipe shows × when there is none.
    QCOMPARE(item.ExistStr, u"○"_qs);
    QCOMPARE(item.SaveDate, u"2024/05/01"_qs);
    QCOMPARE(item.Calorie, u"450"_qs);
    QCOMPARE(item.Price, u"300"_qs);
    QCOMPARE(item.WorkTime, u"30分"_qs);
    QCOMPARE(item.Group, u"和食"_qs);
    QCOMPARE(item.Salt, u"2.5"_qs);
    QCOMPARE(item.NiceValue, 4);
    QCOMPARE(item.DifficultValue, 2);
    // The ingredient text comes back unchanged, full-width space included, because it already ends
    // with CR LF.
    QCOMPARE(item.Zairyo, u"じゃがいも　2個\r\n牛肉　200g\r\n"_qs);
    QCOMPARE(item.Visible, true);
}

// No status file and an empty method file still give a listed entry with every attribute unset.
// The two stale entries show the list is resized to one.
void TestCatalogScan::minimalRecipe()
{
    put(m_cook + u"/卵焼き/材料.txt"_qs, cp932(u"卵"_qs));
    put(m_cook + u"/卵焼き/方法.txt"_qs, QByteArray());
    TCookItems items{stale(), stale()};
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(items.size(), 1);
    checkUnset(items.at(0));
    QCOMPARE(items.at(0).Caption, u"卵焼き"_qs);
    QCOMPARE(items.at(0).ExistStr, u"×"_qs);
    // A final line break is added to text that lacks one; zairyoText covers more cases.
    QCOMPARE(items.at(0).Zairyo, u"卵\r\n"_qs);
    QCOMPARE(items.at(0).Visible, true);
}

void TestCatalogScan::photoMarkWithCapitalExtension()
{
    // A camera file renamed by hand keeps its "JPG"; opening the recipe
    // shows it, so the list marks it too.
    for (const QString &name : {u"a"_qs, u"b"_qs, u"c"_qs})
        put(m_cook + u'/' + name + u"/材料.txt"_qs, QByteArray());
    // Only the file named 写真 counts, with either case of extension. Folder c holds a JPEG under
    // another name and gets ×.
    put(m_cook + u"/a/写真.JPG"_qs, "\xFF\xD8");
    put(m_cook + u"/b/写真.jpg"_qs, "\xFF\xD8");
    put(m_cook + u"/c/DSC0001.JPG"_qs, "\xFF\xD8");
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QStringList marks;
    for (const TCookItem &i : items)
        marks << i.Caption + i.ExistStr;
    // Entries come out in name order a, b, c, so the marks can be compared as one list.
    QCOMPARE(marks, (QStringList{u"a○"_qs, u"b○"_qs, u"c×"_qs}));
}

// A plain file in the Cook folder is listed under its full name, extension included. Its content
// is not read as a status file, so Kind stays empty although the file holds Kind=x.
void TestCatalogScan::plainFileEntry()
{
    put(m_cook + u"/メモ.txt"_qs, cp932(u"Kind=x\r\n"_qs));
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.at(0).Caption, u"メモ.txt"_qs);
    checkUnset(items.at(0));
    QCOMPARE(items.at(0).ExistStr, u"×"_qs);
    QCOMPARE(items.at(0).Zairyo, QString());
    QCOMPARE(items.at(0).Visible, true);
}

// Names starting with a dot are left out, whether they are folders or files, and so is a broken
// symbolic link.
void TestCatalogScan::hiddenEntries()
{
    put(m_cook + u"/.秘密/材料.txt"_qs, "a");
    put(m_cook + u"/.directory"_qs, "a");
    put(m_cook + u"/見える/材料.txt"_qs, "a");
    // A link that leads nowhere names no recipe.
    QVERIFY(QFile::link(m_cook + u"/gone"_qs, m_cook + u"/壊れたリンク"_qs));
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(captions(items), QStringList{u"見える"_qs});
}

void TestCatalogScan::lowerCaseStatus()
{
    put(m_cook + u"/a/status.txt"_qs, "Kind=k\r\nNiceValue=3\r\n");
    put(m_cook + u"/a/材料.TXT"_qs, "salt");
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(items.at(0).Kind, u"k"_qs);
    QCOMPARE(items.at(0).NiceValue, 3);
    QCOMPARE(items.at(0).Zairyo, u"salt\r\n"_qs);
}

// Columns are the status bytes, then the expected NiceValue, DifficultValue and ImageIndex.
// Non-numeric or empty text gives -1, while 0 is a real rating. When a key appears twice the first
// line counts, and keys match in any case. An ImageFileName not in the tables gives -1 even with
// Icon set; an empty one lets Icon=7 through.
void TestCatalogScan::ratings_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<int>("nice");
    QTest::addColumn<int>("difficult");
    QTest::addColumn<int>("icon");
    QTest::newRow("not a number") << QByteArray("NiceValue=abc\r\nDifficultValue=\r\n") << -1 << -1
                                  << -1;
    QTest::newRow("zero is rated") << QByteArray("NiceValue=0\r\nDifficultValue=5\r\n") << 0 << 5
                                   << -1;
    QTest::newRow("first line wins, key case")
        << QByteArray("nicevalue=2\r\nNiceValue=4\r\nDIFFICULTVALUE=1\r\n") << 2 << 1 << -1;
    QTest::newRow("gone user icon beats Icon")
        << QByteArray("Icon=7\r\nImageFileName=Gone.bmp\r\n") << -1 << -1 << -1;
    QTest::newRow("empty user icon falls back")
        << QByteArray("Icon=7\r\nImageFileName=\r\n") << -1 << -1 << 7;
    QTest::newRow("empty file") << QByteArray() << -1 << -1 << -1;
}

// The same status bytes are checked twice: through a folder scan and through SetItemAttributes on
// a loaded file.
void TestCatalogScan::ratings()
{
    QFETCH(QByteArray, status);
    QFETCH(int, nice);
    QFETCH(int, difficult);
    QFETCH(int, icon);
    put(m_cook + u"/r/Status.txt"_qs, status);
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(items.at(0).NiceValue, nice);
    QCOMPARE(items.at(0).DifficultValue, difficult);
    QCOMPARE(items.at(0).ImageIndex, icon);

    // Creation and the attribute dialog fill entries from a loaded file.
    TStatusFile file;
    file.setBytes(status);
    // Starting from the stale entry shows that SetItemAttributes overwrites the rated fields and
    // clears Kind, which these status texts never set.
    TCookItem fromFile = stale();
    SetItemAttributes(fromFile, &file, icons());
    QCOMPARE(fromFile.NiceValue, nice);
    QCOMPARE(fromFile.DifficultValue, difficult);
    QCOMPARE(fromFile.ImageIndex, icon);
    QCOMPARE(fromFile.Kind, QString());
}

// The expected order ignores letter case, so a comes before A.txt, then b, then Z; _x sorts after
// Z, and the Japanese name comes last.
void TestCatalogScan::nameOrder()
{
    const QStringList names{u"b"_qs, u"_x"_qs, u"Z"_qs, u"a"_qs, u"A.txt"_qs, u"カレー"_qs};
    for (const QString &n : names)
        put(m_cook + u'/' + n + u"/材料.txt"_qs, "x");
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(captions(items),
             (QStringList{u"a"_qs, u"A.txt"_qs, u"b"_qs, u"Z"_qs, u"_x"_qs, u"カレー"_qs}));
}

// The same status and ingredient text is written as UTF-8 with BOM, as UTF-16 (little endian
// status, big endian ingredients) and as CP932 without BOM. All three entries must read alike, and
// the LF-only ingredient text comes back with CR LF breaks plus a final one.
void TestCatalogScan::encodings()
{
    const QString text = u"Kind=主菜\r\nGroup=和食\r\n"_qs;
    const QString zairyo = u"大根\n人参"_qs;
    put(m_cook + u"/u8/Status.txt"_qs, TextCodec::encode(text, TextCodec::Encoding::Utf8Bom));
    put(m_cook + u"/u8/材料.txt"_qs, TextCodec::encode(zairyo, TextCodec::Encoding::Utf8Bom));
    put(m_cook + u"/u16/Status.txt"_qs, TextCodec::encode(text, TextCodec::Encoding::Utf16LE));
    put(m_cook + u"/u16/材料.txt"_qs, TextCodec::encode(zairyo, TextCodec::Encoding::Utf16BE));
    put(m_cook + u"/sjis/Status.txt"_qs, cp932(text));
    put(m_cook + u"/sjis/材料.txt"_qs, cp932(zairyo));
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    QCOMPARE(items.size(), 3);
    for (const TCookItem &item : items) {
        QCOMPARE(item.Kind, u"主菜"_qs);
        QCOMPARE(item.Group, u"和食"_qs);
        QCOMPARE(item.Zairyo, u"大根\r\n人参\r\n"_qs);
    }
}

// Every kind of break (CR LF, lone LF, lone CR) becomes CR LF, and each line ends with one. So
// "a\n\rb" is three lines, a, empty and b, and "a\r\r\n" is a followed by an empty line. An empty
// file stays empty, with no break added.
void TestCatalogScan::zairyoText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("zairyo");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no final break") << u"a"_qs << u"a\r\n"_qs;
    QTest::newRow("CR LF kept") << u"a\r\nb\r\n"_qs << u"a\r\nb\r\n"_qs;
    QTest::newRow("LF") << u"a\nb"_qs << u"a\r\nb\r\n"_qs;
    QTest::newRow("CR") << u"a\rb\r"_qs << u"a\r\nb\r\n"_qs;
    QTest::newRow("empty lines") << u"a\n\n"_qs << u"a\r\n\r\n"_qs;
    QTest::newRow("break alone") << u"\r\n"_qs << u"\r\n"_qs;
    QTest::newRow("CR then CR LF") << u"a\r\r\n"_qs << u"a\r\n\r\n"_qs;
    QTest::newRow("LF then CR") << u"a\n\rb"_qs << u"a\r\n\r\nb\r\n"_qs;
}

// Also ties ZairyoText to splitLines followed by joinLines, so changing either TextCodec function
// changes the catalogue text.
void TestCatalogScan::zairyoText()
{
    QFETCH(QString, file);
    QFETCH(QString, zairyo);
    QCOMPARE(ZairyoText(file), zairyo);
    QCOMPARE(ZairyoText(file), TextCodec::joinLines(TextCodec::splitLines(file)));
}

// Which file of folder b is made unreadable. The status.txt row checks that a lower-case status
// name is opened too.
void TestCatalogScan::failureStopsAtEntry_data()
{
    QTest::addColumn<QString>("unreadable");
    QTest::newRow("Status.txt") << u"Status.txt"_qs;
    QTest::newRow("status.txt") << u"status.txt"_qs;
    QTest::newRow("材料.txt") << u"材料.txt"_qs;
}

void TestCatalogScan::failureStopsAtEntry()
{
    QFETCH(QString, unreadable);
    for (const QString &n : {u"a"_qs, u"b"_qs, u"c"_qs}) {
        put(m_cook + u'/' + n + u"/Status.txt"_qs, "Kind=k\r\nNiceValue=1\r\n");
        put(m_cook + u'/' + n + u"/材料.txt"_qs, "x");
    }
    // A file that exists and opens but cannot be read, whoever runs the test.
    QVERIFY(QFile::remove(m_cook + u"/b/"_qs + (unreadable == u"材料.txt"_qs ? unreadable
                                                                              : u"Status.txt"_qs)));
    // For the status rows, Status.txt is removed first, so the link is b's only status file, under
    // whichever case the row names.
    QVERIFY(QFile::link(u"/proc/self/mem"_qs, m_cook + u"/b/"_qs + unreadable));

    // Four stale entries show the list is sized to the three names found before any file is read.
    // After the failure at b, only a is filled; b and c are left default-built, not stale.
    TCookItems items{stale(), stale(), stale(), stale()};
    QString error;
    QVERIFY(!ScanCookFolder(m_cook, icons(), items, &error));
    // The error carries the full path of the file that failed.
    QVERIFY2(error.contains(m_cook + u"/b/"_qs + unreadable), qPrintable(error));
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).Caption, u"a"_qs);
    QCOMPARE(items.at(0).Kind, u"k"_qs);
    QCOMPARE(items.at(0).NiceValue, 1);
    QCOMPARE(items.at(0).Zairyo, u"x\r\n"_qs);
    QCOMPARE(items.at(0).Visible, true);
    checkDefault(items.at(1));
    checkDefault(items.at(2));
}

// With every permission removed, opening the status file fails. The scan reports failure and
// leaves its one entry default-built. Root can read such files anyway, so the slot is skipped for
// root.
void TestCatalogScan::unreadableFile()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not stop root");
    put(m_cook + u"/a/Status.txt"_qs, "Kind=k\r\n");
    QVERIFY(QFile::setPermissions(m_cook + u"/a/Status.txt"_qs, QFileDevice::Permissions()));
    TCookItems items;
    QString error;
    QVERIFY(!ScanCookFolder(m_cook, icons(), items, &error));
    QCOMPARE(items.size(), 1);
    checkDefault(items.at(0));
}

// Each of the three recipe files in turn becomes a FIFO, a link to /dev/zero or a folder. The two
// text files are also tried as sparse files one byte over MaxRecipeTextBytes.
void TestCatalogScan::specialFilesCountAsAbsent_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    for (const QString &file : {u"Status.txt"_qs, u"材料.txt"_qs, u"写真.jpg"_qs}) {
        for (const QString &kind : {u"FIFO"_qs, u"link to /dev/zero"_qs, u"folder"_qs})
            QTest::newRow(qPrintable(file + u", "_qs + kind)) << file << kind;
    }
    QTest::newRow("Status.txt, larger than the limit") << u"Status.txt"_qs << u"huge"_qs;
    QTest::newRow("材料.txt, larger than the limit") << u"材料.txt"_qs << u"huge"_qs;
}

// Each such file must count as absent rather than stall or fail the scan. A FIFO with no writer
// blocks on open and /dev/zero never ends, so the scan runs through RunWithin, whose empty result
// fails the slot.
void TestCatalogScan::specialFilesCountAsAbsent()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    for (const QString &n : {u"a"_qs, u"b"_qs}) {
        put(m_cook + u'/' + n + u"/Status.txt"_qs, "Kind=k\r\nNiceValue=2\r\n");
        put(m_cook + u'/' + n + u"/材料.txt"_qs, cp932(u"塩"_qs));
    }
    const QString path = m_cook + u"/a/"_qs + file;
    QFile::remove(path);
    if (kind == u"FIFO")
        QVERIFY(MakeFifo(path));
    else if (kind == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == u"huge")
        QVERIFY(MakeSparseFile(path, MaxRecipeTextBytes + 1));
    else
        QVERIFY(QFile::link(u"/dev/zero"_qs, path));

    // The lambda captures copies of the path and the tables, not this.
    const QString cook = m_cook;
    const TIconTables tables = icons();
    const auto scanned = RunWithin<std::pair<bool, TCookItems>>(5000, [cook, tables] {
        TCookItems items;
        const bool ok = ScanCookFolder(cook, tables, items);
        return std::make_pair(ok, items);
    });
    QVERIFY2(scanned.has_value(), "the scan did not come back");
    QVERIFY(scanned->first);
    const TCookItems &items = scanned->second;
    QCOMPARE(captions(items), (QStringList{u"a"_qs, u"b"_qs}));
    const TCookItem &a = items.at(0);
    // Only the replaced file's fields fall back. A special Status.txt clears Kind and NiceValue, a
    // special ingredient file clears Zairyo, and a special photo file changes only the mark to ×.
    QCOMPARE(a.Kind, file == u"Status.txt"_qs ? QString() : u"k"_qs);
    QCOMPARE(a.NiceValue, file == u"Status.txt"_qs ? -1 : 2);
    QCOMPARE(a.Zairyo, file == u"材料.txt"_qs ? QString() : u"塩\r\n"_qs);
    QCOMPARE(a.ExistStr, u"×"_qs);
    // Folder b is untouched and must read exactly as this entry, whose fields are given in the
    // same order describe writes them.
    QCOMPARE(describe(items.at(1)), describe(TCookItem{-1, u"b"_qs, u"k"_qs, {}, u"×"_qs, {}, {}, {}, {},
                                                        {}, {}, 2, -1, u"塩\r\n"_qs, true}));
    // Nothing was done to the file.
    if (kind == u"FIFO") {
        struct stat st;
        // lstat, not stat, so the check looks at the FIFO itself, which must still be there and
        // still be a FIFO.
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    }
}

void TestCatalogScan::threadsGiveTheSameCatalogue()
{
    // Entries of every shape, enough of them for several threads to share.
    for (int i = 0; i < 700; ++i) {
        const QString dir = m_cook + u"/r"_qs + QString::number(i);
        // Seven shapes by i % 7: a full recipe with photo; a lower-case UTF-8 status naming a
        // known icon file; an upper-case ingredient file only; a plain file r<i>.txt; an empty
        // folder; and, for 5 and 6, a status file with an empty ingredient file.
        switch (i % 7) {
        case 0:
            put(dir + u"/Status.txt"_qs, cp932(u"Icon=%1\r\nKind=主菜\r\nNiceValue=%2\r\n"_qs.arg(i % 40).arg(i % 6)));
            put(dir + u"/材料.txt"_qs, cp932(u"卵 %1個"_qs.arg(i)));
            put(dir + u"/写真.jpg"_qs, "\xFF\xD8");
            break;
        case 1:
            put(dir + u"/status.txt"_qs, TextCodec::encode(u"Group=和食\r\nImageFileName=fish.bmp"_qs,
                                                            TextCodec::Encoding::Utf8Bom));
            break;
        case 2:
            put(dir + u"/材料.TXT"_qs, cp932(u"大根\n人参"_qs));
            break;
        case 3:
            put(dir + u".txt"_qs, "a plain file");
            break;
        case 4:
            QVERIFY(QDir().mkpath(dir));
            break;
        default:
            put(dir + u"/Status.txt"_qs, cp932(u"Salt=1.%1\r\nDate=2024/01/01\r\n"_qs.arg(i)));
            put(dir + u"/材料.txt"_qs, QByteArray());
        }
    }
    // threads sets how many workers share the entries; both catalogues must match field for field.
    TScanOptions one;
    one.threads = 1;
    TScanOptions three;
    three.threads = 3;
    TCookItems single;
    TCookItems shared;
    QVERIFY(ScanCookFolder(m_cook, icons(), single, nullptr, one));
    QVERIFY(ScanCookFolder(m_cook, icons(), shared, nullptr, three));
    QCOMPARE(single.size(), 700);
    QCOMPARE(describe(shared), describe(single));
    // r600 sits well past the start of the name-sorted list; its position is kept to check the
    // entries around it after the failure.
    const qsizetype at = captions(single).indexOf(u"r600"_qs);
    QVERIFY(at > 0);

    // A failure late in the listing: the same entries survive either way.
    QVERIFY(QFile::remove(m_cook + u"/r600/Status.txt"_qs));
    QVERIFY(QFile::link(u"/proc/self/mem"_qs, m_cook + u"/r600/Status.txt"_qs));
    QString error1;
    QString error3;
    // Both thread counts must fail at the same entry with the same error. The entry before r600 is
    // filled, while r600 and the last entry stay default-built.
    QVERIFY(!ScanCookFolder(m_cook, icons(), single, &error1, one));
    QVERIFY(!ScanCookFolder(m_cook, icons(), shared, &error3, three));
    QCOMPARE(error3, error1);
    QCOMPARE(describe(shared), describe(single));
    QCOMPARE(single.at(at - 1).Visible, true);
    QCOMPARE(describe(single.at(at)), describe(TCookItem()));
    QCOMPARE(describe(single.last()), describe(TCookItem()));
}

void TestCatalogScan::namesThatAreNotUtf8()
{
    put(m_cook + u"/カレー/材料.txt"_qs, "x");
    // "肉じゃが" as a Windows archive stores it, and a name that is no text at all.
    const QByteArray sjis = cp932(u"肉じゃが"_qs);
    const QByteArray odd("odd\xFF\x01name");
    const QByteArray sjisPath = QFile::encodeName(m_cook) + '/' + sjis;
    const QByteArray oddPath = QFile::encodeName(m_cook) + '/' + odd;
    // Made with the POSIX calls on raw bytes, so the names reach the disk exactly as given.
    QVERIFY(::mkdir(sjisPath.constData(), 0755) == 0);
    const int fd = ::open(oddPath.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    TCookItems items;
    // The scan leaves such names out of the list and hands back their raw bytes through
    // options.unreadable; the expected list puts odd first.
    QList<QByteArray> unreadable;
    TScanOptions options;
    options.unreadable = &unreadable;
    QVERIFY(ScanCookFolder(m_cook, icons(), items, nullptr, options));
    QCOMPARE(captions(items), QStringList{u"カレー"_qs});
    QCOMPARE(unreadable, (QList<QByteArray>{odd, sjis}));
    // A name that decodes as CP932 is shown in that reading with a note, and other bytes are shown
    // as <XX> hex.
    const QString text = DescribeUnreadableNames(unreadable);
    QVERIFY2(text.contains(u"肉じゃが（Shift_JIS の名前）"_qs), qPrintable(text));
    QVERIFY2(text.contains(u"odd<FF><01>name"_qs), qPrintable(text));
    // Nothing was touched.
    struct stat st;
    QVERIFY(::stat(sjisPath.constData(), &st) == 0 && S_ISDIR(st.st_mode));
    QVERIFY(::stat(oddPath.constData(), &st) == 0 && S_ISREG(st.st_mode));

    QStringList names;
    // ListRecipeNames drops the unreadable names as well.
    QVERIFY(ListRecipeNames(m_cook, &names));
    QCOMPARE(names, QStringList{u"カレー"_qs});
}

// Two worker threads are used, yet every callback must run on the main thread. total must be 300
// each time, done must never go down and must end at 300, and there must be at least two calls.
void TestCatalogScan::progressIsReported()
{
    for (int i = 0; i < 300; ++i)
        put(m_cook + u"/r"_qs + QString::number(i) + u"/材料.txt"_qs, "x");
    QList<qsizetype> seen;
    bool otherThread = false;
    TScanOptions options;
    options.threads = 2;
    options.progress = [&](qsizetype done, qsizetype total) {
        QCOMPARE(total, 300);
        otherThread = otherThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        seen << done;
    };
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items, nullptr, options));
    QVERIFY(!otherThread);
    QVERIFY(seen.size() >= 2);
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QCOMPARE(seen.last(), 300);
}

// ReadCatalogueEntry on one name must give the same entry a full scan gave, for a recipe folder
// and for a plain file. IsListedEntry follows the scan's rules, so a missing name and a dot-named
// folder are not listed.
void TestCatalogScan::oneEntryAsTheScanReadsIt()
{
    put(m_cook + u"/a/status.txt"_qs, cp932(u"Kind=主菜\r\nImageFileName=apple.bmp\r\n"_qs));
    put(m_cook + u"/a/材料.txt"_qs, cp932(u"卵\n"_qs));
    put(m_cook + u"/a/写真.jpg"_qs, "\xFF\xD8");
    put(m_cook + u"/b.txt"_qs, "plain");
    TCookItems items;
    QVERIFY(ScanCookFolder(m_cook, icons(), items));
    for (const TCookItem &scanned : std::as_const(items)) {
        TCookItem one;
        QVERIFY(ReadCatalogueEntry(m_cook, scanned.Caption, icons(), &one));
        QCOMPARE(describe(one), describe(scanned));
    }
    QVERIFY(IsListedEntry(m_cook, u"a"_qs));
    QVERIFY(IsListedEntry(m_cook, u"b.txt"_qs));
    QVERIFY(!IsListedEntry(m_cook, u"none"_qs));
    put(m_cook + u"/.hidden/材料.txt"_qs, "x");
    QVERIFY(!IsListedEntry(m_cook, u".hidden"_qs));
}

QTEST_GUILESS_MAIN(TestCatalogScan)
#include "tst_catalogscan.moc"
