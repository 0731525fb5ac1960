/*
 * Wires LAN sharing into the host window: the constructor builds the server, which asks the host
 * for its catalogue at each request, the server window that drives it, and the client window with
 * its chooser, then binds four menu commands to them. The server window's runningChanged signal
 * keeps the start and stop entries and the status panel in step with the server.
 */
#include "share/sharing.h"

#include "recipe/recipehost.h"
#include "share/clientforms.h"
#include "share/serverform.h"
#include "share/shareserver.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScreen>

TSharing::TSharing(TRecipeHost &host, QLabel *statusPanel, const Settings &settings)
    : QObject(host.hostWindow()), m_host(host), m_statusPanel(statusPanel)
{
    setObjectName(QStringLiteral("Sharing"));
    QWidget *window = host.hostWindow();
    // The lambda holds host by reference, so host must outlive Server; the catalogue is fetched
    // afresh at each request, not copied here.
    Server = new TShareServer([&host]() -> const TCookItems & { return host.cookItems(); },
                              host.paths().cookDir(), this);
    ServerForm = new TServerForm(Server, settings.port, window);
    ClientForm = new TClientForm(settings.port, window);
    ClientStartForm = new TClientStartForm(host.paths().programDir + QStringLiteral("ServerList.dat"),
                                           ClientForm, window);
    connect(ServerForm, &TServerForm::runningChanged, this, &TSharing::runningChanged);

    host.SetCommand(QStringLiteral("miServerStart"), [this] { ServerForm->StartServer(); });
    host.SetCommand(QStringLiteral("miServerStop"), [this] { ServerForm->StopServer(); });
    host.SetCommand(QStringLiteral("miServerInfo"), [this] { Detail1Click(); });
    host.SetCommand(QStringLiteral("miClient"), [this] { C1Click(); });

    if (settings.showEntries) {
        if (QAction *client = host.action(QStringLiteral("miClient")))
            client->setVisible(true);
        if (auto *menu = window->findChild<QMenu *>(QStringLiteral("miServer")))
            menu->menuAction()->setVisible(true);
    }
}

// With running true, Start is disabled and Stop enabled, and the reverse when false; an action the
// host does not have is skipped.
void TSharing::runningChanged(bool running)
{
    if (QAction *a = m_host.action(QStringLiteral("miServerStart")))
        a->setEnabled(!running);
    if (QAction *a = m_host.action(QStringLiteral("miServerStop")))
        a->setEnabled(running);
    if (m_statusPanel)
        m_statusPanel->setText(running ? QStringLiteral("SERVER MODE") : QString());
}

void TSharing::Detail1Click()
{
    QWidget *window = m_host.hostWindow();
    ServerForm->adjustSize();
    // Centres the server window over the main window's frame, after adjustSize so that its own
    // size is current.
    ServerForm->move(window->frameGeometry().center() - ServerForm->rect().center());
    ServerForm->show();
    ServerForm->raise();
    ServerForm->activateWindow();
}

void TSharing::C1Click()
{
    ClientStartForm->adjustSize();
    // The chooser is centred on its screen's available area instead; with no screen it keeps its
    // position.
    if (QScreen *screen = ClientStartForm->screen())
        ClientStartForm->move(screen->availableGeometry().center() - ClientStartForm->rect().center());
    ClientStartForm->show();
    ClientStartForm->raise();
    ClientStartForm->activateWindow();
}

TSharing *InstallSharing(TRecipeHost &host, QLabel *statusPanel, const TSharing::Settings &settings)
{
    return new TSharing(host, statusPanel, settings);
}
