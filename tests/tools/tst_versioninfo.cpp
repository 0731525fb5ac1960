/*
 * Tests the version dialog and the system-fact helpers behind it. The helpers name the OS from a
 * version record, format byte counts, and describe a volume as a list of lines. TUrlCatcher takes
 * over the mailto and https handlers, so link clicks land in a list instead of opening anything.
 * The dialog cases open the form through the main window's miVersion action and inspect it from a
 * whenModal callback while its modal loop runs. They store what they see in captured variables and
 * check those after the trigger returns.
 */
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"
#include "tools/systeminfo.h"
#include "tools/versionform.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

using namespace SystemInfo;

namespace {

// Takes the addresses the program hands to the desktop's opener.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the slot by name, so the string open must match the slot below.
    TUrlCatcher()
    {
        QDesktopServices::setUrlHandler(u"mailto"_qs, this, "open");
        QDesktopServices::setUrlHandler(u"https"_qs, this, "open");
    }
    ~TUrlCatcher() override
    {
        // Removing both handlers keeps them from pointing at a destroyed catcher.
        QDesktopServices::unsetUrlHandler(u"mailto"_qs);
        QDesktopServices::unsetUrlHandler(u"https"_qs);
    }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// Only the Windows flag and the major and minor numbers are set; every other field keeps its
// default.
TOSVersion windows(int major, int minor)
{
    TOSVersion v;
    v.windows = true;
    v.major = major;
    v.minor = minor;
    return v;
}

} // namespace

class TestVersionInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void osName_data();
    void osName();
    void osDisplayText();
    void sizes_data();
    void sizes();
    void volumeLines_data();
    void volumeLines();
    void dialogShowsTheFacts();
    void links();
    void enterClosesAndTheFactsShowWhole();
};

// Names come from major.minor. 10.0 and anything above give Windows 10, 6.3 and 6.4 both give 8.1,
// and 3.51 falls below every known pair. A non-Windows record returns its productName, and an
// empty record is unknown.
void TestVersionInfo::osName_data()
{
    QTest::addColumn<TOSVersion>("version");
    QTest::addColumn<QString>("name");
    QTest::newRow("10.0") << windows(10, 0) << u"Windows 10"_qs;
    QTest::newRow("later") << windows(11, 2) << u"Windows 10"_qs;
    QTest::newRow("6.4") << windows(6, 4) << u"Windows 8.1"_qs;
    QTest::newRow("6.3") << windows(6, 3) << u"Windows 8.1"_qs;
    QTest::newRow("6.2") << windows(6, 2) << u"Widows 8"_qs;
    QTest::newRow("6.1") << windows(6, 1) << u"Widows 7"_qs;
    QTest::newRow("6.0") << windows(6, 0) << u"Widows Vista"_qs;
    QTest::newRow("5.2") << windows(5, 2) << u"Widows XP"_qs;
    QTest::newRow("5.1") << windows(5, 1) << u"Widows XP"_qs;
    QTest::newRow("5.0") << windows(5, 0) << u"Widows 2000"_qs;
    QTest::newRow("4.90") << windows(4, 90) << u"Widows ME"_qs;
    QTest::newRow("4.10") << windows(4, 10) << u"Widows 98, 98SE"_qs;
    QTest::newRow("4.3") << windows(4, 3) << u"Widows 95"_qs;
    QTest::newRow("3.51") << windows(3, 51) << u"Unknown Version"_qs;
    TOSVersion distribution;
    distribution.productName = u"Debian GNU/Linux 12 (bookworm)"_qs;
    QTest::newRow("distribution") << distribution << u"Debian GNU/Linux 12 (bookworm)"_qs;
    QTest::newRow("nothing known") << TOSVersion() << u"Unknown Version"_qs;
}

void TestVersionInfo::osName()
{
    QFETCH(TOSVersion, version);
    QFETCH(QString, name);
    QCOMPARE(GetOSName(version), name);
}

void TestVersionInfo::osDisplayText()
{
    TOSVersion v = windows(6, 1);
    v.build = u"7601"_qs;
    v.servicePack = u"Service Pack 1"_qs;
    // The name is followed by the build and service pack inside the brackets.
    QCOMPARE(OSDisplayText(v), u"Widows 7 〔Build 7601: Service Pack 1〕"_qs);
    const TOSVersion here = CurrentOSVersion();
    QVERIFY(!here.build.isEmpty());
    // Only the prefix is checked for the live machine, because the text after the build varies
    // from system to system.
    QVERIFY(OSDisplayText(here).startsWith(GetOSName(here) + u" 〔Build "_qs + here.build + u": "_qs));
}

void TestVersionInfo::sizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("kb");
    QTest::addColumn<QString>("mb");
    QTest::newRow("2 GB") << qint64(2147483648) << u"2,097,152KB"_qs << u"2,048MB"_qs;
    QTest::newRow("half rounds to even, down") << qint64(2560) << u"2KB"_qs << u"0MB"_qs;
    QTest::newRow("half rounds to even, up") << qint64(1536) << u"2KB"_qs << u"0MB"_qs;
    QTest::newRow("beyond 32 bits") << qint64(17179869184) << u"16,777,216KB"_qs << u"16,384MB"_qs;
    QTest::newRow("zero") << qint64(0) << u"0KB"_qs << u"0MB"_qs;
    QTest::newRow("unknown") << qint64(-1) << u"0KB"_qs << u"0MB"_qs;
}

void TestVersionInfo::sizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, kb);
    QFETCH(QString, mb);
    QCOMPARE(FormatKB(bytes), kb);
    QCOMPARE(FormatMB(bytes), mb);
}

// The first line names the drive kind from device, file system and removable flags. The feature
// lines depend on the file system: vfat drops the case-sensitive and ACL lines, btrfs adds a
// compression line, and nfs drops ACL.
void TestVersionInfo::volumeLines_data()
{
    QTest::addColumn<TVolume>("volume");
    QTest::addColumn<QStringList>("lines");
    TVolume disk;
    disk.rootPath = u"/"_qs;
    disk.device = u"/dev/sda1"_qs;
    disk.fileSystem = u"ext4"_qs;
    disk.name = u"root"_qs;
    disk.serial = 3735928559u;
    disk.maxNameLength = 255;
    QTest::newRow("hard disk") << disk
                               << QStringList{u"ハードディスク"_qs, u"ボリューム名\troot"_qs,
                                              u"シリアルNo.\t3735928559"_qs, u"ファイル名の長さ\t255"_qs,
                                              u"ファイルシステム\text4"_qs, u"大文字、小文字を保持"_qs,
                                              u"大文字、小文字の区別をする"_qs, u"Unicodeファイル名をサポート"_qs,
                                              u"ACLを維持する"_qs};
    TVolume stick = disk;
    stick.device = u"/dev/sdb1"_qs;
    stick.fileSystem = u"vfat"_qs;
    stick.removable = true;
    stick.name = u"USB"_qs;
    QTest::newRow("memory stick") << stick
                                  << QStringList{u"フロッピー,MO"_qs, u"ボリューム名\tUSB"_qs,
                                                 u"シリアルNo.\t3735928559"_qs, u"ファイル名の長さ\t255"_qs,
                                                 u"ファイルシステム\tvfat"_qs, u"大文字、小文字を保持"_qs,
                                                 u"Unicodeファイル名をサポート"_qs};
    TVolume btrfs = disk;
    btrfs.fileSystem = u"btrfs"_qs;
    QTest::newRow("compressing file system")
        << btrfs
        << QStringList{u"ハードディスク"_qs, u"ボリューム名\troot"_qs, u"シリアルNo.\t3735928559"_qs,
                       u"ファイル名の長さ\t255"_qs, u"ファイルシステム\tbtrfs"_qs, u"大文字、小文字を保持"_qs,
                       u"大文字、小文字の区別をする"_qs, u"Unicodeファイル名をサポート"_qs, u"ACLを維持する"_qs,
                       u"ファイルベースの圧縮をサポート"_qs};
    TVolume network = disk;
    network.device = u"server:/export"_qs;
    network.fileSystem = u"nfs"_qs;
    QTest::newRow("network") << network
                             << QStringList{u"ネットワークドライブ"_qs, u"ボリューム名\troot"_qs,
                                            u"シリアルNo.\t3735928559"_qs, u"ファイル名の長さ\t255"_qs,
                                            u"ファイルシステム\tnfs"_qs, u"大文字、小文字を保持"_qs,
                                            u"大文字、小文字の区別をする"_qs, u"Unicodeファイル名をサポート"_qs};
    TVolume empty;
    empty.device = u"/dev/sr0"_qs;
    empty.ready = false;
    // A volume that is not ready yields only its kind line.
    QTest::newRow("drive without a disc") << empty << QStringList{u"CD-ROMドライブ"_qs};
    TVolume ram;
    ram.device = u"tmpfs"_qs;
    ram.fileSystem = u"tmpfs"_qs;
    ram.ready = false;
    QTest::newRow("ram disk") << ram << QStringList{u"RAMディスク"_qs};
    TVolume odd;
    odd.device = u"overlay"_qs;
    odd.fileSystem = u"overlay"_qs;
    odd.ready = false;
    QTest::newRow("unknown kind") << odd << QStringList{u"不明"_qs};
    TVolume gone;
    gone.exists = false;
    // A volume that does not exist yields a single line and no kind.
    QTest::newRow("nothing behind it") << gone << QStringList{u"ドライブは存在しません"_qs};
}

void TestVersionInfo::volumeLines()
{
    QFETCH(TVolume, volume);
    QFETCH(QStringList, lines);
    QCOMPARE(VolumeLines(volume), lines);
}

void TestVersionInfo::dialogShowsTheFacts()
{
    TProgramFolder folder;
    TRunningProgram run(folder);
    run.main()->show();
    QStringList seen;
    whenModal([&seen, &folder](QWidget *w) {
        auto *form = qobject_cast<TVersionForm *>(w);
        QVERIFY(form);
        seen << form->windowTitle() << form->Label1->text() << form->Label2->text() << form->Label9->text()
             << form->Label7->text() << form->Label8->text() << form->Label15->text()
             << form->Memo2->toPlainText();
        // The file system of the program folder is chosen first.
        QCOMPARE(form->ComboBox1->currentText(), VolumeOf(folder.path()).rootPath);
        QVERIFY(!form->Memo1->toPlainText().isEmpty());
        // Another choice fills the panel again.
        form->Label7->clear();
        form->Memo2->clear();
        form->ComboBox1->setCurrentIndex(0);
        form->ComboBox1Change();
        QVERIFY(form->Label7->text().endsWith(u"KB"_qs));
        QVERIFY(form->Memo2->toPlainText().startsWith(u"ディスプレイサイズ\t"_qs));
        QCOMPARE(form->size(), QSize(456, 424));
        // Button1 closes the dialog, which lets the trigger below return.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    });
    run.main()->action(u"miVersion"_qs)->trigger();
    // Title, two labels, the OS line, three size labels and the display memo give eight entries.
    QCOMPARE(seen.size(), 8);
    QCOMPARE(seen.at(0), u"バージョン情報"_qs);
    QCOMPARE(seen.at(1), u"Version：3.0.0.0"_qs);
    QCOMPARE(seen.at(2), u"Date：2017/03/31"_qs);
    QCOMPARE(seen.at(3), OSDisplayText(CurrentOSVersion()));
    QVERIFY(seen.at(4).endsWith(u"KB"_qs) && seen.at(4) != u"0KB"_qs);
    QVERIFY(seen.at(5).endsWith(u"KB"_qs));
    QVERIFY(seen.at(6).endsWith(u"MB"_qs));
    QVERIFY(seen.at(7).contains(u"ディスプレイ解像度\t"_qs));
    QVERIFY(run.closeAndFinish());
}

void TestVersionInfo::links()
{
    TProgramFolder folder;
    TRunningProgram run(folder);
    // The form exists before the action is used. Showing it with show() keeps it modeless, so the
    // clicks run in order.
    auto *form = run.main()->findChild<TVersionForm *>();
    QVERIFY(form);
    TUrlCatcher catcher;
    form->show();
    QTest::mouseClick(form->Image4, Qt::LeftButton);
    QTest::mouseClick(form->Label5, Qt::LeftButton);
    QTest::mouseClick(form->Label3, Qt::LeftButton);
    // The clicks come in order: Image4 gives the mail address, and Label5 and Label3 both give the
    // home page.
    QCOMPARE(catcher.urls.size(), 3);
    const QUrl mail = catcher.urls.at(0);
    QCOMPARE(mail.scheme(), u"mailto"_qs);
    QCOMPARE(mail.path(), VersionInfo::MailAddress());
    const QUrlQuery query(mail);
    // The subject and body are compared fully decoded, so percent-encoding in the URL does not
    // matter.
    QCOMPARE(query.queryItemValue(u"subject"_qs, QUrl::FullyDecoded), u"UmamiLedger 3.0.0.0"_qs);
    QCOMPARE(query.queryItemValue(u"body"_qs, QUrl::FullyDecoded), u"【内 容】\r\n"_qs);
    QCOMPARE(catcher.urls.at(1), QUrl(VersionInfo::HomePageAddress()));
    QCOMPARE(catcher.urls.at(2), QUrl(VersionInfo::HomePageAddress()));
    QCOMPARE(form->Label5->toolTip(), VersionInfo::HomePageAddress());
    QCOMPARE(form->Image4->toolTip(), VersionInfo::MailAddress());
    QCOMPARE(VersionInfo::ShellErrorText(2), u"指定されたファイルが見つかりません。 (2)"_qs);
    // A code with no known message falls back to a generic text that carries the number.
    QCOMPARE(VersionInfo::ShellErrorText(31), u"Exec Error 31"_qs);
    form->hide();
    QVERIFY(run.closeAndFinish());
}

// Enter is the way out of the dialog, not a trip to the home page; and the
// values of the two fact boxes stand right after their captions.
void TestVersionInfo::enterClosesAndTheFactsShowWhole()
{
    TProgramFolder folder;
    TRunningProgram run(folder);
    run.main()->show();
    TUrlCatcher catcher;
    QWidget *focused = nullptr;
    bool closedByEnter = false;
    QStringList cut;
    whenModal([&](QWidget *w) {
        auto *form = qobject_cast<TVersionForm *>(w);
        QVERIFY(form);
        // Records which widget holds the focus when the dialog opens, so Return goes where a
        // user's key would go.
        focused = w->focusWidget();
        for (QPlainTextEdit *memo : {form->Memo1, form->Memo2}) {
            const QFontMetricsF metrics(memo->font());
            for (const QString &line : memo->toPlainText().split(QLatin1Char('\n'))) {
                const QString caption = line.section(QLatin1Char('\t'), 0, 0);
                // A caption as wide as the tab stop or wider would push its value past the first
                // tab.
                if (line.contains(QLatin1Char('\t')) && metrics.horizontalAdvance(caption) >= memo->tabStopDistance())
                    cut << line;
            }
        }
        const QFontMetricsF metrics(form->Memo2->font());
        for (const QString &line : form->Memo2->toPlainText().split(QLatin1Char('\n')))
            if (form->Memo2->tabStopDistance() + metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 1))
                > form->Memo2->viewport()->width())
                cut << line;
        QTest::keyClick(focused ? focused : w, Qt::Key_Return);
        closedByEnter = !w->isVisible();
        // If Return did not close the dialog, reject ends the modal loop so the checks below can
        // fail instead of hanging.
        if (!closedByEnter)
            form->reject();
    });
    run.main()->action(u"miVersion"_qs)->trigger();
    auto *form = run.main()->findChild<TVersionForm *>();
    QCOMPARE(focused, form->Button1);
    QVERIFY(closedByEnter);
    // Return must close the dialog without opening any address.
    QVERIFY(catcher.urls.isEmpty());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_qs)));
    QVERIFY(run.closeAndFinish());
}

QTEST_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
