// The panels beside the recipe list (classification tree, thumbnails) and
// the list's mouse gestures, over a list panel with its own catalogue.
#include "base/options.h"
#include "list/classificationpanel.h"
#include "list/classtree.h"
#include "list/cooklistmodel.h"
#include "list/cooklistview.h"
#include "list/gestures.h"
#include "list/listgestures.h"
#include "list/recipelistpanel.h"
#include "list/thumbnailpanel.h"
#include "list/thumbnails.h"
#include "store/iconlists.h"
#include "tests/support/msgbox.h"

#include <QCollator>
#include <QComboBox>
#include <QImageWriter>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Builds a visible catalogue entry from the given text fields. ImageIndex, NiceValue and
// DifficultValue are set to -1, and ExistStr is set to "×". Entries leaves out an entry marked
// "×", so a test must set "○" before a recipe can get a thumbnail.
TCookItem item(const QString &caption, const QString &group = {}, const QString &kind = {},
               const QString &amount = {}, const QString &calorie = {})
{
    TCookItem i;
    i.Caption = caption;
    i.Group = group;
    i.Kind = kind;
    i.Amount = amount;
    i.Calorie = calorie;
    // Visible entries are the ones SetCookItems lists; tests hide a recipe from the list by
    // clearing this flag and refilling.
    i.Visible = true;
    i.ImageIndex = -1;
    i.NiceValue = -1;
    i.DifficultValue = -1;
    i.ExistStr = u"×"_qs;
    return i;
}

// Owns the catalogue, options and icon lists that the list panel is built over. The panel is
// declared last, so it is destroyed first, before the objects passed to it. Tests edit items and
// then call SetCookItems, and they expect the panel to see the change.
struct Fixture {
    TCookItems items;
    TOptions options;
    TIconLists icons;
    std::unique_ptr<TRecipeListPanel> panel;

    explicit Fixture(TCookItems catalogue) : items(std::move(catalogue))
    {
        // The column data must be set before BuildListColumns reads it: a name column and a
        // calorie column, each with a width.
        panel = std::make_unique<TRecipeListPanel>(items, options, icons);
        panel->fColumnDatas = {{u"料理名"_qs, 120, true}, {u"カロリー"_qs, 60, true}};
        panel->BuildListColumns();
        // The panel is sized and shown so that indexAt and visualRect return real rows for the
        // mouse tests, before the first fill.
        panel->resize(700, 400);
        panel->show();
        panel->SetCookItems(-1);
    }
    // SelectedIndex is an index into the catalogue, not a list row, so it maps straight into
    // items. A negative value gives an empty string, which tests use to mean "nothing selected".
    QString selected() const
    {
        const int i = panel->SelectedIndex();
        return i >= 0 ? items.at(i).Caption : QString();
    }
};

// The tree as indented lines: two spaces per level.
QStringList Lines(const TClassTree &tree)
{
    QStringList out;
    // Roots have no indent, classes two spaces and recipes four, so a whole tree compares as one
    // QStringList.
    for (const TClassRoot &root : tree) {
        out << root.text;
        for (const TClassNode &node : root.classes) {
            out << u"  "_qs + node.text;
            for (const QString &r : node.recipes)
                out << u"    "_qs + r;
        }
    }
    return out;
}

// Writes a QTreeWidget in the same indented form as the TClassTree overload, so a built panel and
// a built tree match the same expected lists. The walk is depth-first and adds two spaces per
// level; it is held in a std::function so the lambda can call itself.
QStringList Lines(QTreeWidget *tree)
{
    QStringList out;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int level) {
        out << QString(level * 2, u' ') + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), level + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// The calorie root always lists its five bands, each with a count of 0 when empty. The other three
// roots list only classes that have recipes.
QStringList EmptyBands()
{
    return {u"[カロリー]"_qs,         u"  0kcal～99kcal(0)"_qs,    u"  100kcal～199kcal(0)"_qs,
            u"  200kcal～499kcal(0)"_qs, u"  500kcal～999kcal(0)"_qs, u"  1000kcal以上(0)"_qs};
}

// sendEvent delivers the event at once instead of posting it, so its effects are visible when the
// call returns; the global position is mapped from the widget point.
void Mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag through the points with one button held.
void Drag(QWidget *w, const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton,
          const std::function<void()> &beforeRelease = {})
{
    // The press names the button both as the cause and as held, like a real press.
    Mouse(w, QEvent::MouseButtonPress, points.first(), button, button);
    for (int i = 1; i < points.size(); ++i) {
        // In steps of 5 pixels, as a hand moves.
        const QPoint from = points.at(i - 1), to = points.at(i);
        // For example, a 60-pixel segment gives 12 moves of 5 pixels and a 20-pixel segment gives
        // 4; qMax keeps one move for a segment shorter than 5 pixels. Each move reports NoButton
        // as its cause with the button still held.
        const int steps = qMax(1, int(QLineF(from, to).length() / 5));
        for (int s = 1; s <= steps; ++s)
            Mouse(w, QEvent::MouseMove, from + (to - from) * s / steps, Qt::NoButton, button);
    }
    // Runs while the button is still down, so a test can check the status text and the trail in
    // mid-gesture.
    if (beforeRelease)
        beforeRelease();
    // The release names the button that ends the drag, with no buttons left held.
    Mouse(w, QEvent::MouseButtonRelease, points.last(), button, Qt::NoButton);
}

bool WriteJpeg(const QString &path, QSize size, const QColor &colour)
{
    // QImage::save does not create folders, so the recipe folder under the temporary directory is
    // made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A gradient, so that a scaled picture has something to compare.
    for (int y = 0; y < size.height(); y += 7)
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, 128));
    // The return value is the result of save, which the tests check with QVERIFY before they rely
    // on the file.
    return image.save(path, "JPEG", 90);
}

} // namespace

// Three groups of tests: the classification tree and its panel, then the thumbnail strip, then
// mouse gestures over the list.
class TestListPanels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calorieBand_data();
    void calorieBand();
    void classTreeOfFixture();
    void classTreeEmptyAndBare();
    void classTreeOrderAsComparison();
    void classificationPanel();

    void thumbnailEntries();
    void thumbnailStripLeavesNoBusyBar();
    void thumbnailStrip();
    void thumbnailScaledReadLooksLikeWholeRead();
    void thumbnailBadPhotoEndsStrip();

    void strokeAngle_data();
    void strokeAngle();
    void strokeReader_data();
    void strokeReader();
    void gesturesOnTheList();
    void gesturesOffInReferenceMode();
    void gestureKeepsTheSelectionItActedOn();
};

// The rows probe the band edges: 0–99 is band 0, 100–199 band 1, 200–499 band 2, 500–999 band 3
// and 1000 or more band 4. Fractions are not rounded up across an edge, so 99.9 stays in band 0
// and 999.5 stays in band 3. Negative values, text, an empty string and a number with a unit give
// -1.
void TestListPanels::calorieBand_data()
{
    QTest::addColumn<QString>("calorie");
    QTest::addColumn<int>("band");
    QTest::newRow("0") << u"0"_qs << 0;
    QTest::newRow("99.9") << u"99.9"_qs << 0;
    QTest::newRow("99.5") << u"99.5"_qs << 0;
    QTest::newRow("100") << u"100"_qs << 1;
    QTest::newRow("499") << u"499"_qs << 2;
    QTest::newRow("500") << u"500"_qs << 3;
    QTest::newRow("999.5") << u"999.5"_qs << 3;
    QTest::newRow("1000") << u"1000"_qs << 4;
    QTest::newRow("-0.5") << u"-0.5"_qs << -1;
    QTest::newRow("-1") << u"-1"_qs << -1;
    QTest::newRow("abc") << u"abc"_qs << -1;
    QTest::newRow("empty") << QString() << -1;
    QTest::newRow("with a unit") << u"300kcal"_qs << -1;
}

void TestListPanels::calorieBand()
{
    QFETCH(QString, calorie);
    QFETCH(int, band);
    // The band is read from the raw Calorie string, not from a number parsed earlier.
    QCOMPARE(ClassTree::CalorieBand(calorie), band);
}

void TestListPanels::classTreeOfFixture()
{
    // おにぎり has no group, kind, amount or calorie, so it appears under no root. Salad has no
    // amount. ぶり大根 has the calorie "abc", so it falls in no band.
    const TCookItems items = {
        item(u"肉じゃが"_qs, u"和食"_qs, u"主菜"_qs, u"4人前"_qs, u"450"_qs),
        item(u"Pasta"_qs, u"洋食"_qs, u"Main"_qs, u"2人前"_qs, u"650"_qs),
        item(u"Salad"_qs, u"洋食"_qs, u"main"_qs, QString(), u"80"_qs),
        item(u"ぶり大根"_qs, u"和食"_qs, u"主菜"_qs, u"4人前"_qs, u"abc"_qs),
        item(u"おにぎり"_qs, QString(), QString(), QString(), QString()),
        item(u"きんぴら"_qs, u"和食"_qs, u"副菜"_qs, QString(), u"99.5"_qs),
    };
    // The list shows them in this order: calorie bands keep it.
    const TClassTree tree = ClassTree::Build(items, {5, 4, 3, 2, 1, 0});
    // Classes are sorted by collation, with lower-case main before Main as a separate class.
    // Recipes inside a class are sorted too: Pasta, Salad and きんぴら, ぶり大根, 肉じゃが. Bands instead
    // follow the row order {5…0}, so きんぴら (row 5) comes before Salad (row 2). Every count in
    // parentheses is the number of recipes under that class.
    QCOMPARE(Lines(tree), (QStringList{
                              u"[グループ]"_qs,
                              u"  洋食(2)"_qs, // よう before わ
                              u"    Pasta"_qs,
                              u"    Salad"_qs,
                              u"  和食(3)"_qs,
                              u"    きんぴら"_qs,
                              u"    ぶり大根"_qs,
                              u"    肉じゃが"_qs,
                              u"[種類]"_qs,
                              u"  main(1)"_qs,
                              u"    Salad"_qs,
                              u"  Main(1)"_qs,
                              u"    Pasta"_qs,
                              u"  主菜(2)"_qs,
                              u"    ぶり大根"_qs,
                              u"    肉じゃが"_qs,
                              u"  副菜(1)"_qs,
                              u"    きんぴら"_qs,
                              u"[量]"_qs,
                              u"  2人前(1)"_qs,
                              u"    Pasta"_qs,
                              u"  4人前(2)"_qs,
                              u"    ぶり大根"_qs,
                              u"    肉じゃが"_qs,
                              u"[カロリー]"_qs,
                              u"  0kcal～99kcal(2)"_qs,
                              u"    きんぴら"_qs,
                              u"    Salad"_qs,
                              u"  100kcal～199kcal(0)"_qs,
                              u"  200kcal～499kcal(1)"_qs,
                              u"    肉じゃが"_qs,
                              u"  500kcal～999kcal(1)"_qs,
                              u"    Pasta"_qs,
                              u"  1000kcal以上(0)"_qs,
                          }));
}

void TestListPanels::classTreeEmptyAndBare()
{
    // With no recipes the tree keeps its four roots; only the calorie root has children, the five
    // empty bands.
    const QStringList empty = QStringList{u"[グループ]"_qs, u"[種類]"_qs, u"[量]"_qs} + EmptyBands();
    QCOMPARE(Lines(ClassTree::Build({}, {})), empty);
    // A recipe with no values has no node at all.
    QCOMPARE(Lines(ClassTree::Build({item(u"x"_qs, {}, {}, {}, u"abc"_qs)}, {0})), empty);
}

// Checks that each class under the first three roots holds its recipes in the same order as a
// stable sort by collation, starting from list order.
void TestListPanels::classTreeOrderAsComparison()
{
    // Names that collate equal (あ, ア), differ in case or repeat, spread
    // over a few classes, listed in a jumbled order.
    const QStringList parts{u"あ"_qs, u"ア"_qs, u"a"_qs, u"A"_qs, u"亜"_qs, u"ｱ"_qs, u"b"_qs, u"1"_qs};
    TCookItems items;
    QList<int> rows;
    for (int i = 0; i < 400; ++i) {
        // Builds names from two or three parts. For example, i = 0 gives "ああ", and i = 1 gives ア +
        // a + A. With 400 names built this way, names collate equal or repeat.
        const QString name = parts.at(i % 8) + parts.at((i * 7) % 5) + (i % 3 ? parts.at((i * 3) % 8) : QString());
        // Every fourth recipe is 洋食. The kind cycles through the first three parts. Every fifth
        // recipe has no amount, so it stays out of the amount root.
        items.append(item(name, i % 4 ? u"和食"_qs : u"洋食"_qs, parts.at(i % 3), i % 5 ? u"2人前"_qs : QString()));
        // prepend reverses the rows, so the list order given to Build is 399 down to 0.
        rows.prepend(i);
    }
    const TClassTree tree = ClassTree::Build(items, rows);
    // Each class as a stable sort by the comparison would order it.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    // Case-sensitive collation keeps a and A apart, which matches main and Main being separate
    // classes in the fixture test.
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const auto less = [&collator](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        // When the collator calls two names equal, as with あ and ア, plain code-unit order decides.
        // Fully identical names stay equal and keep their list order through stable_sort.
        return c != 0 ? c < 0 : a < b;
    };
    // Root indices 0–2 map to the Group, Kind and Amount fields. The calorie root is left out
    // because its bands keep list order instead of being sorted.
    const QString TCookItem::*fields[] = {&TCookItem::Group, &TCookItem::Kind, &TCookItem::Amount};
    for (int root = 0; root < 3; ++root) {
        for (const TClassNode &node : tree.at(root).classes) {
            // Strips the trailing count, so "和食(300)" becomes "和食". lastIndexOf would keep a '('
            // that appears inside the value.
            const QString value = node.text.left(node.text.lastIndexOf(u'('));
            QStringList expected;
            for (int r : std::as_const(rows))
                if (items.at(r).*fields[root] == value)
                    expected.append(items.at(r).Caption);
            std::stable_sort(expected.begin(), expected.end(), less);
            QCOMPARE(node.recipes, expected);
        }
    }
}

void TestListPanels::classificationPanel()
{
    // A and C share 和食; B is 洋食 with no kind; C has no calorie, so only A and B land in bands.
    Fixture f({item(u"A"_qs, u"和食"_qs, u"主菜"_qs, {}, u"120"_qs), item(u"B"_qs, u"洋食"_qs, {}, {}, u"50"_qs),
               item(u"C"_qs, u"和食"_qs)});
    TClassificationPanel panel(*f.panel, f.items, nullptr);
    panel.resize(200, 400);
    panel.show();
    panel.BuildClassificationTree();
    QTreeWidget *tree = panel.TreeView1;
    // Only the first six lines are compared: the group root, its two classes and their recipes.
    QCOMPARE(Lines(tree).mid(0, 6), (QStringList{u"[グループ]"_qs, u"  洋食(1)"_qs, u"    B"_qs, u"  和食(2)"_qs,
                                                 u"    A"_qs, u"    C"_qs}));
    // Roots open, classes closed.
    QVERIFY(tree->topLevelItem(0)->isExpanded());
    QVERIFY(!tree->topLevelItem(0)->child(0)->isExpanded());

    // A recipe node selects its recipe; roots and bands do nothing.
    f.panel->SetCookItems(-1);
    // The first click is on a band (the calorie root is top-level item 3) and the second is on the
    // group root. The refill above leaves nothing selected, so an empty result shows that neither
    // click selected anything.
    panel.TreeView1Click(tree->topLevelItem(3)->child(0));
    panel.TreeView1Click(tree->topLevelItem(0));
    QCOMPARE(f.selected(), QString());
    // Classes start closed. The tree is expanded so that C has a visible rect and can take a real
    // mouse click.
    tree->expandAll();
    // Under 和食 (class 1) the recipes are A then C, so child 1 is C.
    QTreeWidgetItem *c = tree->topLevelItem(0)->child(1)->child(1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(c).center());
    QCOMPARE(f.selected(), u"C"_qs);
    // The click moves the view's current index to the selected row as well, not only the
    // selection.
    QCOMPARE(f.panel->CookListView->selection()->currentIndex().row(), f.panel->CookListView->selectedRow());

    // The tree is a snapshot: a renamed recipe's old name selects nothing.
    f.items[0].Caption = u"A2"_qs;
    f.panel->SetCookItems(-1);
    panel.TreeView1Click(tree->topLevelItem(0)->child(1)->child(0));
    QCOMPARE(f.selected(), QString());

    // With one group chosen, the rebuilt tree has one group class.
    f.panel->ComboBoxGroup->addItem(u"洋食"_qs);
    f.panel->ComboBoxGroup->setCurrentText(u"洋食"_qs);
    f.panel->SetCookItems(-1);
    panel.BuildClassificationTree();
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), u"洋食(1)"_qs);
}

void TestListPanels::thumbnailEntries()
{
    // Entry 2 is marked "×" and entry 3 is hidden, so only 0, 1 and 4 qualify. Entry 4, which has
    // no group, still passes when every group is chosen.
    TCookItems items = {item(u"a"_qs, u"和食"_qs), item(u"b"_qs, u"洋食"_qs), item(u"c"_qs, u"和食"_qs),
                        item(u"d"_qs, u"和食"_qs), item(u"e"_qs)};
    for (TCookItem &i : items)
        i.ExistStr = u"○"_qs;
    items[2].ExistStr = u"×"_qs;
    items[3].Visible = false;
    QCOMPARE(Thumbnails::Entries(items, u"すべて"_qs, u"すべて"_qs), (QList<int>{0, 1, 4}));
    QCOMPARE(Thumbnails::Entries(items, u"和食"_qs, u"すべて"_qs), (QList<int>{0}));
    // FittedSize scales to fit a 60×60 box and keeps the aspect ratio. 1600×1200 × 0.0375 gives
    // 60×45, and 100×400 × 0.15 gives 15×60. A picture already inside the box, such as 40×30, is
    // not enlarged.
    QCOMPARE(Thumbnails::FittedSize(QSize(1600, 1200)), QSize(60, 45));
    QCOMPARE(Thumbnails::FittedSize(QSize(100, 400)), QSize(15, 60));
    QCOMPARE(Thumbnails::FittedSize(QSize(40, 30)), QSize(40, 30));
}

// A bar whose maximum equals its minimum turns into a busy indicator that
// never stops; a list of one recipe or none must not leave one behind.
void TestListPanels::thumbnailStripLeavesNoBusyBar()
{
    // Runs twice, once with an empty catalogue and once with a single recipe. The panel is given
    // only the progress bar service. The bar is checked after both the build and the free.
    for (const TCookItems &catalogue : {TCookItems{}, TCookItems{item(u"Apple"_qs)}}) {
        Fixture f(catalogue);
        QProgressBar bar;
        TThumbnailPanel::Services services;
        services.progressBar = &bar;
        TThumbnailPanel panel(*f.panel, f.items, services);
        panel.MakeThumbnailStrip();
        QVERIFY(bar.maximum() > bar.minimum());
        panel.FreeThumbnailStrip();
        QVERIFY(bar.maximum() > bar.minimum());
    }
}

void TestListPanels::thumbnailStrip()
{
    QTemporaryDir dir;
    // Photos are read from <cookDir>/<caption>/写真.jpg. Apple stays marked "×", so it needs no
    // file.
    const QString cook = dir.path() + u"/Cook"_qs;
    TCookItems catalogue = {item(u"Zucchini"_qs), item(u"Apple"_qs), item(u"Miso"_qs)};
    catalogue[0].ExistStr = u"○"_qs;
    catalogue[2].ExistStr = u"○"_qs;
    QVERIFY(WriteJpeg(cook + u"/Zucchini/写真.jpg"_qs, QSize(1600, 1200), Qt::green));
    QVERIFY(WriteJpeg(cook + u"/Miso/写真.jpg"_qs, QSize(30, 40), Qt::red));
    Fixture f(catalogue);
    // The list sorted otherwise: the strip keeps catalogue order.
    f.panel->CookListViewColumnClick(0);

    QLabel status;
    QProgressBar bar;
    TThumbnailPanel::Services services;
    services.statusPanel = &status;
    services.progressBar = &bar;
    services.cookDir = [cook] { return cook; };
    TThumbnailPanel panel(*f.panel, f.items, services);
    // Before any build the count label shows its placeholder text.
    QCOMPARE(panel.Panel6->text(), u"ｻﾑﾈｲﾙ数：XXX"_qs);
    panel.resize(120, 300);
    panel.show();
    QSignalSpy moves(&bar, &QProgressBar::valueChanged);
    panel.MakeThumbnailStrip();
    // Over the catalogue (three entries), at every odd index, then back to 0.
    QCOMPARE(bar.maximum(), 2);
    QList<int> values;
    for (const QList<QVariant> &m : std::as_const(moves))
        values << m.at(0).toInt();
    QCOMPARE(values, (QList<int>{0, 1, 0}));

    // Two entries are marked "○" and have readable photos.
    QCOMPARE(panel.fTotalPictureCount, 2);
    QCOMPARE(panel.Panel6->text(), u"ｻﾑﾈｲﾙ数：2"_qs);
    QCOMPARE(status.text(), QString());
    QCOMPARE(bar.value(), 0);
    auto *img0 = panel.PaintBox1->findChild<TThumbnailImage *>(u"MkImg0"_qs);
    auto *img1 = panel.PaintBox1->findChild<TThumbnailImage *>(u"MkImg1"_qs);
    auto *lbl1 = panel.PaintBox1->findChild<QLabel *>(u"MkLbl1"_qs);
    QVERIFY(img0 && img1 && lbl1);
    // Each slot is 85 pixels tall. Image 0 sits at y 5, with its label below it at 65. Image 1
    // sits at 5 + 85 = 90, with its label at 150. Images are 60×60 at x 5.
    QCOMPARE(img0->geometry(), QRect(5, 5, 60, 60));
    QCOMPARE(img1->geometry(), QRect(5, 90, 60, 60));
    QCOMPARE(panel.PaintBox1->findChild<QLabel *>(u"MkLbl0"_qs)->geometry().top(), 65);
    QCOMPARE(lbl1->geometry().top(), 150);
    QCOMPARE(lbl1->height(), 12);
    QCOMPARE(lbl1->text(), u"Miso"_qs);
    // Captions are drawn one point smaller than the panel font.
    QCOMPARE(lbl1->font().pointSize(), panel.font().pointSize() - 1);
    QCOMPARE(img0->toolTip(), u"Zucchini"_qs);
    // The 1600×1200 photo is fitted to 60×45. The 30×40 photo keeps its size inside the 60×60
    // widget.
    QCOMPARE(img0->image().size(), QSize(60, 45));
    QCOMPARE(img1->image().size(), QSize(30, 40));

    // A click selects the recipe in the list, whatever its row.
    QTest::mouseClick(img1, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(f.selected(), u"Miso"_qs);
    // Space on a focused thumbnail selects its recipe just as a click does.
    QTest::keyClick(img0, Qt::Key_Space);
    QCOMPARE(f.selected(), u"Zucchini"_qs);
    // Gone from the list after a refill: the click selects nothing.
    f.items[1].Visible = f.items[0].Visible = false;
    f.panel->SetCookItems(-1);
    QTest::mouseClick(img0, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(f.selected(), QString());

    // Freeing deletes every image and label and resets the count, but leaves the label showing the
    // last total.
    panel.FreeThumbnailStrip();
    QCOMPARE(panel.fTotalPictureCount, 0);
    QVERIFY(panel.PaintBox1->findChildren<TThumbnailImage *>().isEmpty());
    QVERIFY(panel.PaintBox1->findChildren<QLabel *>().isEmpty());
    QCOMPARE(panel.Panel6->text(), u"ｻﾑﾈｲﾙ数：2"_qs);

    // Only the recipe still listed gets a thumbnail; none at all says 0.
    panel.MakeThumbnailStrip();
    QCOMPARE(panel.fTotalPictureCount, 1);
    QCOMPARE(panel.PaintBox1->findChild<TThumbnailImage *>(u"MkImg0"_qs)->toolTip(), u"Miso"_qs);
    panel.FreeThumbnailStrip();
    f.items[2].Visible = false;
    panel.MakeThumbnailStrip();
    QCOMPARE(panel.Panel6->text(), u"ｻﾑﾈｲﾙ数：0"_qs);
}

void TestListPanels::thumbnailScaledReadLooksLikeWholeRead()
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/p.jpg"_qs;
    QVERIFY(WriteJpeg(path, QSize(1600, 1200), QColor(200, 120, 40)));
    // Load yields the 60×45 fitted picture. The reference decodes the whole file and then
    // smooth-scales it to the same size.
    const QImage scaled = Thumbnails::Load(path);
    const QImage whole = QImage(path).scaled(60, 45, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(scaled.size(), whole.size());
    double difference = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor a = scaled.pixelColor(x, y), b = whole.pixelColor(x, y);
            difference += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        }
    // On average less than 8 levels in 255 per channel.
    QVERIFY2(difference / (60 * 45 * 3) < 8, qPrintable(QString::number(difference / (60 * 45 * 3))));
}

void TestListPanels::thumbnailBadPhotoEndsStrip()
{
    QTemporaryDir dir;
    const QString cook = dir.path() + u"/Cook"_qs;
    TCookItems catalogue = {item(u"one"_qs), item(u"bad"_qs), item(u"three"_qs)};
    for (TCookItem &i : catalogue)
        i.ExistStr = u"○"_qs;
    QVERIFY(WriteJpeg(cook + u"/one/写真.jpg"_qs, QSize(80, 60), Qt::blue));
    // The middle recipe's 写真.jpg holds plain text, so it cannot be decoded.
    QDir().mkpath(cook + u"/bad"_qs);
    QFile bad(cook + u"/bad/写真.jpg"_qs);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    QVERIFY(WriteJpeg(cook + u"/three/写真.jpg"_qs, QSize(80, 60), Qt::blue));
    Fixture f(catalogue);
    // No progress bar is given, so the strip is built without one.
    TThumbnailPanel::Services services;
    QLabel status;
    services.statusPanel = &status;
    services.cookDir = [cook] { return cook; };
    TThumbnailPanel panel(*f.panel, f.items, services);
    panel.show();
    // Collects the text of each message box shown while it exists, so the error box does not block
    // the test.
    TMessageBoxAnswerer answers;
    panel.MakeThumbnailStrip();
    // QTRY_COMPARE keeps the event loop turning until one message has arrived.
    QTRY_COMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().contains(u"bad"_qs));
    // Only "one" gets a thumbnail. "three" has a valid photo, but the strip stops at the bad file
    // and the count and label both read 1.
    QCOMPARE(panel.fTotalPictureCount, 1);
    QCOMPARE(panel.Panel6->text(), u"ｻﾑﾈｲﾙ数：1"_qs);
    QCOMPARE(status.text(), QString());
}

// Angles are measured from (100, 100) with 0 pointing left and 90 pointing up, since screen y
// grows downward. L covers 315 up to 45, U covers 45–134, R covers 135–224 and D covers 225–314,
// so each edge belongs to the sector after it.
void TestListPanels::strokeAngle_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("angle");
    QTest::addColumn<QString>("letter");
    // From (100, 100).
    QTest::newRow("left") << QPoint(70, 100) << 0 << u"L"_qs;
    QTest::newRow("up") << QPoint(100, 70) << 90 << u"U"_qs;
    QTest::newRow("right") << QPoint(130, 100) << 180 << u"R"_qs;
    QTest::newRow("down") << QPoint(100, 130) << 270 << u"D"_qs;
    QTest::newRow("45 degrees is up") << QPoint(80, 80) << 45 << u"U"_qs;
    QTest::newRow("135 degrees is right") << QPoint(120, 80) << 135 << u"R"_qs;
    QTest::newRow("225 degrees is down") << QPoint(120, 120) << 225 << u"D"_qs;
    QTest::newRow("315 degrees is left") << QPoint(80, 120) << 315 << u"L"_qs;
    // dx −30 and dy +1 give 360 − atan(1/30) = 358.09, which rounds to 358.
    QTest::newRow("slightly below due left") << QPoint(70, 101) << 358 << u"L"_qs;
    // dx −30 and dy −29 give atan(29/30) = 44.0, still left.
    QTest::newRow("just under 45") << QPoint(70, 71) << 44 << u"L"_qs;
    // dx −100 and dy −1 give 0.57 degrees, which rounds to 1.
    QTest::newRow("half rounds up") << QPoint(0, 99) << 1 << u"L"_qs;
}

void TestListPanels::strokeAngle()
{
    QFETCH(QPoint, to);
    QFETCH(int, angle);
    QFETCH(QString, letter);
    QCOMPARE(Gestures::StrokeAngle(100, 100, to.x(), to.y()), angle);
    QCOMPARE(Gestures::StrokeLetter(angle), letter);
}

// Each row gives the points, the letters expected, the status text and the command name. A known
// letter sequence adds its bracketed label to the status; an unknown one shows the bare letters
// with no command.
void TestListPanels::strokeReader_data()
{
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("command");
    const QPoint o(200, 200);
    QTest::newRow("up, down") << QList<QPoint>{o, o + QPoint(0, -60), o} << u"UD"_qs << u"UD [更新]"_qs
                              << u"miUpdate"_qs;
    QTest::newRow("right, down, left, up")
        << QList<QPoint>{o, o + QPoint(60, 0), o + QPoint(60, 60), o + QPoint(0, 60), o} << u"RDLU"_qs
        << u"RDLU [削除]"_qs << u"miRecipeDelete"_qs;
    QTest::newRow("down, left") << QList<QPoint>{o, o + QPoint(0, 60), o + QPoint(-60, 60)} << u"DL"_qs
                                << u"DL [料理名変更]"_qs << u"miRecipeRename"_qs;
    QTest::newRow("down, right") << QList<QPoint>{o, o + QPoint(0, 60), o + QPoint(60, 60)} << u"DR"_qs
                                 << u"DR [レシピ属性変更]"_qs << u"E2"_qs;
    QTest::newRow("up, down, up runs nothing")
        << QList<QPoint>{o, o + QPoint(0, -60), o, o + QPoint(0, -60)} << u"UDU"_qs << u"UDU"_qs << QString();
    // A 150-pixel stroke in one direction gives one letter, not one per distance travelled.
    QTest::newRow("a long stroke is one letter") << QList<QPoint>{o, o + QPoint(0, -150)} << u"U"_qs << u"U"_qs
                                                 << QString();
    QTest::newRow("20 pixels make no stroke") << QList<QPoint>{o, o + QPoint(20, 0)} << QString() << QString()
                                              << QString();
}

void TestListPanels::strokeReader()
{
    QFETCH(QList<QPoint>, points);
    QFETCH(QString, letters);
    QFETCH(QString, status);
    QFETCH(QString, command);
    Gestures::TStrokeReader reader;
    reader.start(points.first());
    // Each segment is fed in 12 equal steps, so a 60-pixel segment moves 5 pixels at a time, the
    // same pace Drag uses.
    for (int i = 1; i < points.size(); ++i)
        for (int s = 1; s <= 12; ++s)
            reader.moveTo(points.at(i - 1) + (points.at(i) - points.at(i - 1)) * s / 12);
    QCOMPARE(reader.letters(), letters);
    QCOMPARE(Gestures::StatusText(reader.letters()), status);
    QCOMPARE(Gestures::CommandOf(reader.letters()), command);
}

void TestListPanels::gesturesOnTheList()
{
    TCookItems catalogue;
    // Twenty recipes fill the view, so a row lies under (150, 150).
    for (int i = 0; i < 20; ++i)
        catalogue << item(u"R"_qs + QString::number(i));
    Fixture f(catalogue);
    QLabel status;
    QStringList ran;
    TListGestures::Services services;
    services.statusPanel = &status;
    services.referenceMode = [] { return false; };
    services.runCommand = [&ran](const QString &c) { ran << c; };
    TListGestures gestures(*f.panel, services);
    // Gestures are read on the report view's viewport, where the mouse events land.
    QWidget *viewport = f.panel->CookListView->reportView()->viewport();
    const QPoint o(150, 150);

    // Up and down: the status names the gesture while the button is down;
    // the release refreshes, clears the status and erases the trail.
    QString during;
    // 24 moves of 5 pixels over 120 pixels give the trail far more than 10 points while the button
    // is down.
    Drag(viewport, {o, o + QPoint(0, -60), o}, Qt::LeftButton, [&] {
        during = status.text();
        QVERIFY(gestures.trail()->isVisible());
        QVERIFY(gestures.trail()->points().size() > 10);
    });
    QCOMPARE(during, u"UD [更新]"_qs);
    QCOMPARE(ran, QStringList{u"miUpdate"_qs});
    QCOMPARE(status.text(), QString());
    QVERIFY(!gestures.trail()->isVisible());
    // The press selected the row under it; the drag did not sweep on.
    const int pressedRow = f.panel->CookListView->reportView()->indexAt(o).row();
    QCOMPARE(f.panel->CookListView->selectedRow(), pressedRow);

    // Up, down, up: nothing runs, the trail goes.
    ran.clear();
    // fMouseCommand keeps the letters of the last gesture after release, so the unknown UDU can
    // still be read.
    Drag(viewport, {o, o + QPoint(0, -60), o, o + QPoint(0, -60)});
    QCOMPARE(gestures.fMouseCommand(), u"UDU"_qs);
    QVERIFY(ran.isEmpty());
    QVERIFY(!gestures.trail()->isVisible());

    // A short drag records nothing and leaves its trail.
    Drag(viewport, {o, o + QPoint(20, 0)});
    QCOMPARE(gestures.fMouseCommand(), QString());
    QVERIFY(ran.isEmpty());
    QVERIFY(gestures.trail()->isVisible());

    // A right-button drag draws and records nothing.
    Drag(viewport, {o, o + QPoint(0, -60), o}, Qt::RightButton);
    QCOMPARE(gestures.fMouseCommand(), QString());
    QVERIFY(ran.isEmpty());
    QCOMPARE(gestures.trail()->points().size(), 1);

    // In the icon styles too.
    f.panel->tbtnReportClick(2);
    Drag(f.panel->CookListView->iconView()->viewport(), {o, o + QPoint(0, 60), o + QPoint(60, 60)});
    QCOMPARE(ran, QStringList{u"E2"_qs});
}

void TestListPanels::gesturesOffInReferenceMode()
{
    Fixture f({item(u"A"_qs), item(u"B"_qs)});
    QLabel status;
    status.setText(u"before"_qs);
    QStringList ran;
    TListGestures::Services services;
    services.statusPanel = &status;
    // In reference mode the whole gesture is ignored: no command runs, the status keeps "before",
    // no trail shows and no letters are stored.
    services.referenceMode = [] { return true; };
    services.runCommand = [&ran](const QString &c) { ran << c; };
    TListGestures gestures(*f.panel, services);
    const QPoint o(150, 150);
    Drag(f.panel->CookListView->reportView()->viewport(), {o, o + QPoint(0, -60), o});
    QVERIFY(ran.isEmpty());
    QCOMPARE(status.text(), u"before"_qs);
    QVERIFY(!gestures.trail()->isVisible());
    QCOMPARE(gestures.fMouseCommand(), QString());
}

void TestListPanels::gestureKeepsTheSelectionItActedOn()
{
    // A gesture ends wherever the hand stops: the row under its end (or the
    // empty ground) must not take the selection once the command has run,
    // nor be clicked while it runs.
    TCookItems catalogue;
    for (int i = 0; i < 6; ++i)
        catalogue << item(u"R"_qs + QString::number(i));
    Fixture f(catalogue);
    QStringList seen;
    TListGestures::Services services;
    services.referenceMode = [] { return false; };
    // Records each command together with the recipe selected at the moment it runs, so a selection
    // change during the run would show in seen.
    services.runCommand = [&](const QString &c) { seen << c + u' ' + f.selected(); };
    TListGestures gestures(*f.panel, services);
    QTreeView *view = f.panel->CookListView->reportView();
    QWidget *viewport = view->viewport();
    // The centre of row 2 in the report view.
    const QPoint on = view->visualRect(f.panel->CookListView->model()->index(2, 0)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, on);
    QCOMPARE(f.selected(), u"R2"_qs);

    // Down and right, ending rows further down.
    Drag(viewport, {on, on + QPoint(0, 60), on + QPoint(60, 60)});
    QCOMPARE(seen, QStringList{u"E2 R2"_qs});
    QCOMPARE(f.selected(), u"R2"_qs);

    // Down and left, ending below the last row.
    const QPoint low(on.x() + 60, viewport->height() - 5);
    QVERIFY(!view->indexAt(low).isValid());
    seen.clear();
    // Starts on row 2, 60 pixels right of its centre, moves down into the empty area, then left: a
    // D then an L, which is the rename command.
    Drag(viewport, {on + QPoint(60, 0), low, low - QPoint(60, 0)});
    QCOMPARE(seen, QStringList{u"miRecipeRename R2"_qs});
    QCOMPARE(f.selected(), u"R2"_qs);
}

QTEST_MAIN(TestListPanels)
#include "tst_listpanels.moc"
