#pragma once

#include "list/sidepanel.h"
#include "store/cookitem.h"

class QTreeWidget;
class QTreeWidgetItem;
class TProgressForm;
class TRecipeListPanel;

// The classification panel ("分類表示") left of the recipe list: the listed
// recipes by group, kind, amount and calorie band, each class with its
// count. A recipe node selects its recipe in the list.
class TClassificationPanel : public TSidePanel {
    Q_OBJECT
public:
    TClassificationPanel(TRecipeListPanel &list, const TCookItems &items, TProgressForm *progress,
                         QWidget *parent = nullptr);

    // A snapshot of the list as it is now; nothing updates it until the
    // next rebuild.
    void BuildClassificationTree();
    // A recipe node selects the first listed recipe of that name; other
    // nodes do nothing.
    void TreeView1Click(QTreeWidgetItem *item);
    void ChangeFontSize(int pointSize);

    QLabel *Panel10 = nullptr;   // title "分類表示"
    QLabel *Panel11 = nullptr;   // close box
    QTreeWidget *TreeView1 = nullptr;

private:
    TRecipeListPanel &m_list;
    const TCookItems &m_items;
    TProgressForm *m_progress;
};
