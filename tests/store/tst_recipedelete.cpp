/*
 * Tests deleting a recipe folder through DeleteRecipeFolder, which hands the subfolders it meets,
 * in ascending name order, to a remover passed in: either MoveFolderToTrash or RemoveFolderTree.
 * init builds the recipe Cook/カレー with two text files, a LinkPic subfolder and three links (to an
 * outside folder, to an outside file, and to nothing), and cleanup empties the trash after every
 * test. The checks confirm that link targets outside the recipe survive, that the walk stops at
 * the first entry the remover leaves standing, and that stale hidden save files go along with the
 * folder. main points HOME and XDG_DATA_HOME at a temporary folder before anything runs, so the
 * trash stays inside the test.
 */
#include "store/filebatch.h"
#include "store/recipedelete.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Deleting a recipe folder: nothing outside it may be touched.
class TestRecipeDelete : public QObject {
    Q_OBJECT
public:
    // The trash path comes from main, which derives it from the same temporary home that the
    // environment points at.
    explicit TestRecipeDelete(const QString &trash) : m_trash(trash) {}

private Q_SLOTS:
    void init();
    void cleanup();
    void emptiesFolderKeepsLinkTargets();
    void recipeThatIsALinkLosesOnlyTheLink();
    void stopsAtTheFirstEntryThatStays();
    void plainRemovalNeverFollowsLinks();
    void saveLeftoversGoWithTheFolder();

private:
    void put(const QString &path, const QByteArray &bytes = "x");
    // The trash folder is emptied after each test. m_recipe is the recipe under test, and
    // m_outside holds the targets of its links.
    QString m_trash;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_recipe;
    QString m_outside;
};

void TestRecipeDelete::put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestRecipeDelete::saveLeftoversGoWithTheFolder()
{
    // Temporary files of an interrupted save are hidden; left there they
    // would keep the folder, and the deleted recipe would come back empty.
    put(m_recipe + u"/.ul-save-Ab3_x-"_qs);
    put(m_recipe + u"/.ul-save-ZZZZZZ"_qs);
    QString failed;
    // RemoveFolderTree is wrapped in a lambda here only to show that any callable taking a path is
    // accepted as the remover.
    QCOMPARE(DeleteRecipeFolder(m_recipe, &failed, [](const QString &p) { return RemoveFolderTree(p); }),
             RecipeDeleteResult::Done);
    QVERIFY(!QFileInfo::exists(m_recipe));

    // Only names of that exact form are ours.
    const QString dir = m_dir->filePath(u"other"_qs);
    // Judging by these examples, the names that belong to a save are ".ul-save-" followed by
    // exactly six letters, digits, underscores or hyphens. Three or seven characters, or a missing
    // dot, make the name someone else's.
    const QStringList ours = {u".ul-save-Ab3_x-"_qs, u".ul-save-000000"_qs};
    const QStringList theirs = {u".ul-save-abc"_qs, u".ul-save-abcdefg"_qs, u"ul-save-abcdef"_qs, u".hidden"_qs};
    for (const QString &name : ours + theirs)
        put(dir + u'/' + name);
    // Only the two names of the exact form are removed; the other four stay.
    RemoveStaleSaveFiles(dir);
    QStringList left = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList expected = theirs;
    expected.sort();
    QCOMPARE(left, expected);
}

void TestRecipeDelete::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_recipe = m_dir->filePath(u"Cook/カレー"_qs);
    m_outside = m_dir->filePath(u"outside"_qs);
    put(m_recipe + u"/材料.txt"_qs);
    put(m_recipe + u"/方法.txt"_qs);
    put(m_recipe + u"/LinkPic/人参.jpg"_qs, "jpeg");
    put(m_outside + u"/keep/file.txt"_qs, "outside");
    put(m_outside + u"/single.txt"_qs, "single");
    // One link goes to a folder and one to a file outside the recipe, and the third points at a
    // path that does not exist.
    QVERIFY(QFile::link(m_outside + u"/keep"_qs, m_recipe + u"/dirlink"_qs));
    QVERIFY(QFile::link(m_outside + u"/single.txt"_qs, m_recipe + u"/filelink.jpg"_qs));
    QVERIFY(QFile::link(m_outside + u"/gone"_qs, m_recipe + u"/broken"_qs));
}

void TestRecipeDelete::cleanup()
{
    // Emptying the trash here keeps one test's trash checks from seeing another test's entries.
    QDir(m_trash).removeRecursively();
    m_dir.reset();
}

void TestRecipeDelete::emptiesFolderKeepsLinkTargets()
{
    put(m_recipe + u"/.hidden"_qs);
    QString failed;
    // A trailing slash on the recipe path is accepted. A hidden entry stays, so the folder itself
    // remains.
    QCOMPARE(DeleteRecipeFolder(m_recipe + u"/"_qs, &failed, MoveFolderToTrash), RecipeDeleteResult::Done);
    // A hidden entry is left alone, so the folder stays with only that in it.
    QCOMPARE(QDir(m_recipe).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u".hidden"_qs});
    QVERIFY(QFile::exists(m_trash + u"/files/LinkPic/人参.jpg"_qs));
    // The moved folder appears under files/ and gets a .trashinfo record under info/.
    QVERIFY(QFile::exists(m_trash + u"/info/LinkPic.trashinfo"_qs));
    QFile kept(m_outside + u"/keep/file.txt"_qs);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("outside"));
    QVERIFY(QFile::exists(m_outside + u"/single.txt"_qs));

    QFile::remove(m_recipe + u"/.hidden"_qs);
    put(m_recipe + u"/写真.jpg"_qs);
    // Once the hidden entry is gone, the same call removes the folder itself.
    QCOMPARE(DeleteRecipeFolder(m_recipe, &failed, MoveFolderToTrash), RecipeDeleteResult::Done);
    QVERIFY(!QFileInfo::exists(m_recipe));
}

void TestRecipeDelete::recipeThatIsALinkLosesOnlyTheLink()
{
    const QString link = m_dir->filePath(u"Cook/リンク"_qs);
    QVERIFY(QFile::link(m_outside + u"/keep"_qs, link));
    QString failed;
    // When the recipe path is itself a link, only the link is removed, even with a trailing slash,
    // and its target folder keeps its file.
    QCOMPARE(DeleteRecipeFolder(link + u"/"_qs, &failed, MoveFolderToTrash), RecipeDeleteResult::Done);
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(QFile::exists(m_outside + u"/keep/file.txt"_qs));
}

void TestRecipeDelete::stopsAtTheFirstEntryThatStays()
{
    QString failed;
    int asked = 0;
    const auto refuse = [&](const QString &) {
        ++asked;
        return false;
    };
    // Names go in ascending order: "LinkPic" is met before the Japanese
    // names, and nothing after it is touched.
    QCOMPARE(DeleteRecipeFolder(m_recipe, &failed, refuse), RecipeDeleteResult::FolderFailed);
    // failed names the entry that stayed, and the remover was asked just once.
    QCOMPARE(failed, u"LinkPic"_qs);
    QCOMPARE(asked, 1);
    QVERIFY(QFile::exists(m_recipe + u"/材料.txt"_qs));
    QVERIFY(QFile::exists(m_recipe + u"/LinkPic/人参.jpg"_qs));
    // A folder that claims success but is still there counts as a failure.
    QCOMPARE(DeleteRecipeFolder(m_recipe, &failed, [](const QString &) { return true; }),
             RecipeDeleteResult::FolderFailed);
}

void TestRecipeDelete::plainRemovalNeverFollowsLinks()
{
    QVERIFY(QFile::link(m_outside + u"/keep"_qs, m_recipe + u"/LinkPic/deeper"_qs));
    // A path that is itself a link is refused and nothing is removed.
    QVERIFY(!RemoveFolderTree(m_recipe + u"/dirlink"_qs));
    // Removing LinkPic takes the nested link "deeper" with it without entering it, so the file
    // behind that link survives.
    QVERIFY(RemoveFolderTree(m_recipe + u"/LinkPic"_qs));
    QVERIFY(!QFileInfo::exists(m_recipe + u"/LinkPic"_qs));
    QVERIFY(QFile::exists(m_outside + u"/keep/file.txt"_qs));
    QString failed;
    // With the plain remover the whole recipe goes, while both link targets outside it stay.
    QCOMPARE(DeleteRecipeFolder(m_recipe, &failed, RemoveFolderTree), RecipeDeleteResult::Done);
    QVERIFY(!QFileInfo::exists(m_recipe));
    QVERIFY(QFile::exists(m_outside + u"/keep/file.txt"_qs));
    QVERIFY(QFile::exists(m_outside + u"/single.txt"_qs));
}

int main(int argc, char **argv)
{
    // The trash of this run lives in a folder of its own, never the user's.
    QTemporaryDir home;
    // These are set before QCoreApplication and the test object exist, so every trash path the
    // code works out falls under the temporary home.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(u".local/share"_qs)));
    QCoreApplication app(argc, argv);
    TestRecipeDelete test(home.filePath(u".local/share/Trash"_qs));
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recipedelete.moc"
