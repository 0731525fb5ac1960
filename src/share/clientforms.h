#pragma once

#include "share/shareprotocol.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTcpSocket;
class QTextEdit;
class QTreeWidget;
class TClientForm;

// The address dialog: a server's name and address, both required.
class TIPEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TIPEditForm(QWidget *parent = nullptr);
    // Shows the dialog modally with the caption and fields; true on "O K".
    bool Edit(const QString &caption, ShareProtocol::TServerEntry *entry);
    // "O K": accepts only with both fields filled, else the message.
    void BitBtn1Click();

    QLineEdit *Edit1 = nullptr; // name
    QLineEdit *Edit2 = nullptr; // address
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

// "接続先選択画面": the servers of "ServerList.dat"; the list is read when the
// window shows and written back whenever it closes.
class TClientStartForm : public QDialog {
    Q_OBJECT
public:
    TClientStartForm(QString serverListPath, TClientForm *client, QWidget *parent = nullptr);

    void SpeedButton1Click(); // add
    void SpeedButton2Click(); // edit
    void SpeedButton3Click(); // delete
    void BitBtn1Click();      // connect

    ShareProtocol::TServerList servers() const;

    QLabel *Label1 = nullptr;
    QTreeWidget *ListView1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    TIPEditForm *IPEditForm = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void addRow(const ShareProtocol::TServerEntry &entry);
    void updateButtons();

    QString m_path;
    TClientForm *m_client;
    bool m_saved = false;
};

// "通信画面": asks one server for its list and for single recipes and shows
// the replies. One request at a time; received recipes are only shown.
class TClientForm : public QDialog {
    Q_OBJECT
public:
    TClientForm(quint16 port, QWidget *parent = nullptr);

    void SetServer(const QString &name, const QString &address);
    // "リスト更新" and a click on a name.
    void BitBtn1Click();
    void ListBox1Click();

    bool waiting() const { return FWaiting; }
    QString COMMAND;

    QLineEdit *Edit2 = nullptr; // server name
    QLineEdit *Edit1 = nullptr; // address
    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *PanelRecipeName = nullptr;
    QTextEdit *Memo1 = nullptr;
    QTextEdit *Memo2 = nullptr;
    QLabel *Image1 = nullptr;
    QTextEdit *Memo3 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr;
    QTcpSocket *ClientSocket1 = nullptr;

    // How long a connection attempt and a reply may take before the wait
    // ends with a message (tests shorten them).
    int connectTimeoutMs = 15000;
    int replyTimeoutMs = 30000;

Q_SIGNALS:
    // A request ended (reply shown, or the failure reported).
    void requestFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sendRequest();
    void ClientSocket1Connect();
    void ClientSocket1Read();
    void readReply();
    void ClientSocket1Error();
    void ClientSocket1Disconnect();
    void closeConnection();
    void endRequest();
    void fail(const QString &message, bool abortButton);
    void showPhoto();

    bool FWaiting = false;
    bool m_readPending = false;
    bool m_busyCursor = false;
    quint16 m_port;
    QTimer m_readDelay;
    QTimer m_timeout;
    QPixmap m_photo;
};
