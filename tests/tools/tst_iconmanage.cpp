/*
 * Tests the icon management dialog on a temporary icon folder: thumbnail cells for the bitmaps,
 * adding a picture stored as a 32x32 BMP, asking before overwriting, selecting and deleting, and
 * the notice shown on closing after a change. The Fixture shows the dialog without its modal loop.
 * It also replaces the file picker with a member path, so a test sets picked and presses the add
 * button without any file dialog. TMessageBoxAnswerer records message boxes and answers them,
 * using queued answers for questions. The last test opens the dialog modally from the running
 * program and uses whenModal to act inside its loop.
 */
#include "tests/support/msgbox.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"
#include "tests/tools/fakehost.h"
#include "tools/iconfiles.h"
#include "tools/iconmanageform.h"

#include <QAction>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Pixels left of w / 2 get one colour and the rest the other, so later checks can tell whether
// both halves survived scaling.
QImage picture(int w, int h, const QColor &left, const QColor &right)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixel(x, y, (x < w / 2 ? left : right).rgb());
    return image;
}

// An icon folder and the dialog on it, shown without its modal loop.
struct Fixture {
    explicit Fixture(const QStringList &bitmaps = {})
    {
        // The Icon folder is created before the form, so a fixture with no bitmaps has an empty
        // but existing folder.
        QDir().mkpath(iconDir());
        for (const QString &name : bitmaps)
            picture(32, 32, Qt::red, Qt::white).save(iconDir() + u'/' + name, "BMP");
        form = std::make_unique<TIconManageForm>(host, iconDir(), &host.window);
        // The lambda captures this, so the Fixture must not be copied or moved. The picker then
        // returns picked instead of asking the user.
        form->pickPictureFile = [this](QWidget *) { return picked; };
        // MakeThumbnails followed by show replaces the dialog's own modal opening, so the test
        // keeps control.
        form->MakeThumbnails();
        form->show();
    }
    QString iconDir() const { return dir.path() + u"/Icon"_qs; }
    QString file(const QString &name) const { return dir.path() + u'/' + name; }
    QFrame *cell(int k) const { return form->findChild<QFrame *>(QStringLiteral("MkPnl%1").arg(k)); }
    QLabel *image(int k) const { return form->findChild<QLabel *>(QStringLiteral("MkImg%1").arg(k)); }
    QStringList iconFiles() const { return QDir(iconDir()).entryList(QDir::Files, QDir::Name); }

    // dir is declared first, so it is destroyed last, after the form that reads the folder.
    QTemporaryDir dir;
    TFakeHost host;
    std::unique_ptr<TIconManageForm> form;
    QString picked;
};

} // namespace

class TestIconManage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void cellPositions();
    void emptyOrMissingFolder();
    void cellsOfTheBitmaps();
    void addJpegSqueezedToAnIcon();
    void addAsksBeforeOverwriting_data();
    void addAsksBeforeOverwriting();
    void addOtherPictures_data();
    void addOtherPictures();
    void selectAndDelete();
    void restartMessageOnceAfterAChange();
    void menuCommandOpensTheDialog();
};

// The expected points fit cells 50 wide on a 55-pixel pitch starting at 5, with a row holding as
// many cells as the width allows. At width 241 a row holds four: the fourth ends at 220, and a
// fifth would end at 275. So index 4 opens the second row and index 8 the third. At width 100 only
// one fits, so index 1 already wraps to (5, 60).
void TestIconManage::cellPositions()
{
    const QPoint expected[] = {{5, 5}, {60, 5}, {115, 5}, {170, 5}, {5, 60}, {60, 60}, {5, 115}};
    for (int k = 0; k < 6; ++k)
        QCOMPARE(IconFiles::CellPosition(k, 241), expected[k]);
    QCOMPARE(IconFiles::CellPosition(8, 241), QPoint(5, 115));
    QCOMPARE(IconFiles::CellPosition(1, 100), QPoint(5, 60));
}

void TestIconManage::emptyOrMissingFolder()
{
    Fixture f;
    QCOMPARE(f.form->ThumbnailsCnt, 0);
    QVERIFY(!f.form->BitBtn2->isEnabled());
    // Removing the folder must also leave zero cells, with delete disabled.
    QDir(f.iconDir()).removeRecursively();
    f.form->MakeThumbnails();
    QCOMPARE(f.form->ThumbnailsCnt, 0);
    QVERIFY(!f.form->BitBtn2->isEnabled());
}

void TestIconManage::cellsOfTheBitmaps()
{
    // Only .bmp names count, whatever their case, so five cells appear, while the PNG and the text
    // file get none and cell 5 does not exist.
    Fixture f({u"a.bmp"_qs, u"b.BMP"_qs, u"c.bmp"_qs, u"d.bmp"_qs, u"e.bmp"_qs});
    picture(8, 8, Qt::green, Qt::green).save(f.iconDir() + u"/photo.png"_qs, "PNG");
    TProgramFolder::writeBytes(f.iconDir() + u"/notes.txt"_qs, "x");
    f.form->MakeThumbnails();
    QCOMPARE(f.form->ThumbnailsCnt, 5);
    QVERIFY(!f.cell(5));
    QCOMPARE(f.cell(1)->geometry(), QRect(60, 5, 50, 50));
    QCOMPARE(f.cell(4)->geometry(), QRect(5, 60, 50, 50));
    // The image sits at x 8 in the 50-wide cell with the name label below it. The label shows the
    // name without its extension, while the tooltip and the accessible name keep the full name.
    QCOMPARE(f.image(1)->geometry(), QRect(8, 0, 32, 32));
    QCOMPARE(f.image(1)->toolTip(), u"b.BMP"_qs);
    QCOMPARE(f.cell(1)->accessibleName(), u"b.BMP"_qs);
    const QLabel *name = f.cell(1)->findChildren<QLabel *>().last();
    QCOMPARE(name->text(), u"b"_qs);
    QCOMPARE(name->geometry(), QRect(1, 37, 47, 12));
    // An unselected cell uses the clInfoBk colour.
    QCOMPARE(f.cell(0)->palette().color(QPalette::Window), ToQColor(clInfoBk));
}

void TestIconManage::addJpegSqueezedToAnIcon()
{
    Fixture f;
    TMessageBoxAnswerer answers;
    // A 64x32 picture, red on the left half, blue on the right.
    QVERIFY(picture(64, 32, Qt::red, Qt::blue).save(f.file(u"cake.jpg"_qs), "JPEG", 100));
    f.picked = f.file(u"cake.jpg"_qs);
    // The add button goes through pickPictureFile, which the fixture replaced, and writes
    // cake.bmp, the base name with a .bmp suffix.
    QTest::mouseClick(f.form->BitBtn1, Qt::LeftButton);
    QCOMPARE(f.iconFiles(), QStringList{u"cake.bmp"_qs});
    const QByteArray bytes = TProgramFolder::readBytes(f.iconDir() + u"/cake.bmp"_qs);
    QVERIFY(bytes.startsWith("BM"));
    // The 14-byte file header comes first, so byte 28 is 14 bytes into the info header. The value
    // 24 means plain RGB with no alpha.
    QCOMPARE(int(quint8(bytes.at(28))), 24);  // bits per pixel
    QImageReader reader(f.iconDir() + u"/cake.bmp"_qs, "bmp");
    const QImage icon = reader.read();
    QCOMPARE(icon.size(), QSize(32, 32));
    // Squeezed, not cut: both halves are still there, each 16 wide.
    QVERIFY(qRed(icon.pixel(4, 16)) > 200 && qBlue(icon.pixel(4, 16)) < 60);
    QVERIFY(qBlue(icon.pixel(27, 16)) > 200 && qRed(icon.pixel(27, 16)) < 60);
    QCOMPARE(f.form->ThumbnailsCnt, 1);
    QVERIFY(f.form->ChangeFlag);
    QVERIFY(answers.texts.isEmpty());
}

// The queued answer decides the outcome. No leaves the old bitmap bytes and ChangeFlag false. Yes
// writes new bytes and sets ChangeFlag.
void TestIconManage::addAsksBeforeOverwriting_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("no keeps the first") << int(QMessageBox::No) << false;
    QTest::newRow("yes replaces it") << int(QMessageBox::Yes) << true;
}

void TestIconManage::addAsksBeforeOverwriting()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    Fixture f({u"cake.bmp"_qs});
    const QByteArray before = TProgramFolder::readBytes(f.iconDir() + u"/cake.bmp"_qs);
    // cake.jpeg maps to the same cake.bmp target as the existing file, which triggers the
    // question.
    QVERIFY(picture(20, 20, Qt::blue, Qt::blue).save(f.file(u"cake.jpeg"_qs), "JPEG"));
    f.picked = f.file(u"cake.jpeg"_qs);
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::StandardButton(answer));
    f.form->BitBtn1Click();
    QCOMPARE(answers.texts, QStringList{u"同じファイル名が存在します。上書きしてもよろしいですか？"_qs});
    QCOMPARE(TProgramFolder::readBytes(f.iconDir() + u"/cake.bmp"_qs) != before, replaced);
    QCOMPARE(f.form->ChangeFlag, replaced);
    QCOMPARE(f.iconFiles(), QStringList{u"cake.bmp"_qs});
}

// BMP, ICO and PNG pictures are stored as bitmaps. Garbage bytes named .jpg or .wmf cannot be
// read, so nothing is written, ChangeFlag stays false and one message is shown.
void TestIconManage::addOtherPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");  // empty: garbage bytes
    QTest::addColumn<bool>("written");
    QTest::newRow("bitmap") << u"pan.bmp"_qs << QByteArray("BMP") << true;
    QTest::newRow("icon") << u"pot.ico"_qs << QByteArray("ICO") << true;
    QTest::newRow("png") << u"tea.png"_qs << QByteArray("PNG") << true;
    QTest::newRow("damaged jpeg") << u"bad.jpg"_qs << QByteArray() << false;
    QTest::newRow("metafile") << u"logo.wmf"_qs << QByteArray() << false;
}

void TestIconManage::addOtherPictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, written);
    Fixture f;
    TMessageBoxAnswerer answers;
    if (format.isEmpty())
        TProgramFolder::writeBytes(f.file(name), "not a picture at all");
    else
        QVERIFY(picture(48, 48, Qt::yellow, Qt::darkGreen).save(f.file(name), format.constData()));
    f.picked = f.file(name);
    f.form->BitBtn1Click();
    // The target keeps everything before the last dot, so tea.png gives tea.bmp.
    const QString target = QFileInfo(name).completeBaseName() + u".bmp"_qs;
    QCOMPARE(f.iconFiles(), written ? QStringList{target} : QStringList());
    QCOMPARE(f.form->ChangeFlag, written);
    QCOMPARE(answers.texts.size(), written ? 0 : 1);
    if (written)
        QCOMPARE(QImage(f.iconDir() + u'/' + target).size(), QSize(32, 32));
}

void TestIconManage::selectAndDelete()
{
    Fixture f({u"a.bmp"_qs, u"b.bmp"_qs, u"c.bmp"_qs});
    TMessageBoxAnswerer answers;
    // Clicking the image inside a cell selects that cell. Cell 1 turns the selection colour, the
    // others keep clInfoBk, and the delete button becomes enabled.
    QTest::mouseClick(f.image(1), Qt::LeftButton, {}, QPoint(16, 16));
    QCOMPARE(f.form->SelectedIndex, 1);
    QCOMPARE(f.cell(1)->palette().color(QPalette::Window), QColor(192, 220, 192));
    QCOMPARE(f.cell(0)->palette().color(QPalette::Window), ToQColor(clInfoBk));
    QVERIFY(f.form->BitBtn2->isEnabled());

    // The keyboard selects too.
    f.cell(2)->setFocus();
    // Space on a focused cell selects it and clears the previous highlight.
    QTest::keyClick(f.cell(2), Qt::Key_Space);
    QCOMPARE(f.form->SelectedIndex, 2);
    QCOMPARE(f.cell(1)->palette().color(QPalette::Window), ToQColor(clInfoBk));

    answers.queue(QMessageBox::No);
    // The question names the file without its extension, and answering No deletes nothing.
    f.form->BitBtn2Click();
    QCOMPARE(answers.texts.last(), u"「c」を削除してもよろしいですか？"_qs);
    QCOMPARE(f.iconFiles().size(), 3);
    QVERIFY(!f.form->ChangeFlag);

    answers.queue(QMessageBox::Yes);
    // Yes deletes c.bmp and rebuilds the cells. Two remain, nothing is selected and delete is
    // disabled again.
    QTest::mouseClick(f.form->BitBtn2, Qt::LeftButton);
    QCOMPARE(f.iconFiles(), (QStringList{u"a.bmp"_qs, u"b.bmp"_qs}));
    QCOMPARE(f.form->ThumbnailsCnt, 2);
    QCOMPARE(f.form->SelectedIndex, -1);
    QVERIFY(!f.form->BitBtn2->isEnabled());
    QVERIFY(f.form->ChangeFlag);
}

void TestIconManage::restartMessageOnceAfterAChange()
{
    const QString restart = u"UmamiLedgerの再起動後にアイコン設定が有効になります。"_qs;
    Fixture f({u"a.bmp"_qs});
    TMessageBoxAnswerer answers;
    // Button1 closes the dialog with no notice when nothing changed.
    QTest::mouseClick(f.form->Button1, Qt::LeftButton);
    QVERIFY(!f.form->isVisible());
    QVERIFY(answers.texts.isEmpty());

    // MakeThumbnails before show reopens the dialog as the fixture first did.
    f.form->MakeThumbnails();
    f.form->show();
    QVERIFY(!f.form->ChangeFlag);
    // ImgClick(0) selects the first cell directly, so the delete that follows has a target.
    f.form->ImgClick(0);
    answers.queue(QMessageBox::Yes);
    f.form->BitBtn2Click();
    // The window's close box says it as well.
    f.form->close();
    // Two messages appear: the delete question, then the restart notice on closing.
    QCOMPARE(answers.texts.size(), 2);
    QCOMPARE(answers.texts.last(), restart);

    // A second close after the notice adds no message.
    f.form->show();
    f.form->close();
    QCOMPARE(answers.texts.size(), 2);
}

void TestIconManage::menuCommandOpensTheDialog()
{
    TProgramFolder folder;
    // The program's own Icon folder gets one bitmap, so the dialog shows one cell.
    QDir().mkpath(folder.file(u"Icon"_qs));
    picture(32, 32, Qt::red, Qt::white).save(folder.file(u"Icon/mine.bmp"_qs), "BMP");
    TRunningProgram run(folder);
    run.main()->show();
    int cells = -1;
    QString title;
    // The step is set before the trigger because trigger returns only after the dialog's modal
    // loop ends. The step reads the title and cell count, then presses Button1 to close the
    // dialog. The captured locals stay valid because the step runs before trigger returns.
    whenModal([&](QWidget *w) {
        auto *form = qobject_cast<TIconManageForm *>(w);
        QVERIFY(form);
        title = form->windowTitle();
        cells = form->ThumbnailsCnt;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    });
    run.main()->action(u"miIconSetting"_qs)->trigger();
    QCOMPARE(title, u"アイコン設定"_qs);
    QCOMPARE(cells, 1);
    QVERIFY(run.closeAndFinish());
}

QTEST_MAIN(TestIconManage)
#include "tst_iconmanage.moc"
