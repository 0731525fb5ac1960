#pragma once

#include "base/pagepainter.h"

#include <QObject>
#include <QString>
#include <functional>

class TRecipeHost;
class TServingsForm;
class TShoppingListForm;

// Servings and the shopping list: the "分量を変える..." dialog of the open
// recipe and the "買い物リスト" window. Both live for the whole run.
class TKitchen : public QObject {
    Q_OBJECT
public:
    explicit TKitchen(TRecipeHost &host);

    TServingsForm *ServingsForm = nullptr;
    TShoppingListForm *ShoppingListForm = nullptr;

    // The open recipe in the print preview with other ingredients and
    // amount (set by the application: printing lives elsewhere).
    std::function<void(const QString &ingredients, const QString &amount)> previewRecipe;
    // How many servings to add a recipe for; 0 when the user cancels.
    // Asks with a small input box unless replaced (tests).
    std::function<int(const QString &recipeName, const QString &amount, int suggested)> askServings;

    // "分量を変える...": the dialog for the selected recipe.
    void miServingsClick();
    // "買い物リストに追加...": the selected recipe, for the servings asked.
    void miAddToShoppingListClick();
    // The same without asking (also used by tests and the benchmark).
    bool AddToShoppingList(int catalogueIndex, int servings);
    // "買い物リスト...".
    void miShoppingListClick();

private:
    void applyServings(const QString &ingredients, const QString &amount);

    TRecipeHost &m_host;
    // The recipe the servings dialog was opened for.
    QString m_servingsFolder;
    QString m_servingsText;
};

// Creates the dialog and the window and registers "miServings",
// "miAddToShoppingList" and "miShoppingList" with the host.
TKitchen *InstallKitchen(TRecipeHost &host, TPagePrinter printPages);
