/*
 * Edits the bookmark tree kept in "Bookmark.dat" in the program folder, and builds the bookmark
 * menu from it. m_file holds the tree. FormCreate loads it, each showing of the dialog rebuilds
 * the tree view from m_file.top, and each close copies the view back into m_file.top and m_text.
 * FormDestroy writes m_text, so edits reach the file only after a close followed by FormDestroy.
 * The buttons act on the selected node, and TreeView1Changing enables them to match it.
 * TBookmarkMenu fills a QMenu from the editor's document on each B1Click and opens a chosen
 * address with OpenAddress.
 */
#include "feeds/bookmarkform.h"

#include "base/messages.h"
#include "feeds/datatree.h"
#include "feeds/feedparse.h"

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Converts a node and, recursively, its children in order into tree items, with the folder or
// bookmark image and a copy of the node's data.
QTreeWidgetItem *buildItems(const TBookMarkNode &node)
{
    auto *item = new TBookMarkItem(node.Folder ? FolderImage : BookmarkImage, node.data);
    for (const TBookMarkNode &child : node.Children)
        item->addChild(buildItems(child));
    return item;
}

// The inverse of buildItems. The static_cast requires every item in the view to be a
// TBookMarkItem.
TBookMarkNode nodeOf(QTreeWidgetItem *item)
{
    auto *n = static_cast<TBookMarkItem *>(item);
    TBookMarkNode node;
    node.Folder = n->IsFolder();
    node.data = n->data;
    for (int i = 0; i < item->childCount(); ++i)
        node.Children.push_back(nodeOf(item->child(i)));
    return node;
}

// Menu captions show "&" as it is.
QString menuCaption(const QString &text)
{
    // "Salt & Pepper" becomes "Salt && Pepper", which the menu shows with one "&" instead of
    // taking the next letter as a shortcut.
    QString s = text;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TBookMarkForm::TBookMarkForm(const QString &programDir, TBackImageSource backImage, QWidget *parent)
    : TTiledDialog(backImage, parent), m_file(programDir + QStringLiteral("Bookmark.dat"), BookmarkTopName())
{
    setObjectName(QStringLiteral("BookMarkForm"));
    setWindowTitle(QStringLiteral("ﾌﾞｯｸﾏｰｸの編集"));

    TreeView1 = new TDataTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setAccessibleName(QStringLiteral("ブックマーク"));
    TreeView1->setFixedSize(300, 320);
    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setMinimumWidth(120);
        return b;
    };
    BitBtn1 = button(QStringLiteral("ﾌｫﾙﾀﾞ追加..."), QStringLiteral("BitBtn1"));
    BitBtn3 = button(QStringLiteral("ﾌﾞｯｸﾏｰｸ追加..."), QStringLiteral("BitBtn3"));
    BitBtn2 = button(QStringLiteral("編集..."), QStringLiteral("BitBtn2"));
    BitBtn4 = button(QStringLiteral("削除..."), QStringLiteral("BitBtn4"));
    BitBtn6 = button(QStringLiteral("閉じる"), QStringLiteral("BitBtn6"));
    BitBtn6->setDefault(true);
    // With autoDefault off on these buttons, Enter goes to the Close button.
    for (QPushButton *b : {BitBtn1, BitBtn3, BitBtn2, BitBtn4})
        b->setAutoDefault(false);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addSpacing(8);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn4);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn6);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(TreeView1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FolderForm = new TBookMarkFolderForm(backImage, this);
    ItemForm = new TBookMarkItemForm(backImage, this);

    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { TreeView1Changing(TDataTreeView::node(current)); });
    connect(BitBtn1, &QPushButton::clicked, this, &TBookMarkForm::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TBookMarkForm::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TBookMarkForm::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TBookMarkForm::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::accept);
    // With no selection at start, only Close is enabled.
    TreeView1Changing(nullptr);
}

bool TBookMarkForm::FormCreate(QString *error)
{
    return m_file.Load(error);
}

bool TBookMarkForm::FormDestroy(QString *error)
{
    return m_file.Save(m_text, error);
}

void TBookMarkForm::showEvent(QShowEvent *event)
{
    // The tree is rebuilt before the base class shows the dialog.
    FormShow();
    TTiledDialog::showEvent(event);
}

void TBookMarkForm::done(int result)
{
    // done runs for accept and reject alike, including Escape, so every way of closing copies the
    // tree back; Cancel does not drop the edits.
    FormClose();
    TTiledDialog::done(result);
}

void TBookMarkForm::FormShow()
{
    {
        // Signals are held while the view is cleared and refilled, so currentItemChanged never
        // reaches deleted items. The buttons are updated once afterwards.
        const QSignalBlocker blocker(TreeView1);
        TreeView1->clear();
        // Without a top node the view stays empty.
        if (m_file.hasTop()) {
            TreeView1->addTopLevelItem(buildItems(m_file.top));
            TreeView1->topLevelItem(0)->setExpanded(true);
        }
        TreeView1->setCurrentItem(nullptr);
    }
    TreeView1Changing(nullptr);
    TreeView1->setFocus();
}

void TBookMarkForm::FormClose()
{
    // With an empty view, m_file.top and m_text keep their earlier values.
    if (!TreeView1->topLevelItemCount())
        return;
    m_file.top = nodeOf(TreeView1->topLevelItem(0));
    // m_text is the text that FormDestroy saves.
    m_text = BookmarkStoreText(m_file.top);
}

void TBookMarkForm::TreeView1Changing(TDataTreeItem *node)
{
    const bool folder = node && node->IsFolder();
    // The top node is recognized by its caption equalling BookmarkTopName, and it can be neither
    // edited nor deleted.
    const bool editable = node && node->text(0) != BookmarkTopName();
    BitBtn1->setEnabled(folder);
    BitBtn3->setEnabled(folder);
    BitBtn2->setEnabled(editable);
    BitBtn4->setEnabled(editable);
}

void TBookMarkForm::BitBtn1Click()
{
    TDataTreeItem *folder = TreeView1->selectedNode();
    // Repeats the enable rule, so a direct call on a non-folder does nothing.
    if (!folder || !folder->IsFolder())
        return;
    if (!FolderForm->Ask(QStringLiteral("フォルダ追加画面"), QString()))
        return;
    TBookMarkData data;
    data.Title = FolderForm->name();
    // The new folder goes to the end of the selected folder, which is expanded so the new folder
    // shows.
    folder->addChild(new TBookMarkItem(FolderImage, data));
    folder->setExpanded(true);
}

void TBookMarkForm::BitBtn3Click()
{
    TDataTreeItem *folder = TreeView1->selectedNode();
    if (!folder || !folder->IsFolder())
        return;
    if (!ItemForm->Ask(QStringLiteral("ﾌﾞｯｸﾏｰｸ追加画面"), QString(), QString()))
        return;
    TBookMarkData data;
    data.Title = ItemForm->title();
    data.URL = ItemForm->url();
    folder->addChild(new TBookMarkItem(BookmarkImage, data));
    folder->setExpanded(true);
}

void TBookMarkForm::BitBtn2Click()
{
    auto *node = static_cast<TBookMarkItem *>(TreeView1->selectedNode());
    // The isEnabled test keeps the top node uneditable even when this method is called directly.
    if (!node || !BitBtn2->isEnabled())
        return;
    if (node->IsFolder()) {
        if (!FolderForm->Ask(QStringLiteral("フォルダ編集画面"), node->text(0)))
            return;
        node->data.Title = FolderForm->name();
        // A folder keeps no URL.
        node->data.URL.clear();
    } else {
        if (!ItemForm->Ask(QStringLiteral("ﾌﾞｯｸﾏｰｸ編集画面"), node->data.Title, node->data.URL))
            return;
        node->data.Title = ItemForm->title();
        node->data.URL = ItemForm->url();
    }
    node->setText(0, node->data.Title);
    // Refreshes the buttons, because the node's new caption decides whether it still counts as the
    // top node.
    TreeView1Changing(node);
}

void TBookMarkForm::BitBtn4Click()
{
    TDataTreeItem *node = TreeView1->selectedNode();
    if (!node || !BitBtn4->isEnabled())
        return;
    if (Messages::ConfirmYesNo(this, node->text(0) + QStringLiteral("を削除してもよろしいですか？")) != Messages::Yes)
        return;
    // Deleting the item removes it and its whole subtree from the view.
    delete node;
    // The buttons follow whatever node the view selects after the deletion, or none.
    TreeView1Changing(TreeView1->selectedNode());
}

// Parented to the menu, so this object lives as long as the menu does.
TBookmarkMenu::TBookmarkMenu(QMenu *menu, TBookMarkForm *editor) : QObject(menu), m_menu(menu), m_editor(editor)
{
    m_menu->setToolTipsVisible(true);
}

void TBookmarkMenu::B1Click()
{
    // The menu is rebuilt on every call, so it always shows the editor's current document.
    m_menu->clear();
    QAction *edit = m_menu->addAction(QStringLiteral("ﾌﾞｯｸﾏｰｸの編集(&E)..."));
    edit->setObjectName(QStringLiteral("Edit2"));
    connect(edit, &QAction::triggered, this, &TBookmarkMenu::Edit2Click);
    m_menu->addSeparator();
    BuildBookmarkMenu(m_menu, m_editor->document());
}

void TBookmarkMenu::BuildBookmarkMenu(QMenu *parent, const TBookMarkNode *folder)
{
    // A missing or childless folder gets a disabled "(なし)" entry; this applies to each empty
    // subfolder too.
    if (!folder || folder->Children.empty()) {
        parent->addAction(QStringLiteral("(なし)"))->setEnabled(false);
        return;
    }
    for (const TBookMarkNode &child : folder->Children) {
        if (child.Folder) {
            QMenu *sub = parent->addMenu(QIcon(QStringLiteral(":/small/folder.png")), menuCaption(child.data.Title));
            sub->setToolTipsVisible(true);
            BuildBookmarkMenu(sub, &child);
            continue;
        }
        QAction *a = parent->addAction(QIcon(QStringLiteral(":/small/bookmark.png")), menuCaption(child.data.Title));
        // The lambda captures its own copy of the address.
        const QString url = child.data.URL;
        a->setToolTip(url);
        a->setStatusTip(url);
        connect(a, &QAction::triggered, this, [this, url] { BookMarkClick(url); });
    }
}

void TBookmarkMenu::Edit2Click()
{
    m_editor->exec();
}

void TBookmarkMenu::BookMarkClick(const QString &url)
{
    const int code = OpenAddress(url);
    // OpenAddress returns 33 on success and 2 or 31 on failure; any code of 32 or less is shown
    // through ShellErrorMessage.
    if (code <= 32)
        Messages::Error(m_editor->parentWidget(), ShellErrorMessage(code));
}

int OpenAddress(const QString &url)
{
    QString text = url.trimmed();
    // The shell opens a bare "www." address as a web page.
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("http://"));
    const QUrl address(text, QUrl::TolerantMode);
    // Empty text, an invalid address or one without a scheme, such as plain "abc", gives 2 without
    // trying to open anything.
    if (text.isEmpty() || !address.isValid() || address.scheme().isEmpty())
        return 2;
    return QDesktopServices::openUrl(address) ? 33 : 31;
}
