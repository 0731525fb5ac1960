/*
 * Builds the editing aids on top of the recipe host: ingredient completion bound to the
 * ingredients and method panes, the pane tools, picture links, photos and the drawn memo, each
 * parented to the TEditing object, which is itself parented to the host window. It also wires the
 * pane menu's completion command, which reads the menu's "pane" property both when the menu opens
 * and when the command runs. Finally it gives the three context menus their icons and look.
 * panesLoaded hands a newly loaded recipe folder to the picture links.
 */
#include "editing/editing.h"

#include "editing/drawmemo.h"
#include "editing/materialcompletion.h"
#include "editing/menulook.h"
#include "editing/panetools.h"
#include "editing/picturelinks.h"
#include "editing/recipephotos.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"
#include "store/recipefiles.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace {

// The pictures of the context menu items (the shared menu image list).
void setMenuIcons(TRecipeHost &host)
{
    const struct {
        const char16_t *action;
        const char16_t *icon;
    } icons[] = {
        {u"D2", u"delete"},     {u"R2", u"rename"},     {u"E2", u"attr"},
        {u"L1", u"open"},       {u"C2", u"copy"},       {u"Paste2", u"paste"},
        {u"D1", u"delete"},     {u"C1", u"copy"},       {u"P1", u"paste"},
        {u"T1", u"digits"},     {u"miComplete", u"complete"}, {u"miAlign", u"align"}, {u"miAlignReplace", u"align_dots"},
        {u"miLinkPicture", u"link"}, {u"miLinkDelete", u"unlink"}, {u"miLinkDeleteAll", u"unlink_all"},
        {u"miLinkFromFile", u"open"}, {u"miLinkFromClipboard", u"paste"},
    };
    for (const auto &i : icons)
        if (QAction *a = host.action(QString::fromUtf16(i.action)))
            a->setIcon(QIcon(QStringLiteral(":/editing/menu_%1.png").arg(QString::fromUtf16(i.icon))));
}

} // namespace

TEditing::TEditing(TRecipeHost &host, const TEditingMenus &menus) : QObject(host.hostWindow())
{
    setObjectName(QStringLiteral("Editing"));
    TRecipePanes *panes = host.panes();
    // Completion is offered in the ingredients and method panes only. A chosen item can still go
    // into the comment pane when that pane holds the focus.
    Completion = new TMaterialCompletion({panes->memFoodstuff, panes->MemoHow},
                                         {panes->memFoodstuff, panes->MemoHow, panes->RichEditComment}, this);
    // The file name is matched without regard to case in the program folder, and an empty result
    // means there is no such file.
    const QString material = FindFileNoCase(host.paths().programDir, QStringLiteral("Material.dat"));
    // No list (or one that cannot be read) means completion offers nothing.
    if (!material.isEmpty())
        Completion->fMenuMaterialList.load(material);

    // The pane menu's "入力補完": completion in the pane the menu belongs
    // to, once the menu has gone (the completion menu opens at its caret).
    if (QMenu *paneMenu = menus.PanePopupMenu) {
        const auto menuPane = [paneMenu] {
            return qobject_cast<QTextEdit *>(paneMenu->property("pane").value<QObject *>());
        };
        host.SetCommand(QStringLiteral("miComplete"), [this, menuPane] {
            // The QPointer becomes null if the pane is destroyed before the deferred call runs,
            // and the check below depends on that.
            QPointer<QTextEdit> pane = menuPane();
            QTimer::singleShot(0, this, [this, pane] {
                if (pane && Completion->offersCompletion(pane)) {
                    pane->setFocus(Qt::OtherFocusReason);
                    Completion->memFoodstuffKeyPress(pane);
                }
            });
        });
        // This is checked again each time the menu opens, so the item is greyed out for panes
        // without completion and for read-only panes.
        connect(paneMenu, &QMenu::aboutToShow, this, [this, menuPane, &host] {
            if (QAction *a = host.action(QStringLiteral("miComplete"))) {
                QTextEdit *pane = menuPane();
                a->setEnabled(pane && Completion->offersCompletion(pane) && !pane->isReadOnly());
            }
        });
    }

    PaneTools = new TPaneTools(host, menus.PanePopupMenu, this);
    PictureLinks = new TPictureLinks(host, menus.PanePopupMenu, this);
    Photos = new TRecipePhotos(host, this);
    DrawMemo = new TDrawMemo(host, this);

    // This runs after the components are built, and any name that host.action does not resolve is
    // skipped.
    setMenuIcons(host);
    for (QMenu *menu : {menus.ListPopupMenu, menus.PicturePopupMenu, menus.PanePopupMenu})
        ApplyMenuLook(menu, TMenuLook::General);
}

void TEditing::panesLoaded(const QString &recipeDir)
{
    PictureLinks->MarkAllLinks(recipeDir);
}

// The returned object is owned by the host window through its QObject parent.
TEditing *InstallEditing(TRecipeHost &host, const TEditingMenus &menus)
{
    return new TEditing(host, menus);
}
