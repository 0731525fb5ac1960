// The main menu, the shortcut tool bar and the context menus, and the
// commands behind them.
#include "app/mainform.h"

#include "base/messages.h"
#include "app/optionform.h"
#include "list/recipelistpanel.h"
#include "recipe/recipepanes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// Every command is looked up by name only when it is triggered, through runCommand, so SetCommand
// may attach its behaviour before or after this call. A second call with the same name replaces
// the m_actions entry, and action(name) then returns the newer one.
QAction *TMainForm::addCommand(QMenu *menu, const QString &name, const QString &caption,
                               const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        // Window-wide, so the keys work while the menu row is hidden too.
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window registers its key even when menu is null. It also makes
        // it one of the WindowShortcut actions that eventFilter checks, so that key wins over the
        // focused control.
        addAction(a);
    }
    if (menu)
        menu->addAction(a);
    m_actions.insert(name, a);
    // name is captured by value, so each action keeps its own command name after this call
    // returns.
    connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
    return a;
}

QAction *TMainForm::action(const QString &actionName) const
{
    // An unknown name gives nullptr, so callers test the result before using it for optional
    // entries.
    return m_actions.value(actionName);
}

void TMainForm::SetCommand(const QString &actionName, Command command)
{
    // Replaces any earlier command of the same name. Because lookup happens at trigger time, the
    // menu, the tool button and any forwarding item all pick up the new command at once.
    m_commands.insert(actionName, std::move(command));
}

void TMainForm::runCommand(const QString &name)
{
    const auto it = m_commands.constFind(name);
    // An empty std::function counts as unset, the same as a missing entry. Both fall through to
    // the information box instead of being called.
    if (it != m_commands.constEnd() && *it) {
        (*it)();
        return;
    }
    Messages::Information(this, QStringLiteral("この機能はまだ使用できません。"));
}

// Relies on buildLayout having run first, since MainMenu and m_list must already exist. The
// constructor calls the two in that order.
void TMainForm::buildMenus()
{
    // ファイル
    QMenu *file = MainMenu->addMenu(QStringLiteral("ファイル"));
    file->setObjectName(QStringLiteral("miFile"));
    addCommand(file, QStringLiteral("miOnlyView"), QStringLiteral("参照モードに切替"));
    file->addSeparator();
    addCommand(file, QStringLiteral("miPrint"), QStringLiteral("印刷(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P));
    addCommand(file, QStringLiteral("PrintPreview1"), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&V)..."));
    addCommand(file, QStringLiteral("miPdfSave"), QStringLiteral("PDFに保存..."));
    file->addSeparator();
    addCommand(file, QStringLiteral("miIndexPrint"), QStringLiteral("目次印刷"));
    addCommand(file, QStringLiteral("miIndexPrintPreview"), QStringLiteral("目次印刷ﾌﾟﾚﾋﾞｭｰ..."));
    addCommand(file, QStringLiteral("miIndexPdfSave"), QStringLiteral("目次をPDFに保存..."));
    file->addSeparator();
    QMenu *import = file->addMenu(QStringLiteral("インポート"));
    import->setObjectName(QStringLiteral("miImport"));
    addCommand(import, QStringLiteral("miMailImport"), QStringLiteral("メール添付用インポート..."));
    addCommand(import, QStringLiteral("miJsonImport"), QStringLiteral("JSON (schema.org Recipe)..."));
    QMenu *exportMenu = file->addMenu(QStringLiteral("エクスポート"));
    exportMenu->setObjectName(QStringLiteral("miExport"));
    QMenu *selected = exportMenu->addMenu(QStringLiteral("選択されたレシピ"));
    selected->setObjectName(QStringLiteral("miExportSelected"));
    // Only the submenu's own action is registered. Callers can then enable or disable the whole
    // submenu by name; it never reaches runCommand.
    m_actions.insert(QStringLiteral("miExportSelected"), selected->menuAction());
    addCommand(selected, QStringLiteral("miMailExport"), QStringLiteral("メール添付用エクスポート..."));
    addCommand(selected, QStringLiteral("miHTMLExport"), QStringLiteral("HTMLで保存..."));
    addCommand(selected, QStringLiteral("miJsonExport"), QStringLiteral("JSON (schema.org Recipe)..."));
    QMenu *listed = exportMenu->addMenu(QStringLiteral("表示されているレシピ"));
    listed->setObjectName(QStringLiteral("miExportListed"));
    addCommand(listed, QStringLiteral("miPSPExport"), QStringLiteral("PSP用HTML出力..."));
    addCommand(listed, QStringLiteral("miJsonListExport"), QStringLiteral("JSON (schema.org Recipe)..."));
    addCommand(listed, QStringLiteral("miPdfSaveListed"), QStringLiteral("PDFに保存..."));
    file->addSeparator();
    addCommand(file, QStringLiteral("miExit"), QStringLiteral("終了"));

    // レシピ
    QMenu *recipe = MainMenu->addMenu(QStringLiteral("レシピ"));
    recipe->setObjectName(QStringLiteral("miRecipe"));
    addCommand(recipe, QStringLiteral("miRecipeAdd"), QStringLiteral("レシピ追加..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    addCommand(recipe, QStringLiteral("miRecipeDelete"), QStringLiteral("レシピの削除..."), QKeySequence(Qt::CTRL | Qt::Key_D));
    addCommand(recipe, QStringLiteral("miRecipeSave"), QStringLiteral("レシピの上書き保存"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(recipe, QStringLiteral("miRecipeRename"), QStringLiteral("レシピ名変更..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    addCommand(recipe, QStringLiteral("miRecipeAttrEdit"), QStringLiteral("レシピ属性変更..."));
    addCommand(recipe, QStringLiteral("miServings"), QStringLiteral("分量を変える..."));
    recipe->addSeparator();
    addCommand(recipe, QStringLiteral("miCookpadImport"), QStringLiteral("クックパッドから取り込み..."));

    // 検索
    QMenu *search = MainMenu->addMenu(QStringLiteral("検索"));
    search->setObjectName(QStringLiteral("miSearch"));
    addCommand(search, QStringLiteral("miSearchRecipeName"), QStringLiteral("【料理名】検索..."));
    addCommand(search, QStringLiteral("miSearchRecipeNameNext"), QStringLiteral("【料理名】次を検索"), QKeySequence(Qt::Key_F2));
    search->addSeparator();
    addCommand(search, QStringLiteral("miSearchMaterialName"), QStringLiteral("【材料】検索..."));
    addCommand(search, QStringLiteral("miSearchMaterialNameNext"), QStringLiteral("【材料】次を検索"), QKeySequence(Qt::Key_F3));

    // 表示
    QMenu *view = MainMenu->addMenu(QStringLiteral("表示"));
    view->setObjectName(QStringLiteral("miView"));
    addCommand(view, QStringLiteral("miUpdate"), QStringLiteral("最新の情報に更新"), QKeySequence(Qt::Key_F5));
    view->addSeparator();
    addCommand(view, QStringLiteral("miDisplayDetailConfig"), QStringLiteral("詳細表示の設定[ﾚﾎﾟｰﾄ形式]..."));
    addCommand(view, QStringLiteral("miThumbnail"), QStringLiteral("サムネイル表示"));
    addCommand(view, QStringLiteral("miClassification"), QStringLiteral("分類表示"));
    view->addSeparator();
    QMenu *size = view->addMenu(QStringLiteral("文字のサイズ"));
    size->setObjectName(QStringLiteral("miFontSize"));
    // Exclusive, so checking one size unchecks the previous one. Each action's data holds its
    // point size, 13 down to 7.
    m_fontSizeGroup = new QActionGroup(this);
    m_fontSizeGroup->setExclusive(true);
    const struct {
        const char16_t *name;
        const char16_t *caption;
        int size;
    } sizes[] = {
        {u"miFontSizeMax", u"最大", 13}, {u"miFontSizeBig", u"大", 11}, {u"miFontSizeMiddle", u"中", 9},
        {u"miFontSizeSmall", u"小", 8},  {u"miFontSizeMin", u"最小", 7},
    };
    // These actions bypass addCommand. They get no runCommand connection, and a choice reaches
    // onFontSizeChosen only through the group's triggered signal.
    for (int i = 0; i < 5; ++i) {
        auto *a = new QAction(QString::fromUtf16(sizes[i].caption), this);
        a->setObjectName(QString::fromUtf16(sizes[i].name));
        a->setCheckable(true);
        a->setData(sizes[i].size);
        m_fontSizeGroup->addAction(a);
        size->addAction(a);
        m_actions.insert(a->objectName(), a);
        // Index by step: 0 = -2 (smallest) ... 4 = +2 (largest).
        miFontSize[4 - i] = a;
    }
    // miFontSize[2] is the middle size, 9 pt. setChecked does not emit triggered, so nothing is
    // applied here.
    miFontSize[2]->setChecked(true);
    connect(m_fontSizeGroup, &QActionGroup::triggered, this, &TMainForm::onFontSizeChosen);
    view->addSeparator();
    addCommand(view, QStringLiteral("miIconSetting"), QStringLiteral("アイコン設定..."));

    // ブックマーク: filled from the bookmark store each time it opens.
    QMenu *bookmarks = MainMenu->addMenu(QStringLiteral("ブックマーク"));
    bookmarks->setObjectName(QStringLiteral("B1"));
    // Runs every time the menu is about to open. A non-empty B1Click command takes over the menu
    // entirely.
    connect(bookmarks, &QMenu::aboutToShow, this, [this, bookmarks] {
        const auto it = m_commands.constFind(QStringLiteral("B1Click"));
        if (it != m_commands.constEnd() && *it) {
            (*it)();
            return;
        }
        // Clearing first keeps repeated openings from piling up placeholder items; the single
        // disabled entry shows the list is empty.
        bookmarks->clear();
        auto *none = bookmarks->addAction(QStringLiteral("(なし)"));
        none->setEnabled(false);
    });

    // ツール
    QMenu *tools = MainMenu->addMenu(QStringLiteral("ツール"));
    tools->setObjectName(QStringLiteral("miTool"));
    addCommand(tools, QStringLiteral("miKitchenTimer"), QStringLiteral("キッチンタイマー..."), QKeySequence(Qt::CTRL | Qt::Key_T));
    addCommand(tools, QStringLiteral("miCalc"), QStringLiteral("計算..."));
    addCommand(tools, QStringLiteral("miShoppingList"), QStringLiteral("買い物リスト..."));
    tools->addSeparator();
    addCommand(tools, QStringLiteral("miOption"), QStringLiteral("各種設定..."));
    // Hidden but still registered, so action("miClient") can show it later.
    addCommand(tools, QStringLiteral("miClient"), QStringLiteral("通信..."))->setVisible(false);
    QMenu *server = tools->addMenu(QStringLiteral("サーバー"));
    server->setObjectName(QStringLiteral("miServer"));
    // The whole server submenu stays hidden through its menu action. Stop starts disabled until a
    // server has been started.
    server->menuAction()->setVisible(false);
    addCommand(server, QStringLiteral("miServerStart"), QStringLiteral("起動(&S)"));
    addCommand(server, QStringLiteral("miServerStop"), QStringLiteral("終了(&D)"))->setEnabled(false);
    addCommand(server, QStringLiteral("miServerInfo"), QStringLiteral("詳細(&I)..."));

    // ヘルプ
    QMenu *help = MainMenu->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("miHelp"));
    QAction *helpItem = addCommand(help, QStringLiteral("miHelpContents"), QStringLiteral("ヘルプ"), QKeySequence(Qt::Key_F1));
    // The F1 item is hidden from the menu.
    helpItem->setVisible(false);
    // An empty lambda is still a non-empty std::function, so runCommand calls it and returns. It
    // does not show the not-yet-available box.
    SetCommand(QStringLiteral("miHelpContents"), [] {});
    addCommand(help, QStringLiteral("miHomePage"), QStringLiteral("作者ホームページへ..."));
    addCommand(help, QStringLiteral("miPSPHelp"), QStringLiteral("PSP用HTML出力機能の詳細へ..."))->setVisible(false);
    SetCommand(QStringLiteral("miPSPHelp"), [] {});
    help->addSeparator();
    addCommand(help, QStringLiteral("miVersion"), QStringLiteral("バージョン情報..."));

    // Commands of this window.
    SetCommand(QStringLiteral("miExit"), [this] { close(); });
    // These commands belong to this window itself; the remaining names wait for SetCommand from
    // elsewhere.
    SetCommand(QStringLiteral("miRecipeSave"), [this] { miSaveClick(); });
    SetCommand(QStringLiteral("miOnlyView"), [this] { SetReferenceMode(true); });
    SetCommand(QStringLiteral("miUpdate"), [this] {
        // The list panel runs the refresh with the progress window and calls back into
        // ScanCatalogue for the rescan itself.
        m_list->miUpdateClick(m_progress, [this] { ScanCatalogue(); });
    });
    // Opens the program's home page with the desktop's default URL handler.
    SetCommand(QStringLiteral("miHomePage"), [] {
        QDesktopServices::openUrl(QUrl(QStringLiteral("https://umamiledger.example.org/")));
    });
    // Keeps the menu item and the matching tool button in step. ToolButtonUpdate is made later in
    // buildToolBars, so it is looked up each time the signal arrives and skipped while absent.
    connect(m_list, &TRecipeListPanel::updateEnabledChanged, this, [this](bool on) {
        action(QStringLiteral("miUpdate"))->setEnabled(on);
        if (QAction *b = action(QStringLiteral("ToolButtonUpdate")))
            b->setEnabled(on);
    });
}

// Each button is a separate action that forwards to a menu command's name. It shares the command
// but not the text or enabled state: onRecipeSelected renames miPrint, not ToolButtonPrint.
void TMainForm::buildToolBars()
{
    const struct {
        const char16_t *name;
        const char16_t *command;
        const char16_t *icon;
        const char16_t *tip;
        bool separatorBefore;
    } buttons[] = {
        {u"ToolButtonPrint", u"miPrint", u"print", u"選択したレシピを印刷します", false},
        {u"ToolButtonPreview", u"PrintPreview1", u"preview", u"選択したレシピの印刷ﾌﾟﾚﾋﾞｭｰを表示します", false},
        {u"ToolButtonAdd", u"miRecipeAdd", u"add", u"レシピの追加...", true},
        {u"ToolButtonDelete", u"miRecipeDelete", u"delete", u"レシピの削除...", false},
        {u"ToolButtonRename", u"miRecipeRename", u"rename", u"レシピ名の変更...", false},
        {u"ToolButtonEditAttr", u"miRecipeAttrEdit", u"attr", u"レシピ属性変更...", false},
        {u"ToolButtonUpdate", u"miUpdate", u"update", u"最新の情報に更新", true},
        {u"ToolButtonTimer", u"miKitchenTimer", u"timer", u"キッチンタイマー", true},
        {u"ToolButtonCalc", u"miCalc", u"calc", u"計算", false},
        {u"ToolButtonOption", u"miOption", u"options", u"各種設定...", true},
    };
    for (const auto &b : buttons) {
        if (b.separatorBefore)
            ToolBar1->addSeparator();
        const QString tip = QString::fromUtf16(b.tip);
        // Icons come from the Qt resource path ":/toolbar/<icon>.png"; the tip text doubles as the
        // action's text.
        auto *a = new QAction(QIcon(QStringLiteral(":/toolbar/%1.png").arg(QString::fromUtf16(b.icon))), tip, this);
        a->setObjectName(QString::fromUtf16(b.name));
        a->setToolTip(tip);
        const QString command = QString::fromUtf16(b.command);
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        ToolBar1->addAction(a);
        // widgetForAction gives the tool button the bar made. It is sized 40×42 around the
        // 32-pixel icons set in buildLayout.
        if (QWidget *w = ToolBar1->widgetForAction(a)) {
            w->setFixedSize(40, 42);
            w->setAccessibleName(tip);
        }
        m_actions.insert(a->objectName(), a);
    }

    // The three buttons are found by the object names buildLayout gave them, so buildLayout must
    // have run first.
    auto *simpleExit = ControlBarSimple->findChild<QPushButton *>(QStringLiteral("btnSimpleExit"));
    auto *simplePrint = ControlBarSimple->findChild<QPushButton *>(QStringLiteral("btnSimplePrint"));
    auto *simpleNormal = ControlBarSimple->findChild<QPushButton *>(QStringLiteral("btnSimpleNormal"));
    // close() goes through closeEvent, so a changed recipe still prompts to save before the
    // program exits.
    connect(simpleExit, &QPushButton::clicked, this, [this] { close(); });
    connect(simplePrint, &QPushButton::clicked, this, [this] { runCommand(QStringLiteral("miPrint")); });
    connect(simpleNormal, &QPushButton::clicked, this, [this] { SetReferenceMode(false); });
}

void TMainForm::buildContextMenus()
{
    // All three menus belong to the window and are handed out at the end, to the list and to the
    // panes, which show them.
    ListPopupMenu = new QMenu(this);
    ListPopupMenu->setObjectName(QStringLiteral("ListPopupMenu"));
    const auto listItem = [this](const QString &name, const QString &caption, const QKeySequence &key,
                                 const QString &command) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        // The main menu owns these keys; the list menu only shows them.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        ListPopupMenu->addAction(a);
        // Registered under their own names, D2 to IndexPdfSave2, so they can be enabled apart from
        // the main menu items they forward to.
        m_actions.insert(name, a);
    };
    listItem(QStringLiteral("D2"), QStringLiteral("レシピ削除(&D)..."), QKeySequence(Qt::CTRL | Qt::Key_D),
             QStringLiteral("miRecipeDelete"));
    listItem(QStringLiteral("R2"), QStringLiteral("料理名変更(&R)..."), QKeySequence(Qt::CTRL | Qt::Key_R),
             QStringLiteral("miRecipeRename"));
    listItem(QStringLiteral("E2"), QStringLiteral("レシピ属性変更(&E)..."), QKeySequence(Qt::CTRL | Qt::Key_E),
             QStringLiteral("miRecipeAttrEdit"));
    ListPopupMenu->addSeparator();
    // An empty key sequence means the item has no shortcut.
    listItem(QStringLiteral("S2"), QStringLiteral("分量を変える(&S)..."), QKeySequence(), QStringLiteral("miServings"));
    // miAddToShoppingList has no main-menu item. Until a command is set for it, this entry shows
    // the not-yet-available box.
    listItem(QStringLiteral("B2"), QStringLiteral("買い物リストに追加(&B)..."), QKeySequence(),
             QStringLiteral("miAddToShoppingList"));
    listItem(QStringLiteral("PdfSave2"), QStringLiteral("PDFに保存..."), QKeySequence(), QStringLiteral("miPdfSave"));
    listItem(QStringLiteral("IndexPdfSave2"), QStringLiteral("目次をPDFに保存..."), QKeySequence(),
             QStringLiteral("miIndexPdfSave"));
    // Ctrl+E has no main menu item; it acts while the list has the focus.
    auto *attrKey = new QAction(this);
    // WidgetWithChildrenShortcut on an action added to m_list fires only while the focus is in the
    // list panel or its children. It is kept out of m_actions, so eventFilter never claims Ctrl+E.
    attrKey->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    attrKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(attrKey, &QAction::triggered, this, [this] {
        // Uses the same test as the list's double-click handler: E2's enabled state stands for "a
        // recipe is selected", and reference mode blocks editing.
        if (action(QStringLiteral("E2"))->isEnabled() && !fONLYVIEW_MODE)
            runCommand(QStringLiteral("miRecipeAttrEdit"));
    });
    m_list->addAction(attrKey);

    PicturePopupMenu = new QMenu(this);
    PicturePopupMenu->setObjectName(QStringLiteral("PicturePopupMenu"));
    // addCommand is called with no key here, so these picture items exist only in the menu and in
    // m_actions.
    addCommand(PicturePopupMenu, QStringLiteral("L1"), QStringLiteral("画像読込み(&L)..."));
    PicturePopupMenu->addSeparator();
    addCommand(PicturePopupMenu, QStringLiteral("C2"), QStringLiteral("画像コピー(&C)"));
    addCommand(PicturePopupMenu, QStringLiteral("Paste2"), QStringLiteral("画像貼り付け(&P)"));
    PicturePopupMenu->addSeparator();
    addCommand(PicturePopupMenu, QStringLiteral("D1"), QStringLiteral("画像削除(&D)..."));

    PanePopupMenu = new QMenu(this);
    PanePopupMenu->setObjectName(QStringLiteral("PanePopupMenu"));
    addCommand(PanePopupMenu, QStringLiteral("C1"), QStringLiteral("コピー(&C)"));
    addCommand(PanePopupMenu, QStringLiteral("P1"), QStringLiteral("貼り付け(&P)"));
    PanePopupMenu->addSeparator();
    addCommand(PanePopupMenu, QStringLiteral("T1"), QStringLiteral("[数字]全角を半角へ置き換え(&T)"));
    // The key is the pane's own (see the editing aids); shown here so it can be found.
    QAction *complete = addCommand(PanePopupMenu, QStringLiteral("miComplete"), QStringLiteral("入力補完(&H)"));
    // The shortcut is set after addCommand, so the action was never added to the window. With
    // WidgetShortcut context, eventFilter does not claim Alt+/ from the pane.
    complete->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Slash));
    complete->setShortcutContext(Qt::WidgetShortcut);
    PanePopupMenu->addSeparator();
    QMenu *link = PanePopupMenu->addMenu(QStringLiteral("選択されたテキストに画像をリンクする"));
    link->setObjectName(QStringLiteral("miLinkPicture"));
    // Registered so the link submenus can be enabled or disabled by name. miLinkDelete starts
    // empty here.
    m_actions.insert(link->objectName(), link->menuAction());
    addCommand(link, QStringLiteral("miLinkFromFile"), QStringLiteral("ファイルからリンク画像を読み込む..."));
    addCommand(link, QStringLiteral("miLinkFromClipboard"), QStringLiteral("クリップボードから画像を貼り付け"));
    // One item per link, built by the picture links each time it opens.
    QMenu *linkDelete = PanePopupMenu->addMenu(QStringLiteral("任意のリンクを削除する"));
    linkDelete->setObjectName(QStringLiteral("miLinkDelete"));
    m_actions.insert(linkDelete->objectName(), linkDelete->menuAction());
    addCommand(PanePopupMenu, QStringLiteral("miLinkDeleteAll"), QStringLiteral("すべてのリンクを削除する..."));
    PanePopupMenu->addSeparator();
    addCommand(PanePopupMenu, QStringLiteral("miAlign"), QStringLiteral("選択された文字で揃える"));
    addCommand(PanePopupMenu, QStringLiteral("miAlignReplace"), QStringLiteral("選択された文字で揃えて置き換える"));
    PanePopupMenu->addSeparator();
    addCommand(PanePopupMenu, QStringLiteral("S1"), QStringLiteral("分量を変える(&S)..."));
    // S1 forwards to the miServings command, so one handler serves the pane menu, the list menu
    // and the recipe menu.
    SetCommand(QStringLiteral("S1"), [this] { runCommand(QStringLiteral("miServings")); });

    m_list->SetContextMenu(ListPopupMenu);
    m_panes->SetContextMenus(PanePopupMenu, PicturePopupMenu);
}

void TMainForm::onFontSizeChosen(QAction *chosen)
{
    // data holds the point size stored in buildMenus' size table, 7 to 13.
    ChangeFontSize(chosen->data().toInt());
}
