// The drawn look of the context menus, checked on the pixels of a real menu.
#include "editing/menulook.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QtTest>

namespace {

// A flat 16 by 16 icon in a red that nothing else in either look uses, so finding exactly (200, 0,
// 0) in a grab shows the icon was drawn there, and its absence shows it was not drawn as is.
QIcon redSquare()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(200, 0, 0));
    return QIcon(pixmap);
}

// Scans the area including its right and bottom edges and stops at the first exact match; an empty
// rectangle gives false.
bool hasColour(const QImage &image, const QRect &area, const QColor &colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// Text is smoothed onto its background: some pixel must be a strong shade
// of the colour over white.
bool hasShadeOf(const QImage &image, const QRect &area, const QColor &colour)
{
    // The key channel is the one where the colour lies furthest below 255, because it moves most
    // when the colour is blended with white. Ties keep the earlier channel, so green (0, 128, 0)
    // keys on red and orange (255, 128, 0) keys on blue.
    const int c[3] = {colour.red(), colour.green(), colour.blue()};
    int key = 0;
    for (int i = 1; i < 3; ++i)
        if (255 - c[i] > 255 - c[key])
            key = i;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor px = image.pixelColor(x, y);
            const int p[3] = {px.red(), px.green(), px.blue()};
            // How far the pixel has moved from white toward the colour, read on the key channel: 0
            // is white and 1 is the full colour. For green, a pixel with red 51 gives t = 204 /
            // 255 = 0.8.
            const double t = double(255 - p[key]) / (255 - c[key]);
            // Faint edge pixels say little about the other channels, so only strong shades are
            // tested.
            if (t < 0.6)
                continue;
            bool same = true;
            // Every channel must lie within 12 of white blended by t. For green at t = 0.8 that is
            // (51, 153.4, 51). A green text pixel fails the orange test: blue 0 gives t = 1, and
            // its red 0 is far from the expected 255.
            for (int i = 0; i < 3; ++i)
                same = same && qAbs(p[i] - (255 - t * (255 - c[i]))) <= 12;
            if (same)
                return true;
        }
    return false;
}

} // namespace

// generalMenu and completionMenu pop up real menus and read the grabbed pixels, so they need a
// platform that can show windows.
class TestMenuLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stripColumns_data();
    void stripColumns();
    void generalMenu();
    void completionMenu();
};

void TestMenuLook::stripColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("left edge") << 0 << QColor(227, 239, 255);
    // 227 + ceil(-91 / 20) = 227 - 4; 239 + ceil(-65 / 20) = 239 - 3; 255 + ceil(-27 / 20) = 255 - 1
    QTest::newRow("column 1") << 1 << QColor(223, 236, 254);
    // The rows fit the rule shown for column 1, with the column multiplied in: 227 + ceil(-91 * 10
    // / 20) = 182, 239 + ceil(-32.5) = 207 and 255 + ceil(-13.5) = 242.
    QTest::newRow("column 10") << 10 << QColor(182, 207, 242);
    // For column 19: 227 + ceil(-86.45) = 141, 239 + ceil(-61.75) = 178 and 255 + ceil(-25.65) =
    // 230.
    QTest::newRow("last column") << 19 << QColor(141, 178, 230);
}

void TestMenuLook::stripColumns()
{
    QFETCH(int, column);
    QFETCH(QColor, colour);
    // QColor equality is exact, so a change of one level in the rounding fails these rows.
    QCOMPARE(MenuLook::StripColour(column), colour);
}

void TestMenuLook::generalMenu()
{
    QMenu menu;
    QAction *plain = menu.addAction(redSquare(), u"画像読込み(&L)..."_qs);
    menu.addSeparator();
    QAction *disabled = menu.addAction(redSquare(), u"画像コピー(&C)"_qs);
    disabled->setEnabled(false);
    QAction *checked = menu.addAction(u"チェック"_qs);
    checked->setCheckable(true);
    checked->setChecked(true);
    QAction *keyed = menu.addAction(u"レシピ削除(&D)..."_qs);
    keyed->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // The look is applied before the popup, so the shown menu is laid out and painted with it.
    ApplyMenuLook(&menu, TMenuLook::General);
    menu.popup(QPoint(100, 100));
    // Geometry and grab are read only once the popup is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Highlighting the first item lets one grab show both the highlighted look and the plain look.
    menu.setActiveAction(plain);
    // RGB32 gives every pixel alpha 255, so pixelColor compares equal to colours built from three
    // values.
    const QImage shot = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The separator is included, so it takes the full item height too.
    for (QAction *a : menu.actions())
        QCOMPARE(menu.actionGeometry(a).height(), MenuLook::ItemHeight);

    // Highlighted: a pale orange item in a navy frame, its icon at (2, 3).
    const QRect hi = menu.actionGeometry(plain);
    // Navy at both corners shows the frame covers the whole item rectangle.
    QCOMPARE(shot.pixelColor(hi.topLeft()), QColor(0, 0, 128));
    QCOMPARE(shot.pixelColor(hi.bottomRight()), QColor(0, 0, 128));
    QCOMPARE(shot.pixelColor(hi.left() + 5, hi.top() + 1), QColor(255, 238, 198));
    // Points (2, 3) and (17, 18) are the icon's two corners, so it is drawn at 16 by 16 without
    // scaling. The pale fill at (2, 2) shows nothing overlaps the row above it.
    QCOMPARE(shot.pixelColor(hi.left() + 2, hi.top() + 3), QColor(200, 0, 0));
    QCOMPARE(shot.pixelColor(hi.left() + 17, hi.top() + 18), QColor(200, 0, 0));
    QCOMPARE(shot.pixelColor(hi.left() + 2, hi.top() + 2), QColor(255, 238, 198));
    // The text starts past the strip at x 23. The one-pixel inset keeps the frame out of the
    // search.
    QVERIFY(hasColour(shot, hi.adjusted(23, 1, -1, -1), Qt::black));

    // The separator: strip, white and a blue line four pixels down from x 23.
    const QRect sep = menu.actionGeometry(menu.actions().at(1));
    // Row 10 lies below the line, where the strip shows its first and last columns.
    QCOMPARE(shot.pixelColor(sep.left(), sep.top() + 10), QColor(227, 239, 255));
    QCOMPARE(shot.pixelColor(sep.left() + 19, sep.top() + 10), QColor(141, 178, 230));
    // Together with the two white checks that follow, this pins the line to x 23 through right - 5
    // and to a single row.
    QCOMPARE(shot.pixelColor(sep.left() + 23, sep.top() + 4), QColor(106, 140, 203));
    QCOMPARE(shot.pixelColor(sep.right() - 5, sep.top() + 4), QColor(106, 140, 203));
    QCOMPARE(shot.pixelColor(sep.right() - 4, sep.top() + 4), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(sep.left() + 22, sep.top() + 4), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(sep.left() + 30, sep.top() + 5), QColor(Qt::white));

    // Disabled: white with the strip, a grey icon, text in the system's
    // grey text, which stays readable on the white fill.
    const QRect off = menu.actionGeometry(disabled);
    // A disabled item is not highlighted, so the strip runs through it unchanged.
    QCOMPARE(shot.pixelColor(off.left() + 10, off.top() + 1), MenuLook::StripColour(10));
    // (8, 10) lies inside the icon's square, so the icon must not appear in its plain red.
    QVERIFY(shot.pixelColor(off.left() + 8, off.top() + 10) != QColor(200, 0, 0));
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    QVERIFY(hasColour(shot, off.adjusted(23, 1, -1, -1), grey));
    QVERIFY(!hasColour(shot, off.adjusted(23, 1, -1, -1), Qt::black));

    // Checked: an orange box framed navy with a navy tick.
    const QRect box = menu.actionGeometry(checked);
    QCOMPARE(shot.pixelColor(box.left() + 2, box.top() + 3), QColor(0, 0, 128));
    QCOMPARE(shot.pixelColor(box.left() + 3, box.top() + 5), QColor(255, 192, 111));
    QCOMPARE(shot.pixelColor(box.left() + 8, box.top() + 13), QColor(0, 0, 128));
    QCOMPARE(shot.pixelColor(box.left() + 13, box.top() + 7), QColor(0, 0, 128));

    // The shortcut stands at the right end of the item.
    const QRect key = menu.actionGeometry(keyed);
    // The search box spans x right - 12 to right - 4, just inside the item's right end.
    QVERIFY(hasColour(shot, QRect(key.right() - 12, key.top() + 4, 9, 14), Qt::black));
    menu.close();
}

// Each item carries its own text colour. The highlight is put on the second item to show that its
// colour survives the highlight.
void TestMenuLook::completionMenu()
{
    QMenu menu;
    QAction *green = menu.addAction(redSquare(), u"[た行]  たまねぎ 玉葱"_qs);
    MenuLook::SetTextColour(green, QColor(0, 128, 0));
    menu.addSeparator();
    QAction *orange = menu.addAction(u"  りんご"_qs);
    MenuLook::SetTextColour(orange, QColor(255, 128, 0));
    ApplyMenuLook(&menu, TMenuLook::Completion);
    menu.popup(QPoint(50, 50));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(orange);
    const QImage shot = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRect g = menu.actionGeometry(green);
    // Column 19 of the strip matches StripColour(19), so this look shares the general look's
    // strip.
    QCOMPARE(shot.pixelColor(g.left() + 19, g.top() + 1), QColor(141, 178, 230));
    QVERIFY(hasShadeOf(shot, g.adjusted(23, 1, -1, -1), QColor(0, 128, 0)));
    // Neither item's text colour leaks into the other item.
    QVERIFY(!hasShadeOf(shot, g.adjusted(23, 1, -1, -1), QColor(255, 128, 0)));

    const QRect o = menu.actionGeometry(orange);
    // This look's highlight frame and fill differ from the general look's navy and pale orange.
    QCOMPARE(shot.pixelColor(o.topLeft()), QColor(0, 45, 150));
    QCOMPARE(shot.pixelColor(o.left() + 5, o.top() + 5), QColor(198, 211, 239));
    QVERIFY(hasShadeOf(shot, o.adjusted(23, 1, -1, -1), QColor(255, 128, 0)));

    // The separator's strip and line are the plain button face.
    const QColor face = QApplication::palette().color(QPalette::Button);
    const QRect sep = menu.actionGeometry(menu.actions().at(1));
    // Column 3 and the line at row 4 are both the palette's Button colour; row 10 of the line area
    // is white.
    QCOMPARE(shot.pixelColor(sep.left() + 3, sep.top() + 10), face);
    QCOMPARE(shot.pixelColor(sep.left() + 30, sep.top() + 4), face);
    QCOMPARE(shot.pixelColor(sep.left() + 30, sep.top() + 10), QColor(Qt::white));
    menu.close();
}

QTEST_MAIN(TestMenuLook)
#include "tst_menulook.moc"
