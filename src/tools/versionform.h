#pragma once

#include "base/programpaths.h"

#include "tools/systeminfo.h"

#include <QDialog>
#include <QUrl>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TCommandHost;

// What the version dialog shows and where its links lead.
namespace VersionInfo {
QString Version();          // "3.0.0.0"
QString Date();             // "2017/03/31"
QString HomePageAddress();
QString MailAddress();
// The mail link with the subject and the start of the body.
QUrl MailLink();
// The message of a failed "open" by its shell result code.
QString ShellErrorText(int code);
} // namespace VersionInfo

// "バージョン情報": version, date, the links to the home page and to a mail
// to the author, and facts about the computer.
class TVersionForm : public QDialog {
    Q_OBJECT
public:
    TVersionForm(TCommandHost &host, const TProgramPaths &paths, QWidget *parent = nullptr);

    void About1Click();
    void FormShow();
    void ComboBox1Change();
    // False when a fact could not be read; the values filled before stay.
    bool FillSystemInfo();
    void Label5Click();
    void Image4Click();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *Label7 = nullptr;   // total memory
    QLabel *Label8 = nullptr;   // available memory
    QLabel *Label9 = nullptr;   // system name
    QLabel *Label14 = nullptr;  // browser version
    QComboBox *ComboBox1 = nullptr;
    QLabel *Label15 = nullptr;  // total size
    QLabel *Label16 = nullptr;  // free space
    QLabel *lblDataFolder = nullptr; // where the recipes and settings are kept
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QPushButton *Button1 = nullptr;

    QList<SystemInfo::TVolume> Volumes;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openLink(const QUrl &url, bool reportFailure);

    TCommandHost &m_host;
    QString m_programDir;
};
