/*
 * Runs the whole program in a scratch program folder through the TProgramFolder and
 * TRunningProgram helpers, then checks what it shows and what it leaves on disk. The cases cover
 * the files made on a first run, leaving recipes untouched, handing a second start over to the
 * running copy, start-up steps that fail and what is written back afterwards, removal of what a
 * killed run left behind, and settings too large for the screen. TMessageBoxAnswerer collects the
 * texts of message boxes in its texts list. TPaintWatch notes what the splash and progress windows
 * paint while scans run.
 */
#include "store/iconlists.h"
#include "base/inifile.h"
#include "app/mainform.h"
#include "app/singleinstance.h"
#include "app/splashform.h"
#include "app/startup.h"
#include "list/columnset.h"
#include "list/listcolumnselectform.h"
#include "list/recipelistpanel.h"
#include "recipe/memocanvas.h"
#include "recipe/recipepanes.h"
#include "base/progressform.h"
#include "base/textcodec.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTcpServer>
#include <QSignalSpy>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstRunLeavesExactlyTheDefaultFiles();
    void runDoesNotTouchRecipes();
    void secondCopyWakesTheFirstAndEnds();
    void recipeFolderThatCannotBeMadeEndsTheProgram();
    void userIconsFollowTheBuiltInOnes();
    void unreadableIconStopsTheSetUp();
    void damagedColumnFileStopsTheSetUp();
    void failedSetUpWritesBackOnlyWhatItRead_data();
    void failedSetUpWritesBackOnlyWhatItRead();
    void columnsChosenAfterAFailedStartAreWritten();
    void leftoversOfAKilledRunAreRemoved();
    void settingsThatCannotBeRight();
    void mainWindowKeys_data();
    void mainWindowKeys();
    void closingMaximisedKeepsThePosition();
    void splashShowsTheVersion();
    void networkErrorsInJapanese();
    void slowScansCountTheirEntries();
    void namesThatAreNotUtf8AreToldOfOnce();
};

void TestStartup::initTestCase()
{
    // Done once for the whole process, before any program below is built.
    SetUpApplication(*qApp);
}

void TestStartup::firstRunLeavesExactlyTheDefaultFiles()
{
    TProgramFolder folder;
    {
        TRunningProgram run(folder);
        QVERIFY(run.started);
        run.main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.main()));
        QVERIFY(run.closeAndFinish());
    }
    QVERIFY(QFileInfo(folder.cookDir()).isDir());
    QVERIFY(QFileInfo(folder.file(QStringLiteral("Icon"))).isDir());
    const QByteArray expected = TProgramFolder::readBytes(QStringLiteral(UL_TEST_DATA "/first-run.ini"));
    // The settings file must equal the same first-run fixture the settings-key tests compare
    // against.
    QCOMPARE(TProgramFolder::readBytes(folder.file(QStringLiteral("UmamiLedger.ini"))), expected);
    const QByteArray column = TProgramFolder::readBytes(folder.file(QStringLiteral("Column.dat")));
    // Column.dat is XML declared as Shift_JIS, with CRLF line ends and three-space indentation,
    // and holds 12 columns by default.
    QVERIFY(column.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<Document>\r\n   <List>\r\n"));
    QCOMPARE(column.count("<Column>"), 12);
}

void TestStartup::runDoesNotTouchRecipes()
{
    TProgramFolder folder;
    // This recipe's last text carries a Kind line and an unknown NiceValue key, which the run must
    // leave as written.
    folder.addRecipe(QStringLiteral("カレー"), QStringLiteral("玉ねぎ 1個\r\n"), QStringLiteral("煮る"),
                     QStringLiteral("Kind=洋食\r\nNiceValue=x\r\n"));
    // A stray file and a hidden folder sit beside the recipes, so the snapshot also covers entries
    // that are not recipes.
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/メモ.txt"), "plain");
    const QByteArray utf8 = "\xEF\xBB\xBF" "Kind=\xE5\x92\x8C\xE9\xA3\x9F\r\n";
    folder.addRecipe(QStringLiteral("味噌汁"));
    // Overwrites the second recipe's Status.txt with the bytes in utf8, so a file not written by
    // addRecipe is checked as well.
    TProgramFolder::writeBytes(folder.cookDir() + QStringLiteral("/味噌汁/Status.txt"), utf8);
    QDir(folder.cookDir()).mkdir(QStringLiteral(".hidden"));
    // Each entry records the path, the modification time to the millisecond and the content in
    // hex, sorted. Any rewrite changes the list, even one that writes the same content.
    const auto snapshot = [&] {
        QStringList all;
        QDirIterator it(folder.cookDir(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            all << p + QLatin1Char(' ') + QFileInfo(p).lastModified().toString(Qt::ISODateWithMs)
                       + QString::fromLatin1(TProgramFolder::readBytes(p).toHex());
        }
        all.sort();
        return all;
    };
    const QStringList before = snapshot();
    {
        TRunningProgram run(folder);
        run.main()->show();
        QCOMPARE(run.main()->m_CookItems.size(), 3);
        // The count label shows the entries shown and the total.
        QCOMPARE(run.main()->listPanel()->CountText(), QStringLiteral("表示数 : 3 / 3"));
        QVERIFY(run.closeAndFinish());
    }
    QCOMPARE(snapshot(), before);
}

void TestStartup::secondCopyWakesTheFirstAndEnds()
{
    // The process id keeps this instance name apart from that of any other test process.
    const QString name = QStringLiteral("ul-test-instance-") + QString::number(QCoreApplication::applicationPid());
    TSingleInstance first(name);
    // With no copy listening yet, activation fails (200 is passed as its wait), which shows that
    // the name is free.
    QVERIFY(!first.activateRunningCopy({}, 200));
    QVERIFY(first.listen());
    QSignalSpy woken(&first, &TSingleInstance::activationRequested);

    // A second program run on another folder with the same instance name
    // ends at once and writes nothing.
    TProgramFolder folder;
    TStartupOptions options = folder.options();
    options.instanceName = name;
    bool started = true;
    // Deferred with a zero timer, so the second program is built and started inside the event loop
    // that QTRY_COMPARE turns while it polls the spy.
    QTimer::singleShot(0, [&] {
        TUmamiLedgerApp second(options);
        started = second.start();
    });
    QTRY_COMPARE(woken.count(), 1);
    QVERIFY(!started);
    // The folder stays empty: no settings file, Cook folder or Icon folder was made.
    QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestStartup::recipeFolderThatCannotBeMadeEndsTheProgram()
{
    TProgramFolder folder;
    // A file at the Cook path makes creating the folder fail.
    TProgramFolder::writeBytes(folder.cookDir(), "not a folder");
    TMessageBoxAnswerer answers;
    TRunningProgram run(folder);
    QVERIFY(run.main()->terminateRequested());
    QVERIFY(!answers.texts.isEmpty());
    QCOMPARE(answers.texts.first(), QStringLiteral("フォルダの作成に失敗しました. FolderPath=") + folder.cookDir());
    // The requested end still gives exit code 0.
    QCOMPARE(run.app.exec(), 0);
}

void TestStartup::userIconsFollowTheBuiltInOnes()
{
    TProgramFolder folder;
    // A plain red 20 by 20 bitmap, saved under two names that differ in letter case.
    QImage bmp(20, 20, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    QDir().mkpath(folder.file(QStringLiteral("Icon")));
    QVERIFY(bmp.save(folder.file(QStringLiteral("Icon/Z.BMP")), "BMP"));
    QVERIFY(bmp.save(folder.file(QStringLiteral("Icon/a.bmp")), "BMP"));
    // A file that is not a .bmp is not taken as an icon; only the two bitmaps add to the count.
    TProgramFolder::writeBytes(folder.file(QStringLiteral("Icon/readme.txt")), "x");
    folder.addRecipe(QStringLiteral("r"), QStringLiteral("x"), QStringLiteral("y"),
                     QStringLiteral("Icon=3\r\nImageFileName=z.bmp\r\n"));
    TRunningProgram run(folder);
    const TIconLists &icons = run.main()->m_Icons;
    QCOMPARE(icons.count(), TIconLists::BuiltInCount + 2);
    QCOMPARE(icons.ImageList16.size(), icons.ImageList32.size());
    // User icons are ordered without regard to case, a.bmp before Z.BMP, and take the indices
    // after the built-in ones, here 33 and 34.
    QCOMPARE(icons.tables.pImageFileNameTable, (QStringList{QStringLiteral("a.bmp"), QStringLiteral("Z.BMP")}));
    QCOMPARE(icons.tables.pImageIndexTable, (QStringList{QStringLiteral("33"), QStringLiteral("34")}));
    QCOMPARE(icons.icon32(34).size(), QSize(32, 32));
    // The whole bitmap is one colour: that of its top-left pixel, so it is
    // all transparent.
    QCOMPARE(icons.icon16(33).toImage().pixelColor(5, 5).alpha(), 0);
    // z.bmp matches Z.BMP regardless of case and wins over Icon=3, which gives index 34.
    QCOMPARE(run.main()->m_CookItems.first().ImageIndex, 34);
    run.closeAndFinish();
}

void TestStartup::unreadableIconStopsTheSetUp()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    // A file with a bitmap name but junk content makes loading the icons fail.
    TProgramFolder::writeBytes(folder.file(QStringLiteral("Icon/bad.bmp")), "this is no bitmap");
    TMessageBoxAnswerer answers;
    TRunningProgram run(folder);
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().startsWith(QStringLiteral("起動エラー. Msg=")));
    // The steps after the icons were skipped: nothing was scanned.
    QCOMPARE(run.main()->m_CookItems.size(), 0);
    run.closeAndFinish();
}

void TestStartup::damagedColumnFileStopsTheSetUp()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("r"));
    // An XML start that never closes.
    TProgramFolder::writeBytes(folder.file(QStringLiteral("Column.dat")), "<Document><List>");
    TMessageBoxAnswerer answers;
    TRunningProgram run(folder);
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().startsWith(QStringLiteral("起動エラー. Msg=")));
    QCOMPARE(run.main()->m_CookItems.size(), 0);
    run.main()->close();
}

void TestStartup::failedSetUpWritesBackOnlyWhatItRead_data()
{
    QTest::addColumn<QString>("fault");
    // Two faults at different steps: the column file itself, or the icons, which stop the set-up
    // before the column file is read.
    QTest::newRow("damaged column file") << u"Column.dat"_qs;
    QTest::newRow("picture in Icon that is no bitmap") << u"Icon"_qs;
}

void TestStartup::failedSetUpWritesBackOnlyWhatItRead()
{
    // The set-up stops early: at the end neither "Column.dat" nor the main
    // window's keys may be written from what was never read.
    QFETCH(QString, fault);
    TProgramFolder folder;
    folder.addRecipe(u"r"_qs);
    const QString ini = folder.file(u"UmamiLedger.ini"_qs);
    // Main window keys as an earlier run would have written them; the test checks that they
    // survive byte for byte.
    const QByteArray keys = "[RECIPEINFORMATION]\r\nWORDWRAP=1\r\n"
                            "[FORM]\r\nLEFT=7\r\nTOP=9\r\nWIDTH=1000\r\nHEIGHT=700\r\nWINDOWSTATE=1\r\n"
                            "[COOKPANEL]\r\nWIDTH=400\r\n[SUBPANEL]\r\nHEIGHT=300\r\n"
                            "[PICTUREPANEL]\r\nWIDTH=150\r\n[LIST]\r\nVEIWSTYLE=2\r\n"
                            "[FONT]\r\nSIZE=1\r\n[MODE]\r\nONLYVIEW=0\r\n";
    TProgramFolder::writeBytes(ini, keys);
    // Column.dat is written in CP932.
    QByteArray column = TextCodec::encodeCp932(u"<Document><List>"_qs);
    if (fault == u"Icon"_qs) {
        TProgramFolder::writeBytes(folder.file(u"Icon/bad.bmp"_qs), "this is no bitmap");
        // A sound column file that the set-up never reaches.
        column = TextCodec::encodeCp932(ColumnSet::Serialize({TColumnData{u"料理名"_qs, 77, true}}));
    }
    TProgramFolder::writeBytes(folder.file(u"Column.dat"_qs), column);
    {
        TMessageBoxAnswerer answers;
        TRunningProgram run(folder);
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().startsWith(u"起動エラー. Msg="_qs));
        // No recipe is selected, so no command that needs one is offered.
        for (const char16_t *name : {u"miRecipeDelete", u"miRecipeRename", u"miPrint", u"miRecipeSave"})
            QVERIFY2(!run.main()->action(QString::fromUtf16(name))->isEnabled(), qPrintable(QString::fromUtf16(name)));
        QVERIFY(!run.main()->panes()->tbtnSave->isEnabled());
        run.main()->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.main()));
        QVERIFY(run.closeAndFinish());
        // Closing the program adds no second message.
        QCOMPARE(answers.texts.size(), 1);
    }
    // In both rows Column.dat stays as it was: the damaged file is not replaced by defaults, and
    // the sound one is not rewritten.
    QCOMPARE(TProgramFolder::readBytes(folder.file(u"Column.dat"_qs)), column);
    // The keys stand as they were; the options (read at their place) follow.
    const QByteArray after = TProgramFolder::readBytes(ini);
    QVERIFY2(after.startsWith(keys), after.constData());
    // The COOKELEMENT section shows that the options were still written after the unchanged keys.
    QVERIFY(after.contains("[COOKELEMENT]"));
}

void TestStartup::columnsChosenAfterAFailedStartAreWritten()
{
    // A damaged "Column.dat" stays as it is, unless the user chooses the
    // columns anew: then his choice is what the next start reads.
    TProgramFolder folder;
    folder.addRecipe(u"r"_qs);
    const QString file = folder.file(u"Column.dat"_qs);
    TProgramFolder::writeBytes(file, "<Document><List>");
    {
        TMessageBoxAnswerer answers;
        TRunningProgram run(folder);
        QCOMPARE(answers.texts.size(), 1);
        // Registered before the trigger because the dialog runs modally inside trigger(). The
        // callback chooses the defaults and then queues the click on BitBtn1, so the click happens
        // after the callback returns, inside the dialog's own loop.
        whenModal([](QWidget *dialog) {
            auto *form = qobject_cast<TListColumnSelectForm *>(dialog);
            QVERIFY(form);
            form->Button5->click(); // 初期設定
            QMetaObject::invokeMethod(form->BitBtn1, "click", Qt::QueuedConnection);
        });
        run.main()->action(u"miDisplayDetailConfig"_qs)->trigger();
        QVERIFY(run.closeAndFinish());
        QCOMPARE(answers.texts.size(), 1);
    }
    TColumnDatas columns;
    QString error;
    QVERIFY2(ColumnSet::Load(folder.path(), &columns, &error), qPrintable(error));
    // The file now loads and holds the default column set.
    QCOMPARE(columns.size(), ColumnSet::Defaults().size());
}

void TestStartup::leftoversOfAKilledRunAreRemoved()
{
    // What a killed run left behind goes at the next start: the program's
    // own temporary files and the staging folder of a recipe it was
    // creating. The user's files stay, however much they look like backups
    // of the program's files.
    TProgramFolder folder;
    folder.addRecipe(u"r"_qs);
    // Leftovers: .ul-save- files with a six-character suffix in the program folder and in Icon,
    // and a .ul-new- staging folder under Cook together with its files.
    const QStringList leftovers = {u".ul-save-Ab12Cd"_qs, u".ul-save-x_Y-9z"_qs, u"Icon/.ul-save-Ic0n99"_qs,
                                   u"Cook/.ul-new-Qw12Er/材料.txt"_qs, u"Cook/.ul-new-Qw12Er/写真.jpg"_qs};
    // Kept: files with other backup-like suffixes, a seven-character suffix (.ul-save-Ab12Cd7), a
    // staging folder holding notes.txt, and .ul-save- files inside a recipe folder.
    const QStringList others = {u"UmamiLedger.ini.backup"_qs, u"Bookmark.dat.backup"_qs,
                                u"Material.dat.backup"_qs,    u"Column.dat.orig12"_qs,
                                u"FindCareer.dat.QWERTY"_qs,  u"UmamiLedger.ini.Ab12Cd"_qs,
                                u".ul-save-Ab12Cd7"_qs,       u"Cook/.ul-new-Zx34Cv/notes.txt"_qs,
                                u"Cook/r/.ul-save-Ab12Cd"_qs,
                                u"Cook/r/LinkPic/.ul-save-Lk12Mn"_qs};
    for (const QString &name : leftovers + others)
        QVERIFY(TProgramFolder::writeBytes(folder.file(name), "x"));
    TRunningProgram run(folder);
    QVERIFY(run.started);
    for (const QString &name : leftovers)
        QVERIFY2(!QFile::exists(folder.file(name)), qPrintable(name));
    // The staging folder itself is gone, not only its files.
    QVERIFY(!QFileInfo::exists(folder.file(u"Cook/.ul-new-Qw12Er"_qs)));
    // Recipe folders are not listed at start-up: their leftovers go when
    // the recipe is opened, saved or deleted.
    for (const QString &name : others)
        QVERIFY2(QFile::exists(folder.file(name)), qPrintable(name));
    QCOMPARE(run.main()->m_CookItems.size(), 1);
    // Opening the first recipe clears its own leftovers, including those in its LinkPic subfolder.
    run.main()->SetCookItems(0);
    QVERIFY(!QFile::exists(folder.file(u"Cook/r/.ul-save-Ab12Cd"_qs)));
    QVERIFY(!QFile::exists(folder.file(u"Cook/r/LinkPic/.ul-save-Lk12Mn"_qs)));
    // The application's title is set at start-up.
    QCOMPARE(QGuiApplication::applicationDisplayName(), u"Umami Ledger"_qs);
    run.main()->close();
}

void TestStartup::settingsThatCannotBeRight()
{
    TProgramFolder folder;
    // Every size is far beyond any screen, and the memo size of 100000 is beyond its range.
    TProgramFolder::writeBytes(folder.file(u"UmamiLedger.ini"_qs),
                               "[FORM]\r\nLEFT=-100000\r\nTOP=-100000\r\nWIDTH=2147483647\r\n"
                               "HEIGHT=2147483647\r\nWINDOWSTATE=1\r\n[COOKPANEL]\r\nWIDTH=2147483647\r\n"
                               "[SUBPANEL]\r\nHEIGHT=2147483647\r\n[PICTUREPANEL]\r\nWIDTH=2147483647\r\n"
                               "[DRAWMEMO]\r\nHEIGHT=100000\r\nWIDTH=100000\r\n");
    folder.addRecipe(u"r"_qs);
    TRunningProgram run(folder);
    TMainForm *main = run.main();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The window either lies inside the available area or has been shrunk to its minimum size.
    QVERIFY(screen.contains(main->geometry()) || main->geometry().size() == main->minimumSize());
    QVERIFY(main->geometry().intersects(screen));
    for (int size : main->MainSplitter->sizes())
        QVERIFY(size >= 0 && size <= screen.width());
    main->SetCookItems(0);
    // The memo canvas made on opening the recipe is cut to 1500 by 1500.
    QCOMPARE(main->panes()->imgDraw->image().size(), QSize(1500, 1500));
    main->close();
}

void TestStartup::mainWindowKeys_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("viewStyle");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<int>("paneFont");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<bool>("maximised");
    // With nothing stored the window opens maximised, with view style 0 and a pane font of 9
    // points.
    QTest::newRow("nothing stored") << QByteArray() << 0 << false << 9 << false << true;
    // Unknown values are not taken over: VEIWSTYLE 7 reads as -1, and WINDOWSTATE 3 leaves the
    // window unmaximised.
    QTest::newRow("unknown view style and state")
        << QByteArray("[LIST]\r\nVEIWSTYLE=7\r\n[FORM]\r\nWINDOWSTATE=3\r\nLEFT=10\r\n") << -1 << false << 9
        << false << false;
    // The lower-case [font] and size are still found, so section and key names match regardless of
    // case; size -2 gives 7 points.
    QTest::newRow("smallest text, list style, reference mode, word wrap")
        << QByteArray("[font]\r\nsize=-2\r\n[LIST]\r\nVEIWSTYLE=1\r\n[MODE]\r\nONLYVIEW=1\r\n"
                      "[RECIPEINFORMATION]\r\nWORDWRAP=1\r\n[FORM]\r\nWINDOWSTATE=1\r\n")
        << 1 << true << 7 << true << false;
    // Size 2 gives 13 points.
    QTest::newRow("largest text") << QByteArray("[FONT]\r\nSIZE=2\r\n") << 0 << false << 13 << false << true;
    // Size 5 is out of range and falls back to 9 points.
    QTest::newRow("text size out of range") << QByteArray("[FONT]\r\nSIZE=5\r\n") << 0 << false << 9 << false
                                            << true;
}

void TestStartup::mainWindowKeys()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, viewStyle);
    QFETCH(bool, reference);
    QFETCH(int, paneFont);
    QFETCH(bool, wordWrap);
    QFETCH(bool, maximised);
    TProgramFolder folder;
    // An empty row means no settings file at all.
    if (!ini.isEmpty())
        TProgramFolder::writeBytes(folder.file(QStringLiteral("UmamiLedger.ini")), ini);
    TRunningProgram run(folder);
    TMainForm *main = run.main();
    QCOMPARE(main->listPanel()->ViewStyle(), viewStyle);
    QCOMPARE(main->fONLYVIEW_MODE, reference);
    // Reference mode hides the full control bar and shows the simple one; otherwise it is the
    // other way round.
    QCOMPARE(main->ControlBar1->isHidden(), reference);
    QCOMPARE(main->ControlBarSimple->isHidden(), !reference);
    QCOMPARE(main->panes()->memFoodstuff->font().pointSize(), paneFont);
    QCOMPARE(main->panes()->tbtnWordWrap->isChecked(), wordWrap);
    // The word-wrap setting reaches both the button and the editor.
    QCOMPARE(main->panes()->memFoodstuff->lineWrapMode() != QTextEdit::NoWrap, wordWrap);
    QCOMPARE(bool(main->windowState() & Qt::WindowMaximized), maximised);
    main->close();
}

void TestStartup::closingMaximisedKeepsThePosition()
{
    TProgramFolder folder;
    const QString ini = folder.file(QStringLiteral("UmamiLedger.ini"));
    TProgramFolder::writeBytes(ini, "[FORM]\r\nLEFT=11\r\nTOP=22\r\nWIDTH=900\r\nHEIGHT=700\r\nWINDOWSTATE=1\r\n");
    {
        TRunningProgram run(folder);
        run.main()->show();
        run.main()->setWindowState(Qt::WindowMaximized);
        QVERIFY(run.closeAndFinish());
    }
    TIniFile file(ini);
    // Closing while maximised stores state 2 but keeps the earlier normal position and size.
    QCOMPARE(file.ReadInteger(QStringLiteral("FORM"), QStringLiteral("WINDOWSTATE"), 0), 2);
    QCOMPARE(file.ReadInteger(QStringLiteral("FORM"), QStringLiteral("LEFT"), 0), 11);
    QCOMPARE(file.ReadInteger(QStringLiteral("FORM"), QStringLiteral("WIDTH"), 0), 900);
}

void TestStartup::splashShowsTheVersion()
{
    TSplashForm splash;
    // The splash has a fixed size, and its label carries the version.
    QCOMPARE(splash.size(), QSize(300, 75));
    QCOMPARE(splash.labelText(), QStringLiteral("起動中... [3.0.0.0]"));
}

namespace {

// Notes what a window shows each time it paints.
class TPaintWatch : public QObject {
public:
    // The filter is installed on the application at construction, so it sees the paint events of
    // every object from then on.
    explicit TPaintWatch(std::function<QString(QObject *)> read) : m_read(std::move(read))
    {
        qApp->installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            const QString text = m_read(o);
            // Empty text, from objects the reader does not handle, is skipped, and a repeat of the
            // last text is noted only once.
            if (!text.isEmpty() && (seen.isEmpty() || seen.last() != text))
                seen << text;
        }
        // Returning false lets every event go on to its receiver.
        return false;
    }

private:
    std::function<QString(QObject *)> m_read;
};

} // namespace

void TestStartup::slowScansCountTheirEntries()
{
    TProgramFolder folder;
    for (int i = 0; i < 300; ++i)
        folder.addRecipe(QStringLiteral("料理%1").arg(i));
    TStartupOptions options = folder.options();
    options.showSplash = true;
    // Every scan counts as slow here.
    options.scanProgressDelayMs = 0;
    TPaintWatch splash([](QObject *o) {
        auto *s = qobject_cast<TSplashForm *>(o);
        return s ? s->progressText() : QString();
    });
    TUmamiLedgerApp app(options);
    QVERIFY(app.start());
    QVERIFY2(!splash.seen.isEmpty(), "the splash never showed a count");
    // The last count painted is complete, and even the first already knows the total.
    QCOMPARE(splash.seen.last(), QStringLiteral("300 / 300"));
    QVERIFY(splash.seen.first().endsWith(QStringLiteral(" / 300")));

    // The refresh command counts in the progress window.
    app.mainForm()->show();
    TPaintWatch progress([](QObject *o) {
        auto *p = qobject_cast<TProgressForm *>(o);
        return p ? p->label() + u' ' + p->progressText() : QString();
    });
    app.mainForm()->action(QStringLiteral("miUpdate"))->trigger();
    // On failure the message lists every text seen.
    QVERIFY2(progress.seen.contains(QStringLiteral("更新中... 300 / 300")), qPrintable(progress.seen.join(u", ")));
    // Closed, it forgets the count.
    QVERIFY(!app.mainForm()->progressForm()->isVisible());
    QCOMPARE(app.mainForm()->progressForm()->progressText(), QString());
    // The progress window keeps a fixed size of 115 by 50.
    QCOMPARE(app.mainForm()->progressForm()->size(), QSize(115, 50));
    app.mainForm()->close();
}

void TestStartup::namesThatAreNotUtf8AreToldOfOnce()
{
    TProgramFolder folder;
    folder.addRecipe(QStringLiteral("カレー"));
    // A folder unpacked from a Windows archive keeps its Shift_JIS name.
    const QByteArray sjis = QFile::encodeName(folder.cookDir()) + '/' + TextCodec::encodeCp932(QStringLiteral("肉じゃが"));
    // Made from the raw bytes through mkdir, so that Qt does not re-encode the name.
    QVERIFY(::mkdir(sjis.constData(), 0755) == 0);

    TRunningProgram run(folder);
    // Catches message boxes from here on; the notice about the name comes only after the window is
    // shown.
    TMessageBoxAnswerer answers;
    // Only カレー is listed; the folder with the Shift_JIS name is not.
    QCOMPARE(run.main()->listPanel()->RowCount(), 1);
    // Told once the window is up, not over the splash.
    QVERIFY(answers.texts.isEmpty());
    run.main()->show();
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().contains(QStringLiteral("肉じゃが（Shift_JIS の名前）")), qPrintable(answers.texts.first()));

    // A refresh that finds the same says nothing more; a new one is told.
    run.main()->action(QStringLiteral("miUpdate"))->trigger();
    // Gives a second notice time to appear; none may come.
    QTest::qWait(100);
    QCOMPARE(answers.texts.size(), 1);
    // The byte 0xFF never occurs in UTF-8, so this name fails too, and the notice shows the byte
    // as <FF>.
    const QByteArray second = QFile::encodeName(folder.cookDir()) + "/\xFFodd";
    QVERIFY(::mkdir(second.constData(), 0755) == 0);
    run.main()->action(QStringLiteral("miUpdate"))->trigger();
    QTRY_COMPARE(answers.texts.size(), 2);
    QVERIFY(answers.texts.at(1).contains(QStringLiteral("<FF>odd")));
    // Neither of the two folders is listed.
    QCOMPARE(run.main()->listPanel()->RowCount(), 1);
    // Neither folder was touched.
    struct stat st;
    QVERIFY(::stat(sjis.constData(), &st) == 0 && S_ISDIR(st.st_mode));
    QVERIFY(::stat(second.constData(), &st) == 0 && S_ISDIR(st.st_mode));
    run.main()->close();
}

// QTEST_MAIN rather than the GUI-less variant, because these tests show widgets.
QTEST_MAIN(TestStartup)
// Qt's own texts, such as a download's failure, come in Japanese where Qt
// has them translated (qt6-translations-l10n).
void TestStartup::networkErrorsInJapanese()
{
    // Listening on port 0 gets a free port from the system; closing it again leaves nothing there,
    // so the GET is refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/feed").arg(probe.serverPort()));
    probe.close();
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(closed));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // Allows up to five seconds for the refusal.
    QVERIFY(finished.wait(5000));
    QCOMPARE(reply->error(), QNetworkReply::ConnectionRefusedError);
    QCOMPARE(reply->errorString(), QStringLiteral("接続が拒否されました"));
    // The reply from QNetworkAccessManager is the caller's to delete.
    delete reply;
}

#include "tst_startup.moc"
