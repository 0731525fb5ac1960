/*
 * Wires the RSS page and the bookmark editor into the host program. Each install function builds
 * its dialogs on the host window, loads its store and reports a failed load as a start-up error.
 * The matching write function saves at the end and reports a failed save. The dialogs get the
 * background image through a callback that asks the host on each call.
 */
#include "feeds/feedsinstall.h"

#include "base/messages.h"
#include "feeds/bookmarkdialogs.h"
#include "feeds/bookmarkform.h"
#include "feeds/rsspage.h"
#include "recipe/recipehost.h"

#include <QMenu>
#include <QVBoxLayout>

namespace {

TBackImageSource backImageOf(TRecipeHost &host)
{
    // The host is captured by reference, so it must outlive every dialog holding this callback;
    // the image is asked for on each call, not fixed at creation.
    return [&host] { return host.backImage(); };
}

void reportStartupError(TRecipeHost &host, const QString &error)
{
    if (!error.isEmpty())
        Messages::Error(host.hostWindow(), QStringLiteral("起動エラー. Msg=") + error);
}

void reportSaveError(TRecipeHost &host, bool ok, const QString &error)
{
    if (!ok)
        Messages::Error(host.hostWindow(), QStringLiteral("Save Error. Msg=") + error);
}

} // namespace

TRSSPage *InstallRSSPage(TRecipeHost &host, QWidget *page)
{
    if (!page)
        return nullptr;
    QWidget *window = host.hostWindow();
    auto *folderForm = new TBookMarkFolderForm(backImageOf(host), window);
    auto *itemForm = new TBookMarkItemForm(backImageOf(host), window);
    auto *rss = new TRSSPage(host.paths().programDir, folderForm, itemForm, page);
    rss->SetProgress(host.progressForm(), window);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rss);
    QString error;
    // A failed load still returns the page; the error text only drives the message.
    rss->LoadStore(&error);
    reportStartupError(host, error);
    return rss;
}

void WriteRSSStore(TRecipeHost &host, TRSSPage *rss)
{
    if (!rss)
        return;
    QString error;
    reportSaveError(host, rss->SaveStore(&error), error);
}

TBookMarkForm *InstallBookmarks(TRecipeHost &host, QMenu *bookmarkMenu)
{
    if (!bookmarkMenu)
        return nullptr;
    auto *editor = new TBookMarkForm(host.paths().programDir, backImageOf(host), host.hostWindow());
    QString error;
    editor->FormCreate(&error);
    reportStartupError(host, error);
    auto *menu = new TBookmarkMenu(bookmarkMenu, editor);
    // The host command "B1Click" calls the menu through this raw pointer, so the menu object must
    // live as long as the command can run.
    host.SetCommand(QStringLiteral("B1Click"), [menu] { menu->B1Click(); });
    return editor;
}

void WriteBookmarkStore(TRecipeHost &host, TBookMarkForm *editor)
{
    QString error;
    // The editor is used without a null test, so it must be the one InstallBookmarks returned.
    reportSaveError(host, editor->FormDestroy(&error), error);
}
