#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// Only one copy runs per user: a second start asks the first to come to the
// front and ends without touching any file.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString &name, QObject *parent = nullptr);
    ~TSingleInstance() override;

    // True when another copy answered; it has been asked to activate itself.
    bool activateRunningCopy(int timeoutMs = 1000);
    // Starts answering later copies. False when the name cannot be taken.
    bool listen();

    static QString defaultName();

Q_SIGNALS:
    void activationRequested();

private:
    void onNewConnection();

    QString m_name;
    QLocalServer *m_server = nullptr;
};
