#include "app/mainform.h"

#include "base/backgroundbar.h"
#include "app/hintticker.h"
#include "base/inifile.h"
#include "app/mainwindowkeys.h"
#include "base/messages.h"
#include "app/optionform.h"
#include "base/progressform.h"
#include "list/recipelistpanel.h"
#include "store/catalogscan.h"
#include "store/catalogue.h"
#include "store/recipecreate.h"
#include "recipe/recipepanes.h"
#include "base/textcodec.h"

#include <QAction>
#include <QActionGroup>
#include <QLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

struct StartupError {
    QString message;
};

} // namespace

TOptions &TMainForm::options()
{
    return *m_optionForm;
}

TMainForm::TMainForm(const TProgramPaths &paths, TOptionForm *options, QWidget *parent)
    : QMainWindow(parent), m_paths(paths), m_optionForm(options)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("UmamiLedger"));
    setMinimumSize(800, 600);
    resize(800, 600);
    m_progress = new TProgressForm(this);
    buildLayout();
    buildMenus();
    buildToolBars();
    buildContextMenus();
    buildStatusBar();
    // Keys go to the menu before the focused control sees them.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    // The controls go after this body: nothing may watch them meanwhile.
    // This window's key filter and the subsystems' event filters and slots
    // would otherwise be called on controls (and panes) half destroyed.
    qApp->removeEventFilter(this);
    // The subsystems are the window's children that are no widget, action
    // or layout; they go first, newest first, while all they watch is whole.
    const QObjectList objects = children();
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        QObject *o = *it;
        if (!o->isWidgetType() && !qobject_cast<QAction *>(o) && !qobject_cast<QActionGroup *>(o)
            && !qobject_cast<QLayout *>(o))
            delete o;
    }
}

void TMainForm::buildLayout()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new TBackgroundBar(central);
    ControlBar1 = bar;
    ControlBar1->setObjectName(QStringLiteral("ControlBar1"));
    auto *barLayout = new QVBoxLayout(ControlBar1);
    barLayout->setContentsMargins(2, 1, 2, 1);
    barLayout->setSpacing(0);
    MainMenu = new QMenuBar(ControlBar1);
    MainMenu->setObjectName(QStringLiteral("ToolBar3"));
    MainMenu->setNativeMenuBar(false);
    MainMenu->setFixedHeight(26);
    barLayout->addWidget(MainMenu);
    ToolBar1 = new QToolBar(QStringLiteral("ショートカット"), ControlBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barLayout->addWidget(ToolBar1);
    layout->addWidget(ControlBar1);

    auto *simple = new TBackgroundBar(central);
    ControlBarSimple = simple;
    ControlBarSimple->setObjectName(QStringLiteral("ControlBarSimple"));
    auto *simpleLayout = new QHBoxLayout(ControlBarSimple);
    simpleLayout->setContentsMargins(4, 3, 4, 3);
    simpleLayout->setSpacing(4);
    QFont bold = font();
    bold.setPixelSize(16);
    bold.setBold(true);
    const struct {
        const char16_t *name;
        const char16_t *caption;
    } simpleButtons[] = {
        {u"btnSimpleExit", u"終 了"},
        {u"btnSimplePrint", u"印 刷"},
        {u"btnSimpleNormal", u"通常モードに切替"},
    };
    for (const auto &b : simpleButtons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), ControlBarSimple);
        button->setObjectName(QString::fromUtf16(b.name));
        button->setFixedSize(135, 32);
        button->setFont(bold);
        simpleLayout->addWidget(button);
    }
    simpleLayout->addStretch(1);
    ControlBarSimple->hide();
    layout->addWidget(ControlBarSimple);

    PageControl2 = new QTabWidget(central);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    layout->addWidget(PageControl2, 1);
    setCentralWidget(central);

    // "レシピ": list on the left, the open recipe on the right.
    MainSplitter = new QSplitter(Qt::Horizontal);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    MainSplitter->setChildrenCollapsible(false);
    m_list = new TRecipeListPanel(m_CookItems, *m_optionForm, m_Icons, MainSplitter);
    m_panes = new TRecipePanes(*m_optionForm, m_Icons, MainSplitter);
    m_panes->setMinimumWidth(370);
    MainSplitter->addWidget(m_list);
    MainSplitter->addWidget(m_panes);
    MainSplitter->setStretchFactor(0, 1);
    MainSplitter->setStretchFactor(1, 0);
    PageControl2->addTab(MainSplitter, QStringLiteral("レシピ"));

    auto *rss = new QWidget;
    rss->setObjectName(QStringLiteral("RSSPage"));
    PageControl2->addTab(rss, QStringLiteral("RSS"));

    // The strip under the list: hint ticker and the refinement search.
    auto *panel7 = new QWidget;
    panel7->setObjectName(QStringLiteral("Panel7"));
    auto *p7 = new QHBoxLayout(panel7);
    p7->setContentsMargins(0, 2, 0, 0);
    p7->setSpacing(4);
    m_hint = new THintTicker(panel7);
    cbSearchRefinement = new QComboBox(panel7);
    cbSearchRefinement->setObjectName(QStringLiteral("cbSearchRefinement"));
    cbSearchRefinement->setEditable(true);
    cbSearchRefinement->setMaxVisibleItems(20);
    cbSearchRefinement->lineEdit()->setPlaceholderText(QStringLiteral("材料で絞り込み検索"));
    cbSearchRefinement->setAccessibleName(QStringLiteral("材料で絞り込み検索"));
    cbSearchRefinement->setMinimumWidth(120);
    btnSearchRefinement = new QPushButton(QStringLiteral("検 索"), panel7);
    btnSearchRefinement->setObjectName(QStringLiteral("btnSearchRefinement"));
    p7->addWidget(m_hint);
    p7->addWidget(cbSearchRefinement, 1);
    p7->addWidget(btnSearchRefinement);
    m_list->SetBottomBar(panel7);
    connect(btnSearchRefinement, &QPushButton::clicked, this,
            [this] { runCommand(QStringLiteral("btnSearchRefinement")); });

    connect(m_list, &TRecipeListPanel::recipeSelected, this, &TMainForm::onRecipeSelected);
    connect(m_list, &TRecipeListPanel::recipeDeselected, this, &TMainForm::onRecipeDeselected);
    connect(m_list, &TRecipeListPanel::changeMarkCleared, m_panes, &TRecipePanes::ClearChanged);
    connect(m_list, &TRecipeListPanel::listDoubleClicked, this, [this] {
        if (SelectedCatalogueIndex() >= 0 && !fONLYVIEW_MODE)
            runCommand(QStringLiteral("miRecipeAttrEdit"));
    });
    m_list->SetSelectionGuard([this] { return ConfirmLeaveRecipe(); });
    connect(m_panes, &TRecipePanes::saveRequested, this, &TMainForm::miSaveClick);
    connect(m_panes, &TRecipePanes::saved, this, &TMainForm::onRecipeSaved);
    connect(m_panes, &TRecipePanes::wordWrapToggled, m_panes, &TRecipePanes::SetWordWrap);
}

void TMainForm::buildStatusBar()
{
    auto *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(true);
    auto *holder = new QWidget(status);
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    const int widths[] = {150, 120, 150, 100, 50};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(holder);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        if (i != 2) {
            panel->setFrameShape(QFrame::Panel);
            panel->setFrameShadow(QFrame::Sunken);
        }
        StatusPanels.append(panel);
        h->addWidget(panel);
    }
    h->addStretch(1);
    status->addWidget(holder, 1);
    // The progress bar lies over the third panel.
    ProgressBar1 = new QProgressBar(StatusPanels.at(2));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(2, 2, StatusPanels.at(2)->width() - 4, 14);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("進行状況"));
    connect(m_list, &TRecipeListPanel::countChanged, StatusPanels.at(0), &QLabel::setText);
}

void TMainForm::FormCreate()
{
    fWhenAppClose = false;
    m_list->fSortAscend = true;
    m_list->fColumnToSort = -1;
    m_panes->PageControl1->setEnabled(false);
    m_panes->PageControl1->setCurrentIndex(0);
    // Nothing is selected yet, whether or not the set-up gets to fill the list.
    ButtonEnable(false);
    m_hint->start();

    // Leftovers of a run killed while it wrote its files: only names of
    // the program's own making, never a file the user put here.
    TextCodec::removeOwnTemporaries(m_paths.programDir);

    try {
        QString error;
        if (!fFind_CareerList.load(m_paths.programDir, &error))
            throw StartupError{error};
        m_read.findCareer = true;

        // The recipe folder must exist; without it the program cannot work.
        const QString cook = m_paths.cookDir();
        if (!QFileInfo(cook).isDir() && !QDir().mkpath(cook)) {
            Messages::Error(this, QStringLiteral("フォルダの作成に失敗しました. FolderPath=") + cook);
            m_terminateRequested = true;
        }
        // A recipe whose creation was cut off never got its name: its
        // hidden staging folder goes.
        RemoveAbandonedRecipeFolders(cook);

        m_Icons.loadBuiltIn();
        const QString iconDir = m_paths.iconDir();
        if (QFileInfo(iconDir).isDir() || QDir().mkpath(iconDir)) {
            TextCodec::removeOwnTemporaries(iconDir);
            QString error;
            if (!m_Icons.loadUserIcons(iconDir, &error))
                throw StartupError{error};
        }

        if (!m_list->LoadColumnSet(m_paths.programDir, &error))
            throw StartupError{error};
        m_list->BuildListColumns();
        ScanCatalogue();
        m_list->SetCookItems(-1);

        ReadMainWindowKeys();
        m_read.mainWindowKeys = true;
        Q_EMIT startupStepsDone();
    } catch (const StartupError &e) {
        Messages::Error(this, QStringLiteral("起動エラー. Msg=") + e.message);
    }
}

void TMainForm::ScanCatalogue()
{
    QString error;
    QList<QByteArray> unreadable;
    TScanOptions scan;
    scan.unreadable = &unreadable;
    // A quick scan shows nothing; a slow one (a cold start of a large
    // collection) counts its entries so that it never looks frozen.
    QElapsedTimer clock;
    clock.start();
    qint64 shownAt = -1;
    scan.progress = [&](qsizetype done, qsizetype total) {
        const qint64 now = clock.elapsed();
        if (now < ScanProgressDelayMs || (shownAt >= 0 && now - shownAt < 100 && done < total))
            return;
        shownAt = now;
        showScanProgress(done, total);
    };
    if (!ScanCookFolder(m_paths.cookDir(), m_Icons.tables, m_CookItems, &error, scan))
        Messages::Error(this, QStringLiteral("SearchCookFld Error. Msg=") + error);
    m_panes->ClearChanged();
    if (unreadable != m_unreadableEntries) {
        m_unreadableEntries = unreadable;
        m_unreadablePending = !unreadable.isEmpty();
        // At start-up the window is not up yet: the user hears of it once it is.
        if (isVisible())
            reportUnreadableEntries();
    }
}

void TMainForm::showScanProgress(qsizetype done, qsizetype total)
{
    if (ScanProgressSink)
        ScanProgressSink(done, total);
    else if (m_progress->isVisible())
        m_progress->setProgress(done, total);
    else
        return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TMainForm::reportUnreadableEntries()
{
    if (!m_unreadablePending)
        return;
    m_unreadablePending = false;
    Messages::Warning(this, DescribeUnreadableNames(m_unreadableEntries));
}

void TMainForm::SetCookItems(int SelectIndex)
{
    m_list->SetCookItems(SelectIndex);
}

void TMainForm::RefillAfterChange(int SelectIndex, bool reopen)
{
    m_list->RefillAfterChange(SelectIndex, reopen);
}

int TMainForm::SelectedCatalogueIndex() const
{
    return m_list->SelectedIndex();
}

void TMainForm::onRecipeSelected(int catalogueIndex)
{
    if (catalogueIndex < 0 || catalogueIndex >= m_CookItems.size())
        return;
    const TCookItem &item = m_CookItems.at(catalogueIndex);
    m_panes->imbRecipeIcon->clear();
    // An "&" of the name is shown, not taken for a mnemonic.
    QString caption = item.Caption;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (QAction *a = action(QStringLiteral("miPrint")))
        a->setText(QStringLiteral("【") + caption + QStringLiteral("】の印刷(&P)"));
    if (QAction *a = action(QStringLiteral("PrintPreview1")))
        a->setText(QStringLiteral("【") + caption + QStringLiteral("】の印刷ﾌﾟﾚﾋﾞｭｰ(&V)..."));
    ButtonEnable(true);
    m_panes->Open(item, m_paths.cookDir());
}

void TMainForm::onRecipeDeselected()
{
    m_panes->imbRecipeIcon->clear();
    if (QAction *a = action(QStringLiteral("miPrint")))
        a->setText(QStringLiteral("印刷(&P)"));
    if (QAction *a = action(QStringLiteral("PrintPreview1")))
        a->setText(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)..."));
    m_panes->pSelectedFolderPath.clear();
    ButtonEnable(false);
    m_panes->ClearChanged();
}

void TMainForm::onRecipeSaved(bool photoChanged)
{
    // The saved folder, not the selected row: a guard saves while the
    // selection is on its way to another recipe.
    QString dir = m_panes->pSelectedFolderPath;
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    const QString name = QFileInfo(dir).fileName();
    if (name.isEmpty() || FindCatalogueEntry(m_CookItems, name) < 0)
        return;
    // Searches, the photo column and the thumbnails see what is on disk
    // now, as after the attribute dialog; the recipe stays open as it is.
    int index = -1;
    QString error;
    if (!SyncCatalogueEntry(m_CookItems, m_paths.cookDir(), name, m_Icons.tables, &index, &error))
        Messages::Error(this, QStringLiteral("SearchCookFld Error. Msg=") + error);
    if (index < 0) {
        // Gone from the listing (a scan would drop it): the rows are rebuilt.
        m_list->SetCookItems(-1);
        return;
    }
    m_list->RefreshEntry(index);
    Q_EMIT recipeSaved(index, photoChanged);
}

bool TMainForm::SaveOrDiscardChanges(bool *discarded)
{
    switch (Messages::ConfirmYesNoCancel(this, QStringLiteral("レシピが変更されています、保存しますか？"))) {
    case Messages::Yes:
        return m_panes->Save();
    case Messages::No:
        if (discarded)
            *discarded = true;
        return true;
    default:
        return false;
    }
}

bool TMainForm::ConfirmLeaveRecipe()
{
    if (fONLYVIEW_MODE || fWhenAppClose)
        return true;
    if (!m_panes->IsChanged())
        return true;
    bool discarded = false;
    if (!SaveOrDiscardChanges(&discarded))
        return false;
    if (discarded)
        m_panes->ClearChanged();
    return true;
}

void TMainForm::miSaveClick()
{
    if (m_panes->pSelectedFolderPath.isEmpty()) {
        Messages::ErrorAbort(this, QStringLiteral("選択されているレシピがありません"));
        return;
    }
    m_panes->Save();
}

bool TMainForm::FormCloseQuery()
{
    if (fONLYVIEW_MODE || !m_panes->IsChanged())
        return true;
    if (!SaveOrDiscardChanges(nullptr))
        return false;
    fWhenAppClose = true;
    return true;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    if (m_closeKeysWritten)
        return;
    m_closeKeysWritten = true;
    m_hint->stop();
    // Keys never read (the set-up stopped early) stay as the file has them.
    if (m_read.mainWindowKeys)
        WriteMainWindowKeys();
}

void TMainForm::FormDestroy()
{
    // Only what was read at the start is written back: a file that could
    // not be read, or was never reached, is left as it is.
    QString error;
    if (m_list->HasColumnSet()) {
        m_list->TakeOverColumnWidths();
        if (!m_list->SaveColumnSet(m_paths.programDir, &error))
            Messages::Error(this, QStringLiteral("Save Error. Msg=") + error);
    }
    if (m_read.findCareer && !fFind_CareerList.save(m_paths.programDir, &error))
        Messages::Error(this, QStringLiteral("Save Error. Msg=") + error);
    Q_EMIT destroying();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shift+F10 opens the focused control's menu, as the menu key does:
        // the list, pane and photo menus hold commands found nowhere else.
        if (w && w->window() == this && windowHandle() && key->key() == Qt::Key_F10
            && key->modifiers() == Qt::ShiftModifier) {
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint(), key->modifiers());
            QCoreApplication::sendEvent(windowHandle(), &menu);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QKeySequence pressed(key->keyCombination());
            for (QAction *a : std::as_const(m_actions)) {
                // A menu command with this key wins over the control.
                if (a->isEnabled() && a->shortcutContext() == Qt::WindowShortcut && a->shortcut() == pressed)
                    return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    m_everShown = true;
    QMainWindow::showEvent(event);
    if (m_unreadablePending)
        QTimer::singleShot(0, this, &TMainForm::reportUnreadableEntries);
}
