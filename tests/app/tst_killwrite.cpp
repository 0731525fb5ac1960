// Every file the program writes, written by a child process that is killed
// at random moments: afterwards each file is the old one or the new one,
// whole, and what the next start (or opening the recipe) clears away leaves
// no temporary behind. The same writers on a full disk fail and keep the
// old file.
//
// UL_KILL_ROUNDS sets the kills per writer (default 30; the README's
// figures come from scripts/killwrite.sh with 300).
#include "base/inifile.h"
#include "base/textcodec.h"
#include "editing/linkstore.h"
#include "exchange/mailfile.h"
#include "feeds/feedstore.h"
#include "kitchen/shoppinglist.h"
#include "list/columnset.h"
#include "list/findcareer.h"
#include "recipe/memocanvas.h"
#include "share/shareprotocol.h"
#include "store/filebatch.h"
#include "store/recipecreate.h"
#include "store/statusfile.h"
#include "tools/iconfiles.h"
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Relative to the program folder, with a trailing slash, so writers append file names directly.
const QString Recipe = QStringLiteral("Cook/肉じゃが/");

// Generation 0 is the old content, 1 the new; the new one is larger, so a
// kill meets it half written more often.
QString textOf(int generation, const QString &word)
{
    // Generation 1 for "じゃがいも" is 12 characters ("じゃがいも" plus "、新しい行\r\n") repeated 2000 times,
    // 24,000 characters in all. Generation 0 is the five-character word alone.
    return generation == 0 ? word : QString(word + QStringLiteral("、新しい行\r\n")).repeated(2000);
}

QImage pictureOf(int generation)
{
    // A 32×32 white picture against a 300×200 dark green one. The encoded bytes differ, so old and
    // new can be told apart.
    QImage image(generation == 0 ? 32 : 300, generation == 0 ? 32 : 200, QImage::Format_RGB32);
    image.fill(generation == 0 ? Qt::white : Qt::darkGreen);
    return image;
}

// Numbers the import files so each import gets a new name. It is reset before the timed writes and
// at each round. The forked child's increments change only its own copy, never the parent's.
int importSerial = 0;

using WriteFn = std::function<bool(const QString &dir, int generation)>;

struct Writer {
    // Files checked, relative to the program folder. Empty: the recipes in
    // "Cook" are checked instead (the import).
    QStringList files;
    WriteFn write;
};

// The chain of && stops at the first stage that fails, so commit runs only when all five files are
// staged.
bool writeBatch(const QString &dir, int g)
{
    // As saving a recipe writes it: the three texts, the photo and the memo.
    const QString r = dir + Recipe;
    QByteArray jpeg;
    QBuffer jb(&jpeg);
    jb.open(QIODevice::WriteOnly);
    pictureOf(g).save(&jb, "JPEG", 90);
    QByteArray bmp;
    QBuffer bb(&bmp);
    bb.open(QIODevice::WriteOnly);
    pictureOf(g).save(&bb, "BMP");
    TFileBatch batch;
    QString error;
    return batch.stage(r + u"材料.txt"_qs, TextCodec::encodeCp932(textOf(g, u"じゃがいも"_qs)), &error)
           && batch.stage(r + u"方法.txt"_qs, TextCodec::encodeCp932(textOf(g, u"煮る"_qs)), &error)
           && batch.stage(r + u"コメント.txt"_qs, TextCodec::encodeCp932(textOf(g, u"美味"_qs)), &error)
           && batch.stage(r + u"写真.jpg"_qs, jpeg, &error) && batch.stage(r + u"手書きメモ.bmp"_qs, bmp, &error)
           && batch.commit(&error);
}

TRSSNode rssTree(int g)
{
    TRSSNode top;
    top.data.Title = u"RSS"_qs;
    // Generation 0 writes one site and generation 1 writes 300. Each site has one news item.
    for (int i = 0; i < (g == 0 ? 1 : 300); ++i) {
        TRSSNode site;
        site.Folder = false;
        site.data.Title = u"献立"_qs + QString::number(i);
        site.data.URL = u"http://127.0.0.1/feed"_qs;
        site.data.Items.append({u"Sun, 13 Dec 2026 09:30:00 +0900"_qs, u"肉じゃが"_qs, u"じゃがいも"_qs, u"http://127.0.0.1/1"_qs});
        top.Children.push_back(site);
    }
    return top;
}

TBookMarkNode bookmarkTree(int g)
{
    TBookMarkNode top;
    top.data.Title = u"BOOKMARK"_qs;
    for (int i = 0; i < (g == 0 ? 1 : 500); ++i) {
        TBookMarkNode mark;
        mark.Folder = false;
        mark.data = {u"献立"_qs + QString::number(i), u"http://127.0.0.1/"_qs + QString::number(i)};
        top.Children.push_back(mark);
    }
    return top;
}

TMailRecipe mailRecipe(int g)
{
    TMailRecipe m;
    m.Kind = u"和食"_qs;
    m.Material = textOf(g, u"じゃがいも"_qs);
    m.Method = textOf(g, u"煮る"_qs);
    return m;
}

// Built afresh on each call. The sorted keys of the map are the rows of both tests.
QMap<QString, Writer> writers()
{
    QMap<QString, Writer> w;
    w[u"Status.txt"_qs] = {{Recipe + u"Status.txt"_qs}, [](const QString &dir, int g) {
        TStatusFile s;
        // Generation 0 keeps "和食" (2 characters). Generation 1 is 9 × 2000 = 18,000 characters, so
        // left(20000) keeps all of it.
        s.setValue(TStatusFile::KindKey, textOf(g, u"和食"_qs).left(g == 0 ? 2 : 20000));
        return s.save(dir + Recipe + u"Status.txt"_qs);
    }};
    w[u"recipe texts, photo and memo"_qs] = {
        {Recipe + u"材料.txt"_qs, Recipe + u"方法.txt"_qs, Recipe + u"コメント.txt"_qs, Recipe + u"写真.jpg"_qs,
         Recipe + u"手書きメモ.bmp"_qs},
        writeBatch};
    w[u"memo bitmap"_qs] = {{Recipe + u"手書きメモ.bmp"_qs}, [](const QString &dir, int g) {
        TMemoCanvas canvas;
        canvas.bitmap() = pictureOf(g);
        return canvas.saveBitmap(dir + Recipe + u"手書きメモ.bmp"_qs, nullptr);
    }};
    w[u"Column.dat"_qs] = {{u"Column.dat"_qs}, [](const QString &dir, int g) {
        TColumnDatas columns = ColumnSet::Defaults();
        // The loop runs only for generation 1, so generation 0 saves just the defaults.
        for (int i = 0; g == 1 && i < 200; ++i)
            columns.append({u"列"_qs + QString::number(i), i, true});
        return ColumnSet::Save(dir, columns, nullptr);
    }};
    w[u"FindCareer.dat"_qs] = {{u"FindCareer.dat"_qs}, [](const QString &dir, int g) {
        TFindCareer career;
        // Generation 0 gives the single entry "しお". Generation 1 ends in "\r\n", so the split
        // gives 2000 entries plus one empty one at the end.
        career.entries = textOf(g, u"しお"_qs).split(u"\r\n"_qs);
        return career.save(dir);
    }};
    w[u"RSS.dat"_qs] = {{u"RSS.dat"_qs}, [](const QString &dir, int g) {
        TStoreFile<TRSSNode> store(dir + u"RSS.dat"_qs, RSSTopName());
        return store.Save(RSSStoreText(rssTree(g)), nullptr);
    }};
    w[u"Bookmark.dat"_qs] = {{u"Bookmark.dat"_qs}, [](const QString &dir, int g) {
        TStoreFile<TBookMarkNode> store(dir + u"Bookmark.dat"_qs, BookmarkTopName());
        return store.Save(BookmarkStoreText(bookmarkTree(g)), nullptr);
    }};
    w[u"ServerList.dat"_qs] = {{u"ServerList.dat"_qs}, [](const QString &dir, int g) {
        ShareProtocol::TServerList list;
        for (int i = 0; i < (g == 0 ? 1 : 2000); ++i)
            list.append({u"台所"_qs + QString::number(i), u"192.168.1.20"_qs});
        return ShareProtocol::WriteServerList(dir + u"ServerList.dat"_qs, list);
    }};
    w[u"ShoppingList.dat"_qs] = {{u"ShoppingList.dat"_qs}, [](const QString &dir, int g) {
        TShoppingList list;
        for (int i = 0; i < (g == 0 ? 1 : 300); ++i)
            list.recipes.append({u"肉じゃが"_qs + QString::number(i), 4, 2,
                                 {u"じゃがいも 3個"_qs, u"牛肉 200g"_qs, u"醤油 大さじ2"_qs}});
        if (g == 1)
            list.checkedKeys.insert(TShoppingList::KeyOf(u"牛肉"_qs));
        return list.save(dir + TShoppingList::FileName);
    }};
    w[u"settings file"_qs] = {{u"UmamiLedger.ini"_qs}, [](const QString &dir, int g) {
        TIniFile ini(dir + u"UmamiLedger.ini"_qs);
        // Generation 1 is exactly TIniFile::MaxValueLength characters.
        return ini.WriteString(u"Option"_qs, u"GROUPLIST"_qs,
                               g == 0 ? u"和食"_qs : QString(TIniFile::MaxValueLength, u'和'));
    }};
    w[u"icon"_qs] = {{u"Icon/鍋.bmp"_qs}, [](const QString &dir, int g) {
        return IconFiles::WriteIconBitmap(pictureOf(g), dir + u"Icon/鍋.bmp"_qs, nullptr);
    }};
    w[u"picture link"_qs] = {{Recipe + u"LinkPic/卵.jpg"_qs}, [](const QString &dir, int g) {
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        pictureOf(g).save(&b, "JPEG", 90);
        return LinkStore::WritePicture(dir + Recipe + u"LinkPic/卵.jpg"_qs, jpeg);
    }};
    w[u"export (.ulr)"_qs] = {{u"肉じゃが.ulr"_qs}, [](const QString &dir, int g) {
        return TextCodec::writeBytes(MailExportTarget(dir + u"肉じゃが"_qs), BuildMailFile(mailRecipe(g)));
    }};
    // No files are listed, so recipesWhole checks this writer instead.
    w[u"import (.ulr)"_qs] = {{}, [](const QString &dir, int g) {
        // Each write imports a new name (a link to the one source file).
        const QString name = u"in/r"_qs + QString::number(g == 0 ? 0 : ++importSerial) + u".ulr"_qs;
        // The relative target resolves inside "in", so every name points at in/source.ulr written
        // by prepare.
        QFile::link(u"source.ulr"_qs, dir + name);
        return ImportMailFile(dir + u"Cook"_qs, {}, dir + name).outcome == MailImportOutcome::Imported;
    }};
    return w;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // A missing file reads as "<missing>", which matches neither the old nor the new content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every entry under the folder, hidden ones included, relative to it.
QStringList listing(const QString &dir)
{
    QStringList names;
    // QDir::System also lists entries such as broken symbolic links.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // "in" holds the test's own sources.
    while (it.hasNext()) {
        const QString name = it.next().mid(dir.size());
        if (!name.startsWith(u"in"_qs))
            names << name;
    }
    names.sort();
    return names;
}

// What the next start does (the program folder, "Cook" and "Icon"), and
// opening each recipe.
void nextStart(const QString &dir)
{
    // The same clearing the next start does for the program folder, "Icon" and "Cook", followed by
    // what opening each recipe clears.
    TextCodec::removeOwnTemporaries(dir);
    TextCodec::removeOwnTemporaries(dir + u"Icon"_qs);
    RemoveAbandonedRecipeFolders(dir + u"Cook"_qs);
    for (const QString &r : QDir(dir + u"Cook"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        RemoveStaleSaveFiles(dir + u"Cook/"_qs + r);
}

void prepare(const QString &dir)
{
    QDir().mkpath(dir + Recipe + u"LinkPic"_qs);
    QDir().mkpath(dir + u"Icon"_qs);
    QDir().mkpath(dir + u"in"_qs);
    TextCodec::writeBytes(dir + u"in/source.ulr"_qs, BuildMailFile(mailRecipe(1)));
}

// The import's check: every recipe in "Cook" is whole.
bool recipesWhole(const QString &dir, const QByteArray &ingredients, QString *bad)
{
    for (const QString &r : QDir(dir + u"Cook"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // 肉じゃが is the recipe the other writers use. Every other folder in "Cook" comes from an
        // import.
        if (r == u"肉じゃが"_qs)
            continue;
        // Each imported recipe must have the same ingredients bytes as the first import and must
        // also have a Status.txt.
        if (readBytes(dir + u"Cook/"_qs + r + u"/材料.txt"_qs) != ingredients
            || !QFile::exists(dir + u"Cook/"_qs + r + u"/Status.txt"_qs)) {
            *bad = r;
            return false;
        }
    }
    return true;
}

} // namespace

class TestKillWrite : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both tests use the same rows, one per writer.
    void killedWriterLeavesOldOrNew_data() { table(); }
    void killedWriterLeavesOldOrNew();
    void fullDiskKeepsTheOldFile_data() { table(); }
    void fullDiskKeepsTheOldFile();

private:
    void table()
    {
        QTest::addColumn<QString>("writer");
        for (const QString &name : writers().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
};

void TestKillWrite::killedWriterLeavesOldOrNew()
{
    QFETCH(QString, writer);
    const Writer w = writers().value(writer);
    // qEnvironmentVariableIntValue gives 0 for a value that does not parse, which means no rounds.
    const int rounds = qEnvironmentVariableIsSet("UL_KILL_ROUNDS") ? qEnvironmentVariableIntValue("UL_KILL_ROUNDS") : 30;

    QTemporaryDir tmp;
    const QString dir = tmp.path() + u'/';
    prepare(dir);
    // The new content, then the old one, timed: the kills fall within a few
    // writes' time.
    QElapsedTimer timer;
    timer.start();
    importSerial = 0;
    QVERIFY(w.write(dir, 1));
    // At least 100,000 ns, so a very fast write still leaves a usable spread of delays.
    const qint64 writeNs = qMax<qint64>(timer.nsecsElapsed(), 100'000);
    QList<QByteArray> fresh;
    for (const QString &f : w.files)
        fresh << readBytes(dir + f);
    const QByteArray imported = readBytes(dir + u"Cook/r1/材料.txt"_qs);
    // For the import, the r1 recipe from the timed write is removed. The expected listing then
    // holds only the r0 import, and the reference ingredients must have been read.
    if (w.files.isEmpty()) {
        QDir(dir + u"Cook/r1"_qs).removeRecursively();
        QVERIFY(!imported.startsWith("<missing>"));
    }
    // The old content is written last, so every round starts from it and the listing taken next
    // describes it.
    QVERIFY(w.write(dir, 0));
    QList<QByteArray> old;
    for (const QString &f : w.files)
        old << readBytes(dir + f);
    const QStringList expected = listing(dir);

    int midWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        // Round 0's child names its imports from 100001 up, round 1's from 200001 up, and so on.
        // Recipes left by earlier rounds are never written over.
        importSerial = (round + 1) * 100000;
        // Flushes stdio before fork so the child cannot write out the parent's buffered output a
        // second time.
        std::fflush(nullptr);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // The child alternates new and old (1, 0, 1, …) and never returns. Only SIGKILL ends
            // it.
            for (int g = 1;; g ^= 1)
                w.write(dir, g);
        }
        // The delay is uniform in [20,000, 3·writeNs + 20,000) ns. With writeNs at 1 ms, for
        // example, the kill lands between 0.02 and 3.02 ms, and usleep takes that figure divided
        // by 1000 in microseconds.
        const qint64 delay = QRandomGenerator::global()->bounded(qint64(3 * writeNs)) + 20'000;
        usleep(useconds_t(delay / 1000));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Reaps the child, retrying when a signal interrupts waitpid.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Counts rounds that left extra or missing entries before the clearing. The count is only
        // reported.
        if (listing(dir) != expected)
            ++midWrite;
        for (qsizetype i = 0; i < w.files.size(); ++i) {
            const QByteArray now = readBytes(dir + w.files[i]);
            // Each checked file must equal its old or its new bytes exactly. A missing file fails.
            QVERIFY2(now == old[i] || now == fresh[i],
                     qPrintable(u"round %1: %2 is neither the old nor the new file (%3 bytes)"_qs.arg(round).arg(w.files[i]).arg(now.size())));
        }
        QString bad;
        QVERIFY2(recipesWhole(dir, imported, &bad), qPrintable(u"round %1: recipe %2 is not whole"_qs.arg(round).arg(bad)));
        // After the next start's clearing, the folder must look as it did before the round.
        nextStart(dir);
        QStringList now = listing(dir);
        // Every round may add imported recipes, so the Cook/r entries are dropped from both
        // listings before they are compared.
        if (w.files.isEmpty()) {
            // Imported recipes stay; nothing else may.
            now.removeIf([](const QString &n) { return n.startsWith(u"Cook/r"_qs); });
            QStringList base = expected;
            base.removeIf([](const QString &n) { return n.startsWith(u"Cook/r"_qs); });
            QCOMPARE(now, base);
        } else {
            QStringList extra = now;
            extra.removeIf([&](const QString &n) { return expected.contains(n); });
            QVERIFY2(now == expected, qPrintable(u"round %1: left after the next start: "_qs.arg(round) + extra.join(u", "_qs)));
        }
        // Back to the old content for the next round.
        if (!w.files.isEmpty())
            for (qsizetype i = 0; i < w.files.size(); ++i)
                QVERIFY(TextCodec::writeBytes(dir + w.files[i], old[i]));
    }
    qInfo("%s: %d kills, %d of them left something to clear away", qPrintable(writer), rounds, midWrite);
}

void TestKillWrite::fullDiskKeepsTheOldFile()
{
    QFETCH(QString, writer);
    const Writer w = writers().value(writer);
    QTemporaryDir tmp;
    const QString dir = tmp.path() + u'/';
    prepare(dir);
    QVERIFY(w.write(dir, 0));
    QList<QByteArray> old;
    for (const QString &f : w.files)
        old << readBytes(dir + f);
    const QStringList before = listing(dir);
    // Room for the old files, not for the new ones.
    const int code = RunWithFileSizeLimit(256, [&] { return w.write(dir, 1) ? 1 : 0; });
    QCOMPARE(code, 0);
    for (qsizetype i = 0; i < w.files.size(); ++i)
        QCOMPARE(readBytes(dir + w.files[i]), old[i]);
    // A failed write clears up after itself at once.
    QCOMPARE(listing(dir), before);
}

QTEST_MAIN(TestKillWrite)
#include "tst_killwrite.moc"
