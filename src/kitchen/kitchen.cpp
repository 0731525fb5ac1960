/*
 * Connects the servings dialog and the shopping-list window to the recipe host. InstallKitchen
 * creates the kitchen as a child of the host window, gives the page printer to the shopping list
 * and binds three menu commands to the click handlers. miServingsClick takes a snapshot of the
 * selected recipe's folder and ingredient text. The form's apply callback then writes back through
 * applyServings, and only while that folder is still selected. The shopping path asks for a
 * serving count, adds the recipe's ingredient lines and shows the list; the host's catalogue and
 * panes are read fresh on each call.
 */
#include "kitchen/kitchen.h"

#include "base/messages.h"
#include "kitchen/quantity.h"
#include "kitchen/servingsform.h"
#include "kitchen/shoppinglistform.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"

#include <QInputDialog>
#include <QTextEdit>
#include <cmath>

namespace {

const QString NoRecipeText = QStringLiteral("選択されているレシピがありません");

} // namespace

TKitchen::TKitchen(TRecipeHost &host) : QObject(host.hostWindow()), m_host(host)
{
    setObjectName(QStringLiteral("Kitchen"));
    ServingsForm = new TServingsForm(host.hostWindow());
    ShoppingListForm = new TShoppingListForm(host.paths().programDir, host.hostWindow());
    ShoppingListForm->LoadFiles();
    // A preview request from the dialog is passed on only when the application has set
    // previewRecipe; otherwise it does nothing.
    ServingsForm->onPreview = [this](const QString &ingredients, const QString &amount) {
        if (previewRecipe)
            previewRecipe(ingredients, amount);
    };
    ServingsForm->onApply = [this](const QString &ingredients, const QString &amount) {
        applyServings(ingredients, amount);
    };
    // The default prompt accepts 1 to 99 and starts at the suggested count. Cancelling returns 0,
    // which miAddToShoppingListClick takes as "add nothing".
    askServings = [this](const QString &name, const QString &amount, int suggested) {
        bool ok = false;
        const QString question = QStringLiteral("「%1」を何人分作りますか？").arg(name)
            + (amount.isEmpty() ? QString() : QStringLiteral("\n(レシピの量: %1)").arg(amount));
        const int n = QInputDialog::getInt(m_host.hostWindow(), QStringLiteral("買い物リストに追加"), question,
                                           suggested, 1, 99, 1, &ok);
        return ok ? n : 0;
    };
    // The dialog belongs to the recipe it was opened for. (Saving the
    // panes brings the new amount into the catalogue: the main window reads
    // "Status.txt" back after every save.)
    if (TRecipePanes *panes = host.panes())
        connect(panes, &TRecipePanes::panesLoaded, ServingsForm, &QWidget::close);
}

void TKitchen::miServingsClick()
{
    const int index = m_host.SelectedCatalogueIndex();
    TRecipePanes *panes = m_host.panes();
    // The check covers a stale selection index as well as a missing panes object.
    if (index < 0 || index >= m_host.cookItems().size() || !panes) {
        Messages::Warning(m_host.hostWindow(), NoRecipeText);
        return;
    }
    const TCookItem &item = m_host.cookItems().at(index);
    // An amount set by an earlier apply and not yet saved wins over the catalogue's amount, so the
    // dialog scales from what the panes currently show.
    const QString amount = panes->HasPendingAmount() ? panes->PendingAmount() : item.Amount;
    const bool canApply = !panes->memFoodstuff->isReadOnly() && !panes->OpenFailed();
    ServingsForm->SetRecipe(item.Caption, amount, TRecipePanes::PaneText(panes->memFoodstuff), canApply);
    // This folder and text snapshot lets applyServings tell whether the panes still show this
    // recipe and whether the user edited the ingredients meanwhile.
    m_servingsFolder = panes->pSelectedFolderPath;
    m_servingsText = TRecipePanes::PaneText(panes->memFoodstuff);
    // Modeless, so that the print preview it opens can be used beside it.
    ServingsForm->show();
    ServingsForm->raise();
    ServingsForm->activateWindow();
}

void TKitchen::applyServings(const QString &ingredients, const QString &amount)
{
    TRecipePanes *panes = m_host.panes();
    // The apply is dropped without a message if the panes are gone, have become read-only, or show
    // a different recipe than the one the dialog was opened for.
    if (!panes || panes->memFoodstuff->isReadOnly() || panes->pSelectedFolderPath != m_servingsFolder)
        return;
    // The pane was edited while the window stood open: those edits are
    // scaled, not lost.
    const QString now = TRecipePanes::PaneText(panes->memFoodstuff);
    // Example: if the pane was edited to "卵 2個" and the form's factor is 1.5, the edited text is
    // rescaled to "卵 3個" instead of being overwritten by the dialog's text.
    TRecipePanes::SetPaneText(panes->memFoodstuff, now == m_servingsText ? ingredients
                                                                           : ScaleIngredientText(now, ServingsForm->Factor()));
    panes->SetPendingAmount(amount);
    // Marks the panes as changed, so the new ingredients and amount are saved with the recipe.
    panes->SetChanged();
}

void TKitchen::miAddToShoppingListClick()
{
    const int index = m_host.SelectedCatalogueIndex();
    if (index < 0 || index >= m_host.cookItems().size()) {
        Messages::Warning(m_host.hostWindow(), NoRecipeText);
        return;
    }
    const TCookItem &item = m_host.cookItems().at(index);
    const double base = ServingsOf(item.Amount);
    // The suggestion is the recipe's own serving count, rounded and kept within 1..99: "4人分" gives
    // 4, and "2〜3人分" gives 2 (the low end). With no number in the amount the suggestion is 2.
    const int servings = askServings(item.Caption, item.Amount, base > 0 ? std::clamp(int(std::lround(base)), 1, 99) : 2);
    if (servings <= 0)
        return;
    // The list window is shown only when the recipe was actually added.
    if (AddToShoppingList(index, servings))
        miShoppingListClick();
}

bool TKitchen::AddToShoppingList(int catalogueIndex, int servings)
{
    if (catalogueIndex < 0 || catalogueIndex >= m_host.cookItems().size())
        return false;
    const TCookItem &item = m_host.cookItems().at(catalogueIndex);
    TShoppingRecipe recipe;
    recipe.name = item.Caption;
    recipe.servings = servings;
    // ServingsOf gives 0 when the amount text holds no number.
    recipe.baseServings = ServingsOf(item.Amount);
    // The open recipe as the user sees it; others as the scan read them.
    TRecipePanes *panes = m_host.panes();
    // By default this is the text the catalogue scan read. For the recipe open in the panes, with
    // a folder and no open failure, the pane text is taken instead, unsaved edits included.
    QString text = item.Zairyo;
    if (panes && catalogueIndex == m_host.SelectedCatalogueIndex() && !panes->pSelectedFolderPath.isEmpty()
        && !panes->OpenFailed())
        text = TRecipePanes::PaneText(panes->memFoodstuff);
    // Line endings are unified to \n and trailing blank lines are dropped, so "a\r\nb\r\n" gives
    // exactly the two lines "a" and "b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    recipe.lines = text.split(u'\n');
    while (!recipe.lines.isEmpty() && recipe.lines.constLast().trimmed().isEmpty())
        recipe.lines.removeLast();
    ShoppingListForm->AddRecipe(recipe);
    return true;
}

void TKitchen::miShoppingListClick()
{
    ShoppingListForm->show();
    ShoppingListForm->raise();
    ShoppingListForm->activateWindow();
}

TKitchen *InstallKitchen(TRecipeHost &host, TPagePrinter printPages)
{
    auto *kitchen = new TKitchen(host);
    // The commands capture the kitchen pointer. The kitchen itself has the host window as its
    // QObject parent.
    kitchen->ShoppingListForm->printPages = std::move(printPages);
    host.SetCommand(QStringLiteral("miServings"), [kitchen] { kitchen->miServingsClick(); });
    host.SetCommand(QStringLiteral("miAddToShoppingList"), [kitchen] { kitchen->miAddToShoppingListClick(); });
    host.SetCommand(QStringLiteral("miShoppingList"), [kitchen] { kitchen->miShoppingListClick(); });
    return kitchen;
}
