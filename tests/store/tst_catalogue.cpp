/*
 * Checks that one-recipe updates keep the in-memory catalogue equal to a fresh scan. init writes
 * four recipe folders and a plain file and scans them into m_items. Each slot then creates,
 * renames or deletes a recipe on disk, patches m_items with SyncCatalogueEntry or
 * RenameCatalogueEntry, and compares the result entry for entry with rescanned. The name slots
 * check RecipeNameTaken and the refusals of RenameRecipeFolder against the same catalogue.
 */
#include "store/catalogscan.h"
#include "store/catalogue.h"
#include "store/recipecreate.h"
#include "store/recipedelete.h"
#include "store/recipenames.h"
#include "store/statusfile.h"
#include "base/textcodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(path.section(u'/', 0, -2)));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// One icon entry, so ImageFileName=apple.bmp in a status file gives ImageIndex 40 whatever its
// letter case.
TIconTables icons()
{
    TIconTables t;
    t.pImageFileNameTable = {u"Apple.bmp"_qs};
    t.pImageIndexTable = {u"40"_qs};
    return t;
}

QString describe(const TCookItem &i)
{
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

// One-recipe changes patch the catalogue; each must leave it as a full
// rescan would read the disk.
class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void changesReadAsARescan();
    void renameKeepsVisibility();
    void nameCheckUsesTheCatalogue();
    void renameRefusals_data();
    void renameRefusals();

private:
    QStringList rescanned();
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_cook;
    // The catalogue under test, sorted as a scan leaves it and patched in place by each step.
    TCookItems m_items;
};

// Beef, curry, カレー and stew each get ingredient and status files; memo.txt is a plain file and is
// listed too.
void TestCatalogue::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    m_cook = m_tmp->filePath(u"Cook"_qs);
    for (const QString &n : {u"Beef"_qs, u"curry"_qs, u"カレー"_qs, u"stew"_qs}) {
        put(m_cook + u'/' + n + u"/材料.txt"_qs, TextCodec::encodeCp932(QString(u"材料 of "_qs + n)));
        put(m_cook + u'/' + n + u"/Status.txt"_qs, TextCodec::encodeCp932(u"Kind=主菜\r\n"_qs));
    }
    put(m_cook + u"/memo.txt"_qs, "plain");
    QVERIFY(ScanCookFolder(m_cook, icons(), m_items));
}

// QVERIFY returns from its enclosing function, so it is wrapped in a lambda to let rescanned still
// return a list; a failed scan is still reported.
QStringList TestCatalogue::rescanned()
{
    TCookItems fresh;
    [&] { QVERIFY(ScanCookFolder(m_cook, icons(), fresh)); }();
    return describe(fresh);
}

void TestCatalogue::changesReadAsARescan()
{
    // Receives the position where the entry was placed or found, or -1 when it was removed.
    int index = -1;
    // Created in the middle of the listing, with a photo and a date.
    TStatusFile status;
    status.setValue(TStatusFile::IconKey, u"5"_qs);
    status.setValue(TStatusFile::DateKey, u"2024/06/01"_qs);
    TNewRecipeFiles files;
    files.ingredients = u"卵\n牛乳"_qs;
    files.photoJpeg = "\xFF\xD8";
    QString error;
    QVERIFY2(CreateRecipeFolder(m_cook, u"Curry2"_qs, files, status, &error), qPrintable(error));
    QVERIFY(SyncCatalogueEntry(m_items, m_cook, u"Curry2"_qs, icons(), &index));
    // Ignoring case, Curry2 sorts after Beef and curry, so it lands at position 2.
    QCOMPARE(index, 2);
    QCOMPARE(describe(m_items), rescanned());

    // Created last, and first.
    for (const QString &n : {u"肉じゃが"_qs, u"Apple"_qs}) {
        QVERIFY(CreateRecipeFolder(m_cook, n, TNewRecipeFiles(), TStatusFile(), &error));
        QVERIFY(SyncCatalogueEntry(m_items, m_cook, n, icons(), &index));
        QCOMPARE(m_items.at(index).Caption, n);
        QCOMPARE(describe(m_items), rescanned());
    }

    // Renamed across the listing, and only in letter case.
    for (const auto &[from, to] : {std::pair{u"Beef"_qs, u"zucchini"_qs}, std::pair{u"stew"_qs, u"STEW"_qs}}) {
        // The disk is renamed first, checked against m_items; the catalogue is patched only
        // afterwards, and stew to STEW changes letter case alone.
        QVERIFY(RenameRecipeFolder(m_cook, m_items, from, to));
        QVERIFY(RenameCatalogueEntry(m_items, m_cook, from, to, icons(), &index));
        QCOMPARE(m_items.at(index).Caption, to);
        QCOMPARE(describe(m_items), rescanned());
    }

    // New attributes: the entry is read again, the date included.
    put(m_cook + u"/curry/Status.txt"_qs, TextCodec::encodeCp932(u"Kind=洋食\r\nImageFileName=apple.bmp\r\nDate=2024/07/07\r\n"_qs));
    QVERIFY(SyncCatalogueEntry(m_items, m_cook, u"curry"_qs, icons(), &index));
    QCOMPARE(m_items.at(index).ImageIndex, 40);
    QCOMPARE(m_items.at(index).SaveDate, u"2024/07/07"_qs);
    QCOMPARE(describe(m_items), rescanned());

    // Deleted; and deleted all but a hidden file, which keeps the folder listed.
    QString failed;
    QCOMPARE(DeleteRecipeFolder(m_cook + u"/カレー"_qs, &failed, RemoveFolderTree), RecipeDeleteResult::Done);
    QVERIFY(SyncCatalogueEntry(m_items, m_cook, u"カレー"_qs, icons(), &index));
    // A folder that is gone drops out of the list, which index -1 shows.
    QCOMPARE(index, -1);
    QCOMPARE(describe(m_items), rescanned());
    put(m_cook + u"/curry/.leftover"_qs, "x");
    QCOMPARE(DeleteRecipeFolder(m_cook + u"/curry"_qs, &failed, RemoveFolderTree), RecipeDeleteResult::Done);
    QVERIFY(SyncCatalogueEntry(m_items, m_cook, u"curry"_qs, icons(), &index));
    // A folder that still holds a hidden file stays on disk, so its entry is kept and read again
    // without its recipe files.
    QVERIFY(index >= 0);
    QCOMPARE(describe(m_items), rescanned());
    QCOMPARE(captions(m_items),
             (QStringList{u"Apple"_qs, u"curry"_qs, u"Curry2"_qs, u"memo.txt"_qs, u"STEW"_qs, u"zucchini"_qs,
                          u"肉じゃが"_qs}));
}

void TestCatalogue::renameKeepsVisibility()
{
    int index = -1;
    // A search has hidden "curry".
    m_items[FindCatalogueEntry(m_items, u"curry"_qs)].Visible = false;
    QVERIFY(RenameRecipeFolder(m_cook, m_items, u"curry"_qs, u"ハヤシ"_qs));
    QVERIFY(RenameCatalogueEntry(m_items, m_cook, u"curry"_qs, u"ハヤシ"_qs, icons(), &index));
    QCOMPARE(m_items.at(index).Caption, u"ハヤシ"_qs);
    // RenameCatalogueEntry carries Visible over, where a scan would set it again.
    QVERIFY(!m_items.at(index).Visible);
    QCOMPARE(FindCatalogueEntry(m_items, u"curry"_qs), -1);
    // New attributes keep it hidden too.
    QVERIFY(SyncCatalogueEntry(m_items, m_cook, u"ハヤシ"_qs, icons(), &index));
    QVERIFY(!m_items.at(index).Visible);
}

void TestCatalogue::nameCheckUsesTheCatalogue()
{
    // Every spelling of a catalogue name is taken.
    QVERIFY(RecipeNameTaken(m_cook, m_items, u"CURRY"_qs));
    QVERIFY(RecipeNameTaken(m_cook, m_items, u"Memo.TXT"_qs));
    QVERIFY(!RecipeNameTaken(m_cook, m_items, u"hayashi"_qs));
    // A folder made since the scan is found on the disk under its exact name.
    QVERIFY(QDir(m_cook).mkdir(u"hayashi"_qs));
    QVERIFY(RecipeNameTaken(m_cook, m_items, u"hayashi"_qs));
    // Beef is found at 0 whatever the case; with a third argument of 0, position 0 no longer
    // counts and the result is -1.
    QCOMPARE(FindCatalogueNameNoCase(m_items, u"BEEF"_qs), 0);
    QCOMPARE(FindCatalogueNameNoCase(m_items, u"BEEF"_qs, 0), -1);
}

// A free name or a case-only change of the name itself succeeds. Any other name the catalogue
// holds, in any case, is refused, as are the same name, a missing source, a path out of the folder
// and a name with a line break.
void TestCatalogue::renameRefusals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("done");
    QTest::newRow("free name") << u"curry"_qs << u"Hayashi"_qs << true;
    QTest::newRow("letter case of itself") << u"curry"_qs << u"CURRY"_qs << true;
    QTest::newRow("another recipe") << u"curry"_qs << u"カレー"_qs << false;
    QTest::newRow("another recipe, other case") << u"curry"_qs << u"BEEF"_qs << false;
    QTest::newRow("a plain file") << u"curry"_qs << u"memo.txt"_qs << false;
    QTest::newRow("same name") << u"curry"_qs << u"curry"_qs << false;
    QTest::newRow("gone") << u"none"_qs << u"x"_qs << false;
    QTest::newRow("out of the folder") << u"curry"_qs << u"../x"_qs << false;
    QTest::newRow("a line break inside") << u"curry"_qs << u"カレー\nライス"_qs << false;
}

// A refused rename must leave the folder listing exactly as it was; a done one must leave the new
// name on disk.
void TestCatalogue::renameRefusals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, done);
    const QStringList before = QDir(m_cook).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QCOMPARE(RenameRecipeFolder(m_cook, m_items, from, to), done);
    if (!done)
        QCOMPARE(QDir(m_cook).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    else
        QVERIFY(QFileInfo::exists(m_cook + u'/' + to));
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
