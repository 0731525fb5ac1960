/*
 * Builds the recipe list's finding tools once: a finder for name and material searches, a
 * thumbnail strip and a classification tree as hidden side panels, and mouse gestures.
 * InstallFinding creates them and binds the host's named commands to them. The toggles show or
 * hide a panel and keep the menu check mark in step. A refinement, refresh or group change
 * rebuilds only the panels that are visible.
 */
#include "list/findinstall.h"

#include "list/classificationpanel.h"
#include "list/cooklistview.h"
#include "list/findcareer.h"
#include "list/listgestures.h"
#include "list/recipefinder.h"
#include "list/recipelistpanel.h"
#include "list/thumbnailpanel.h"
#include "recipe/recipehost.h"

#include <QAction>
#include <QSplitter>
#include <QTreeView>

TFindingTools::TFindingTools(TRecipeHost &host, TRecipeListPanel &list)
    : QObject(host.hostWindow()), m_host(host), m_list(list)
{
    setObjectName(QStringLiteral("FindingTools"));
}

void TFindingTools::showSidePanel(QWidget *panel)
{
    // A panel that opens narrower than it wants takes the room from the list.
    panel->show();
    QSplitter *splitter = m_list.sideSplitter();
    QList<int> sizes = splitter->sizes();
    const int at = splitter->indexOf(panel);
    const int listAt = splitter->indexOf(m_list.CookListView);
    const int wanted = panel->sizeHint().width();
    // Nothing to do when either widget is missing from the splitter or the panel already has its
    // wanted width.
    if (at < 0 || listAt < 0 || sizes.value(at) >= wanted)
        return;
    // The list keeps at least 150 pixels. A 60-wide panel wanting 200 beside a 400 list takes
    // min(140, 250) = 140, giving 200 and 260; beside a 200 list only 50 is taken.
    const int take = qMin(wanted - sizes.value(at), qMax(0, sizes.value(listAt) - 150));
    sizes[at] += take;
    sizes[listAt] -= take;
    splitter->setSizes(sizes);
}

void TFindingTools::S1Click()
{
    // Visibility is the toggle's state; the strip is made before showing and freed after hiding.
    const bool open = !thumbnails->isVisible();
    if (open) {
        thumbnails->MakeThumbnailStrip();
        showSidePanel(thumbnails);
    } else {
        thumbnails->hide();
        thumbnails->FreeThumbnailStrip();
    }
    // The menu item, when the host has one, mirrors the panel.
    if (QAction *item = m_host.action(QStringLiteral("miThumbnail")))
        item->setChecked(open);
}

void TFindingTools::A2Click()
{
    const bool open = !classification->isVisible();
    if (open) {
        // The tree is built again on each opening; unlike the strip, it is not freed on hiding.
        classification->BuildClassificationTree();
        showSidePanel(classification);
    } else {
        classification->hide();
    }
    if (QAction *item = m_host.action(QStringLiteral("miClassification")))
        item->setChecked(open);
}

void TFindingTools::RebuildShownPanels()
{
    // Hidden panels are skipped, because the toggles build them when they open.
    if (thumbnails->isVisible()) {
        thumbnails->FreeThumbnailStrip();
        thumbnails->MakeThumbnailStrip();
    }
    if (classification->isVisible())
        classification->BuildClassificationTree();
}

void TFindingTools::RecipeSaved(bool photoChanged)
{
    if (photoChanged && thumbnails->isVisible()) {
        thumbnails->FreeThumbnailStrip();
        thumbnails->MakeThumbnailStrip();
    }
}

TFindingTools *InstallFinding(TRecipeHost &host, TRecipeListPanel &list, TFindCareer &history,
                              const TFindingWidgets &widgets)
{
    auto *tools = new TFindingTools(host, list);
    // tools is the context of the connections below, so they end with it.
    QObject *owner = tools;

    tools->finder = new TRecipeFinder(host, list, widgets.refinementBox, history);
    TRecipeFinder *finder = tools->finder;
    host.SetCommand(QStringLiteral("miSearchRecipeName"), [finder] { finder->miSearchRecipeNameClick(); });
    host.SetCommand(QStringLiteral("miSearchRecipeNameNext"), [finder] { finder->miSearchRecipeNameNextClick(); });
    host.SetCommand(QStringLiteral("miSearchMaterialName"), [finder] { finder->miSearchMaterialNameClick(); });
    host.SetCommand(QStringLiteral("miSearchMaterialNameNext"),
                    [finder] { finder->miSearchMaterialNameNextClick(); });
    host.SetCommand(QStringLiteral("btnSearchRefinement"), [finder] { finder->btnSearchRefinementClick(); });

    TThumbnailPanel::Services thumbServices;
    thumbServices.progress = host.progressForm();
    thumbServices.statusPanel = widgets.statusPanel;
    thumbServices.progressBar = widgets.progressBar;
    // These lambdas hold host by reference, so host must outlive the thumbnail panel.
    thumbServices.background = [&host] { return host.backImage(); };
    thumbServices.cookDir = [&host] { return host.paths().cookDir(); };
    tools->thumbnails = new TThumbnailPanel(list, host.cookItems(), thumbServices);
    tools->thumbnails->hide();
    list.AddSidePanel(tools->thumbnails);

    tools->classification = new TClassificationPanel(list, host.cookItems(), host.progressForm());
    tools->classification->hide();
    list.AddSidePanel(tools->classification);
    // The tree takes the list's text size, which the settings may have changed.
    tools->classification->ChangeFontSize(list.CookListView->reportView()->font().pointSize());

    // Made checkable before the commands are bound, so the toggles can set their check marks.
    for (const char *name : {"miThumbnail", "miClassification"})
        if (QAction *a = host.action(QString::fromLatin1(name)))
            a->setCheckable(true);
    host.SetCommand(QStringLiteral("miThumbnail"), [tools] { tools->S1Click(); });
    host.SetCommand(QStringLiteral("miClassification"), [tools] { tools->A2Click(); });
    // A close box runs the same toggle as the menu; the panel is visible, so the toggle hides it.
    QObject::connect(tools->thumbnails, &TSidePanel::closeRequested, owner, [tools] { tools->S1Click(); });
    QObject::connect(tools->classification, &TSidePanel::closeRequested, owner, [tools] { tools->A2Click(); });

    const auto rebuild = [tools] { tools->RebuildShownPanels(); };
    QObject::connect(finder, &TRecipeFinder::refined, owner, rebuild);
    QObject::connect(&list, &TRecipeListPanel::refreshed, owner, rebuild);
    QObject::connect(&list, &TRecipeListPanel::groupFilterChanged, owner, rebuild);

    TListGestures::Services gestureServices;
    gestureServices.statusPanel = widgets.statusPanel;
    gestureServices.referenceMode = widgets.referenceMode;
    // A gesture runs a command by triggering its action, through the same handler as the menu; an
    // unknown name does nothing.
    gestureServices.runCommand = [&host](const QString &name) {
        if (QAction *a = host.action(name))
            a->trigger();
    };
    tools->gestures = new TListGestures(list, gestureServices);
    return tools;
}
