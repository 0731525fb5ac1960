#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

// Only one copy runs per user: a second start hands its files to the first,
// asks it to come to the front and ends without touching any file.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString &name, QObject *parent = nullptr);
    ~TSingleInstance() override;

    // True when another copy answered; it has been given `files` (absolute
    // paths) and asked to activate itself.
    bool activateRunningCopy(const QStringList &files = {}, int timeoutMs = 1000);
    // Starts answering later copies. False when the name cannot be taken.
    bool listen();

    static QString defaultName();

    // The request a later copy sends, and its reading (bounded: at most
    // MaxFiles paths and MaxRequestBytes in all). Exposed for the tests.
    static constexpr int MaxFiles = 64;
    static constexpr qint64 MaxRequestBytes = 64 * 1024;
    static QByteArray request(const QStringList &files);
    // False while the request is incomplete; *files holds its paths once it is whole.
    static bool parseRequest(const QByteArray &data, QStringList *files);

Q_SIGNALS:
    // `files` may be empty: then the request only asks for the front.
    void activationRequested(const QStringList &files);

private:
    void onNewConnection();

    QString m_name;
    QLocalServer *m_server = nullptr;
};
