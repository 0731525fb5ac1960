#pragma once

#include "share/shareprotocol.h"

#include <QObject>

class QLabel;
class TClientForm;
class TClientStartForm;
class TRecipeHost;
class TServerForm;
class TShareServer;

// LAN sharing as the main window sees it: the server with its window and
// the client with its chooser, behind the Tools menu entries. Those entries
// stay hidden unless the program was started to show them.
class TSharing : public QObject {
    Q_OBJECT
public:
    struct Settings {
        bool showEntries = false;
        quint16 port = ShareProtocol::DefaultPort;
    };
    // statusPanel shows "SERVER MODE" while the server runs.
    TSharing(TRecipeHost &host, QLabel *statusPanel, const Settings &settings);

    TShareServer *Server = nullptr;
    TServerForm *ServerForm = nullptr;
    TClientStartForm *ClientStartForm = nullptr;
    TClientForm *ClientForm = nullptr;

private:
    void runningChanged(bool running);
    void C1Click();
    void Detail1Click();

    TRecipeHost &m_host;
    QLabel *m_statusPanel;
};

TSharing *InstallSharing(TRecipeHost &host, QLabel *statusPanel, const TSharing::Settings &settings);
