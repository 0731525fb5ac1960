/*
 * Shows the RSS tab: the site tree on the left, and the selected site's feed articles on the
 * right. LoadStore turns the parsed store into TRSSItem widgets and then empties m_file.top, so
 * the widgets hold the only copy; StoreText rebuilds a node tree from them for SaveStore. Choosing
 * a site runs RSSTreeChange. It clears the right pane, sets the buttons, downloads the feed when
 * NeedsFetch finds the stored articles stale, and lists what the site then holds. Choosing an
 * article row shows its full description, and the buttons add, edit, delete or refresh nodes in
 * place.
 */
#include "feeds/rsspage.h"

#include "base/messages.h"
#include "base/plainlabel.h"
#include "base/progressform.h"
#include "feeds/bookmarkdialogs.h"
#include "feeds/feedfetch.h"
#include "feeds/feedparse.h"
#include "feeds/xmltext.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDomDocument>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shown in the date label whenever no site is selected, and by clearArticles.
const QString NoDate = QStringLiteral("----/--/-- --:--:--");
// What one cell of the article list shows at most.
constexpr qsizetype ListTextLength = 1000;
// Shown in the article title panel while no article row is selected.
const QString NoTitle = QStringLiteral("------");

// Sets the busy cursor for as long as the object lives, so every return path, exceptions included,
// restores it; copying is deleted so one override is never restored twice.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// Recursively builds widget items from a stored node, choosing the folder or site image by the
// Folder flag; the returned item has no parent and the caller takes ownership.
QTreeWidgetItem *buildItems(const TRSSNode &node)
{
    auto *item = new TRSSItem(node.Folder ? FolderImage : SiteImage, node.data);
    for (const TRSSNode &child : node.Children)
        item->addChild(buildItems(child));
    return item;
}

// Inverse of buildItems, used when saving: it relies on every item in the tree being a TRSSItem,
// as every item this file creates is, and copies the whole data, articles included.
TRSSNode nodeOf(const QTreeWidgetItem *item)
{
    const auto *n = static_cast<const TRSSItem *>(item);
    TRSSNode node;
    node.Folder = n->IsFolder();
    node.data = n->data;
    for (int i = 0; i < item->childCount(); ++i)
        node.Children.push_back(nodeOf(item->child(i)));
    return node;
}

// The object name is set to the member's own name, so each button can be looked up by name.
QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The store path is plain concatenation, so programDir must already end with a separator.
// buildLayout has to run before clearArticles and setButtons, which touch its widgets;
// setButtons(nullptr) leaves all five buttons disabled until a node is chosen.
TRSSPage::TRSSPage(const QString &programDir, TBookMarkFolderForm *folderForm, TBookMarkItemForm *itemForm,
                   QWidget *parent)
    : QWidget(parent), m_file(programDir + QStringLiteral("RSS.dat"), RSSTopName()), m_folderForm(folderForm),
      m_itemForm(itemForm), m_network(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("RSSPanel"));
    buildLayout();
    clearArticles();
    setButtons(nullptr);
}

TRSSPage::~TRSSPage() = default;

void TRSSPage::buildLayout()
{
    // Left: the site tree and its buttons.
    auto *left = new QWidget(this);
    auto *treeLabel = PlainLabel(QStringLiteral("RSSサイト"), left);
    RSSTree = new TDataTreeView(left);
    RSSTree->setObjectName(QStringLiteral("RSSTree"));
    RSSTree->setAccessibleName(QStringLiteral("RSSサイト"));
    treeLabel->setBuddy(RSSTree);
    BitBtn1 = makeButton(QStringLiteral("ﾌｫﾙﾀﾞ追加..."), QStringLiteral("BitBtn1"), left);
    BitBtn3 = makeButton(QStringLiteral("RSSｻｲﾄ追加..."), QStringLiteral("BitBtn3"), left);
    BitBtn2 = makeButton(QStringLiteral("編集..."), QStringLiteral("BitBtn2"), left);
    BitBtn4 = makeButton(QStringLiteral("削除..."), QStringLiteral("BitBtn4"), left);
    BitBtn5 = makeButton(QStringLiteral("更新"), QStringLiteral("BitBtn5"), left);
    auto *buttons = new QGridLayout;
    buttons->addWidget(BitBtn1, 0, 0);
    buttons->addWidget(BitBtn3, 0, 1);
    buttons->addWidget(BitBtn2, 1, 0);
    buttons->addWidget(BitBtn4, 1, 1);
    // The refresh button spans both columns of the third row.
    buttons->addWidget(BitBtn5, 2, 0, 1, 2);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    leftLayout->addWidget(treeLabel);
    leftLayout->addWidget(RSSTree, 1);
    leftLayout->addLayout(buttons);

    // Right: the site, its articles and the selected article.
    auto *right = new QWidget(this);
    edtArticleTitle = new QLineEdit(right);
    edtArticleTitle->setObjectName(QStringLiteral("edtArticleTitle"));
    edtArticleTitle->setReadOnly(true);
    edtArticleTitle->setAccessibleName(QStringLiteral("サイトタイトル"));
    auto *titleLabel = PlainLabel(QStringLiteral("サイトタイトル"), right);
    titleLabel->setBuddy(edtArticleTitle);
    edtArticleURL = new QLineEdit(right);
    edtArticleURL->setObjectName(QStringLiteral("edtArticleURL"));
    edtArticleURL->setReadOnly(true);
    edtArticleURL->setAccessibleName(QStringLiteral("URL"));
    auto *urlLabel = PlainLabel(QStringLiteral("URL"), right);
    urlLabel->setBuddy(edtArticleURL);
    lblArticleCount = PlainLabel(QString(), right);
    lblArticleCount->setObjectName(QStringLiteral("lblArticleCount"));
    lblArticleDate = PlainLabel(QString(), right);
    lblArticleDate->setObjectName(QStringLiteral("lblArticleDate"));
    auto *info = new QGridLayout;
    info->addWidget(titleLabel, 0, 0);
    info->addWidget(edtArticleTitle, 0, 1, 1, 4);
    info->addWidget(urlLabel, 1, 0);
    info->addWidget(edtArticleURL, 1, 1, 1, 4);
    info->addWidget(PlainLabel(QStringLiteral("サイト内容"), right), 2, 0);
    info->addWidget(lblArticleCount, 2, 1);
    info->addWidget(PlainLabel(QStringLiteral("最終更新日"), right), 2, 2);
    info->addWidget(lblArticleDate, 2, 3);
    // Only column 4 stretches: the edits spanning columns 1 to 4 widen with the page, while the
    // count and date labels keep their natural width.
    info->setColumnStretch(4, 1);

    RSSListView = new QTreeWidget(right);
    RSSListView->setObjectName(QStringLiteral("RSSListView"));
    RSSListView->setAccessibleName(QStringLiteral("記事一覧"));
    RSSListView->setRootIsDecorated(false);
    RSSListView->setUniformRowHeights(true);
    RSSListView->setSelectionMode(QAbstractItemView::SingleSelection);
    RSSListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Sorting and header clicks are off, so rows stay in the order the feed gave them.
    RSSListView->setSortingEnabled(false);
    RSSListView->setHeaderLabels({QStringLiteral("更新日付"), QStringLiteral("タイトル"), QStringLiteral("詳細"),
                                  QStringLiteral("URL")});
    RSSListView->header()->setSectionsClickable(false);
    RSSListView->header()->setStretchLastSection(false);
    // Wide enough for "2026/12/13 09:30" in the list's font.
    RSSListView->setColumnWidth(
        0, qMax(100, RSSListView->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00")) + 16));
    RSSListView->setColumnWidth(1, 247);
    RSSListView->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The link column stays hidden; sbGoWebPageClick reads the address from it.
    RSSListView->setColumnHidden(3, true);

    sbGoWebPage = makeButton(QStringLiteral("Webアクセス"), QStringLiteral("sbGoWebPage"), right);
    Label6 = PlainLabel(QStringLiteral("※行をダブルクリックすることでサイトへ移動します"), right);
    Label6->setObjectName(QStringLiteral("Label6"));
    auto *goRow = new QHBoxLayout;
    goRow->addWidget(sbGoWebPage);
    goRow->addWidget(Label6);
    goRow->addStretch(1);

    auto *article = new QWidget(right);
    PanelTitle = PlainLabel(NoTitle, article);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setFrameShape(QFrame::Panel);
    PanelTitle->setFrameShadow(QFrame::Raised);
    PanelTitle->setMargin(3);
    QFont bold = PanelTitle->font();
    bold.setBold(true);
    PanelTitle->setFont(bold);
    reArticleContents = new QPlainTextEdit(article);
    reArticleContents->setObjectName(QStringLiteral("reArticleContents"));
    reArticleContents->setReadOnly(true);
    reArticleContents->setAccessibleName(QStringLiteral("記事の内容"));
    auto *articleLayout = new QVBoxLayout(article);
    articleLayout->setContentsMargins(0, 0, 0, 0);
    articleLayout->setSpacing(2);
    articleLayout->addLayout(goRow);
    articleLayout->addWidget(PanelTitle);
    articleLayout->addWidget(reArticleContents, 1);

    auto *articleSplitter = new QSplitter(Qt::Vertical, right);
    articleSplitter->setChildrenCollapsible(false);
    articleSplitter->addWidget(RSSListView);
    articleSplitter->addWidget(article);
    // Initial heights of the article list and the article view; neither pane can be collapsed.
    articleSplitter->setSizes({260, 200});

    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(4, 4, 4, 4);
    rightLayout->addLayout(info);
    rightLayout->addWidget(articleSplitter, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("RSSSplitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 570});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The tree's current item drives the right pane; where this file changes the current item
    // itself it blocks RSSTree's signals and calls RSSTreeChange explicitly instead.
    connect(RSSTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { RSSTreeChange(TDataTreeView::node(current)); });
    connect(RSSListView, &QTreeWidget::itemSelectionChanged, this, &TRSSPage::RSSListViewSelectItem);
    connect(sbGoWebPage, &QPushButton::clicked, this, &TRSSPage::sbGoWebPageClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TRSSPage::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TRSSPage::BitBtn3Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TRSSPage::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TRSSPage::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TRSSPage::BitBtn5Click);
}

// Both pointers are kept without ownership. With no progress form, DownloadFeed gets no cancel
// button; with no owner, the page's window is used.
void TRSSPage::SetProgress(TProgressForm *progress, QWidget *owner)
{
    m_progress = progress;
    m_progressOwner = owner;
}

bool TRSSPage::LoadStore(QString *error)
{
    // Blocked so clearing and refilling the tree never calls RSSTreeChange on a half-built tree.
    const QSignalBlocker blocker(RSSTree);
    RSSTree->clear();
    // A false result still leaves the tree empty when the file had no top folder, so a damaged
    // file gives an empty page.
    const bool ok = m_file.Load(error);
    if (m_file.hasTop()) {
        RSSTree->addTopLevelItem(buildItems(m_file.top));
        RSSTree->topLevelItem(0)->setExpanded(true);
    }
    // The tree holds the sites from now on.
    m_file.top = TRSSNode();
    // Still under the blocker: nothing is current, so all buttons stay disabled until the user
    // picks a node.
    RSSTree->setCurrentItem(nullptr);
    setButtons(nullptr);
    return ok;
}

QString TRSSPage::StoreText() const
{
    // An empty tree gives an empty text, which Save treats as "as loaded", so a page that loaded
    // nothing never writes an empty store; only the first top-level item is written.
    if (!RSSTree->topLevelItemCount())
        return QString();
    return RSSStoreText(nodeOf(RSSTree->topLevelItem(0)));
}

bool TRSSPage::SaveStore(QString *error)
{
    return m_file.Save(StoreText(), error);
}

void TRSSPage::clearArticles()
{
    edtArticleTitle->clear();
    edtArticleURL->clear();
    lblArticleCount->setText(QStringLiteral("(-)"));
    {
        // Blocked so clearing the rows does not run RSSListViewSelectItem; the lines below reset
        // the article view themselves.
        const QSignalBlocker blocker(RSSListView);
        RSSListView->clear();
    }
    lblArticleDate->setText(NoDate);
    sbGoWebPage->hide();
    Label6->hide();
    PanelTitle->setText(NoTitle);
    reArticleContents->clear();
}

// Example: null disables all five buttons; the top folder enables only the two add buttons; a site
// enables edit, delete and refresh. Edit and delete are judged by the shown title, not by
// position.
void TRSSPage::setButtons(TDataTreeItem *node)
{
    const bool folder = node && node->IsFolder();
    const bool site = node && !node->IsFolder();
    const bool editable = node && node->text(0) != RSSTopName();
    BitBtn1->setEnabled(folder);
    BitBtn3->setEnabled(folder);
    BitBtn2->setEnabled(editable);
    BitBtn4->setEnabled(editable);
    BitBtn5->setEnabled(site);
}

void TRSSPage::RSSTreeChange(TDataTreeItem *node)
{
    // Cleared first, so a folder or no selection leaves an empty right pane.
    clearArticles();
    setButtons(node);
    if (!node || node->IsFolder())
        return;
    auto *site = static_cast<TRSSItem *>(node);
    // The age test uses the injectable Now clock. ShowRSSArticles runs even after a failed fetch
    // and shows whatever Items holds by then.
    if (NeedsFetch(site->data.LastUpDate, Now()))
        FetchRSSSite(site);
    ShowRSSArticles(site);
}

// Outcomes: stopped by the user restores the old articles silently; a failed download, decode or
// parse leaves Items empty and reports the message; a document in no known feed dialect restores
// the old articles and reports; success replaces the articles and stamps LastUpDate. Only success
// changes LastUpDate, so a stale site is tried again when next selected.
void TRSSPage::FetchRSSSite(TRSSItem *site)
{
    const QList<TNewsItem> stored = site->data.Items;
    site->data.Items.clear();
    QString failure;
    {
        TWaitCursor wait;
        const TProgressScope progress(m_progress, m_progressOwner ? m_progressOwner : window(),
                                      QStringLiteral("RSS通信中..."), true);
        const TFeedDownload download = DownloadFeed(*m_network, site->data.URL, m_fetchTimeout, m_fetchDeadline,
                                                    m_progress ? m_progress->cancelButton() : nullptr);
        QString text;
        // Declared outside the branches because the else-if condition fills them through
        // out-parameters.
        QDomDocument doc;
        if (download.stopped) {
            // Stopped by the user: the site keeps what it had, and nothing is said.
            site->data.Items = stored;
        } else if (!download.ok) {
            failure = download.error;
        } else if (DecodeXmlBytes(download.body, download.charset, &text, &failure)
                   && ParseXmlText(text, &doc, &failure)) {
            const TFeedArticles articles = ReadFeedArticles(doc);
            if (articles.dialect == TFeedDialect::Unknown) {
                // Not a feed this program reads: what the site had stays.
                site->data.Items = stored;
                failure = QStringLiteral("RSS 1.0、RSS 0.91、RSS 2.0 のいずれの形式でもありません。");
            } else {
                site->data.Items = articles.items;
                site->data.LastUpDate = FormatLastUpDate(Now());
            }
        }
    }
    if (!failure.isEmpty())
        Messages::Error(window(), QStringLiteral("正常に読み込めませんでした。\n-----------------------\n") + failure);
}

// Signals are blocked and painting is paused while rows are rebuilt; the rows are collected first
// and added in one call.
void TRSSPage::ShowRSSArticles(TRSSItem *site)
{
    TWaitCursor wait;
    const QSignalBlocker blocker(RSSListView);
    RSSListView->setUpdatesEnabled(false);
    RSSListView->clear();
    edtArticleTitle->setText(site->data.Title);
    edtArticleTitle->setCursorPosition(0);
    edtArticleURL->setText(site->data.URL);
    edtArticleURL->setCursorPosition(0);
    lblArticleDate->setText(site->data.LastUpDate);
    QList<QTreeWidgetItem *> rows;
    rows.reserve(site->data.Items.size());
    // Collapses each run of CR/LF characters, and each br tag, into one space: "a\r\n\r\nb<br/>c"
    // becomes "a b c".
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+|<br\\s*/?>"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const TNewsItem &item : std::as_const(site->data.Items)) {
        auto *row = new QTreeWidgetItem;
        row->setText(0, ArticleDateText(item.TimeStamp));
        // The cell shows ArticleDateText's form of the timestamp; the tooltip keeps the feed's own
        // text.
        row->setToolTip(0, item.TimeStamp);
        // One short line in the list (a row sized for megabytes of text
        // takes the memory); the article view shows the whole text.
        row->setText(1, item.Title.left(ListTextLength));
        QString line = item.Description.left(ListTextLength);
        line.replace(lineBreaks, QStringLiteral(" "));
        row->setText(2, line);
        // The full description is stored under UserRole, so the article view does not depend on
        // the cut-down cell text.
        row->setData(2, Qt::UserRole, item.Description);
        row->setText(3, item.Link);
        rows.append(row);
    }
    RSSListView->addTopLevelItems(rows);
    RSSListView->setUpdatesEnabled(true);
    lblArticleCount->setText(QStringLiteral("(%1)").arg(site->data.Items.size()));
    // Called directly because the blocker swallowed the selection signal; the new list has nothing
    // selected, so the link button and hint are hidden and the panel is reset.
    RSSListViewSelectItem();
}

void TRSSPage::RSSListViewSelectItem()
{
    const QList<QTreeWidgetItem *> selected = RSSListView->selectedItems();
    // The list allows a single selection, so the first selected row is the only one.
    QTreeWidgetItem *row = selected.isEmpty() ? nullptr : selected.first();
    sbGoWebPage->setVisible(row);
    Label6->setVisible(row);
    if (!row) {
        PanelTitle->setText(NoTitle);
        reArticleContents->clear();
        return;
    }
    PanelTitle->setText(row->text(1));
    QString text = row->data(2, Qt::UserRole).toString();
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    // Unlike the list cell, br tags become real line breaks here; any other markup is shown as
    // plain text.
    text.replace(br, QStringLiteral("\n"));
    reArticleContents->setPlainText(text);
}

void TRSSPage::sbGoWebPageClick()
{
    const QList<QTreeWidgetItem *> selected = RSSListView->selectedItems();
    if (selected.isEmpty())
        return;
    // The address comes from the hidden link column of the selected row.
    const QString link = selected.first()->text(3);
    // The address comes from the feed: only web pages are opened.
    if (!IsWebAddress(link)) {
        Messages::Warning(window(), QStringLiteral("http または https のアドレスではないため開けません。\n") + link);
        return;
    }
    // The address is trimmed before parsing; a false result from openUrl means no handler could
    // open it.
    if (!QDesktopServices::openUrl(QUrl(link.trimmed(), QUrl::TolerantMode)))
        Messages::Warning(window(),
                          QStringLiteral("ブラウザを起動できませんでした。既定のブラウザが設定されているか確認してください。\n")
                              + link);
}

// Adds a folder under the selected folder. The folder test repeats the button's own condition for
// direct calls, and cancelling the dialog changes nothing. The new folder is not made current, so
// the right pane stays as it is.
void TRSSPage::BitBtn1Click()
{
    TDataTreeItem *folder = RSSTree->selectedNode();
    if (!folder || !folder->IsFolder())
        return;
    if (!m_folderForm->Ask(QStringLiteral("フォルダ追加画面"), QString()))
        return;
    TRSSData data;
    data.Title = m_folderForm->name();
    folder->addChild(new TRSSItem(FolderImage, data));
    folder->setExpanded(true);
}

void TRSSPage::BitBtn3Click()
{
    if (!m_itemForm->Ask(QStringLiteral("RSSサイト追加画面"), QString(), QString()))
        return;
    // With nothing current, the top folder becomes current here without a blocker, so
    // RSSTreeChange runs for it. If the selection is a site, the entered title and URL are
    // discarded.
    if (!RSSTree->currentItem() && RSSTree->topLevelItemCount())
        RSSTree->setCurrentItem(RSSTree->topLevelItem(0));
    TDataTreeItem *folder = RSSTree->selectedNode();
    if (!folder || !folder->IsFolder())
        return;
    TRSSData data;
    data.Title = m_itemForm->title();
    data.URL = m_itemForm->url();
    folder->addChild(new TRSSItem(SiteImage, data));
    folder->setExpanded(true);
}

void TRSSPage::BitBtn2Click()
{
    auto *node = static_cast<TRSSItem *>(RSSTree->selectedNode());
    // Checking the button's state keeps a direct call from editing the top folder.
    if (!node || !BitBtn2->isEnabled())
        return;
    if (node->IsFolder()) {
        if (!m_folderForm->Ask(QStringLiteral("フォルダ編集画面"), node->text(0)))
            return;
        node->data.Title = m_folderForm->name();
        // A folder keeps only a title.
        node->data.URL.clear();
    } else {
        if (!m_itemForm->Ask(QStringLiteral("RSSｻｲﾄ編集画面"), node->data.Title, node->data.URL))
            return;
        node->data.Title = m_itemForm->title();
        // Editing a site's URL keeps the articles already fetched until the next refresh.
        node->data.URL = m_itemForm->url();
    }
    node->setText(0, node->data.Title);
    // Run again because the buttons depend on the title, which may have just changed.
    setButtons(node);
}

void TRSSPage::BitBtn4Click()
{
    TDataTreeItem *node = RSSTree->selectedNode();
    if (!node || !BitBtn4->isEnabled())
        return;
    // Only an explicit Yes deletes.
    if (Messages::ConfirmYesNo(window(), node->text(0) + QStringLiteral("を削除してもよろしいですか？"))
        != Messages::Yes)
        return;
    {
        // The selection moves on; it is followed once, below.
        const QSignalBlocker blocker(RSSTree);
        // Deleting the item also removes it from its parent and deletes its whole subtree.
        delete node;
    }
    // The right pane and buttons follow whatever node is selected after the deletion.
    RSSTreeChange(RSSTree->selectedNode());
}

void TRSSPage::BitBtn5Click()
{
    // Refresh fetches the site whatever the age of its articles, then lists them.
    TDataTreeItem *node = RSSTree->selectedNode();
    if (!node || node->IsFolder())
        return;
    auto *site = static_cast<TRSSItem *>(node);
    FetchRSSSite(site);
    ShowRSSArticles(site);
}
