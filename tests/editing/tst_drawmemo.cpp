// The hand-drawn memo tab driven with the mouse and keyboard.
#include "editfixture.h"

#include "app/optionform.h"
#include "editing/drawmemo.h"
#include "recipe/memocanvas.h"
#include "tests/support/accessible.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The canvas starts all white, so a count of 0 means nothing was drawn.
int countNotWhite(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

// The constructor switches to the memo tab before any test input, so the canvas and tool buttons
// are on the visible page.
struct MemoFixture : EditFixture {
    explicit MemoFixture(const std::function<void(TProgramFolder &)> &prepare) : EditFixture(prepare)
    {
        panes()->PageControl1->setCurrentIndex(TRecipePanes::TabMemo);
    }
    TDrawMemo *memo() const { return editing()->DrawMemo; }
    TMemoCanvas *canvas() const { return panes()->imgDraw; }
    // Tool buttons are found by object name under MemoTools. An unknown name gives a null pointer.
    QToolButton *tool(const QString &name) const { return panes()->MemoTools->findChild<QToolButton *>(name); }
    // The press, a move to the midpoint, a move to the end and the release give the painter the
    // same sequence of events as a real drag.
    void drag(QPoint from, QPoint to) const
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), (from + to) / 2);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
};

} // namespace

class TestDrawMemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void toolsAndColours();
    void toolCursors_data();
    void toolCursors();
    void drawingMarksTheRecipe();
    void nothingIsDrawnWithoutARecipe();
    void choosingAToolChangesNothing();
    void textEntry();
    void savedOnlyWhenDrawnOn();
};

// There are eight tool buttons, each 25×25, checkable and with an icon, in the order of their
// accessible names. The pen starts checked and pen mode is active.
void TestDrawMemo::toolsAndColours()
{
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    QStringList names;
    QList<int> sizes;
    for (QToolButton *b : f.memo()->ToolButtons) {
        names << b->accessibleName();
        QCOMPARE(b->size(), QSize(25, 25));
        QVERIFY(b->isCheckable());
        QVERIFY(!b->icon().isNull());
    }
    QCOMPARE(names, (QStringList{u"ペン"_qs, u"消しゴム"_qs, u"直線"_qs, u"楕円"_qs, u"四角形"_qs, u"角丸四角形"_qs,
                                 u"塗りつぶし"_qs, u"文字"_qs}));
    QVERIFY(f.memo()->ToolButtons.first()->isChecked());
    QCOMPARE(f.memo()->fPaintMode(), TPaintMode::mPen);

    QStringList colours;
    for (QToolButton *b : f.memo()->ColorButtons)
        colours << b->accessibleName();
    QCOMPARE(colours, (QStringList{u"黒"_qs, u"白"_qs, u"灰色"_qs, u"青"_qs, u"赤"_qs, u"黄"_qs, u"緑"_qs, u"赤紫"_qs,
                                   u"水色"_qs}));
    QCOMPARE(f.memo()->fSelectedColor(), QColor(Qt::black));
    // Index 6 is 緑 in the colour list above. Clicking it sets the selected colour and repaints the
    // swatch in (0, 128, 0).
    QTest::mouseClick(f.memo()->ColorButtons.at(6), Qt::LeftButton);
    QCOMPARE(f.memo()->fSelectedColor(), QColor(0, 128, 0));
    const QImage swatch = f.memo()->SelectedColorSwatch->pixmap().toImage();
    QCOMPARE(swatch.pixelColor(swatch.rect().center()), QColor(0, 128, 0));
    // The tool buttons act on their own: the line tool by click.
    QTest::mouseClick(f.tool(u"SpeedButtonLine"_qs), Qt::LeftButton);
    QCOMPARE(f.memo()->fPaintMode(), TPaintMode::mLine);
    QVERIFY(!f.memo()->ToolButtons.first()->isChecked());
    // Toggled by an assistive tool, without a click, the tool changes too.
    DoAccessibleAction(f.tool(u"SpeedButtonText"_qs));
    QVERIFY(f.tool(u"SpeedButtonText"_qs)->isChecked());
    QCOMPARE(f.memo()->fPaintMode(), TPaintMode::mText);
    QCOMPARE(f.canvas()->cursor().shape(), Qt::IBeamCursor);
}

// Each row pairs a tool button with the paint mode and canvas cursor it must set. The eraser
// shares the I-beam cursor with the text tool.
void TestDrawMemo::toolCursors_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cursor");
    QTest::newRow("pen") << u"SpeedButtonPen"_qs << int(TPaintMode::mPen) << int(Qt::ArrowCursor);
    QTest::newRow("eraser") << u"SpeedButtonEraser"_qs << int(TPaintMode::mEraser) << int(Qt::IBeamCursor);
    QTest::newRow("line") << u"SpeedButtonLine"_qs << int(TPaintMode::mLine) << int(Qt::CrossCursor);
    QTest::newRow("ellipse") << u"SpeedButtonCircle"_qs << int(TPaintMode::mCircle) << int(Qt::CrossCursor);
    QTest::newRow("rectangle") << u"SpeedButtonSquare"_qs << int(TPaintMode::mSquare) << int(Qt::CrossCursor);
    QTest::newRow("rounded") << u"SpeedButtonRoundRect"_qs << int(TPaintMode::mRoundRect) << int(Qt::CrossCursor);
    QTest::newRow("fill") << u"SpeedButtonBrush"_qs << int(TPaintMode::mBrush) << int(Qt::ArrowCursor);
    QTest::newRow("text") << u"SpeedButtonText"_qs << int(TPaintMode::mText) << int(Qt::IBeamCursor);
}

void TestDrawMemo::toolCursors()
{
    QFETCH(QString, button);
    QFETCH(int, mode);
    QFETCH(int, cursor);
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    // The text tool is chosen first so that every row, including the default pen, really switches
    // mode and cursor.
    QTest::mouseClick(f.tool(u"SpeedButtonText"_qs), Qt::LeftButton);
    QTest::mouseClick(f.tool(button), Qt::LeftButton);
    QCOMPARE(int(f.memo()->fPaintMode()), mode);
    QCOMPARE(int(f.canvas()->cursor().shape()), cursor);
}

// The pen marks the recipe on the press, before any release, and also sets fOrAnythingWrite. The
// dot at the click point is black.
void TestDrawMemo::drawingMarksTheRecipe()
{
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    QVERIFY(!f.panes()->fOrAnythingWrite);
    // A click with the pen leaves a dot and marks the recipe at once.
    QTest::mousePress(f.canvas(), Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(f.panes()->IsChanged());
    QVERIFY(f.panes()->fOrAnythingWrite);
    QTest::mouseRelease(f.canvas(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(f.canvas()->image().pixel(30, 30), qRgb(0, 0, 0));

    // A rectangle: marked at the release.
    f.panes()->ClearChanged();
    // Index 4 is 赤 (red). The rectangle is marked changed only at the release, not during the
    // move.
    QTest::mouseClick(f.memo()->ColorButtons.at(4), Qt::LeftButton);
    QTest::mouseClick(f.tool(u"SpeedButtonSquare"_qs), Qt::LeftButton);
    QTest::mousePress(f.canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(f.canvas(), QPoint(90, 80));
    QVERIFY(!f.panes()->IsChanged());
    QTest::mouseRelease(f.canvas(), Qt::LeftButton, {}, QPoint(90, 80));
    QVERIFY(f.panes()->IsChanged());
    QCOMPARE(f.canvas()->image().pixel(70, 50), qRgb(255, 0, 0));
    // (70, 50) lies on the top edge and is red. (70, 65) lies inside and stays white, so the shape
    // is an outline only.
    QCOMPARE(f.canvas()->image().pixel(70, 65), qRgb(255, 255, 255));

    // Fill inside it, then the eraser.
    QTest::mouseClick(f.memo()->ColorButtons.at(5), Qt::LeftButton);
    QTest::mouseClick(f.tool(u"SpeedButtonBrush"_qs), Qt::LeftButton);
    QTest::mouseClick(f.canvas(), Qt::LeftButton, {}, QPoint(70, 65));
    QCOMPARE(f.canvas()->image().pixel(60, 60), qRgb(255, 255, 0));
    QCOMPARE(f.canvas()->image().pixel(100, 100), qRgb(255, 255, 255));
    QTest::mouseClick(f.tool(u"SpeedButtonEraser"_qs), Qt::LeftButton);
    // The eraser square at the click (60, 60) whitens (65, 65) but leaves (72, 72) yellow, so it
    // covers less than twelve pixels each way.
    QTest::mouseClick(f.canvas(), Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(f.canvas()->image().pixel(65, 65), qRgb(255, 255, 255));
    QCOMPARE(f.canvas()->image().pixel(72, 72), qRgb(255, 255, 0));
}

// No recipe is selected here, so a drag must leave the canvas blank and mark nothing.
void TestDrawMemo::nothingIsDrawnWithoutARecipe()
{
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.drag(QPoint(10, 10), QPoint(60, 60));
    QCOMPARE(countNotWhite(f.canvas()->image()), 0);
    QVERIFY(!f.panes()->IsChanged());
    QVERIFY(!f.panes()->fOrAnythingWrite);
}

// Picking a tool and then clicking the list panel must not count as an edit. Only the later drag
// draws an ellipse and marks the recipe.
void TestDrawMemo::choosingAToolChangesNothing()
{
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    QTest::mouseClick(f.tool(u"SpeedButtonCircle"_qs), Qt::LeftButton);
    QTest::mouseClick(f.main()->listPanel(), Qt::LeftButton);
    QVERIFY(!f.panes()->IsChanged());
    QCOMPARE(countNotWhite(f.canvas()->image()), 0);
    f.drag(QPoint(10, 10), QPoint(60, 40));
    QVERIFY(f.panes()->IsChanged());
    QVERIFY(countNotWhite(f.canvas()->image()) > 0);
}

// With the text tool, a click opens the entry box rather than drawing. Nothing is written or
// marked until the text is confirmed.
void TestDrawMemo::textEntry()
{
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    QLineEdit *entry = f.memo()->EditText;
    QTest::mouseClick(f.tool(u"SpeedButtonText"_qs), Qt::LeftButton);
    QTest::mouseClick(f.canvas(), Qt::LeftButton, {}, QPoint(40, 60));
    QVERIFY(entry->isVisible());
    // The box opens at the click's x and nine pixels above its y: a click at (40, 60) puts it at
    // (40, 51).
    QCOMPARE(entry->pos(), QPoint(40, 51));
    QVERIFY(entry->hasFocus());
    QVERIFY(!f.panes()->IsChanged());
    QTest::keyClicks(entry, u"abc"_qs);
    // Choosing a tool hides the box and writes nothing.
    QTest::mouseClick(f.tool(u"SpeedButtonText"_qs), Qt::LeftButton);
    QVERIFY(!entry->isVisible());
    QCOMPARE(countNotWhite(f.canvas()->image()), 0);

    // Reopening the box starts empty, so the "abc" that was dropped is not carried over.
    QTest::mouseClick(f.canvas(), Qt::LeftButton, {}, QPoint(40, 60));
    QVERIFY(entry->text().isEmpty());
    QTest::keyClicks(entry, u"Salt"_qs);
    // Return writes the text into the bitmap, hides the box and marks the recipe.
    QTest::keyClick(entry, Qt::Key_Return);
    QVERIFY(!entry->isVisible());
    QVERIFY(f.panes()->IsChanged());
    QVERIFY(f.panes()->fOrAnythingWrite);
    int top = 1000;
    const QImage image = f.canvas()->image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                top = qMin(top, y);
    // The topmost inked pixel must lie between rows 52 and 59, so the text sits just above the
    // clicked row 60.
    QVERIFY2(top >= 52 && top < 60, qPrintable(QString::number(top)));
}

// The options are set before the recipe is selected, and the size label shows 300 by 800 once it
// loads.
void TestDrawMemo::savedOnlyWhenDrawnOn()
{
    MemoFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.run->options()->m_DRAWMEMO_WIDTH = 300;
    f.run->options()->m_DRAWMEMO_HEIGHT = 800;
    f.select(0);
    QCOMPARE(f.panes()->lblCanvasSize->text(), u"幅300×高さ800"_qs);
    const QString memo = f.recipeDir(u"r"_qs) + u"手書きメモ.bmp"_qs;
    // SetChanged makes Save store the recipe. The memo bitmap is still not written because nothing
    // was drawn on it.
    f.panes()->SetChanged();
    QVERIFY(f.panes()->Save());
    QVERIFY(!QFileInfo::exists(memo));
    // A single pen click counts as drawing, so the next Save writes the memo file.
    QTest::mouseClick(f.canvas(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(f.panes()->Save());
    const QByteArray bytes = TProgramFolder::readBytes(memo);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    // Byte 28 is the low byte of the bitmap's bits-per-pixel field, which must be 24.
    QCOMPARE(int(quint8(bytes[28])), 24);
    QImage saved;
    QVERIFY(saved.loadFromData(bytes, "BMP"));
    QCOMPARE(saved.size(), QSize(300, 800));
    QCOMPARE(saved.pixel(5, 5), qRgb(0, 0, 0));
}

QTEST_MAIN(TestDrawMemo)
#include "tst_drawmemo.moc"
