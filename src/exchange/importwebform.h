#pragma once

#include "base/networkwait.h"
#include "exchange/recipepage.h"

#include <QDialog>
#include <QTimer>
#include <QUrl>

#include <functional>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;

// "サイトからレシピの取り込み": the user gives the address of a recipe page,
// the dialog reads the page's source over HTTP, fills title, amount, time,
// ingredients, method and photo from it, and registers the recipe once the
// user has checked them. A Shift+Ctrl click on the dialog (or Shift+Ctrl+D)
// shows the "デバッグ" page with the HTML and what was read from it.
class TImportFromCookPadForm : public QDialog {
    Q_OBJECT
public:
    // "登 録" closes with ResultOk, "連続登録" with ResultYes.
    enum { ResultOk = QDialog::Accepted, ResultYes = 2 };

    // `programDir` holds the photo download "tmp.jpg" for a moment.
    TImportFromCookPadForm(const QString &programDir, QWidget *parent = nullptr);

    // Writes the recipe; false keeps the dialog open (the callee has told
    // the user why).
    std::function<bool()> Register;

    // How long a server may stay silent before a page or photo is given up,
    // and how long the whole page and the whole photo may take (ms).
    int TransferTimeout = 30000;
    int PageDeadline = 30000;
    int PhotoDeadline = 60000;

    void btnGetWebDataClick();
    void ParseRecipePage(const QStringList &Lines);
    void Button1Click();
    void bbtnOkClick();
    void bbtnOKNextClick();
    void ShowDebugTabs();
    bool DebugTabsVisible() const;

    // The picture for "写真.jpg": the downloaded file when it is a JPEG,
    // else the picture converted; empty without one.
    QByteArray PhotoJpeg() const;
    bool HasPhoto() const { return !m_photo.isEmpty(); }
    QString TmpPhotoPath() const;
    const TRecipePage &LastPage() const { return m_page; }

    QLabel *Label1 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *edtURL = nullptr;
    QPushButton *btnGetWebData = nullptr;
    QLabel *Label6 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QLineEdit *edtTitle = nullptr;
    QLineEdit *edtAmount = nullptr;
    QLineEdit *edtWorkTime = nullptr;
    QPlainTextEdit *memMaterial = nullptr;
    QPlainTextEdit *memHow = nullptr;
    QScrollArea *ImageBox = nullptr;
    QLabel *Image1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *lblSource = nullptr;
    QPushButton *bbtnOk = nullptr;
    QPushButton *bbtnOKNext = nullptr;
    QLabel *Label9 = nullptr;
    QPushButton *bbtnCancel = nullptr;

    // While a page loads, "キャンセル" and Escape stop the loading and
    // the dialog stays; otherwise they close it.
    void reject() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void setBusy(bool busy);
    void pageLoaded(QNetworkReply *reply);
    void stopPage(TWaitEnd why);
    void loadPhoto(const QUrl &url);
    void setPhoto(const QByteArray &bytes);
    void clearPhoto();
    // The body of a finished GET, or false with the reason.
    QByteArray download(const QUrl &url, QString *error);

    QString m_programDir;
    QNetworkAccessManager *m_net = nullptr;
    QNetworkReply *m_pageReply = nullptr;
    QTimer m_pageDeadline;
    TWaitEnd m_pageStop = TWaitEnd::Finished;
    bool m_photoWaiting = false;
    bool m_closing = false;
    QUrl m_pageUrl;
    QByteArray m_photo;
    QByteArray m_photoFormat;
    TRecipePage m_page;
};
