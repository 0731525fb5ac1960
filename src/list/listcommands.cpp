#include "list/listcommands.h"

#include "base/commandhost.h"
#include "list/cooklistview.h"
#include "list/listcolumnselectform.h"
#include "list/recipelistpanel.h"

bool miDisplayDetailConfigClick(TRecipeListPanel &panel, TListColumnSelectForm &dialog)
{
    // The stored widths, not those on screen: a dragged width is dropped
    // here when the dialog is confirmed.
    dialog.SetColumns(panel.fColumnDatas);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The refill drops the open recipe: its edits are not lost unasked, and
    // a refusal leaves the columns as they were.
    if (!panel.CookListView->selection()->askToLeave())
        return false;
    panel.SetColumnSet(dialog.Columns());
    panel.SetCookItems(-1);
    return true;
}

void InstallListCommands(TCommandHost &host, TRecipeListPanel &panel)
{
    auto *columnDialog = new TListColumnSelectForm(host.hostWindow());
    host.SetCommand(QStringLiteral("miDisplayDetailConfig"), [&panel, columnDialog] {
        miDisplayDetailConfigClick(panel, *columnDialog);
    });
}
