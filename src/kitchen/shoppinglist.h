#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The categories "Material.dat" gives its ingredient names ("【野菜】",
// "【肉】"…): only read, as the completion reads it.
class TMaterialCategories {
public:
    static const QStringList &Names(); // 野菜, 肉, 果物, 調味料, 材料, 麺
    static const QString OtherName;    // その他

    bool load(const QString &path, QString *error = nullptr);
    void setLines(const QStringList &lines);
    // The category index of an ingredient name (or one of its other
    // spellings): an exact entry first, else the longest entry the name
    // holds; -1 when the file names it nowhere.
    int categoryOf(const QString &name) const;
    bool isEmpty() const { return m_exact.isEmpty(); }

private:
    QHash<QString, int> m_exact;
    QList<QPair<QString, int>> m_byLength; // longest first
};

// One recipe on the list: its name, the servings chosen and the servings its
// amount names (0: unknown, the ingredients are taken as written), and its
// ingredient lines as they were when it was added.
struct TShoppingRecipe {
    QString name;
    int servings = 0;
    double baseServings = 0;
    QStringList lines;

    double factor() const { return baseServings > 0 && servings > 0 ? servings / baseServings : 1.0; }
};

// One merged line of the list.
struct TShoppingItem {
    QString key;      // the same for every spelling that counts as the same word
    QString name;     // as the first recipe wrote it
    QString amounts;  // "3個 + 100g", "大さじ2 + 少々", "" when no recipe gave any
    int category = -1;
    bool checked = false;
    QString text() const { return amounts.isEmpty() ? name : name + u' ' + amounts; }
};

class TShoppingList {
public:
    static const QString FileName; // "ShoppingList.dat"

    QList<TShoppingRecipe> recipes;
    QSet<QString> checkedKeys;

    // The merge key of an ingredient name: its synonym group's first
    // spelling, else the name itself.
    static QString KeyOf(const QString &name);

    // Merged items, grouped by category in the order of the category names
    // (unknown last, as "その他"), the checked ones after all others.
    QList<TShoppingItem> items(const TMaterialCategories &categories) const;
    void setChecked(const QString &key, bool checked);
    void clear();

    // Plain text: a heading per category, one "□ item" or "■ item" line each.
    QString plainText(const TMaterialCategories &categories) const;

    // The file: Shift_JIS, CR LF. Unknown lines are passed over; a file
    // larger than a shopping list can be is refused.
    QString toText() const;
    bool fromText(const QString &text, QString *error = nullptr);
    // A missing file is an empty list.
    bool load(const QString &path, QString *error = nullptr);
    // Whole or nothing: a failure leaves the old file.
    bool save(const QString &path, QString *error = nullptr) const;
};
