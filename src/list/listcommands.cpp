#include "list/listcommands.h"

#include "app/mainform.h"
#include "list/listcolumnselectform.h"
#include "list/recipelistpanel.h"

bool miDisplayDetailConfigClick(TRecipeListPanel &panel, TListColumnSelectForm &dialog)
{
    // The stored widths, not those on screen: a dragged width is dropped
    // here when the dialog is confirmed.
    dialog.SetColumns(panel.fColumnDatas);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    panel.fColumnDatas = dialog.Columns();
    panel.BuildListColumns();
    panel.SetCookItems(-1);
    return true;
}

void InstallListCommands(TMainForm &form)
{
    auto *columnDialog = new TListColumnSelectForm(&form);
    form.SetCommand(QStringLiteral("miDisplayDetailConfig"), [&form, columnDialog] {
        miDisplayDetailConfigClick(*form.listPanel(), *columnDialog);
    });
}
