// Every file the program writes, written on a full disk: the write fails,
// says why, and the old file stays as it was with nothing left beside it.
#include "app/mainform.h"
#include "base/inifile.h"
#include "base/textcodec.h"
#include "list/columnset.h"
#include "list/findcareer.h"
#include "store/filebatch.h"
#include "store/statusfile.h"
#include "tests/support/fulldisk.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr rlim_t Limit = 64; // bytes a file may hold

QStringList entries(const QString &dir)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Child exit codes.
enum { Refused = 0, Succeeded = 1, NoReason = 2 };

int outcome(bool ok, const QString &error)
{
    if (ok)
        return Succeeded;
    return error.isEmpty() ? NoReason : Refused;
}

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void writeKeepsTheOldFile_data();
    void writeKeepsTheOldFile();
    void endOfRunKeepsTheFilesAndSaysSo();
};

void TestFullDisk::writeKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("settings file") << u"UmamiLedger.ini"_qs;
    QTest::newRow("column set") << u"Column.dat"_qs;
    QTest::newRow("search history") << u"FindCareer.dat"_qs;
    QTest::newRow("attributes") << u"Status.txt"_qs;
    QTest::newRow("recipe texts") << u"材料.txt"_qs;
    QTest::newRow("any text file") << u"Material.dat"_qs;
}

void TestFullDisk::writeKeepsTheOldFile()
{
    QFETCH(QString, file);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u'/';
    const QString path = dir + file;
    const QByteArray old = "[A]\r\nB=1\r\n";
    QVERIFY(TProgramFolder::writeBytes(path, old));
    // The recipe batch also holds a small file that would fit: it must not
    // be replaced when its companion cannot be written.
    const QString companion = dir + u"方法.txt"_qs;
    if (file == u"材料.txt"_qs)
        QVERIFY(TProgramFolder::writeBytes(companion, "old"));
    const QStringList before = entries(dir);

    const int code = RunWithFileSizeLimit(Limit, [&] {
        QString error;
        bool ok = false;
        if (file == u"UmamiLedger.ini"_qs) {
            TIniFile ini(path);
            ok = ini.WriteString(u"A"_qs, u"C"_qs, QString(200, u'x'));
            error = ini.LastError();
        } else if (file == u"Column.dat"_qs) {
            ok = ColumnSet::Save(dir, ColumnSet::Defaults(), &error);
        } else if (file == u"FindCareer.dat"_qs) {
            TFindCareer history;
            history.entries = {QString(100, u'塩')};
            ok = history.save(dir, &error);
        } else if (file == u"Status.txt"_qs) {
            TStatusFile status;
            status.setValue(u"Kind"_qs, QString(100, u'x'));
            ok = status.save(path, &error);
        } else if (file == u"材料.txt"_qs) {
            TFileBatch batch;
            ok = batch.stage(companion, "new", &error) && batch.stage(path, QByteArray(200, 'x'), &error)
                 && batch.commit(&error);
        } else {
            ok = TextCodec::writeFile(path, QString(200, u'x'), TextCodec::Encoding::Cp932, &error);
        }
        return outcome(ok, error);
    });
    QCOMPARE(code, int(Refused));
    QCOMPARE(TProgramFolder::readBytes(path), old);
    if (file == u"材料.txt"_qs)
        QCOMPARE(TProgramFolder::readBytes(companion), QByteArray("old"));
    QCOMPARE(entries(dir), before);
}

void TestFullDisk::endOfRunKeepsTheFilesAndSaysSo()
{
    // The end of a run writes the settings, "Column.dat", "FindCareer.dat",
    // "RSS.dat" and "Bookmark.dat": on a full disk each stays as it was and
    // the user hears about it.
    TProgramFolder folder;
    folder.addRecipe(u"カレー"_qs);
    const QStringList files = {u"UmamiLedger.ini"_qs, u"Column.dat"_qs, u"FindCareer.dat"_qs};
    QVERIFY(TProgramFolder::writeBytes(folder.file(files[0]),
                                       "[LIST]\r\nVEIWSTYLE=2\r\n[RECIPEINFORMATION]\r\nWORDWRAP=1\r\n"));
    QVERIFY(TextCodec::writeFile(folder.file(files[1]), ColumnSet::Serialize(ColumnSet::Defaults())));
    QVERIFY(TProgramFolder::writeBytes(folder.file(files[2]),
                                       TextCodec::encodeCp932(u"しお コショウ\r\n"_qs.repeated(8))));
    QList<QByteArray> before;
    for (const QString &f : files)
        before << TProgramFolder::readBytes(folder.file(f));
    // Start-up adds the "Icon" folder; nothing else may appear.
    QStringList listing = entries(folder.path()) << u"Icon"_qs;
    listing.sort();

    const int code = RunWithFileSizeLimit(Limit, [&] {
        TMessageBoxAnswerer answers;
        TRunningProgram run(folder);
        if (!run.started || !run.closeAndFinish())
            return 100;
        int reported = 0;
        for (const QString &text : std::as_const(answers.texts))
            if (text.startsWith(u"Save Error. Msg="_qs))
                ++reported;
        return reported;
    });
    // The settings twice (window keys at close, options at the end), the
    // two data files, and the feed and bookmark stores that a first run
    // would create.
    QCOMPARE(code, 6);
    for (qsizetype i = 0; i < files.size(); ++i)
        QCOMPARE(TProgramFolder::readBytes(folder.file(files[i])), before[i]);
    QCOMPARE(entries(folder.path()), listing);
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
