#pragma once

#include "base/options.h"

#include <QDialog>
#include <QStringList>

class TMainForm;

// The options dialog "各種設定画面". The object lives for the whole run and
// holds the options: other windows read its public fields.
class TOptionForm : public QDialog, public TOptions {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget *parent = nullptr);

    // Creation at start-up: background names, the option keys, and what
    // they change in the main window.
    void FormCreate(TMainForm *mainForm, const QString &programDir, const QString &iniPath);
    // The end of the program: every option key goes back to the settings file.
    void FormDestroy();

    QStringList BackgroundNames;

Q_SIGNALS:
    // The kind, amount and group choices changed (dialogs refill theirs).
    void choicesChanged();

private:
    TMainForm *m_main = nullptr;
    QString m_iniPath;
};
