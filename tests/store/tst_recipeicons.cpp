/*
 * Tests how a recipe's icon index is read from its status text and written back into it. Each case
 * fills a TStatusFile through setText and hands it, with the fixed tables from tables(), to
 * ResolveIconIndex or ApplyIconChoice. The resolve cases show that a non-empty ImageFileName
 * decides alone: it is matched without case against the file-name table, and its position picks
 * the entry of the index table. Icon counts only when that name is empty or absent. The choose
 * cases check the rewritten text and that resolving it gives the choice back.
 */
#include "store/recipeicons.h"
#include "store/statusfile.h"

#include <QtTest>

class TestRecipeIcons : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolve_data();
    void resolve();
    void choose_data();
    void choose();

private:
    // A name at position n maps to the n-th index string, so Fish.bmp at position 1 resolves to 41
    // and broken.bmp meets the non-numeric "x".
    static TIconTables tables()
    {
        TIconTables t;
        t.pImageFileNameTable = {u"Apple.bmp"_qs, u"Fish.bmp"_qs, u"broken.bmp"_qs, u"ｎａｂｅ.bmp"_qs,
                                 u"extra.bmp"_qs};
        // "extra.bmp" has no index: the tables must not be trusted to match.
        t.pImageIndexTable = {u"40"_qs, u"41"_qs, u"x"_qs, u"43"_qs};
        return t;
    }
};

void TestRecipeIcons::resolve_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("index");

    QTest::newRow("user icon found") << u"Icon=3\r\nImageFileName=Fish.bmp\r\n"_qs << 41;
    QTest::newRow("user icon found without case") << u"ImageFileName=fISH.BMP\r\n"_qs << 41;
    QTest::newRow("full-width name without case") << u"ImageFileName=ＮＡＢＥ.BMP\r\n"_qs << 43;
    // Case folding works among full-width letters but does not map them to ASCII, so nabe.bmp
    // finds nothing.
    QTest::newRow("full-width is not plain") << u"ImageFileName=nabe.bmp\r\n"_qs << -1;
    // Only the whole name matches, and an unmatched name still overrides Icon=3.
    QTest::newRow("a shorter name") << u"Icon=3\r\nImageFileName=Fish.bm\r\n"_qs << -1;
    QTest::newRow("letters and signs") << u"ImageFileName=Fish.bmp\r\n"_qs.replace(u'.', u'\x0e') << -1;
    QTest::newRow("user icon without Icon key") << u"ImageFileName=Apple.bmp\r\n"_qs << 40;
    QTest::newRow("user icon gone, Icon ignored")
        << u"Icon=3\r\nImageFileName=Gone.bmp\r\n"_qs << -1;
    QTest::newRow("user icon index not a number")
        << u"Icon=3\r\nImageFileName=broken.bmp\r\n"_qs << -1;
    QTest::newRow("user icon without index") << u"Icon=3\r\nImageFileName=extra.bmp\r\n"_qs << -1;
    // Only an empty ImageFileName lets Icon decide; 3 is returned although no index string holds
    // it.
    QTest::newRow("empty file name falls back to Icon")
        << u"Icon=3\r\nImageFileName=\r\n"_qs << 3;
    QTest::newRow("built-in icon") << u"Icon=12\r\n"_qs << 12;
    QTest::newRow("no icon") << u"Icon=-1\r\n"_qs << -1;
    QTest::newRow("Icon not a number") << u"Icon=abc\r\n"_qs << -1;
    // A null text has no lines, so both keys are missing.
    QTest::newRow("nothing") << QString() << -1;
}

void TestRecipeIcons::resolve()
{
    QFETCH(QString, status);
    QFETCH(int, index);
    TStatusFile file;
    file.setText(status);
    QCOMPARE(ResolveIconIndex(file, tables()), index);
}

void TestRecipeIcons::choose_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("after");

    QTest::newRow("user icon sets the file name")
        << u"Kind=a\r\n"_qs << u"41"_qs << u"Kind=a\r\nIcon=41\r\nImageFileName=Fish.bmp\r\n"_qs;
    // The index 5 appears in no index string; the expected text keeps Icon where it stood and
    // drops the ImageFileName line.
    QTest::newRow("built-in icon removes the file name")
        << u"Icon=41\r\nImageFileName=Fish.bmp\r\nKind=a\r\n"_qs << u"5"_qs
        << u"Icon=5\r\nKind=a\r\n"_qs;
    QTest::newRow("another user icon, both changed in place")
        << u"ImageFileName=Apple.bmp\r\nIcon=40\r\n"_qs << u"41"_qs
        << u"ImageFileName=Fish.bmp\r\nIcon=41\r\n"_qs;
    QTest::newRow("no icon") << u"Icon=40\r\nImageFileName=Apple.bmp\r\n"_qs << u"-1"_qs
                             << u"Icon=-1\r\n"_qs;
}

void TestRecipeIcons::choose()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QString, after);
    TStatusFile file;
    file.setText(before);
    ApplyIconChoice(file, chosen, tables());
    QCOMPARE(file.toText(), after);
    // What was chosen is what a later reading resolves to.
    QCOMPARE(ResolveIconIndex(file, tables()), chosen.toInt());
}

QTEST_GUILESS_MAIN(TestRecipeIcons)
#include "tst_recipeicons.moc"
