#pragma once

// A program folder in a temporary directory, with helpers to put recipe
// folders into it and to run the program's start-up and end on it.

#include "app/mainform.h"
#include "app/optionform.h"
#include "app/startup.h"
#include "base/textcodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>

class TProgramFolder {
public:
    TProgramFolder() { m_dir.setAutoRemove(true); }

    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return path() + name; }
    QString cookDir() const { return path() + QStringLiteral("Cook"); }

    TStartupOptions options() const
    {
        TStartupOptions o;
        o.paths.programDir = path();
        o.paths.iniPath = path() + QStringLiteral("UmamiLedger.ini");
        o.instanceName = QStringLiteral("ul-test-") + QUuid::createUuid().toString(QUuid::Id128);
        o.showSplash = false;
        return o;
    }

    static bool writeBytes(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A recipe folder with the two files it needs, in code page 932.
    void addRecipe(const QString &name, const QString &ingredients = QStringLiteral("材料\r\n"),
                   const QString &method = QStringLiteral("作り方\r\n"), const QString &status = QString()) const
    {
        const QString dir = cookDir() + QLatin1Char('/') + name + QLatin1Char('/');
        writeBytes(dir + QStringLiteral("材料.txt"), TextCodec::encodeCp932(ingredients));
        writeBytes(dir + QStringLiteral("方法.txt"), TextCodec::encodeCp932(method));
        if (!status.isNull())
            writeBytes(dir + QStringLiteral("Status.txt"), TextCodec::encodeCp932(status));
    }

private:
    QTemporaryDir m_dir;
};

// Starts the program on a folder without entering the message loop.
class TRunningProgram {
public:
    explicit TRunningProgram(const TProgramFolder &folder) : app(folder.options()) { started = app.start(); }
    TMainForm *main() const { return app.mainForm(); }
    TOptionForm *options() const { return app.optionForm(); }
    // Closes the window the way its close box does, then ends the program.
    bool closeAndFinish()
    {
        const bool closed = main()->close();
        if (closed)
            app.finish();
        return closed;
    }

    TUmamiLedgerApp app;
    bool started = false;
};
