/*
 * Tests the options dialog on two levels. First, data rows check the pure helpers:
 * NumberFieldValue brings typed numbers into range, and LinesToText and TextToLines convert
 * between a string list and pane text. Second, a running program is started after its Fixture
 * writes an optional settings file and background bitmaps. The dialog is opened with FormShow and
 * show rather than its modal loop, then driven by clicks and typing. OK copies the controls into
 * the form's public fields and applies them to the main window and other dialogs, while Cancel
 * leaves them alone. The settings file changes only when the program finishes.
 */
#include "app/mainform.h"
#include "app/optionchoices.h"
#include "app/optionform.h"
#include "app/optionwidgets.h"
#include "base/backgroundbar.h"
#include "base/inifile.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"
#include "recipe/elementform.h"
#include "recipe/memocanvas.h"
#include "recipe/newwizardform.h"
#include "recipe/recipepanes.h"
#include "tests/support/accessible.h"
#include "tests/support/program.h"
#include "tests/support/whenmodal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

using namespace OptionChoices;

namespace {

// A program folder with an optional settings file and background bitmaps,
// started, its main window shown.
struct Fixture {
    // The settings text is written as CP932 before the program starts, so it is read at startup.
    // The background folder is made even when empty. Each listed name gets a 24 by 24 dark green
    // bitmap saved as BMP whatever its extension. backgroundFolder lets a test use a differently
    // cased folder name.
    explicit Fixture(const QString &ini = QString(), const QStringList &backgrounds = {},
                     const QString &backgroundFolder = u"background"_qs)
    {
        if (!ini.isEmpty())
            TProgramFolder::writeBytes(iniPath(), TextCodec::encodeCp932(ini));
        QDir().mkpath(folder.file(backgroundFolder));
        for (const QString &name : backgrounds) {
            QImage image(24, 24, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            image.save(folder.file(backgroundFolder + u'/' + name), "BMP");
        }
        // One recipe, so the list has a row to open.
        folder.addRecipe(u"カレー"_qs, u"玉ねぎ 1個\r\n"_qs);
        run = std::make_unique<TRunningProgram>(folder);
        main()->show();
        QTest::qWaitForWindowExposed(main());
    }
    QString iniPath() const { return folder.file(u"UmamiLedger.ini"_qs); }
    TMainForm *main() const { return run->main(); }
    TOptionForm *form() const { return run->options(); }
    // Opens the dialog the way the menu does, without the modal loop.
    TOptionForm *open() const
    {
        // FormShow fills the controls from the form's fields. The dialog is then shown without a
        // modal loop and made active, so mouse and key events reach it. The same form comes back
        // each time, so a test can reopen it through the pointer it already holds.
        form()->FormShow();
        form()->show();
        QApplication::setActiveWindow(form());
        QTest::qWaitForWindowActive(form());
        return form();
    }
    // Every option as the settings file would hold it.
    QByteArray snapshot() const
    {
        // The temporary folder lasts until the function returns, after its bytes are read. The
        // snapshot holds only what WriteOptions takes from the form.
        QTemporaryDir dir;
        TIniFile ini(dir.filePath(u"o.ini"_qs));
        WriteOptions(ini, *form());
        return TProgramFolder::readBytes(ini.FileName());
    }

    TProgramFolder folder;
    std::unique_ptr<TRunningProgram> run;
};

// Clicks a check box or choice on its box, where a person would.
void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

void typeInto(QPlainTextEdit *field, const QString &text)
{
    // Selecting all and pressing Delete empties the field before typing.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // Key by key, as typed; Japanese text arrives as the keys' text.
    for (const QChar c : text) {
        // A line feed becomes a Return key, which starts a new line in the field.
        if (c == u'\n') {
            QTest::keyClick(field, Qt::Key_Return);
            continue;
        }
        // The key is Key_unknown and the character is the event's text. The field inserts that
        // text, which works even for characters no key code names.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

} // namespace

// initTestCase runs once before all tests; each _data slot supplies the rows for its namesake.
class TestOptionForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void numberFieldValue_data();
    void numberFieldValue();
    void linesRoundTrip_data();
    void linesRoundTrip();
    void showAndOkWithStoredValues_data();
    void showAndOkWithStoredValues();
    void okTakesEveryControlBack();
    void numberFieldsWhenLeft();
    void titleAndMemoSizeWithoutBackground();
    void backgroundAndTitleReachTheMainWindow();
    void backgroundNamedInCapitals();
    void okReachesTheOtherWindows();
    void cancelChangesNothing();
    void linkBoxDisablesThumbnailBox();
    void emphasisBoxEnablesItsControls();
    void lastPageReopens();
    void menuCommandRunsTheDialog();
    void nothingReachesTheFileBeforeTheEnd();
};

void TestOptionForm::numberFieldValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // With MarginMin and MarginMax, the rows show the range 5 to 30: "2" reads as 5 and "99" as
    // 30.
    QTest::newRow("in range") << u"12"_qs << 12;
    QTest::newRow("blanks") << u" 7 "_qs << 7;
    // Empty, non-numeric and negative text read as the minimum. The 14-digit number, beyond the
    // range of int, reads as the maximum.
    QTest::newRow("empty reads as minimum") << QString() << 5;
    QTest::newRow("not a number reads as minimum") << u"abc"_qs << 5;
    QTest::newRow("below") << u"2"_qs << 5;
    QTest::newRow("above") << u"99"_qs << 30;
    QTest::newRow("negative") << u"-4"_qs << 5;
    QTest::newRow("huge") << u"99999999999999"_qs << 30;
}

void TestOptionForm::numberFieldValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(NumberFieldValue(text, MarginMin, MarginMax), value);
}

void TestOptionForm::linesRoundTrip_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    // Each entry is written followed by a line feed. Two entries make "a\nb\n", and no entries
    // make an empty string.
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("two") << QStringList{u"a"_qs, u"b"_qs} << u"a\nb\n"_qs;
    // A list read from the settings file ends with an empty entry.
    QTest::newRow("empty last") << QStringList{u"a"_qs, QString()} << u"a\n\n"_qs;
    // Empty entries inside the list survive as blank lines.
    QTest::newRow("empty inside") << QStringList{u"a"_qs, QString(), u"b"_qs} << u"a\n\nb\n"_qs;
    QTest::newRow("one empty") << QStringList{QString()} << u"\n"_qs;
}

void TestOptionForm::linesRoundTrip()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    // Both directions are checked on each row. For a row like "two", the text without its last
    // line feed, "a\nb", must also give {a, b}. Rows ending in an empty entry skip that check,
    // since dropping the break would drop the entry.
    QCOMPARE(LinesToText(lines), text);
    QCOMPARE(TextToLines(text), lines);
    // Typed text without a final line break keeps its last line.
    if (text.endsWith(u'\n') && text.size() > 1 && !lines.last().isEmpty())
        QCOMPARE(TextToLines(text.chopped(1)), lines);
}

void TestOptionForm::showAndOkWithStoredValues_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("shown");     // what the control shows
    QTest::addColumn<QString>("stored");    // the settings line after "O K" and the end
    QTest::newRow("memo size not a choice")
        << u"[DRAWMEMO]\r\nWIDTH=250\r\n"_qs << u"cmbMemoWidth=-1"_qs << u"WIDTH=500"_qs;
    QTest::newRow("memo size a choice")
        << u"[DRAWMEMO]\r\nHEIGHT=1300\r\n"_qs << u"cmbMemoHeight=13"_qs << u"HEIGHT=1300"_qs;
    // An out-of-range print type selects the first style and is stored as 1. The rbPrintStyle
    // array is indexed from 0, one below the stored type.
    QTest::newRow("print style out of range")
        << u"[PRINT]\r\nTYPE=9\r\n"_qs << u"rbPrintStyle1=1"_qs << u"TYPE=1"_qs;
    QTest::newRow("print style 3") << u"[PRINT]\r\nTYPE=3\r\n"_qs << u"rbPrintStyle3=1"_qs << u"TYPE=3"_qs;
    // Out-of-range numbers are brought into range by the spin box, and the corrected value is what
    // gets stored.
    QTest::newRow("font size above range")
        << u"[PRINT]\r\nFONTSIZE=40\r\n"_qs << u"speFontSize=18"_qs << u"FONTSIZE=18"_qs;
    QTest::newRow("margin below range")
        << u"[PRINT]\r\nLEFTMARGIN=1\r\n"_qs << u"speLeftMargin=5"_qs << u"LEFTMARGIN=5"_qs;
    // An unknown header item leaves the box empty and is stored as -1, not as 8.
    QTest::newRow("header item unknown")
        << u"[PRINT]\r\nHEADERTYPE=8\r\n"_qs << u"cmbHeader1=-1"_qs << u"HEADERTYPE=-1"_qs;
    QTest::newRow("footer item") << u"[PRINT]\r\nRIGHT_FOOTERTYPE=7\r\n"_qs << u"cmbFooter2=7"_qs
                                 << u"RIGHT_FOOTERTYPE=7"_qs;
    QTest::newRow("paper")
        << u"[PRINT]\r\nPAPERSIZE=ハガキ\r\n"_qs << u"cmbPaperSize=3"_qs << u"PAPERSIZE=ハガキ"_qs;
    // An unknown paper name leaves the box empty and is stored as an empty value, as is a
    // background bitmap that no longer exists.
    QTest::newRow("paper unknown")
        << u"[PRINT]\r\nPAPERSIZE=Letter\r\n"_qs << u"cmbPaperSize=-1"_qs << u"PAPERSIZE="_qs;
    QTest::newRow("contents style")
        << u"[PRINT]\r\nCONTENTSTYPE=2\r\n"_qs << u"cmbContents=2"_qs << u"CONTENTSTYPE=2"_qs;
    QTest::newRow("background missing")
        << u"[BACKGROUND]\r\nFILENAME=gone\r\n"_qs << u"cmbBackground=-1"_qs << u"FILENAME="_qs;
}

void TestOptionForm::showAndOkWithStoredValues()
{
    QFETCH(QString, ini);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    {
        Fixture f(ini);
        TOptionForm *form = f.open();
        // shown is split at its first '=' into the control's object name and the expected value.
        const QString name = shown.section(u'=', 0, 0);
        const int expected = shown.section(u'=', 1).toInt();
        QObject *control = form->findChild<QObject *>(name);
        QVERIFY2(control, qPrintable(name));
        // Combo boxes compare their index, spin boxes their value, and buttons their checked state
        // as 0 or 1.
        if (auto *combo = qobject_cast<QComboBox *>(control))
            QCOMPARE(combo->currentIndex(), expected);
        else if (auto *spin = qobject_cast<QSpinBox *>(control))
            QCOMPARE(spin->value(), expected);
        else if (auto *radio = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(int(radio->isChecked()), expected);
        QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        // The settings file is written only when the program finishes.
        QVERIFY(f.run->closeAndFinish());
        const QString file = TextCodec::decodeCp932(TProgramFolder::readBytes(f.iniPath()));
        // A CRLF on both sides matches whole lines only, so "TYPE=3" cannot match inside
        // "CONTENTSTYPE=3", and "FOOTERTYPE" cannot match inside "RIGHT_FOOTERTYPE".
        QVERIFY2(file.contains(u"\r\n"_qs + stored + u"\r\n"_qs), qPrintable(file));
    }
}

void TestOptionForm::okTakesEveryControlBack()
{
    Fixture f;
    TOptionForm *form = f.open();
    form->edtTitle->setText(u"ABCのレシピ"_qs);
    // Each box is clicked once, flipping it from its default. The expectations below show large
    // icons going off and grid lines coming on.
    for (QCheckBox *c : {form->cbLargeIcon, form->cbGridLine, form->cbIconSort, form->cbNumberColor,
                         form->cbSameWidthFont, form->cbPrintComment, form->cbPrintPicture})
        click(c);
    // Index 0 of the width box reads as 50, and index 15 of the height box as 1500.
    form->cmbMemoWidth->setCurrentIndex(0);
    form->cmbMemoHeight->setCurrentIndex(15);
    typeInto(form->memEmphasis, u"塩\n砂糖"_qs);
    // The colour chooser is replaced so that no dialog opens: it writes a fixed colour and returns
    // true, as for an accepted choice.
    form->shpEmphasisColor->chooseColor = [](TColor, TColor *c, QWidget *) {
        *c = 0x00123456;
        return true;
    };
    QTest::mouseClick(form->shpEmphasisColor, Qt::LeftButton);
    // Index 2 of the paper box is B5.
    form->cmbPaperSize->setCurrentIndex(2);
    form->speFontSize->setValue(12);
    form->speTopMargin->setValue(20);
    form->speLeftMargin->setValue(21);
    form->speRightMargin->setValue(22);
    form->speBottomMargin->setValue(23);
    for (int i = 0; i < 3; ++i) {
        // Headers get items 1 to 3 and footers items 4 to 6, from left to right.
        form->cmbHeader[i]->setCurrentIndex(i + 1);
        form->cmbFooter[i]->setCurrentIndex(i + 4);
    }
    // The fourth style button, at index 3, is stored as print type 4.
    click(form->rbPrintStyle[3]);
    form->cmbContents->setCurrentIndex(3);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);

    QCOMPARE(form->m_TITLENAME, u"ABCのレシピ"_qs);
    QCOMPARE(form->USE_LARGEIMAGE, false);
    QCOMPARE(form->USE_LISTGRIDLINE, true);
    QCOMPARE(form->m_USE_ICONSORT, true);
    QCOMPARE(form->m_USE_NUMBERCOLOR, false);
    QCOMPARE(form->m_USE_SAMEWIDTH_FONT, true);
    QCOMPARE(form->m_PRINT_COMMENT, true);
    QCOMPARE(form->m_PRINT_PICTURE, false);
    QCOMPARE(form->m_DRAWMEMO_WIDTH, 50);
    QCOMPARE(form->m_DRAWMEMO_HEIGHT, 1500);
    QCOMPARE(form->m_EMPHASISLIST, (QStringList{u"塩"_qs, u"砂糖"_qs}));
    QCOMPARE(form->m_EMPHASISCOLOR, TColor(0x00123456));
    QCOMPARE(form->m_PRINT_PAPERSIZE, u"B5"_qs);
    QCOMPARE(form->m_PRINT_FONTSIZE, 12);
    QCOMPARE(form->m_PRINT_TOPMARGIN, 20);
    QCOMPARE(form->m_PRINT_LEFTMARGIN, 21);
    QCOMPARE(form->m_PRINT_RIGHTMARGIN, 22);
    QCOMPARE(form->m_PRINT_BOTTOMMARGIN, 23);
    QCOMPARE(form->m_PRINT_L_HEADERTYPE, 1);
    QCOMPARE(form->m_PRINT_HEADERTYPE, 2);
    QCOMPARE(form->m_PRINT_R_HEADERTYPE, 3);
    QCOMPARE(form->m_PRINT_L_FOOTERTYPE, 4);
    QCOMPARE(form->m_PRINT_FOOTERTYPE, 5);
    QCOMPARE(form->m_PRINT_R_FOOTERTYPE, 6);
    QCOMPARE(form->m_PRINT_TYPE, 4);
    QCOMPARE(form->m_PRINT_CONTENTS_TYPE, 3);

    // The next showing shows what was taken.
    f.open();
    // The emphasis words come back one per line with a final line feed, and the right footer shows
    // the name of item 6.
    QCOMPARE(form->memEmphasis->toPlainText(), u"塩\n砂糖\n"_qs);
    QVERIFY(form->rbPrintStyle[3]->isChecked());
    QCOMPARE(form->cmbFooter[2]->currentText(), u"調理時間"_qs);
}

void TestOptionForm::numberFieldsWhenLeft()
{
    Fixture f;
    TOptionForm *form = f.open();
    form->PageControl1->setCurrentIndex(4);
    // Clears the field, types the text and moves focus to the paper box, so the field settles its
    // value when it loses focus.
    const auto typeAndLeave = [form](TSpinEdit *field, const QString &text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        form->cmbPaperSize->setFocus();
    };
    // 45 is above the margin maximum and becomes 30. 3 is below the minimum and becomes 5. An
    // empty font size becomes 6.
    typeAndLeave(form->speTopMargin, u"45"_qs);
    QCOMPARE(form->speTopMargin->text(), u"30"_qs);
    typeAndLeave(form->speLeftMargin, u"3"_qs);
    QCOMPARE(form->speLeftMargin->text(), u"5"_qs);
    typeAndLeave(form->speFontSize, QString());
    QCOMPARE(form->speFontSize->text(), u"6"_qs);
    // Letters never reach the field.
    typeAndLeave(form->speRightMargin, u"1x2"_qs);
    // Letters are dropped as they are typed, so "1x2" leaves "12".
    QCOMPARE(form->speRightMargin->text(), u"12"_qs);
    // Enter confirms the dialog with the text as typed, brought into range.
    form->speBottomMargin->setFocus();
    form->speBottomMargin->selectAll();
    QTest::keyClicks(form->speBottomMargin, u"99"_qs);
    QTest::keyClick(form->speBottomMargin, Qt::Key_Return);
    QVERIFY(!form->isVisible());
    QCOMPARE(form->m_PRINT_BOTTOMMARGIN, 30);
    QCOMPARE(form->m_PRINT_TOPMARGIN, 30);
    QCOMPARE(form->m_PRINT_FONTSIZE, 6);
}

void TestOptionForm::titleAndMemoSizeWithoutBackground()
{
    // A fresh installation has no background bitmap; the title and the memo
    // size apply all the same.
    Fixture f(u"[BACKGROUND]\r\nFILENAME=wood\r\n[TITLE]\r\nNAME=家のレシピ\r\n"
              u"[DRAWMEMO]\r\nHEIGHT=800\r\nWIDTH=300\r\n"_qs);
    // The title and the memo canvas size are read from the settings at startup and shown in the
    // window title and the canvas label, even though the named bitmap is absent.
    QCOMPARE(f.main()->windowTitle(), u"家のレシピ"_qs);
    QCOMPARE(f.main()->panes()->imgDraw->image().size(), QSize(300, 800));
    QCOMPARE(f.main()->panes()->lblCanvasSize->text(), u"幅300×高さ800"_qs);
    TOptionForm *form = f.open();
    // With no bitmaps the background list is empty. OK stores no background and the bar has none,
    // yet the new title still applies.
    QCOMPARE(form->cmbBackground->count(), 0);
    form->edtTitle->setText(u"新しい題"_qs);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    QCOMPARE(form->m_BACKGROUND, QString());
    QCOMPARE(form->m_TITLENAME, u"新しい題"_qs);
    QCOMPARE(f.main()->windowTitle(), u"新しい題"_qs);
    QVERIFY(static_cast<TBackgroundBar *>(f.main()->ControlBar1)->background().isNull());
}

void TestOptionForm::backgroundAndTitleReachTheMainWindow()
{
    // Only bitmaps are offered, sorted, whatever the case of the extension.
    Fixture f(QString(), {u"wood.bmp"_qs, u"Cloth.BMP"_qs, u"paper.bmp"_qs});
    // A text file in the folder, which must not be listed.
    TProgramFolder::writeBytes(f.folder.file(u"background/notes.txt"_qs), "x");
    TOptionForm *form = f.open();
    // Names appear without their extension, in the order Cloth, paper, wood. No item is current
    // because no background is set.
    QCOMPARE(form->cmbBackground->count(), 3);
    QCOMPARE(form->cmbBackground->itemText(0), u"Cloth"_qs);
    QCOMPARE(form->cmbBackground->itemText(2), u"wood"_qs);
    QCOMPARE(form->cmbBackground->currentIndex(), -1);

    auto *bar = static_cast<TBackgroundBar *>(f.main()->ControlBar1);
    QVERIFY(bar->background().isNull());
    // Index 2 is wood. After OK, both the bar and the main window hold the 24 by 24 bitmap.
    form->cmbBackground->setCurrentIndex(2);
    form->edtTitle->setText(u"ABCのレシピ"_qs);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    QCOMPARE(form->m_BACKGROUND, u"wood"_qs);
    QCOMPARE(f.main()->windowTitle(), u"ABCのレシピ"_qs);
    QCOMPARE(bar->background().size(), QSize(24, 24));
    QCOMPARE(f.main()->backImage().size(), QSize(24, 24));

    // A bitmap removed after the start stays in the list but changes nothing.
    QFile::remove(f.folder.file(u"background/paper.bmp"_qs));
    // The dialog still selects wood and still lists paper. Choosing the missing paper is stored
    // and the title changes, while the bar keeps a 24 by 24 picture.
    f.open();
    QCOMPARE(form->cmbBackground->currentText(), u"wood"_qs);
    form->cmbBackground->setCurrentIndex(1);
    form->edtTitle->setText(u"別の題"_qs);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    QCOMPARE(form->m_BACKGROUND, u"paper"_qs);
    QCOMPARE(f.main()->windowTitle(), u"別の題"_qs);
    QCOMPARE(bar->background().size(), QSize(24, 24));
}

void TestOptionForm::backgroundNamedInCapitals()
{
    // Folder and bitmap copied from Windows, where names match without case.
    Fixture f(u"[BACKGROUND]\r\nFILENAME=Zeta\r\n"_qs, {u"Zeta.BMP"_qs}, u"Background"_qs);
    // The bar found the bitmap at startup, although the settings name it Zeta and the files are
    // Background/Zeta.BMP.
    const QColor green(Qt::darkGreen);
    auto *bar = static_cast<TBackgroundBar *>(f.main()->ControlBar1);
    QCOMPARE(bar->background().toImage().pixelColor(5, 5), green);
    TOptionForm *form = f.open();
    QCOMPARE(form->cmbBackground->count(), 1);
    QCOMPARE(form->cmbBackground->currentText(), u"Zeta"_qs);
    // The list shows a corner of the bitmap, not a black square.
    const QImage shown = form->cmbBackground->grab().toImage();
    // Counts the exact dark green pixels in the grab of the closed box; more than 100 are
    // required.
    int greenPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            greenPixels += shown.pixelColor(x, y) == green;
    QVERIFY2(greenPixels > 100, qPrintable(QString::number(greenPixels)));
}

void TestOptionForm::okReachesTheOtherWindows()
{
    Fixture f;
    TMainForm *main = f.main();
    // Open the recipe and change it, then switch the options.
    QTreeView *report = main->listPanel()->CookListView->reportView();
    // Clicks row 0 so that a recipe is open, and unchanged, before the options change.
    const QModelIndex row = report->model()->index(0, 0);
    QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, report->visualRect(row).center());
    TRecipePanes *panes = main->panes();
    QVERIFY(!panes->pSelectedFolderPath.isEmpty());
    QVERIFY(!panes->IsChanged());

    TOptionForm *form = f.open();
    // Kinds with an empty line between them, then groups, then three boxes that change the list's
    // grid, its icon size and the pane fonts.
    typeInto(form->memType, u"和食\n\n洋食"_qs);
    typeInto(form->memGroup, u"朝\n昼\n夜"_qs);
    click(form->cbSameWidthFont);
    click(form->cbGridLine);
    click(form->cbLargeIcon);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);

    // The empty kind is kept in the list, and the element form's kind box offers it too.
    QCOMPARE(form->ELEMENT_TYPELIST, (QStringList{u"和食"_qs, QString(), u"洋食"_qs}));
    auto *element = main->findChild<TElementForm *>();
    QVERIFY(element);
    QStringList kinds;
    for (int i = 0; i < element->ComboBox1->count(); ++i)
        kinds << element->ComboBox1->itemText(i);
    QVERIFY2(kinds.contains(QString()) && kinds.contains(u"洋食"_qs), qPrintable(kinds.join(u'|')));
    auto *wizard = main->findChild<TNewWizardForm *>();
    QVERIFY(wizard);
    // The new-recipe wizard's group box has taken the new groups.
    QCOMPARE(wizard->cmbGroup->findText(u"夜"_qs) >= 0, true);

    // Grid lines are on, icons are now 16 by 16, and the panes use the same-width font, all
    // without marking the recipe changed.
    QVERIFY(main->listPanel()->CookListView->gridLines());
    QCOMPARE(report->iconSize(), QSize(16, 16));
    QCOMPARE(panes->memFoodstuff->font().family(), u"ＭＳ ゴシック"_qs);
    QCOMPARE(panes->RichEditComment->font().family(), u"ＭＳ ゴシック"_qs);
    QVERIFY(!panes->IsChanged());

    // A changed recipe keeps its mark through the font change.
    panes->memFoodstuff->setFocus();
    QTest::keyClicks(panes->memFoodstuff, u"x"_qs);
    QVERIFY(panes->IsChanged());
    // Clicking the font box a second time switches the panes back to the other font.
    f.open();
    click(form->cbSameWidthFont);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    QCOMPARE(panes->MemoHow->font().family(), u"ＭＳ Ｐゴシック"_qs);
    QVERIFY(panes->IsChanged());
}

void TestOptionForm::cancelChangesNothing()
{
    Fixture f(QString(), {u"wood.bmp"_qs});
    TOptionForm *form = f.open();
    // Snapshot of every option, and the window title, before anything is changed.
    const QByteArray before = f.snapshot();
    const QString title = f.main()->windowTitle();

    // Changes made on every page, followed by Cancel.
    form->edtTitle->setText(u"x"_qs);
    form->cmbBackground->setCurrentIndex(0);
    click(form->cbLargeIcon);
    click(form->cbLinkFunction);
    form->cmbMemoWidth->setCurrentIndex(0);
    typeInto(form->memGroup, u"g"_qs);
    click(form->cbEmphasis);
    form->cmbPaperSize->setCurrentIndex(3);
    form->speTopMargin->setValue(29);
    form->cmbHeader[0]->setCurrentIndex(5);
    click(form->cbPrintPicture);
    click(form->rbPrintStyle[2]);
    form->cmbContents->setCurrentIndex(1);
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);

    QVERIFY(!form->isVisible());
    // Cancel keeps every option, the window title and the 32 by 32 icons.
    QCOMPARE(f.snapshot(), before);
    QCOMPARE(f.main()->windowTitle(), title);
    QVERIFY(f.main()->listPanel()->CookListView->reportView()->iconSize() == QSize(32, 32));

    // The next showing discards what was typed.
    f.open();
    // Reopening fills the controls from the kept options: the stored title, no background, linking
    // on with its thumbnail box enabled, the default groups, the first print style, width 500, A4
    // and the first header item.
    QCOMPARE(form->edtTitle->text(), u"UmamiLedger"_qs);
    QCOMPARE(form->cmbBackground->currentIndex(), -1);
    QVERIFY(form->cbLinkFunction->isChecked());
    QVERIFY(form->cbLinkThumbnail->isEnabled());
    QCOMPARE(form->memGroup->toPlainText(), u"1-1\n1-2\n1-3\n2-1\n2-2\n2-3\n"_qs);
    QVERIFY(form->rbPrintStyle[0]->isChecked());
    QCOMPARE(form->cmbMemoWidth->currentText(), u"500"_qs);
    QCOMPARE(form->cmbPaperSize->currentText(), u"A4"_qs);
    QCOMPARE(form->cmbHeader[0]->currentIndex(), 0);
}

void TestOptionForm::linkBoxDisablesThumbnailBox()
{
    Fixture f(u"[LINK]\r\nUSE_LINKFUNCTION=0\r\nUSE_THUMBNAIL=1\r\n"_qs);
    TOptionForm *form = f.open();
    // With linking off, the thumbnail box is disabled but still ticked.
    QVERIFY(!form->cbLinkFunction->isChecked());
    QVERIFY(!form->cbLinkThumbnail->isEnabled());
    QVERIFY(form->cbLinkThumbnail->isChecked());
    // Each way of toggling the link box (mouse, Space key or accessible action) must switch the
    // thumbnail box's enabled state along with it, but never its tick.
    click(form->cbLinkFunction);
    QVERIFY(form->cbLinkThumbnail->isEnabled());
    form->cbLinkFunction->setFocus();
    QTest::keyClick(form->cbLinkFunction, Qt::Key_Space);
    QVERIFY(!form->cbLinkFunction->isChecked());
    QVERIFY(!form->cbLinkThumbnail->isEnabled());
    QVERIFY(form->cbLinkThumbnail->isChecked());
    // Ticked and unticked by an assistive tool, without a click.
    DoAccessibleAction(form->cbLinkFunction);
    QVERIFY(form->cbLinkThumbnail->isEnabled());
    DoAccessibleAction(form->cbLinkFunction);
    QVERIFY(!form->cbLinkThumbnail->isEnabled());
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    // OK stores linking off and keeps the tick of the disabled thumbnail box.
    QCOMPARE(form->m_USE_LINK_FUNCTION, false);
    QCOMPARE(form->m_USE_LINK_THUMBNAIL, true);
}

void TestOptionForm::emphasisBoxEnablesItsControls()
{
    Fixture f;
    TOptionForm *form = f.open();
    // The emphasis controls are on page 3, and emphasis is on by default.
    form->PageControl1->setCurrentIndex(3);
    QVERIFY(form->cbEmphasis->isChecked());
    QVERIFY(form->shpEmphasisColor->isVisible());
    QVERIFY(form->memEmphasis->isEnabled());
    // The label's normal text colour, kept to compare against after re-enabling.
    const QColor normal = form->lblEmphasisWords->palette().color(QPalette::WindowText);

    // Unticking hides the colour shape, disables the words field with a button-face background,
    // and greys both labels in the button-shadow colour.
    click(form->cbEmphasis);
    QVERIFY(!form->shpEmphasisColor->isVisible());
    QVERIFY(!form->memEmphasis->isEnabled());
    QCOMPARE(form->memEmphasis->palette().color(QPalette::Disabled, QPalette::Base), ToQColor(clBtnFace));
    QCOMPARE(form->lblEmphasisWords->palette().color(QPalette::WindowText), ToQColor(clBtnShadow));
    QCOMPARE(form->lblEmphasisColor->palette().color(QPalette::WindowText), ToQColor(clBtnShadow));

    // Ticking again restores them, and the accessible action toggles them the same way a click
    // does.
    click(form->cbEmphasis);
    QVERIFY(form->shpEmphasisColor->isVisible());
    QVERIFY(form->memEmphasis->isEnabled());
    QCOMPARE(form->lblEmphasisWords->palette().color(QPalette::WindowText), normal);
    DoAccessibleAction(form->cbEmphasis);
    QVERIFY(!form->shpEmphasisColor->isVisible());
    QVERIFY(!form->memEmphasis->isEnabled());
    DoAccessibleAction(form->cbEmphasis);
    QVERIFY(form->memEmphasis->isEnabled());

    // A chooser closed without a colour keeps the old one.
    form->shpEmphasisColor->chooseColor = [](TColor, TColor *, QWidget *) { return false; };
    // The chooser returns false, so the colour stays the default blue.
    QTest::mouseClick(form->shpEmphasisColor, Qt::LeftButton);
    QCOMPARE(form->shpEmphasisColor->color(), clBlue);
}

void TestOptionForm::lastPageReopens()
{
    Fixture f;
    TOptionForm *form = f.open();
    // The dialog first opens on page 0 of 7.
    QCOMPARE(form->PageControl1->currentIndex(), 0);
    QCOMPARE(form->PageControl1->count(), 7);
    form->PageControl1->setCurrentIndex(5);
    // A cancelled showing still remembers its page, and the next opening starts there.
    QTest::mouseClick(form->BitBtnCancel, Qt::LeftButton);
    f.open();
    QCOMPARE(form->PageControl1->currentIndex(), 5);
    QCOMPARE(form->PageControl1->tabText(5), u"印刷設定[レシピ]"_qs);
}

void TestOptionForm::menuCommandRunsTheDialog()
{
    Fixture f;
    QString title;
    bool filled = false;
    // The callback runs while the dialog is modal. It records the title, checks that the title
    // field was filled before showing, types quantities on page 2 and presses OK.
    whenModal([&](QWidget *w) {
        title = w->windowTitle();
        auto *form = qobject_cast<TOptionForm *>(w);
        QVERIFY(form);
        filled = form->edtTitle->text() == u"UmamiLedger"_qs;
        form->PageControl1->setCurrentIndex(2);
        typeInto(form->memQuantity, u"1人前\n大皿"_qs);
        QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    });
    // The tool button runs the same command as the menu item.
    f.main()->action(u"ToolButtonOption"_qs)->trigger();
    // The toolbar action ran the same dialog as the menu, with the dialog's caption.
    QCOMPARE(title, u"各種設定画面"_qs);
    QVERIFY(filled);
    // OK took the typed quantities back into the form.
    QCOMPARE(f.form()->ELEMENT_QUANTITYLIST, (QStringList{u"1人前"_qs, u"大皿"_qs}));

    // The second run goes through the menu item. It opens on page 2 again and Escape dismisses it,
    // so the quantities stay as they were.
    whenModal([](QWidget *w) {
        auto *form = static_cast<TOptionForm *>(w);
        QCOMPARE(form->PageControl1->currentIndex(), 2);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    f.main()->action(u"miOption"_qs)->trigger();
    QCOMPARE(f.form()->ELEMENT_QUANTITYLIST, (QStringList{u"1人前"_qs, u"大皿"_qs}));
}

void TestOptionForm::nothingReachesTheFileBeforeTheEnd()
{
    Fixture f(u"[TITLE]\r\nNAME=古い題\r\n"_qs);
    // Bytes of the settings file before the dialog opens; after OK they must still be the same.
    const QByteArray before = TProgramFolder::readBytes(f.iniPath());
    TOptionForm *form = f.open();
    form->edtTitle->setText(u"新しい題"_qs);
    typeInto(form->memType, u"和食\n\n洋食"_qs);
    QTest::mouseClick(form->BitBtnOK, Qt::LeftButton);
    QCOMPARE(TProgramFolder::readBytes(f.iniPath()), before);
    // Only the finished program writes the new title.
    QVERIFY(f.run->closeAndFinish());
    const QString file = TextCodec::decodeCp932(TProgramFolder::readBytes(f.iniPath()));
    // The new title must appear as a whole line.
    QVERIFY(file.contains(u"\r\nNAME=新しい題\r\n"_qs));
    // The empty kind is a choice in the dialogs but is not written.
    QVERIFY2(file.contains(u"\r\nTYPE=和食,洋食,\r\n"_qs), qPrintable(file));
}

// QTEST_MAIN makes main(). The moc include is needed for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestOptionForm)
#include "tst_optionform.moc"
