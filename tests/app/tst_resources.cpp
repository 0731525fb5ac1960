// The built-in pictures: every path the program asks for resolves to a
// picture of the size its window expects, and pictures that stand for
// different things never look the same.
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

// Zero-pads to two digits, for example 7 becomes "07" and 12 stays "12", matching the picture file
// names.
QString nn(int i)
{
    return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Converting to ARGB32 gives pictures without alpha an alpha of 255. Only a picture with no pixel
// above 200 alpha, such as one that is nearly all transparent, fails.
bool hasVisiblePixels(const QImage &img)
{
    const QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAlpha(a.pixel(x, y)) > 200)
                return true;
    return false;
}

}  // namespace

class TestResources : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picture_data();
    void picture();
    void recipeIconsAreDistinct_data();
    void recipeIconsAreDistinct();
    void exactlyThirtyThreeRecipeIcons();
    void pairsDiffer_data();
    void pairsDiffer();
    void animationFramesChange();
};

// Transparent pictures sit on buttons, lists and tabs, so their corners must
// let the background through; the tile, splash and animation frames are checked
// for size only.
void TestResources::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("clearCorner");

    // Indexes 0 to 32 give 33 pictures in each size.
    for (int i = 0; i < 33; ++i) {
        QTest::addRow("recipe32/%d", i) << QStringLiteral(":/icons/recipe32/%1.png").arg(nn(i)) << QSize(32, 32) << true;
        QTest::addRow("recipe16/%d", i) << QStringLiteral(":/icons/recipe16/%1.png").arg(nn(i)) << QSize(16, 16) << true;
    }
    QTest::newRow("star_on") << QStringLiteral(":/images/star_on.png") << QSize(16, 16) << true;
    QTest::newRow("star_off") << QStringLiteral(":/images/star_off.png") << QSize(16, 16) << true;
    QTest::newRow("backimg") << QStringLiteral(":/images/backimg.png") << QSize(48, 48) << false;
    QTest::newRow("splash") << QStringLiteral(":/images/splash.png") << QSize(300, 75) << false;
    // Eight progress frames, named 00 to 07.
    for (int f = 0; f < 8; ++f)
        QTest::addRow("progress/%d", f) << QStringLiteral(":/images/progress/%1.png").arg(nn(f)) << QSize(50, 25) << true;
    QTest::newRow("app") << QStringLiteral(":/images/app.png") << QSize(64, 64) << true;
    QTest::newRow("app32") << QStringLiteral(":/images/app32.png") << QSize(32, 32) << true;
    for (const char *name : {"print", "preview", "add", "delete", "rename", "attr", "update", "timer", "calc", "options"})
        QTest::addRow("toolbar/%s", name) << QStringLiteral(":/toolbar/%1.png").arg(QLatin1String(name)) << QSize(32, 32) << true;
    for (const char *name : {"save", "wordwrap", "report", "list", "largeicon", "smallicon", "tab_content", "tab_empty",
                             "folder", "site", "bookmark", "search", "photo_up", "photo_down", "pen", "eraser"})
        QTest::addRow("small/%s", name) << QStringLiteral(":/small/%1.png").arg(QLatin1String(name)) << QSize(16, 16) << true;
}

void TestResources::picture()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, clearCorner);

    // QVERIFY2 prints the path, so a failure names the missing or broken picture.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage img(path);
    QVERIFY2(!img.isNull(), qPrintable(path));
    QCOMPARE(img.size(), size);
    QVERIFY(hasVisiblePixels(img));
    if (clearCorner) {
        // A clear-corner picture needs an alpha channel and a fully transparent top-left pixel.
        // All the others need that pixel fully opaque.
        QVERIFY(img.hasAlphaChannel());
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
    } else {
        QCOMPARE(qAlpha(img.pixel(0, 0)), 255);
    }
}

void TestResources::recipeIconsAreDistinct_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("32") << QStringLiteral(":/icons/recipe32/");
    QTest::newRow("16") << QStringLiteral(":/icons/recipe16/");
}

void TestResources::recipeIconsAreDistinct()
{
    QFETCH(QString, folder);
    QList<QImage> icons;
    for (int i = 0; i < 33; ++i)
        icons << QImage(folder + nn(i) + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
    for (int a = 0; a < icons.size(); ++a) {
        QVERIFY(!icons[a].isNull());
        // Compares each pair once: 33 icons give 528 pairs.
        for (int b = a + 1; b < icons.size(); ++b)
            QVERIFY2(icons[a] != icons[b], qPrintable(QStringLiteral("icons %1 and %2 are the same").arg(a).arg(b)));
    }
}

// "Status.txt" stores icon indexes, so the set is fixed: no 34th picture may
// sneak in and shift what the picker shows.
void TestResources::exactlyThirtyThreeRecipeIcons()
{
    // Index 33 would be a 34th picture.
    QVERIFY(!QFile::exists(QStringLiteral(":/icons/recipe32/33.png")));
    QVERIFY(!QFile::exists(QStringLiteral(":/icons/recipe16/33.png")));
}

void TestResources::pairsDiffer_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("stars") << QStringLiteral(":/images/star_on.png") << QStringLiteral(":/images/star_off.png");
    QTest::newRow("tab states") << QStringLiteral(":/small/tab_content.png") << QStringLiteral(":/small/tab_empty.png");
    QTest::newRow("photo buttons") << QStringLiteral(":/small/photo_up.png") << QStringLiteral(":/small/photo_down.png");
    QTest::newRow("list styles 1") << QStringLiteral(":/small/report.png") << QStringLiteral(":/small/list.png");
    QTest::newRow("list styles 2") << QStringLiteral(":/small/largeicon.png") << QStringLiteral(":/small/smallicon.png");
}

void TestResources::pairsDiffer()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QImage a(first), b(second);
    QVERIFY(!a.isNull() && !b.isNull());
    // Both are converted to ARGB32 so that only the pixels decide the comparison.
    QVERIFY(a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32));
}

void TestResources::animationFramesChange()
{
    for (int f = 0; f < 8; ++f) {
        const QImage a(QStringLiteral(":/images/progress/%1.png").arg(nn(f)));
        // (f + 1) % 8 wraps frame 07 back to 00, so the step from the last frame to the first is
        // checked too.
        const QImage b(QStringLiteral(":/images/progress/%1.png").arg(nn((f + 1) % 8)));
        QVERIFY2(a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32),
                 qPrintable(QStringLiteral("frame %1 repeats the next one").arg(f)));
    }
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
