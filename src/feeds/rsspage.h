#pragma once

#include "feeds/datatree.h"
#include "feeds/feedstore.h"

#include <QDateTime>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TBookMarkFolderForm;
class TBookMarkItemForm;
class TProgressForm;

using TRSSItem = TDataNodeItem<TRSSData>;

// The tab "RSS": the tree of folders and feed sites on the left, the
// articles of the selected site on the right. The tree and the articles
// last fetched live in "RSS.dat", read at start and written at the end.
class TRSSPage : public QWidget {
    Q_OBJECT
public:
    TRSSPage(const QString &programDir, TBookMarkFolderForm *folderForm, TBookMarkItemForm *itemForm,
             QWidget *parent = nullptr);
    ~TRSSPage() override;

    // The progress window shown while a feed downloads, and the window it
    // centres on.
    void SetProgress(TProgressForm *progress, QWidget *owner);
    // How long a silent server is waited for.
    void SetFetchTimeout(int msec) { m_fetchTimeout = msec; }
    void SetFetchDeadline(int msec) { m_fetchDeadline = msec; }
    // The clock of the age test; tests set it.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // Fills the tree from "RSS.dat" (or the new store) and copies a good
    // file to "RSS.dat.tmp". False with the parser's message for a damaged
    // file: the tree stays empty and the file is never written over.
    bool LoadStore(QString *error);
    // Writes the tree into "RSS.dat" (not after a damaged start).
    bool SaveStore(QString *error);
    // The tree as it would be written.
    QString StoreText() const;

    void RSSTreeChange(TDataTreeItem *node);
    void FetchRSSSite(TRSSItem *site);
    void ShowRSSArticles(TRSSItem *site);
    void RSSListViewSelectItem();
    void sbGoWebPageClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn4Click();
    void BitBtn5Click();

    TDataTreeView *RSSTree = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QLineEdit *edtArticleTitle = nullptr;
    QLineEdit *edtArticleURL = nullptr;
    QLabel *lblArticleCount = nullptr;
    QLabel *lblArticleDate = nullptr;
    QTreeWidget *RSSListView = nullptr;
    QPushButton *sbGoWebPage = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *PanelTitle = nullptr;
    QPlainTextEdit *reArticleContents = nullptr;

private:
    void buildLayout();
    void setButtons(TDataTreeItem *node);
    void clearArticles();

    TRSSStoreFile m_file;
    TBookMarkFolderForm *m_folderForm;
    TBookMarkItemForm *m_itemForm;
    TProgressForm *m_progress = nullptr;
    QWidget *m_progressOwner = nullptr;
    QNetworkAccessManager *m_network;
    int m_fetchTimeout = 30000;
    int m_fetchDeadline = 30000;
};
