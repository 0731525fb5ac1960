/*
 * A top-level window for the shopping list: recipes in the upper tree, merged items grouped by
 * category with bought-checkboxes in the lower one. Each change (add, remove, check, clear) first
 * updates m_list, then saveFile writes the whole list, then refill rebuilds both trees from
 * m_list.items. PaintShoppingList draws the same grouping as plainText on a paged device; printing
 * and PDF reach it through the printPages callback. Save paths come from the askFileName callback,
 * which the constructor sets to a save dialog. The constructor shows an empty list, and LoadFiles
 * reads the category file and the saved list.
 */
#include "kitchen/shoppinglistform.h"

#include "base/messages.h"
#include "base/textcodec.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString SaveErrorPrefix = QStringLiteral("Save Error. Msg=");
// Each item row stores its merge key under this role. Group rows store none, so onItemChanged
// ignores them.
constexpr int KeyRole = Qt::UserRole + 1;

} // namespace

// Layout runs in device pixels, and mm converts millimetres with the vertical logical dpi: at 300
// dpi, 4 mm is about 47 px.
bool PaintShoppingList(QPagedPaintDevice &device, const TShoppingList &list, const TMaterialCategories &categories,
                       QString *error)
{
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = QStringLiteral("印刷を始められませんでした。");
        return false;
    }
    const double dpi = device.logicalDpiY();
    const auto mm = [dpi](double v) { return v * dpi / 25.4; };
    QFont body(QStringLiteral("IPAPGothic"));
    body.setPointSizeF(11);
    QFont heading = body;
    heading.setBold(true);
    QFont title = body;
    title.setPointSizeF(16);
    title.setBold(true);
    const QRectF page(0, 0, device.width(), device.height());
    double y = 0;
    // Starts a new page when the next line would pass the bottom, except on a page that is still
    // empty. A line taller than a page is therefore drawn once instead of opening page after page.
    const auto ensure = [&](double h) {
        if (y + h > page.height() && y > 0) {
            device.newPage();
            y = 0;
        }
    };
    // Each line is 1.35 font heights tall. box is -1 for no box, 0 for an empty square and 1 for a
    // ticked one. Text too wide for the page is cut off with an ellipsis.
    const auto line = [&](const QFont &font, const QString &text, double indent, int box) {
        p.setFont(font);
        const QFontMetricsF fm(font, &device);
        const double h = fm.height() * 1.35;
        ensure(h);
        double x = indent;
        if (box >= 0) {
            // The square is 0.9 of the ascent, centred vertically in the line, with 3 mm between
            // it and the text.
            const double s = fm.ascent() * 0.9;
            const QRectF r(x, y + (h - s) / 2, s, s);
            p.setPen(QPen(Qt::black, mm(0.3)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            if (box == 1) {
                const QPointF tick[] = {{r.left() + s * 0.2, r.top() + s * 0.55},
                                        {r.left() + s * 0.42, r.top() + s * 0.8},
                                        {r.left() + s * 0.85, r.top() + s * 0.2}};
                p.setPen(QPen(Qt::black, mm(0.5)));
                p.drawPolyline(tick, 3);
            }
            x += s + mm(3);
        }
        p.setPen(Qt::black);
        const QRectF r(x, y, page.width() - x, h);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(text, Qt::ElideRight, r.width()));
        y += h;
    };
    line(title, QStringLiteral("買い物リスト"), 0, -1);
    for (const TShoppingRecipe &r : list.recipes)
        line(body, QStringLiteral("・") + r.name + (r.servings > 0 ? QStringLiteral(" (%1人分)").arg(r.servings) : QString()),
             0, -1);
    // The same grouping as plainText: -2 forces the first heading, and checked items get one
    // heading at the end.
    int category = -2;
    bool inChecked = false;
    for (const TShoppingItem &item : list.items(categories)) {
        if (item.checked && !inChecked) {
            inChecked = true;
            // The 2 mm gap is added before the heading's own page check.
            y += mm(2);
            line(heading, QStringLiteral("【購入済み】"), 0, -1);
        } else if (!item.checked && item.category != category) {
            category = item.category;
            y += mm(2);
            line(heading,
                 u'【' + (category < 0 ? TMaterialCategories::OtherName : TMaterialCategories::Names().at(category))
                     + u'】',
                 0, -1);
        }
        line(body, item.text(), mm(4), item.checked ? 1 : 0);
    }
    p.end();
    return true;
}

// Qt::Window makes this a separate window even though it has a parent.
TShoppingListForm::TShoppingListForm(const QString &programDir, QWidget *parent)
    : QWidget(parent, Qt::Window), m_programDir(programDir)
{
    setObjectName(QStringLiteral("ShoppingListForm"));
    setWindowTitle(QStringLiteral("買い物リスト"));
    resize(520, 600);

    lvRecipes = new QTreeWidget(this);
    lvRecipes->setObjectName(QStringLiteral("lvRecipes"));
    lvRecipes->setHeaderLabels({QStringLiteral("レシピ"), QStringLiteral("人数")});
    lvRecipes->setRootIsDecorated(false);
    lvRecipes->setAccessibleName(QStringLiteral("レシピ"));
    lvRecipes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvRecipes->header()->setStretchLastSection(false);
    btnRemove = new QPushButton(QStringLiteral("削除(&D)"), this);
    btnRemove->setEnabled(false);

    tvItems = new QTreeWidget(this);
    tvItems->setObjectName(QStringLiteral("tvItems"));
    tvItems->setHeaderHidden(true);
    tvItems->setAccessibleName(QStringLiteral("材料"));
    lblSummary = new QLabel(this);

    btnCopy = new QPushButton(QStringLiteral("コピー(&C)"), this);
    btnSaveText = new QPushButton(QStringLiteral("テキストで保存(&S)..."), this);
    btnPrint = new QPushButton(QStringLiteral("印刷(&P)..."), this);
    btnPdf = new QPushButton(QStringLiteral("PDF(&F)..."), this);
    btnClear = new QPushButton(QStringLiteral("クリア"), this);
    btnClose = new QPushButton(QStringLiteral("閉じる"), this);

    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *recipesLabel = new QLabel(QStringLiteral("レシピ(&R)"), top);
    recipesLabel->setBuddy(lvRecipes);
    topLayout->addWidget(recipesLabel);
    auto *recipeRow = new QHBoxLayout;
    recipeRow->addWidget(lvRecipes, 1);
    auto *removeColumn = new QVBoxLayout;
    removeColumn->addWidget(btnRemove);
    removeColumn->addStretch();
    recipeRow->addLayout(removeColumn);
    topLayout->addLayout(recipeRow);
    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto *itemsLabel = new QLabel(QStringLiteral("材料(&I)"), bottom);
    itemsLabel->setBuddy(tvItems);
    bottomLayout->addWidget(itemsLabel);
    bottomLayout->addWidget(tvItems, 1);
    bottomLayout->addWidget(lblSummary);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(1, 3);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnCopy, btnSaveText, btnPrint, btnPdf})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnClear);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    connect(lvRecipes, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { btnRemove->setEnabled(current != nullptr); });
    connect(btnRemove, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = lvRecipes->currentItem())
            RemoveRecipe(lvRecipes->indexOfTopLevelItem(item));
    });
    connect(tvItems, &QTreeWidget::itemChanged, this, &TShoppingListForm::onItemChanged);
    connect(btnCopy, &QPushButton::clicked, this, &TShoppingListForm::CopyText);
    connect(btnSaveText, &QPushButton::clicked, this, &TShoppingListForm::SaveText);
    connect(btnPrint, &QPushButton::clicked, this, &TShoppingListForm::Print);
    connect(btnPdf, &QPushButton::clicked, this, &TShoppingListForm::SavePdf);
    connect(btnClear, &QPushButton::clicked, this, [this] {
        if (Messages::ConfirmYesNo(this, QStringLiteral("買い物リストをクリアしますか？")) == Messages::Yes)
            ClearList();
    });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // QFileDialog returns an empty string on cancel, which SaveText and SavePdf treat as "do
    // nothing".
    askFileName = [this](const QString &caption, const QString &suggested, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    refill();
}

QString TShoppingListForm::filePath() const
{
    // The directory is joined without a separator, so m_programDir must end with one.
    return m_programDir + TShoppingList::FileName;
}

bool TShoppingListForm::LoadFiles()
{
    QString error;
    // A category file that cannot be read is dropped without a message, and every item then falls
    // under その他.
    if (!m_categories.load(m_programDir + QStringLiteral("Material.dat"), &error))
        m_categories.setLines({});
    error.clear();
    const bool ok = m_list.load(filePath(), &error);
    // A list that fails to load is reported and replaced by an empty one. The return value
    // reflects only the list, not the categories.
    if (!ok) {
        m_list.clear();
        Messages::Error(this, QStringLiteral("Load File Error. Msg=") + error);
    }
    refill();
    return ok;
}

// Reports its own error. Callers refill anyway, so after a failed save the window can show changes
// the file lacks.
bool TShoppingListForm::saveFile()
{
    QString error;
    if (m_list.save(filePath(), &error))
        return true;
    Messages::Error(this, SaveErrorPrefix + error);
    return false;
}

// Each mutator below follows the same order: change m_list, save, then rebuild the trees.
void TShoppingListForm::AddRecipe(const TShoppingRecipe &recipe)
{
    m_list.recipes.append(recipe);
    saveFile();
    refill();
}

void TShoppingListForm::RemoveRecipe(int row)
{
    // Rows map one-to-one to m_list.recipes, because refill adds them in that order.
    if (row < 0 || row >= m_list.recipes.size())
        return;
    m_list.recipes.removeAt(row);
    saveFile();
    refill();
}

void TShoppingListForm::SetItemChecked(const QString &key, bool checked)
{
    m_list.setChecked(key, checked);
    saveFile();
    refill();
}

void TShoppingListForm::ClearList()
{
    m_list.clear();
    saveFile();
    refill();
}

void TShoppingListForm::onItemChanged(QTreeWidgetItem *item, int column)
{
    // refill's setCheckState and setText calls also fire itemChanged; m_refilling keeps them from
    // being taken as user clicks.
    if (m_refilling || column != 0)
        return;
    const QString key = item->data(0, KeyRole).toString();
    if (key.isEmpty())
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // The tree is rebuilt: not inside its own signal.
    QTimer::singleShot(0, this, [this, key, checked] { SetItemChecked(key, checked); });
}

// The current item is found again by its key after the rebuild, since every row is new.
void TShoppingListForm::refill()
{
    m_refilling = true;
    const QString currentKey = tvItems->currentItem() ? tvItems->currentItem()->data(0, KeyRole).toString() : QString();
    lvRecipes->clear();
    for (const TShoppingRecipe &r : std::as_const(m_list.recipes)) {
        auto *row = new QTreeWidgetItem(lvRecipes);
        row->setText(0, r.name);
        row->setText(1, r.servings > 0 ? QStringLiteral("%1人分").arg(r.servings) : QString());
    }
    btnRemove->setEnabled(lvRecipes->currentItem() != nullptr);
    tvItems->clear();
    QTreeWidgetItem *group = nullptr;
    QTreeWidgetItem *current = nullptr;
    // -2 matches no category, so the first item always creates a group, either as an unchecked
    // item or as the first checked one. group is therefore never null when it is used below.
    int category = -2;
    bool inChecked = false;
    int open = 0;
    const QList<TShoppingItem> items = m_list.items(m_categories);
    for (const TShoppingItem &item : items) {
        if (item.checked && !inChecked) {
            inChecked = true;
            group = new QTreeWidgetItem(tvItems, {QStringLiteral("購入済み")});
        } else if (!item.checked && item.category != category) {
            category = item.category;
            group = new QTreeWidgetItem(tvItems, {category < 0 ? TMaterialCategories::OtherName
                                                                : TMaterialCategories::Names().at(category)});
        }
        // Group rows are made bold and only enabled, so they can be neither selected nor checked.
        if (group->childCount() == 0) {
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
            group->setFlags(Qt::ItemIsEnabled);
        }
        auto *row = new QTreeWidgetItem(group, {item.text()});
        row->setData(0, KeyRole, item.key);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
        // Bought rows are drawn in the disabled text colour; open counts the rest for the summary.
        if (item.checked)
            row->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
        else
            ++open;
        if (item.key == currentKey)
            current = row;
    }
    tvItems->expandAll();
    if (current)
        tvItems->setCurrentItem(current);
    lblSummary->setText(items.isEmpty() ? QStringLiteral("レシピ一覧の右クリックメニュー「買い物リストに追加」でレシピを加えます。")
                                        : QStringLiteral("%1品目 (未購入 %2)").arg(items.size()).arg(open));
    // The output buttons stay usable while any recipe is listed, even one that gives no items.
    const bool any = !items.isEmpty() || !m_list.recipes.isEmpty();
    for (QPushButton *b : {btnCopy, btnSaveText, btnPrint, btnPdf, btnClear})
        b->setEnabled(any);
    m_refilling = false;
}

void TShoppingListForm::CopyText()
{
    QApplication::clipboard()->setText(m_list.plainText(m_categories));
}

void TShoppingListForm::SaveText()
{
    const QString path = askFileName(QStringLiteral("テキストで保存"), QDir::homePath() + QStringLiteral("/買い物リスト.txt"),
                                     QStringLiteral("テキスト (*.txt)"));
    if (path.isEmpty())
        return;
    // UTF-8 with its mark: phones read it without guessing.
    QString error;
    if (!TextCodec::writeFile(path, TextCodec::toFileText(m_list.plainText(m_categories)),
                              TextCodec::Encoding::Utf8Bom, &error))
        Messages::Error(this, SaveErrorPrefix + error);
}

// Without a printPages callback the button does nothing. Painting reads copies taken here, not
// m_list. A failure that gives no error text shows no message.
void TShoppingListForm::Print()
{
    if (!printPages)
        return;
    const TShoppingList list = m_list;
    const TMaterialCategories categories = m_categories;
    QString error;
    if (!printPages(QStringLiteral("買い物リスト"), QString(),
                    [&](QPagedPaintDevice &device, QString *why) { return PaintShoppingList(device, list, categories, why); },
                    &error)
        && !error.isEmpty())
        Messages::Error(this, QStringLiteral("Print Error. msg=") + error);
}

// The same as Print, except that a path is asked for first and passed to printPages in place of
// the empty one.
void TShoppingListForm::SavePdf()
{
    if (!printPages)
        return;
    const QString path = askFileName(QStringLiteral("PDFで保存"), QDir::homePath() + QStringLiteral("/買い物リスト.pdf"),
                                     QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    const TShoppingList list = m_list;
    const TMaterialCategories categories = m_categories;
    QString error;
    if (!printPages(QStringLiteral("買い物リスト"), path,
                    [&](QPagedPaintDevice &device, QString *why) { return PaintShoppingList(device, list, categories, why); },
                    &error)
        && !error.isEmpty())
        Messages::Error(this, QStringLiteral("Print Error. msg=") + error);
}
