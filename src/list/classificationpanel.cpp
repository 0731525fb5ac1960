/*
 * Shows the listed recipes as a three-level tree in a side panel and lets a recipe node select its
 * row in the recipe list. BuildClassificationTree asks ClassTree::Build for a tree made from the
 * catalogue and the list's listed indexes, turns it into tree items and expands the roots. Clicks
 * and activation both go through TreeView1Click, which acts only on recipe nodes and finds the row
 * by caption. The delegate and Level both work out depth by counting parents, one on model indexes
 * and one on tree items.
 */
#include "list/classificationpanel.h"

#include "base/progressform.h"
#include "list/classtree.h"
#include "list/recipelistpanel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// Roots bold, recipes underlined, classes in the tree's own font.
class TLevelFontDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Depth is the number of parents: 0 for a root, 1 for a class and 2 for a recipe. Class rows
    // keep the font unchanged.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        int level = 0;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            ++level;
        if (level == 0)
            option->font.setBold(true);
        else if (level == 2)
            option->font.setUnderline(true);
    }
};

// Walks up the parents, so a recipe under root and then class gives 2. A top-level item has no
// parent and gives 0.
int Level(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

} // namespace

TClassificationPanel::TClassificationPanel(TRecipeListPanel &list, const TCookItems &items,
                                           TProgressForm *progress, QWidget *parent)
    : TSidePanel(QStringLiteral("Panel9"), QStringLiteral("分類表示"), parent), m_list(list), m_items(items),
      m_progress(progress)
{
    setPreferredWidth(170);
    Panel10 = titleBar();
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Panel11 = closeBox();
    Panel11->setObjectName(QStringLiteral("Panel11"));
    Panel11->setAccessibleName(QStringLiteral("分類表示を閉じる"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("分類表示"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // Top-level items show no expand decoration; BuildClassificationTree expands them itself.
    TreeView1->setRootIsDecorated(false);
    TreeView1->setIndentation(19);
    TreeView1->setFrameShape(QFrame::NoFrame);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1->setAllColumnsShowFocus(true);
    TreeView1->setUniformRowHeights(true);
    // The delegate has the tree as its parent, so it is deleted along with the tree.
    TreeView1->setItemDelegate(new TLevelFontDelegate(TreeView1));
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setContent(TreeView1);

    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeView1Click(item); });
    // Enter on a recipe node does what a click does.
    connect(TreeView1, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { TreeView1Click(item); });
}

void TClassificationPanel::BuildClassificationTree()
{
    TProgressScope progress(m_progress, window(), QStringLiteral("分類項目作成中..."));
    // Repaints are off while the items are cleared and added, and they are turned back on at the
    // end.
    TreeView1->setUpdatesEnabled(false);
    TreeView1->clear();
    // Build is given the listed catalogue indexes in list order, so the tree shows the list only
    // as it is at this call.
    const TClassTree tree = ClassTree::Build(m_items, m_list.ListedIndexes());
    // Children are gathered into lists and added with one call per parent. Roots go into the tree
    // last, in a single call.
    QList<QTreeWidgetItem *> roots;
    for (const TClassRoot &root : tree) {
        auto *rootItem = new QTreeWidgetItem(QStringList{root.text});
        QList<QTreeWidgetItem *> classes;
        for (const TClassNode &node : root.classes) {
            auto *classItem = new QTreeWidgetItem(QStringList{node.text});
            QList<QTreeWidgetItem *> recipes;
            recipes.reserve(node.recipes.size());
            for (const QString &recipe : node.recipes)
                recipes.append(new QTreeWidgetItem(QStringList{recipe}));
            classItem->addChildren(recipes);
            classes.append(classItem);
        }
        rootItem->addChildren(classes);
        roots.append(rootItem);
    }
    TreeView1->addTopLevelItems(roots);
    // Roots are expanded once they are in the tree; class nodes stay collapsed.
    for (QTreeWidgetItem *root : std::as_const(roots))
        root->setExpanded(true);
    TreeView1->setUpdatesEnabled(true);
}

void TClassificationPanel::TreeView1Click(QTreeWidgetItem *item)
{
    // Null items, roots and classes are ignored, because only level-2 items hold recipe captions.
    if (!item || Level(item) != 2)
        return;
    // The lookup is by caption text, so FindCaption decides which row wins when names repeat. A
    // negative result selects nothing.
    const int row = m_list.FindCaption(item->text(0));
    if (row >= 0)
        m_list.SelectRow(row);
}

void TClassificationPanel::ChangeFontSize(int pointSize)
{
    // Only the tree's point size changes; the delegate still adds bold and underline per row on
    // top of this font.
    QFont f = TreeView1->font();
    f.setPointSize(pointSize);
    TreeView1->setFont(f);
}
