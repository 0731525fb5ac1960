// The memo tools on a bitmap, checked pixel by pixel, and the memo's
// Windows bitmap file.
#include "editing/memopainter.h"
#include "recipe/memocanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The image is RGB32 and filled white, 60×60 unless sized otherwise.
QImage white(int w = 60, int h = 60)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The count is of exact matches of the colour's opaque RGB value.
int countColour(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour.rgb();
    return n;
}

int countNotWhite(const QImage &image)
{
    return image.width() * image.height() - countColour(image, Qt::white);
}

// A Windows bitmap file of the given depth, uncompressed, with a two-colour
// checker pattern: blue and red (palette entries 0 and 1 below 16 bits).
QByteArray bitmapFile(int bpp, int w, int h, bool topDown)
{
    // Bitmap rows are padded to a multiple of four bytes. For a width of 7 at 24 bits that is 168
    // bits, which rounds to 6 words, or 24 bytes. At 1 bit it is 7 bits, which gives 4 bytes.
    const int stride = ((w * bpp + 31) / 32) * 4;
    // Depths up to 8 bits have a palette of 2^bpp entries. Deeper files have none.
    const int colours = bpp <= 8 ? (1 << bpp) : 0;
    QByteArray pixels(stride * h, '\0');
    for (int y = 0; y < h; ++y) {
        // Bottom-up files store the last image row first. Top-down files store the rows in image
        // order.
        char *row = pixels.data() + (topDown ? y : h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            // Red falls on odd x + y and blue on even, so (0,0) is blue while (1,0) and (0,1) are
            // red, as the load test checks.
            const bool red = (x + y) % 2;
            switch (bpp) {
            // At 1 bit the leftmost pixel is the byte's highest bit. At 4 bits the even pixel is
            // the high nibble.
            case 1: if (red) row[x / 8] |= char(0x80 >> (x % 8)); break;
            case 4: if (red) row[x / 2] |= char(x % 2 ? 0x01 : 0x10); break;
            case 8: row[x] = red; break;
            case 16: { const quint16 c = red ? 0x7c00 : 0x001f; row[x * 2] = char(c & 0xff); row[x * 2 + 1] = char(c >> 8); break; }
            // The 24- and 32-bit pixels are stored as blue, green, red. The green byte stays zero
            // from the buffer's initial fill.
            case 24: row[x * 3] = red ? 0 : char(255); row[x * 3 + 2] = red ? char(255) : 0; break;
            case 32: row[x * 4] = red ? 0 : char(255); row[x * 4 + 2] = red ? char(255) : 0; break;
            }
        }
    }
    QByteArray file;
    // Both helpers append values little-endian, lowest byte first.
    const auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) file.append(char((v >> (8 * i)) & 0xff)); };
    const auto u16 = [&](quint16 v) { file.append(char(v & 0xff)); file.append(char(v >> 8)); };
    // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // palette entry. For 8 bits that is 14 + 40 + 1024 = 1078.
    const int offset = 14 + 40 + colours * 4;
    file.append("BM");
    u32(offset + pixels.size()); u32(0); u32(offset);
    // A negative height marks top-down rows. This line also sets one plane, the depth, and 0 for
    // no compression.
    u32(40); u32(w); u32(quint32(topDown ? -h : h)); u16(1); u16(bpp); u32(0); u32(pixels.size());
    u32(2835); u32(2835); u32(colours); u32(0);
    for (int i = 0; i < colours; ++i)
        u32(i == 1 ? 0x00ff0000 : (i == 0 ? 0x000000ff : 0));
    return file + pixels;
}

} // namespace

class TestMemoPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void penClickLeavesADot();
    void penDragDrawsAndMarksAtPress();
    void eraserPaintsWhiteSquares();
    void floodFillStaysInsideItsArea();
    void floodFillOnTheSameColourChangesNothing();
    void rubberBandLeavesOnlyTheFinalShape_data();
    void rubberBandLeavesOnlyTheFinalShape();
    void shapesAreOutlinesInTheSelectedColour();
    void clickWithAShapeToolStillCounts();
    void textIsWrittenAboveThePoint();
    void memoIsWrittenAs24BitBitmap();
    void everyUncompressedDepthLoads_data();
    void everyUncompressedDepthLoads();
};

// The pen reports a change on the press and nothing more on the release. A click leaves a
// four-pixel dot that includes the point.
void TestMemoPainter::penClickLeavesADot()
{
    QImage image = white();
    TMemoPainter painter;
    QVERIFY(painter.mouseDown(image, QPoint(20, 20)));
    QVERIFY(!painter.mouseUp(image, QPoint(20, 20)));
    QCOMPARE(image.pixel(20, 20), QColor(Qt::black).rgb());
    QCOMPARE(countNotWhite(image), 4);
}

// The segments follow (5,30), (30,30), (30,50), then the release at (50,50). So (40, 50) is drawn
// only by the release, while (15, 40) lies off the path and stays white.
void TestMemoPainter::penDragDrawsAndMarksAtPress()
{
    QImage image = white();
    TMemoPainter painter;
    painter.fSelectedColor = QColor(0, 128, 0);
    QVERIFY(painter.mouseDown(image, QPoint(5, 30)));
    painter.mouseMove(image, QPoint(30, 30));
    painter.mouseMove(image, QPoint(30, 50));
    QVERIFY(!painter.mouseUp(image, QPoint(50, 50)));
    for (const QPoint p : {QPoint(15, 30), QPoint(30, 40), QPoint(40, 50)})
        QCOMPARE(image.pixel(p), QColor(0, 128, 0).rgb());
    QCOMPARE(image.pixel(15, 40), QColor(Qt::white).rgb());
    // Moves without a press draw nothing.
    QImage untouched = white();
    TMemoPainter idle;
    idle.mouseMove(untouched, QPoint(10, 10));
    QCOMPARE(countNotWhite(untouched), 0);
}

// On a red image, the eraser square at the press covers 10 to 19 on both axes, so (19,19) turns
// white and (20,20) stays red.
void TestMemoPainter::eraserPaintsWhiteSquares()
{
    QImage image = white();
    image.fill(QColor(255, 0, 0));
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode::mEraser;
    QVERIFY(painter.mouseDown(image, QPoint(10, 10)));
    painter.mouseMove(image, QPoint(30, 10));
    painter.mouseUp(image, QPoint(30, 10));
    QCOMPARE(countColour(image, Qt::white), 200);
    QCOMPARE(image.pixel(10, 10), QColor(Qt::white).rgb());
    QCOMPARE(image.pixel(19, 19), QColor(Qt::white).rgb());
    QCOMPARE(image.pixel(20, 20), QColor(255, 0, 0).rgb());
}

// drawRect(10,10,20,20) outlines 21 pixels a side, which leaves 19 × 19 inside. The fill must stop
// at the black outline.
void TestMemoPainter::floodFillStaysInsideItsArea()
{
    QImage image = white();
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawRect(10, 10, 20, 20); // a closed box, 19x19 inside
        p.drawLine(40, 0, 40, 59);
    }
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode::mBrush;
    painter.fSelectedColor = QColor(255, 255, 0);
    QVERIFY(painter.mouseDown(image, QPoint(15, 15)));
    painter.mouseUp(image, QPoint(15, 15));
    QCOMPARE(countColour(image, QColor(255, 255, 0)), 19 * 19);
    // Outside the box: the rest of the left part, up to the line.
    painter.mouseDown(image, QPoint(0, 0));
    painter.mouseUp(image, QPoint(0, 0));
    QCOMPARE(image.pixel(39, 59), QColor(255, 255, 0).rgb());
    QCOMPARE(image.pixel(41, 0), QColor(Qt::white).rgb());
}

// Filling with the colour already there leaves every pixel as it was, yet the press still reports
// a change.
void TestMemoPainter::floodFillOnTheSameColourChangesNothing()
{
    QImage image = white();
    const QImage before = image;
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode::mBrush;
    painter.fSelectedColor = Qt::white;
    // Still a change as far as the memo is concerned.
    QVERIFY(painter.mouseDown(image, QPoint(3, 3)));
    QCOMPARE(image, before);
}

// Each shape tool is released either at the last move or away from it, including up and to the
// left of the press.
void TestMemoPainter::rubberBandLeavesOnlyTheFinalShape_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("release");
    QTest::newRow("line") << int(TPaintMode::mLine) << QPoint(50, 40);
    QTest::newRow("ellipse") << int(TPaintMode::mCircle) << QPoint(50, 40);
    QTest::newRow("rectangle") << int(TPaintMode::mSquare) << QPoint(50, 40);
    QTest::newRow("rounded rectangle") << int(TPaintMode::mRoundRect) << QPoint(50, 40);
    // Released away from the last move: no stray band is left behind.
    QTest::newRow("ellipse released elsewhere") << int(TPaintMode::mCircle) << QPoint(45, 52);
    QTest::newRow("rectangle released up-left") << int(TPaintMode::mSquare) << QPoint(2, 3);
}

// Shape tools report nothing on the press and a change on the release. The bands drawn during the
// moves must be erased, with what lay under them restored.
void TestMemoPainter::rubberBandLeavesOnlyTheFinalShape()
{
    QFETCH(int, mode);
    QFETCH(QPoint, release);
    QImage image = white();
    {
        // Something under the band, which must come back unchanged.
        QPainter p(&image);
        // Every intermediate band crosses this cyan strip at x 20 to 29, so a band left behind
        // would show on it.
        p.fillRect(20, 0, 10, 60, QColor(0, 255, 255));
    }
    QImage expected = image;
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode(mode);
    painter.fSelectedColor = QColor(255, 0, 255);
    QVERIFY(!painter.mouseDown(image, QPoint(8, 8)));
    for (const QPoint p : {QPoint(30, 30), QPoint(55, 20), QPoint(12, 50), QPoint(50, 40)})
        painter.mouseMove(image, p);
    QVERIFY(painter.mouseUp(image, release));

    // The reference painter draws the same shape on an untouched copy with only a press and a
    // release. Equal images mean that only the final shape remains.
    TMemoPainter direct;
    direct.fPaintMode = TPaintMode(mode);
    direct.fSelectedColor = QColor(255, 0, 255);
    direct.mouseDown(expected, QPoint(8, 8));
    direct.mouseUp(expected, release);
    QCOMPARE(image, expected);
    // This rules out both images being equal simply because nothing was drawn.
    QVERIFY(countColour(image, QColor(255, 0, 255)) > 10);
}

void TestMemoPainter::shapesAreOutlinesInTheSelectedColour()
{
    QImage image = white();
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode::mSquare;
    painter.fSelectedColor = QColor(0, 0, 255);
    painter.mouseDown(image, QPoint(10, 10));
    painter.mouseMove(image, QPoint(40, 30));
    painter.mouseUp(image, QPoint(40, 30));
    // (10, 20) lies on the left edge and (25, 30) on the bottom edge. (25, 20) is inside and (45,
    // 35) outside, and both stay white.
    QCOMPARE(image.pixel(10, 20), QColor(0, 0, 255).rgb());
    QCOMPARE(image.pixel(25, 30), QColor(0, 0, 255).rgb());
    QCOMPARE(image.pixel(25, 20), QColor(Qt::white).rgb());
    QCOMPARE(image.pixel(45, 35), QColor(Qt::white).rgb());

    // Even without a move, the press and release alone give the rounded rectangle its full size.
    QImage round = white();
    painter.fPaintMode = TPaintMode::mRoundRect;
    painter.mouseDown(round, QPoint(10, 10));
    painter.mouseUp(round, QPoint(40, 30));
    // The corner itself is cut off by the rounding.
    QCOMPARE(round.pixel(10, 10), QColor(Qt::white).rgb());
    QCOMPARE(round.pixel(25, 10), QColor(0, 0, 255).rgb());
}

// A shape click at one point still draws something, and its release reports the change.
void TestMemoPainter::clickWithAShapeToolStillCounts()
{
    QImage image = white();
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode::mSquare;
    QVERIFY(!painter.mouseDown(image, QPoint(20, 20)));
    QVERIFY(painter.mouseUp(image, QPoint(20, 20)));
    QVERIFY(countNotWhite(image) > 0);
    // A second press waits for its release; a release without a press does nothing.
    QVERIFY(!painter.mouseUp(image, QPoint(20, 20)));
}

// After the text tool's click at (20, 40), writeText draws at that point. The ink must start about
// eight pixels higher and one pixel to the right.
void TestMemoPainter::textIsWrittenAboveThePoint()
{
    QImage image = white(120, 60);
    TMemoPainter painter;
    painter.fPaintMode = TPaintMode::mText;
    painter.mouseDown(image, QPoint(20, 40));
    painter.mouseUp(image, QPoint(20, 40));
    QFont font(u"IPAGothic"_qs);
    font.setPixelSize(12);
    painter.writeText(image, u"塩"_qs, font, Qt::black);
    // The text's cell starts one pixel right of and eight above the point.
    int top = image.height(), left = image.width();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                top = qMin(top, y);
                left = qMin(left, x);
            }
    QVERIFY2(top >= 32 && top < 40, qPrintable(QString::number(top)));
    QVERIFY2(left >= 21 && left < 26, qPrintable(QString::number(left)));
}

void TestMemoPainter::memoIsWrittenAs24BitBitmap()
{
    // A 5 × 3 canvas has 15 bytes per row at 24 bits, padded to 16. The whole file is therefore 54
    // + 48 bytes.
    TMemoCanvas canvas;
    canvas.reset(5, 3);
    canvas.bitmap().setPixel(1, 0, qRgb(10, 20, 30));
    QByteArray bytes;
    QString error;
    QVERIFY2(canvas.toBitmap(&bytes, &error), qPrintable(error));
    // Both helpers read header fields little-endian.
    const auto u16 = [&](int o) { return quint8(bytes[o]) | quint8(bytes[o + 1]) << 8; };
    const auto u32 = [&](int o) { return quint32(u16(o)) | quint32(u16(o + 2)) << 16; };
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(u32(2), quint32(bytes.size()));
    QCOMPARE(u32(10), 54u);      // no palette
    QCOMPARE(u32(14), 40u);      // BITMAPINFOHEADER
    QCOMPARE(u32(18), 5u);
    QCOMPARE(u32(22), 3u);       // bottom-up
    QCOMPARE(u16(28), 24);       // bits per pixel
    QCOMPARE(u32(30), 0u);       // BI_RGB
    QCOMPARE(bytes.size(), 54 + 16 * 3);
    // Top row last, blue-green-red.
    const int topRow = 54 + 2 * 16;
    QCOMPARE(bytes.mid(topRow + 3, 3), QByteArray("\x1e\x14\x0a", 3));

    // The canvas is written under the memo's file name and read back, and the two images must
    // match.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"手書きメモ.bmp"_qs);
    QVERIFY(canvas.saveBitmap(path, &error));
    TMemoCanvas again;
    QVERIFY(again.loadBitmap(path, &error));
    QCOMPARE(again.image(), canvas.image());
}

// Six depths, each stored bottom-up and top-down, give twelve rows.
void TestMemoPainter::everyUncompressedDepthLoads_data()
{
    QTest::addColumn<int>("bpp");
    QTest::addColumn<bool>("topDown");
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        QTest::addRow("%d bits", bpp) << bpp << false;
        QTest::addRow("%d bits top-down", bpp) << bpp << true;
    }
}

void TestMemoPainter::everyUncompressedDepthLoads()
{
    QFETCH(int, bpp);
    QFETCH(bool, topDown);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"m.bmp"_qs);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A width of 7 needs row padding at every depth: for example 1 byte padded to 4 at 1 bit, and
    // 21 bytes padded to 24 at 24 bits.
    f.write(bitmapFile(bpp, 7, 3, topDown));
    f.close();
    TMemoCanvas canvas;
    QString error;
    QVERIFY2(canvas.loadBitmap(path, &error), qPrintable(error));
    QCOMPARE(canvas.image().size(), QSize(7, 3));
    // Blue at the top left, red beside it (16 bits keeps five bits a channel).
    const QRgb blue = canvas.image().pixel(0, 0), red = canvas.image().pixel(1, 0);
    // A full five-bit channel can read back as low as 248, hence that bound rather than 255.
    QVERIFY2(qBlue(blue) >= 248 && qRed(blue) == 0, qPrintable(QString::number(blue, 16)));
    QVERIFY2(qRed(red) >= 248 && qBlue(red) == 0, qPrintable(QString::number(red, 16)));
    QCOMPARE(canvas.image().pixel(0, 1), red);
}

QTEST_MAIN(TestMemoPainter)
#include "tst_memopainter.moc"
