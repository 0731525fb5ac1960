#pragma once

#include "base/pagepainter.h"
#include "kitchen/shoppinglist.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Draws the list in one column with a check box per item, page after page.
bool PaintShoppingList(QPagedPaintDevice &device, const TShoppingList &list, const TMaterialCategories &categories,
                       QString *error);

// "買い物リスト": the recipes added and the merged items, kept in
// "ShoppingList.dat" after every change.
class TShoppingListForm : public QWidget {
    Q_OBJECT
public:
    TShoppingListForm(const QString &programDir, QWidget *parent = nullptr);

    // Reads "ShoppingList.dat" and "Material.dat"; false (after a message)
    // when the list could not be read: it then starts empty and the file is
    // not written over until the user changes the list.
    bool LoadFiles();

    void AddRecipe(const TShoppingRecipe &recipe);
    void RemoveRecipe(int row);
    void SetItemChecked(const QString &key, bool checked);
    // "クリア", after the question.
    void ClearList();

    const TShoppingList &list() const { return m_list; }
    const TMaterialCategories &categories() const { return m_categories; }
    QString filePath() const;

    // Where printing and PDF go (set by the application).
    TPagePrinter printPages;

    QTreeWidget *lvRecipes = nullptr;
    QPushButton *btnRemove = nullptr;
    QTreeWidget *tvItems = nullptr;
    QLabel *lblSummary = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnSaveText = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnPdf = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnClose = nullptr;

    // The file a save dialog would ask for (tests answer it).
    std::function<QString(const QString &caption, const QString &suggested, const QString &filter)> askFileName;

public Q_SLOTS:
    void CopyText();
    void SaveText();
    void Print();
    void SavePdf();

private:
    void refill();
    bool saveFile();
    void onItemChanged(QTreeWidgetItem *item, int column);

    QString m_programDir;
    TShoppingList m_list;
    TMaterialCategories m_categories;
    bool m_refilling = false;
};
