#pragma once

#include "feeds/bookmarkdialogs.h"
#include "feeds/datatree.h"
#include "feeds/feedstore.h"

#include <QDialog>

class QMenu;
class QPushButton;

using TBookMarkItem = TDataNodeItem<TBookMarkData>;

// "ﾌﾞｯｸﾏｰｸの編集": the bookmark tree and its buttons. The editor keeps the
// bookmark document for the whole run: it reads "Bookmark.dat" when it is
// created, shows the document each time it opens, takes the tree back into
// the document when it closes and writes the file at the end of the program.
class TBookMarkForm : public TTiledDialog {
    Q_OBJECT
public:
    TBookMarkForm(const QString &programDir, TBackImageSource backImage, QWidget *parent = nullptr);

    // Loads the store (and its ".tmp" copy). False with the message when
    // the file is damaged; the document is then empty and the file is kept.
    bool FormCreate(QString *error);
    // Writes the document unless the file was damaged.
    bool FormDestroy(QString *error);

    // The document the menu is built from; null when it has no top folder.
    const TBookMarkNode *document() const { return m_file.hasTop() ? &m_file.top : nullptr; }

    void FormShow();
    void FormClose();
    void TreeView1Changing(TDataTreeItem *node);
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn2Click();
    void BitBtn4Click();

    TDataTreeView *TreeView1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    TBookMarkFolderForm *FolderForm = nullptr;
    TBookMarkItemForm *ItemForm = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    TBookmarkStoreFile m_file;
    QString m_text; // the document as written when the editor last closed
};

// The menu "ブックマーク": rebuilt from the editor's document each time it
// opens; choosing a bookmark opens its address in the user's browser.
class TBookmarkMenu : public QObject {
    Q_OBJECT
public:
    TBookmarkMenu(QMenu *menu, TBookMarkForm *editor);

    void B1Click();
    void BuildBookmarkMenu(QMenu *parent, const TBookMarkNode *folder);
    void Edit2Click();
    void BookMarkClick(const QString &url);

private:
    QMenu *m_menu;
    TBookMarkForm *m_editor;
};

// Hands an address to the desktop's opener; 33 on success, otherwise the
// shell's failure code (2: not an address, 31: nothing opens it).
int OpenAddress(const QString &url);
