// Picture links: marking at open, hovering and clicking, linking from a
// file and the clipboard, deleting, with every message.
#include "editfixture.h"

#include "app/optionform.h"
#include "editing/linkforms.h"
#include "editing/linkstore.h"
#include "editing/picturelinks.h"
#include "tests/support/accessible.h"

#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolBar>

namespace {

// A 60 by 40 green JPEG shared by most link files; the hover and linkFileNamedInCapitals tests
// read those dimensions back from the thumbnail, and linkFromAFile tells two pictures apart by
// comparing file bytes with this one.
const QByteArray kOnion = jpegOf(Qt::green, 60, 40);

// Writes the same picture bytes under the recipe's LinkPic folder once per name. Names need not be
// pictures (note.txt) or may be only an extension (.jpg), so marksAtOpen can check which files
// count as links.
void addLinks(TProgramFolder &folder, const QString &recipe, const QStringList &names)
{
    for (const QString &n : names)
        TProgramFolder::writeBytes(folder.cookDir() + u'/' + recipe + u"/LinkPic/"_qs + n, kOnion);
}

// The middle of a character of a pane, in viewport coordinates.
QPoint pointOf(QTextEdit *pane, int index)
{
    // The cursor rectangle at index gives the left edge of the character and the one at index + 1
    // its right edge. Their x values are averaged and the y is the centre of the left rectangle.
    // For example, edges at x 30 and 42 give a point at x 36, inside the character rather than on
    // a boundary.
    QTextCursor c(pane->document());
    c.setPosition(index);
    const QRect left = pane->cursorRect(c);
    c.setPosition(index + 1);
    const QRect right = pane->cursorRect(c);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

// Turns each mark into "name@from-to" in list order, so a whole list of marks compares in one
// QCOMPARE and a failure prints readable text.
QStringList markList(const TMarks &marks)
{
    QStringList out;
    for (const TMark &m : marks)
        out << u"%1@%2-%3"_qs.arg(m.FileName).arg(m.FromPos).arg(m.ToPos);
    return out;
}

} // namespace

class TestPictureLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void linkNames_data();
    void linkNames();
    void containment_data();
    void containment();
    void marksAtOpen();
    void markingCanBeSwitchedOff();
    void hoverShowsTheThumbnailAndClickOpensThePicture();
    void thumbnailOptionOff();
    void linkFileNamedInCapitals();
    void linkFromAFile();
    void linkFromTheClipboard();
    void linkFailures();
    void deleteOneLink();
    void deleteAllLinks();
};

void TestPictureLinks::linkNames_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("linkable");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"玉ねぎ"_qs << true << u"玉ねぎ"_qs;
    QTest::newRow("blanks trimmed") << u" \t玉ねぎ  "_qs << true << u"玉ねぎ"_qs;
    QTest::newRow("full-width blank kept") << u"\u3000玉ねぎ"_qs << true << u"\u3000玉ねぎ"_qs;
    QTest::newRow("only blanks") << u"   "_qs << false << QString();
    // One row for each of the nine characters; each row is not linkable, yet NameOf still returns
    // the text unchanged.
    for (const char *c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
        QTest::addRow("with %s", c) << u"a"_qs + QLatin1String(c) + u"b"_qs << false << u"a"_qs + QLatin1String(c) + u"b"_qs;
    QTest::newRow("across lines") << u"a\u2029b"_qs << false << u"a\u2029b"_qs;
    QTest::newRow("dots are a name") << u".."_qs << true << u".."_qs;
}

void TestPictureLinks::linkNames()
{
    QFETCH(QString, selection);
    QFETCH(bool, linkable);
    QFETCH(QString, name);
    QCOMPARE(LinkStore::IsLinkable(selection), linkable);
    // Both calls take the untrimmed selection. For " \t玉ねぎ  " NameOf must trim to "玉ねぎ"; for "   "
    // the expectation becomes QString().
    QCOMPARE(LinkStore::NameOf(selection), name.trimmed().isEmpty() ? QString() : name);
}

// Tag 1 rows are named for the ingredients and tag 2 rows for the method. Against the mark from 3
// to 6, the ingredients accept indices 2 to 5 (one before the mark through its last character),
// while the method accepts only 3 and 4.
void TestPictureLinks::containment_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("on");
    // A mark over characters 3, 4 and 5.
    QTest::newRow("ingredients: two before") << 1 << 1 << false;
    QTest::newRow("ingredients: just before") << 1 << 2 << true;
    QTest::newRow("ingredients: last") << 1 << 5 << true;
    QTest::newRow("ingredients: after") << 1 << 6 << false;
    QTest::newRow("method: just before") << 2 << 2 << false;
    QTest::newRow("method: first") << 2 << 3 << true;
    QTest::newRow("method: middle") << 2 << 4 << true;
    QTest::newRow("method: last") << 2 << 5 << false;
}

void TestPictureLinks::containment()
{
    QFETCH(int, tag);
    QFETCH(int, index);
    QFETCH(bool, on);
    QCOMPARE(LinkStore::Contains(TMark{u"x"_qs, 3, 6}, index, tag), on);
}

void TestPictureLinks::marksAtOpen()
{
    // The ingredients read "Onion 1個", a line break, then "onion、ONIONS". That puts "Onion" at
    // 0–4, the break at 8, "onion" at 9–13, "、" at 14 and "ONIONS" at 15–20. The link file is
    // onion.JPG, so both the name and the extension match regardless of case.
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"Onion 1個\r\nonion、ONIONS"_qs, u"onionを10分炒める。厚さ.5cm"_qs);
        addLinks(folder, u"r"_qs, {u"onion.JPG"_qs, u"10分.jpg"_qs, u".5cm.jpg"_qs, u"note.txt"_qs, u".jpg"_qs});
        folder.addRecipe(u"s"_qs);
    });
    f.select(0);
    TRecipePanes *panes = f.panes();
    // Each of the three ingredient marks covers five characters. "ONIONS" is marked only over its
    // first five letters, 15 to 20.
    QCOMPARE(markList(panes->fPicLink1), (QStringList{u"onion@0-5"_qs, u"onion@9-14"_qs, u"onion@15-20"_qs}));
    // A name with a leading dot is a link like any other; an empty one is passed over.
    QCOMPARE(markList(panes->fPicLink2), (QStringList{u".5cm@15-19"_qs, u"10分@6-9"_qs, u"onion@0-5"_qs}));
    // These indices are the first and last characters of each of the three marks; the next loop
    // checks the character just past each mark, showing the underline ends at ToPos.
    for (int i : {0, 4, 9, 13, 15, 19}) {
        QCOMPARE(formatAt(panes->memFoodstuff, i).foreground().color(), QColor(0, 0, 255));
        QVERIFY(formatAt(panes->memFoodstuff, i).fontUnderline());
    }
    for (int i : {5, 14, 20})
        QVERIFY(!formatAt(panes->memFoodstuff, i).fontUnderline());
    // Red bold digits become a plain blue underlined link.
    QCOMPARE(formatAt(panes->MemoHow, 6).foreground().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(panes->MemoHow, 6).fontWeight(), int(QFont::Normal));
    QVERIFY(formatAt(panes->MemoHow, 8).fontUnderline());
    // Typing goes on at the end in plain black; nothing counts as changed.
    QCOMPARE(panes->memFoodstuff->textCursor().position(), 21);
    QCOMPARE(panes->memFoodstuff->currentCharFormat().foreground().color(), QColor(Qt::black));
    QVERIFY(!panes->memFoodstuff->currentCharFormat().fontUnderline());
    // Marking changes only character formats, yet it leaves neither a changed flag nor an undo
    // step.
    QVERIFY(!panes->IsChanged());
    QVERIFY(!panes->memFoodstuff->document()->isUndoAvailable());
    // The next recipe starts without marks.
    f.select(1);
    QVERIFY(panes->fPicLink1.isEmpty());
    QVERIFY(panes->fPicLink2.isEmpty());
}

void TestPictureLinks::markingCanBeSwitchedOff()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"onion"_qs, u"onion"_qs);
        addLinks(folder, u"r"_qs, {u"onion.jpg"_qs});
    });
    // The option is set before select because marks are made when the recipe opens.
    f.run->options()->m_USE_LINK_FUNCTION = false;
    f.select(0);
    QVERIFY(f.panes()->fPicLink1.isEmpty());
    QVERIFY(!formatAt(f.panes()->memFoodstuff, 1).fontUnderline());
}

void TestPictureLinks::hoverShowsTheThumbnailAndClickOpensThePicture()
{
    EditFixture f([](TProgramFolder &folder) {
        // Ingredients "塩とonion" put the mark at 2–7; method "onionを炒める" puts it at 0–5.
        folder.addRecipe(u"r"_qs, u"塩とonion"_qs, u"onionを炒める"_qs);
        addLinks(folder, u"r"_qs, {u"onion.jpg"_qs});
    });
    f.select(0);
    TPictureLinks *links = f.editing()->PictureLinks;
    QTextEdit *food = f.panes()->memFoodstuff;
    QWidget *view = food->viewport();
    QTest::mouseMove(view, pointOf(food, 3));
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(links->LinkThumbnailForm->isVisible());
    // The thumbnail window is 115 by 100 and appears 10 pixels below the mouse point, in global
    // coordinates.
    QCOMPARE(links->LinkThumbnailForm->size(), QSize(115, 100));
    QCOMPARE(links->LinkThumbnailForm->pos(), view->mapToGlobal(pointOf(food, 3)) + QPoint(0, 10));
    // The thumbnail's image keeps the picture's own 60 by 40 size.
    QCOMPARE(links->LinkThumbnailForm->Image1->image().size(), QSize(60, 40));
    QCOMPARE(links->fLinkPicFilePath, f.recipeDir(u"r"_qs) + u"LinkPic/onion.jpg"_qs);
    // Index 0, "塩", is two before the mark. Leaving the link hides the thumbnail, restores the
    // I-beam and clears the stored path.
    QTest::mouseMove(view, pointOf(food, 0));
    QVERIFY(!links->LinkThumbnailForm->isVisible());
    QCOMPARE(view->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(links->fLinkPicFilePath.isEmpty());
    // The character before the link counts in the ingredients.
    QTest::mouseMove(view, pointOf(food, 1));
    QVERIFY(links->LinkThumbnailForm->isVisible());
    // The mouse on the thumbnail closes it.
    QTest::mouseMove(links->LinkThumbnailForm->Image1, QPoint(50, 50));
    QVERIFY(!links->LinkThumbnailForm->isVisible());

    QTest::mouseMove(view, pointOf(food, 4));
    QTest::mousePress(view, Qt::LeftButton, {}, pointOf(food, 4));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pointOf(food, 4));
    TLinkPictureForm *picture = links->LinkPictureForm;
    QVERIFY(picture->isVisible());
    QCOMPARE(picture->windowTitle(), u"参照画像"_qs);
    QVERIFY(picture->tbtnFit->isChecked());
    QCOMPARE(picture->Views->currentWidget(), picture->FitImage);
    // Cross-multiplying checks that the fitted picture keeps the 60:40 shape: width/height equals
    // 60/40 exactly when width*40 equals height*60.
    QCOMPARE(picture->FitImage->pictureRect().width() * 40, picture->FitImage->pictureRect().height() * 60);
    picture->tbtnActual->trigger();
    QCOMPARE(picture->Views->currentWidget(), picture->ActualScroll);
    QCOMPARE(picture->ActualImage->size(), QSize(60, 40));
    // The buttons toggled by an assistive tool, without a click.
    DoAccessibleAction(picture->findChild<QToolBar *>()->widgetForAction(picture->tbtnFit));
    QVERIFY(picture->tbtnFit->isChecked());
    QCOMPARE(picture->Views->currentWidget(), picture->FitImage);
    DoAccessibleAction(picture->findChild<QToolBar *>()->widgetForAction(picture->tbtnActual));
    QCOMPARE(picture->Views->currentWidget(), picture->ActualScroll);
    // Escape closes it, as it closes a dialog.
    QApplication::setActiveWindow(picture);
    // The key click goes to the focus widget, so the test waits until the picture window is
    // active, falling back to the window itself when nothing has focus.
    QTRY_COMPARE(QApplication::activeWindow(), picture);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picture, Qt::Key_Escape);
    QVERIFY(!picture->isVisible());

    // In the method the last character of the link does not count.
    QTextEdit *how = f.panes()->MemoHow;
    // Index 4 is the last "n" of "onion" in the method; index 0 is inside the mark.
    QTest::mouseMove(how->viewport(), pointOf(how, 4));
    QCOMPARE(how->viewport()->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseMove(how->viewport(), pointOf(how, 0));
    QCOMPARE(how->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(links->LinkThumbnailForm->isVisible());
    links->LinkThumbnailForm->hide();

    // With a selection the hand shows but no thumbnail.
    selectRange(how, 6, 8);
    QTest::mouseMove(how->viewport(), pointOf(how, 1));
    QCOMPARE(how->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!links->LinkThumbnailForm->isVisible());

    // A link whose file has gone shows nothing and opens nothing.
    QVERIFY(QFile::remove(f.recipeDir(u"r"_qs) + u"LinkPic/onion.jpg"_qs));
    // The selection is cleared first, and the mouse moves off the link to index 7 so the move back
    // to index 1 enters it afresh with the file gone.
    selectRange(how, 0, 0);
    QTest::mouseMove(how->viewport(), pointOf(how, 7));
    QTest::mouseMove(how->viewport(), pointOf(how, 1));
    QVERIFY(!links->LinkThumbnailForm->isVisible());
    QTest::mouseClick(how->viewport(), Qt::LeftButton, {}, pointOf(how, 1));
    QVERIFY(!picture->isVisible());
}

void TestPictureLinks::thumbnailOptionOff()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"onion"_qs, u"x"_qs);
        addLinks(folder, u"r"_qs, {u"onion.jpg"_qs});
    });
    // With the thumbnail option off, hovering sets no path and a click on the link opens no
    // picture, though the hand cursor still shows.
    f.run->options()->m_USE_LINK_THUMBNAIL = false;
    f.select(0);
    TPictureLinks *links = f.editing()->PictureLinks;
    QTextEdit *food = f.panes()->memFoodstuff;
    QTest::mouseMove(food->viewport(), pointOf(food, 2));
    QCOMPARE(food->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(!links->LinkThumbnailForm->isVisible());
    QVERIFY(links->fLinkPicFilePath.isEmpty());
    QTest::mouseClick(food->viewport(), Qt::LeftButton, {}, pointOf(food, 2));
    QVERIFY(!links->LinkPictureForm->isVisible());
}

void TestPictureLinks::linkFileNamedInCapitals()
{
    // Folder and file as Windows may have spelt them.
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"onion"_qs, u"x"_qs);
        TProgramFolder::writeBytes(folder.cookDir() + u"/r/linkpic/Onion.JPG"_qs, kOnion);
    });
    f.select(0);
    TPictureLinks *links = f.editing()->PictureLinks;
    QTextEdit *food = f.panes()->memFoodstuff;
    // The mouse starts in the viewport's lower left so the next move onto the link is a change of
    // position.
    QTest::mouseMove(food->viewport(), QPoint(1, food->viewport()->height() - 2));
    QTest::mouseMove(food->viewport(), pointOf(food, 2));
    QCOMPARE(food->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The stored path keeps the spelling found on disk, "linkpic/Onion.JPG", not "LinkPic".
    QCOMPARE(links->fLinkPicFilePath, f.recipeDir(u"r"_qs) + u"linkpic/Onion.JPG"_qs);
    QVERIFY(links->LinkThumbnailForm->isVisible());
    QCOMPARE(links->LinkThumbnailForm->Image1->image().size(), QSize(60, 40));
    QTest::mouseClick(food->viewport(), Qt::LeftButton, {}, pointOf(food, 2));
    QVERIFY(links->LinkPictureForm->isVisible());
    links->LinkPictureForm->close();
}

void TestPictureLinks::linkFromAFile()
{
    EditFixture f([](TProgramFolder &folder) {
        // The characters are 玉 0, ね 1, ぎ 2, blank 3, 1 4, 個 5, line break 6, a 7, / 8, b 9.
        folder.addRecipe(u"r"_qs, u"玉ねぎ 1個\r\na/b"_qs, u"x"_qs);
        TProgramFolder::writeBytes(folder.file(u"pic/one.jpg"_qs), kOnion);
        TProgramFolder::writeBytes(folder.file(u"pic/two.JPEG"_qs), jpegOf(Qt::red));
    });
    f.select(0);
    QTextEdit *food = f.panes()->memFoodstuff;
    const QString link = f.recipeDir(u"r"_qs) + u"LinkPic/玉ねぎ.jpg"_qs;

    QVERIFY(f.openPaneMenu(food));
    // With no selection the link submenu is disabled, and both delete entries are disabled because
    // the recipe has no links yet.
    QVERIFY(!f.submenu(u"miLinkPicture"_qs)->menuAction()->isEnabled());
    QVERIFY(!f.action(u"miLinkDeleteAll"_qs)->isEnabled());
    QVERIFY(!f.submenu(u"miLinkDelete"_qs)->menuAction()->isEnabled());
    f.main()->PanePopupMenu->close();

    selectRange(food, 7, 10); // "a/b"
    QVERIFY(f.openPaneMenu(food));
    // "a/b" contains "/", which is not linkable (see the linkNames rows), so the submenu stays
    // disabled.
    QVERIFY(!f.submenu(u"miLinkPicture"_qs)->menuAction()->isEnabled());
    f.main()->PanePopupMenu->close();

    selectRange(food, 0, 4); // "玉ねぎ " with its blank
    QVERIFY(f.openPaneMenu(food));
    QVERIFY(f.submenu(u"miLinkPicture"_qs)->menuAction()->isEnabled());
    f.main()->PanePopupMenu->close();
    {
        FileChooserAnswer chooser(f.folder.file(u"pic/one.jpg"_qs));
        f.action(u"miLinkFromFile"_qs)->trigger();
        QCOMPARE(chooser.shown, 1);
        // The chooser is asked once and offers three filters.
        QCOMPARE(chooser.filters.size(), 3);
    }
    // The trimmed name "玉ねぎ" plus ".jpg" becomes the stored file name.
    QCOMPARE(TProgramFolder::readBytes(link), kOnion);
    // A second picture for the same text replaces the first, silently.
    QVERIFY(f.openPaneMenu(food));
    // Delete-all becomes enabled once the first link exists.
    QVERIFY(f.action(u"miLinkDeleteAll"_qs)->isEnabled());
    f.main()->PanePopupMenu->close();
    {
        TMessageBoxAnswerer answers;
        FileChooserAnswer chooser(f.folder.file(u"pic/two.JPEG"_qs));
        f.action(u"miLinkFromFile"_qs)->trigger();
        // An empty answerer shows that no message box appeared for the replacement.
        QVERIFY(answers.texts.isEmpty());
    }
    // two.JPEG is stored under the same 玉ねぎ.jpg name, so its bytes replace the first picture's.
    QCOMPARE(TProgramFolder::readBytes(link), jpegOf(Qt::red));
    // Cancelling the chooser changes nothing; the marks wait for the next open.
    {
        // A null file name stands for a cancelled chooser.
        FileChooserAnswer chooser{QString()};
        f.action(u"miLinkFromFile"_qs)->trigger();
    }
    // After the cancel, the folder still holds just the one link file.
    QCOMPARE(QDir(f.recipeDir(u"r"_qs) + u"LinkPic"_qs).entryList(QDir::Files).size(), 1);
    QVERIFY(f.panes()->fPicLink1.isEmpty());
    QVERIFY(!f.panes()->IsChanged());
}

void TestPictureLinks::linkFromTheClipboard()
{
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs, u"x"_qs, u"みじん切りにする"_qs); });
    f.select(0);
    QTextEdit *how = f.panes()->MemoHow;
    // Characters 0 to 5 are "みじん切り", which becomes the file name.
    selectRange(how, 0, 5);
    QApplication::clipboard()->setText(u"text"_qs);
    QVERIFY(f.openPaneMenu(how));
    QMenu *linkMenu = f.submenu(u"miLinkPicture"_qs);
    linkMenu->popup(QPoint(10, 10));
    // With only text on the clipboard, the clipboard entry is disabled while the submenu is shown;
    // linking from a file stays available.
    QVERIFY(!f.action(u"miLinkFromClipboard"_qs)->isEnabled());
    QVERIFY(f.action(u"miLinkFromFile"_qs)->isEnabled());
    linkMenu->close();
    f.main()->PanePopupMenu->close();

    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QApplication::clipboard()->setImage(picture);
    QVERIFY(f.openPaneMenu(how));
    linkMenu->popup(QPoint(10, 10));
    QVERIFY(f.action(u"miLinkFromClipboard"_qs)->isEnabled());
    linkMenu->close();
    f.main()->PanePopupMenu->close();
    // The selection is still in place after the menus close, so the action links it directly.
    f.action(u"miLinkFromClipboard"_qs)->trigger();
    const QString link = f.recipeDir(u"r"_qs) + u"LinkPic/みじん切り.jpg"_qs;
    const QByteArray bytes = TProgramFolder::readBytes(link);
    // FF D8 is the JPEG start-of-image marker; the clipboard image is stored as JPEG at its 30 by
    // 20 size.
    QVERIFY(bytes.startsWith("\xff\xd8"));
    QImage stored;
    QVERIFY(stored.loadFromData(bytes, "JPEG"));
    QCOMPARE(stored.size(), QSize(30, 20));
}

void TestPictureLinks::linkFailures()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"塩"_qs, u"x"_qs);
        folder.addRecipe(u"s"_qs, u"砂糖"_qs, u"x"_qs);
        // Where the folder should be there is a file.
        TProgramFolder::writeBytes(folder.cookDir() + u"/r/LinkPic"_qs, "not a folder");
        // A folder stands where the link file should go.
        QDir().mkpath(folder.cookDir() + u"/s/LinkPic/砂糖.jpg"_qs);
        TProgramFolder::writeBytes(folder.file(u"one.jpg"_qs), kOnion);
    });
    f.select(0);
    // Recipe "r" has a plain file named LinkPic, so making the folder fails.
    selectRange(f.panes()->memFoodstuff, 0, 1);
    QVERIFY(f.openPaneMenu(f.panes()->memFoodstuff));
    f.main()->PanePopupMenu->close();
    {
        TMessageBoxAnswerer answers;
        FileChooserAnswer chooser(f.folder.file(u"one.jpg"_qs));
        f.action(u"miLinkFromFile"_qs)->trigger();
        // QTRY_COMPARE keeps polling until the single message, which names the folder path, has
        // appeared.
        QTRY_COMPARE(answers.texts,
                     QStringList{u"フォルダの作成に失敗しました.\r\nFolderPath="_qs + f.recipeDir(u"r"_qs) + u"LinkPic"_qs});
    }
    f.select(1);
    // In recipe "s" a folder takes the place of 砂糖.jpg, so copying the chosen picture fails and
    // the message names both paths.
    selectRange(f.panes()->memFoodstuff, 0, 2);
    QVERIFY(f.openPaneMenu(f.panes()->memFoodstuff));
    f.main()->PanePopupMenu->close();
    {
        TMessageBoxAnswerer answers;
        FileChooserAnswer chooser(f.folder.file(u"one.jpg"_qs));
        f.action(u"miLinkFromFile"_qs)->trigger();
        QTRY_COMPARE(answers.texts, QStringList{u"ファイルのコピーに失敗しました.\r\nFromFilePath="_qs
                                                + f.folder.file(u"one.jpg"_qs) + u"\r\nToFilePath="_qs
                                                + f.recipeDir(u"s"_qs) + u"LinkPic/砂糖.jpg"_qs});
    }
}

void TestPictureLinks::deleteOneLink()
{
    EditFixture f([](TProgramFolder &folder) {
        // "塩と砂糖" gives marks for 塩 and 砂糖; "R&B" has no mark, since the text does not contain it.
        folder.addRecipe(u"r"_qs, u"塩と砂糖"_qs, u"x"_qs);
        addLinks(folder, u"r"_qs, {u"砂糖.jpg"_qs, u"塩.jpg"_qs, u"R&B.jpg"_qs});
    });
    f.select(0);
    const QString dir = f.recipeDir(u"r"_qs) + u"LinkPic"_qs;
    QVERIFY(f.openPaneMenu(f.panes()->memFoodstuff));
    QMenu *one = f.submenu(u"miLinkDelete"_qs);
    QVERIFY(one->menuAction()->isEnabled());
    one->popup(QPoint(10, 10));
    QStringList captions;
    for (QAction *a : one->actions())
        captions << a->text();
    // Entries come in name order, and "&" is doubled so Qt shows it literally instead of as a
    // shortcut marker.
    QCOMPARE(captions, (QStringList{u"R&&B"_qs, u"塩"_qs, u"砂糖"_qs}));
    QCOMPARE(f.editing()->PictureLinks->fLinkMenuList.size(), 3);
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::No);
    // Entry 1 is "塩". Answering No keeps the file; the same question is asked again before Yes
    // deletes it.
    one->actions().at(1)->trigger();
    QVERIFY(QFile::exists(dir + u"/塩.jpg"_qs));
    answers.queue(QMessageBox::Yes);
    one->actions().at(1)->trigger();
    QVERIFY(!QFile::exists(dir + u"/塩.jpg"_qs));
    QCOMPARE(answers.texts, (QStringList{u"「塩」のリンクを削除してもよろしいですか？"_qs,
                                         u"「塩」のリンクを削除してもよろしいですか？"_qs}));
    one->close();
    f.main()->PanePopupMenu->close();
    // The marks stay until the recipe opens again.
    QCOMPARE(f.panes()->fPicLink1.size(), 2);

    // Deleting the last link removes the folder and the entries go grey.
    answers.queue(QMessageBox::Yes);
    answers.queue(QMessageBox::Yes);
    // Each pass reopens the menu, so the list is built again from the remaining files, and the
    // first entry is deleted: R&B first, then 砂糖.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(f.openPaneMenu(f.panes()->memFoodstuff));
        one->popup(QPoint(10, 10));
        one->actions().first()->trigger();
        one->close();
        f.main()->PanePopupMenu->close();
    }
    // Deleting the last link also removes the now empty LinkPic folder.
    QVERIFY(!QFileInfo::exists(dir));
    QVERIFY(f.openPaneMenu(f.panes()->memFoodstuff));
    QVERIFY(!one->menuAction()->isEnabled());
    QVERIFY(!f.action(u"miLinkDeleteAll"_qs)->isEnabled());
    f.main()->PanePopupMenu->close();
}

void TestPictureLinks::deleteAllLinks()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs, u"塩"_qs, u"x"_qs);
        // other.png is not a JPEG, yet delete-all counts it among the three files and removes it
        // with the folder.
        addLinks(folder, u"r"_qs, {u"塩.jpg"_qs, u"砂糖.jpg"_qs, u"other.png"_qs});
    });
    f.select(0);
    const QString dir = f.recipeDir(u"r"_qs) + u"LinkPic"_qs;
    TMessageBoxAnswerer answers;
    answers.queue(QMessageBox::No);
    f.action(u"miLinkDeleteAll"_qs)->trigger();
    QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 3);
    answers.queue(QMessageBox::Yes);
    f.action(u"miLinkDeleteAll"_qs)->trigger();
    QVERIFY(!QFileInfo::exists(dir));
    QCOMPARE(answers.texts, (QStringList{u"すべてのリンクを削除してもよろしいですか？"_qs,
                                         u"すべてのリンクを削除してもよろしいですか？"_qs}));
    // The recipe's own files are untouched.
    QVERIFY(QFile::exists(f.recipeDir(u"r"_qs) + u"材料.txt"_qs));
}

QTEST_MAIN(TestPictureLinks)
#include "tst_picturelinks.moc"
