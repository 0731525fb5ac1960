// Creating a recipe folder: it appears whole or not at all, a cut-off
// creation leaves only a hidden staging folder that the next start removes,
// and no name with a control character becomes a recipe.
#include "base/textcodec.h"
#include "store/recipecreate.h"
#include "store/recipenames.h"
#include "store/statusfile.h"
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList listing(const QString &dir)
{
    // Hidden and system entries are included, so a leftover staging folder shows up. The sort
    // compares UTF-16 code units, which puts Status.txt before the kana and kanji names.
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

void put(const QString &path, const QByteArray &bytes = "x")
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    // The default content is a single byte, enough to make a non-empty file.
    f.write(bytes);
}

TNewRecipeFiles bigRecipe()
{
    TNewRecipeFiles files;
    files.ingredients = QStringLiteral("鶏肉\n");
    files.method = QStringLiteral("焼く\n");
    files.comment = QStringLiteral("メモ");
    // Large enough that writing it takes a while.
    files.photoJpeg = QByteArray(48 * 1024 * 1024, 'j');
    return files;
}

TStatusFile dateOnly()
{
    // A status holding only the date. Its toBytes() size is later used to check that Status.txt
    // was written in full.
    TStatusFile status;
    status.setValue(TStatusFile::DateKey, QStringLiteral("2026/01/02"));
    return status;
}

} // namespace

class TestRecipeCreate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void createsTheFiles();
    void killedCreationLeavesNoHalfRecipe();
    void refusalsLeaveNothing_data();
    void refusalsLeaveNothing();
    void abandonedStagingFolders_data();
    void abandonedStagingFolders();
    void controlCharactersAreRefused_data();
    void controlCharactersAreRefused();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cook;
};

void TestRecipeCreate::init()
{
    // Runs before each test. Replacing the pointer deletes the previous test's folder, so every
    // test starts with an empty Cook.
    m_dir = std::make_unique<QTemporaryDir>();
    m_cook = m_dir->filePath(u"Cook"_qs);
    QVERIFY(QDir().mkpath(m_cook));
}

void TestRecipeCreate::createsTheFiles()
{
    TNewRecipeFiles files;
    files.ingredients = u"卵\n塩"_qs;
    files.method = u"混ぜる"_qs;
    QString error;
    QVERIFY2(CreateRecipeFolder(m_cook, u"卵焼き"_qs, files, dateOnly(), &error), qPrintable(error));
    // Only the finished folder shows in Cook, with no staging folder beside it. The comment and
    // photo were left empty, and no files were written for them.
    QCOMPARE(listing(m_cook), QStringList{u"卵焼き"_qs});
    const QString dir = m_cook + u"/卵焼き/"_qs;
    QCOMPARE(listing(dir), (QStringList{u"Status.txt"_qs, u"方法.txt"_qs, u"材料.txt"_qs}));
    QFile ingredients(dir + u"材料.txt"_qs);
    QVERIFY(ingredients.open(QIODevice::ReadOnly));
    // The line feed is written as CRLF, and the text is encoded in code page 932.
    QCOMPARE(ingredients.readAll(), TextCodec::encodeCp932(u"卵\r\n塩"_qs));
    // A recipe folder gets the permissions any new folder gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
    // Reading the umask means setting it and putting it straight back. For example, a umask of 022
    // expects a mode of 0755.
    QCOMPARE(st.st_mode & 0777, 0777 & ~mask);
}

void TestRecipeCreate::killedCreationLeavesNoHalfRecipe()
{
    // The run is killed the moment the recipe's name shows in "Cook", and
    // then at moments spread over the creation: each time either there is
    // no recipe or a whole one, and the clean-up of the next start leaves
    // nothing hidden behind.
    const TNewRecipeFiles files = bigRecipe();
    const TStatusFile status = dateOnly();
    const QByteArray big = QFile::encodeName(m_cook + u"/big"_qs);
    // A delay of -1 waits for the name to appear. The other values kill the child at fixed numbers
    // of microseconds after the fork.
    for (int delayUs : {-1, 0, 2000, 5000, 10000, 20000, 40000, 80000}) {
        // Flushing before fork keeps buffered output from being written twice, once by each
        // process.
        std::fflush(nullptr);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            QString error;
            // _exit leaves the child without running exit handlers or destroying the copied test
            // objects, so the parent's temporary folder is not removed by the child.
            _exit(CreateRecipeFolder(m_cook, u"big"_qs, files, status, &error) ? 0 : 1);
        }
        bool ended = false;
        if (delayUs < 0) {
            // Wait for the name to appear (or the child to end).
            struct stat st;
            // lstat counts the name as present in any form, even a link. The loop also ends if the
            // child exits before the name ever shows.
            while (::lstat(big.constData(), &st) != 0 && !ended)
                ended = waitpid(pid, nullptr, WNOHANG) == pid;
        } else {
            usleep(useconds_t(delayUs));
        }
        // The child is killed only when it is not already known to have ended; waitpid then reaps
        // it.
        if (!ended) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }

        const QString dir = m_cook + u"/big"_qs;
        // If the folder exists at all, it must be complete: all five files are present, and both
        // the photo and Status.txt have their full sizes.
        if (QFileInfo::exists(dir)) {
            QCOMPARE(listing(dir), (QStringList{u"Status.txt"_qs, u"コメント.txt"_qs, u"写真.jpg"_qs,
                                                u"方法.txt"_qs, u"材料.txt"_qs}));
            QCOMPARE(QFileInfo(dir + u"/写真.jpg"_qs).size(), files.photoJpeg.size());
            QCOMPARE(QFileInfo(dir + u"/Status.txt"_qs).size(), status.toBytes().size());
            QVERIFY(QDir(dir).removeRecursively());
        }
        // Whatever the kill left behind, the start-up clean-up must leave Cook empty, with no
        // hidden staging folder.
        RemoveAbandonedRecipeFolders(m_cook);
        QCOMPARE(listing(m_cook), QStringList());
    }
}

void TestRecipeCreate::refusalsLeaveNothing_data()
{
    QTest::addColumn<QString>("taken"); // "folder", "file" or empty
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("name of an empty folder") << u"folder"_qs << false;
    QTest::newRow("name of a plain file") << u"file"_qs << false;
    QTest::newRow("disk full") << QString() << true;
}

void TestRecipeCreate::refusalsLeaveNothing()
{
    QFETCH(QString, taken);
    QFETCH(bool, diskFull);
    const QString path = m_cook + u"/カレー"_qs;
    // The name is taken either by an empty folder or by a plain file before the attempt; the
    // disk-full row takes no name.
    if (taken == u"folder")
        QVERIFY(QDir().mkdir(path));
    else if (taken == u"file")
        put(path);
    const QStringList before = listing(m_cook);
    TNewRecipeFiles files;
    files.ingredients = QString(500, u'x');
    const auto create = [&] {
        QString error;
        const bool ok = CreateRecipeFolder(m_cook, u"カレー"_qs, files, dateOnly(), &error);
        // Yields 1 on success, 2 on a failure without a message, and 0 on a failure with a
        // message. Only 0 passes the check below.
        return ok ? 1 : error.isEmpty() ? 2 : 0;
    };
    // The 500-character ingredients cannot fit under the file size limit passed here, so the write
    // fails part way through.
    QCOMPARE(diskFull ? RunWithFileSizeLimit(64, create) : create(), 0);
    // A refusal leaves Cook exactly as it was before, and the empty folder that held the name
    // stays empty.
    QCOMPARE(listing(m_cook), before);
    if (taken == u"folder")
        QCOMPARE(listing(path), QStringList());
}

void TestRecipeCreate::abandonedStagingFolders_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<bool>("removed");
    // These are the names a creation writes, plus a save temporary file. A staging folder holding
    // only these is treated as abandoned.
    const QStringList ours = {u"材料.txt"_qs, u"方法.txt"_qs, u"Status.txt"_qs, u"写真.jpg"_qs,
                              u".ul-save-Ab12Cd"_qs};
    QTest::newRow("a creation cut off") << u".ul-new-Ab12Cd"_qs << ours << true;
    QTest::newRow("cut off before any file") << u".ul-new-0a9Z8y"_qs << QStringList() << true;
    // Any other file or any subfolder marks the staging folder as not plainly ours, and it is
    // kept.
    QTest::newRow("holding a file of the user's") << u".ul-new-Ab12Cd"_qs << (QStringList(ours) << u"notes.txt"_qs)
                                                  << false;
    QTest::newRow("holding a folder") << u".ul-new-Ab12Cd"_qs << QStringList{u"LinkPic/a.jpg"_qs} << false;
    // The suffix is shorter than the six characters of the other rows, and a name without the
    // leading dot is not a staging name, so neither is removed.
    QTest::newRow("another name") << u".ul-new-Ab12"_qs << ours << false;
    QTest::newRow("not hidden") << u"ul-new-Ab12Cd"_qs << ours << false;
}

void TestRecipeCreate::abandonedStagingFolders()
{
    QFETCH(QString, name);
    QFETCH(QStringList, contents);
    QFETCH(bool, removed);
    const QString dir = m_cook + u'/' + name;
    QVERIFY(QDir().mkpath(dir));
    for (const QString &file : contents)
        put(dir + u'/' + file);
    // A link of that name to a folder elsewhere is never followed.
    const QString outside = m_dir->filePath(u"outside"_qs);
    put(outside + u"/材料.txt"_qs);
    // The link carries a staging name but points to a folder outside Cook.
    QVERIFY(QFile::link(outside, m_cook + u"/.ul-new-Lnk123"_qs));
    RemoveAbandonedRecipeFolders(m_cook);
    QCOMPARE(QFileInfo::exists(dir), !removed);
    // A folder that is not plainly ours is left whole.
    if (!removed)
        for (const QString &file : contents)
            QVERIFY2(QFileInfo::exists(dir + u'/' + file), qPrintable(file));
    // After the clean-up the link is still a link and its target's file is still there.
    QVERIFY(QFileInfo(m_cook + u"/.ul-new-Lnk123"_qs).isSymLink());
    QVERIFY(QFileInfo::exists(outside + u"/材料.txt"_qs));
}

void TestRecipeCreate::controlCharactersAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::newRow("tab") << u"卵\t焼き"_qs << true;
    QTest::newRow("line feed") << u"卵\n焼き"_qs << true;
    QTest::newRow("carriage return") << u"卵\r焼き"_qs << true;
    QTest::newRow("escape") << u"卵\x1b焼き"_qs << true;
    QTest::newRow("delete") << u"卵\x7f焼き"_qs << true;
    // Besides C0 controls and DEL, the C1 next line and the Unicode line and paragraph separators
    // are refused too.
    QTest::newRow("C1 next line") << u"卵\u0085焼き"_qs << true;
    QTest::newRow("line separator") << u"卵\u2028焼き"_qs << true;
    QTest::newRow("paragraph separator") << u"卵\u2029焼き"_qs << true;
    // The ideographic space and the plain blank are characters, not controls, so both are
    // accepted.
    QTest::newRow("ideographic space is a character") << u"卵\u3000焼き"_qs << false;
    QTest::newRow("blank") << u"卵 焼き"_qs << false;
}

void TestRecipeCreate::controlCharactersAreRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QCOMPARE(CheckRecipeName(name),
             refused ? RecipeNameProblem::BadCharacter : RecipeNameProblem::None);
    QString error;
    // Creation follows the name check: it fails exactly when the check reports a bad character.
    QCOMPARE(CreateRecipeFolder(m_cook, name, TNewRecipeFiles(), dateOnly(), &error), !refused);
    if (refused) {
        // The user sees this fixed message, and nothing is created in Cook.
        QCOMPARE(error, u"料理名に使用できない文字が含まれています。"_qs);
        QCOMPARE(listing(m_cook), QStringList());
    }
}

QTEST_GUILESS_MAIN(TestRecipeCreate)
#include "tst_recipecreate.moc"
