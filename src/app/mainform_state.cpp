// Window-wide state: which commands a selection enables, text size, word
// wrap, reference mode, and the main window's keys of the settings file.
#include "app/mainform.h"

#include "base/backgroundbar.h"
#include "base/inifile.h"
#include "app/mainwindowkeys.h"
#include "base/messages.h"
#include "app/optionform.h"
#include "recipe/memocanvas.h"
#include "list/recipelistpanel.h"
#include "recipe/recipepanes.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>

// Turns the commands that need a selected recipe on or off together. Names with no matching action
// are skipped. The simple bar's print button is found by object name, and the panes get the same
// flag.
void TMainForm::ButtonEnable(bool Flag)
{
    static const char16_t *const commands[] = {
        u"miPrint",      u"PrintPreview1",    u"ToolButtonPrint",  u"ToolButtonPreview",
        u"miRecipeSave", u"miRecipeRename",   u"R2",               u"ToolButtonRename",
        u"ToolButtonEditAttr", u"miRecipeAttrEdit", u"E2",         u"miRecipeDelete",
        u"D2",           u"ToolButtonDelete", u"L1",               u"Paste2",
        u"D1",           u"C1",               u"P1",               u"T1",
        u"miExportSelected", u"miMailExport", u"miServings",    u"S2",
        u"B2",           u"S1",               u"miPdfSave",        u"PdfSave2",
    };
    for (const char16_t *name : commands)
        if (QAction *a = action(QString::fromUtf16(name)))
            a->setEnabled(Flag);
    if (auto *b = ControlBarSimple->findChild<QWidget *>(QStringLiteral("btnSimplePrint")))
        b->setEnabled(Flag);
    m_panes->tbtnSave->setEnabled(Flag);
    m_panes->tbtnWordWrap->setEnabled(Flag);
    m_panes->SetRecipeSelected(Flag);
}

void TMainForm::ChangeFontSize(int FontSize)
{
    // The panes and the list change first; the signal then tells any other listeners the same
    // size.
    m_panes->ChangeFontSize(FontSize);
    m_list->ChangeFontSize(FontSize);
    Q_EMIT fontSizeChanged(FontSize);
}

// fONLYVIEW_MODE is the value WriteMainWindowKeys stores as the reference-mode key.
void TMainForm::SetReferenceMode(bool on)
{
    fONLYVIEW_MODE = on;
    ControlBar1->setVisible(!on);
    ControlBarSimple->setVisible(on);
    m_panes->SetReferenceMode(on);
    // Passing null takes the context menus away in reference mode; leaving it restores the usual
    // menus.
    m_list->SetContextMenu(on ? nullptr : ListPopupMenu);
    m_panes->SetContextMenus(on ? nullptr : PanePopupMenu, on ? nullptr : PicturePopupMenu);
}

void TMainForm::ReadMainWindowKeys()
{
    // Missing keys fall back to the defaults of TMainWindowKeys.
    TIniFile ini(m_paths.iniPath);
    TMainWindowKeys keys;
    ::ReadMainWindowKeys(ini, keys);
    // The screen is picked by the stored top-left corner. If no screen is there, the primary
    // screen is used; with no screen at all the keys are used unfitted.
    QScreen *screen = QGuiApplication::screenAt(QPoint(keys.Left, keys.Top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        FitOnScreen(keys, screen->availableGeometry(), minimumSize());

    m_panes->tbtnWordWrap->setChecked(keys.WordWrap);
    m_panes->SetWordWrap(keys.WordWrap);
    // Geometry is set before the splitters, because their sizes below are computed from width()
    // and the splitter heights.
    setGeometry(keys.Left, keys.Top, keys.Width, keys.Height);
    // 1 restores normal, 2 maximises, and any other value leaves the window state unchanged.
    if (keys.WindowState == 1)
        setWindowState(Qt::WindowNoState);
    else if (keys.WindowState == 2)
        setWindowState(Qt::WindowMaximized);

    // With a window width of 1000 and a stored width of 361, the sizes become {639, 361}. The cook
    // panel is never narrower than the panes' minimum, and the other side never drops below 1.
    const int cookWidth = qMax(keys.CookPanelWidth, m_panes->minimumWidth());
    MainSplitter->setSizes({qMax(1, width() - cookWidth), cookWidth});
    const int method = qMax(1, m_panes->RecipeSplitter->height() - keys.SubPanelHeight);
    m_panes->RecipeSplitter->setSizes({keys.SubPanelHeight, method});
    const int food = qMax(1, m_panes->SubSplitter->width() - keys.PicturePanelWidth);
    m_panes->SubSplitter->setSizes({food, keys.PicturePanelWidth});
    // These are kept so that a window closed before it was ever laid out writes back what was
    // asked for, not sizes the layout has not settled yet.
    m_wantedPaneSizes[0] = cookWidth;
    m_wantedPaneSizes[1] = keys.SubPanelHeight;
    m_wantedPaneSizes[2] = keys.PicturePanelWidth;

    // An out-of-range style leaves the list in its current view.
    if (keys.ViewStyle >= 0 && keys.ViewStyle <= 3)
        m_list->tbtnReportClick(keys.ViewStyle);

    // Keys -2..2 map to menu entries 0..4; for example, -1 selects entry 1. The size applied is
    // the entry's data, not the key itself.
    if (keys.FontSize >= -2 && keys.FontSize <= 2) {
        QAction *item = miFontSize[keys.FontSize + 2];
        item->setChecked(true);
        ChangeFontSize(item->data().toInt());
    }
    SetReferenceMode(keys.OnlyView);
}

void TMainForm::WriteMainWindowKeys()
{
    TMainWindowKeys keys;
    keys.WordWrap = m_panes->tbtnWordWrap->isChecked();
    // For a maximised or minimised window the restore geometry is stored, so the next start
    // reopens at the normal position.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    keys.Left = normal.left();
    keys.Top = normal.top();
    keys.Width = normal.width();
    keys.Height = normal.height();
    // Before the window was ever laid out, the sizes asked for stand.
    if (m_everShown) {
        keys.CookPanelWidth = m_panes->width();
        keys.SubPanelHeight = m_panes->SubPanel->height();
        keys.PicturePanelWidth = m_panes->PicturePanel->width();
    } else {
        keys.CookPanelWidth = m_wantedPaneSizes[0];
        keys.SubPanelHeight = m_wantedPaneSizes[1];
        keys.PicturePanelWidth = m_wantedPaneSizes[2];
    }
    // With no style button pressed the list shows the report view.
    keys.ViewStyle = qMax(0, m_list->ViewStyle());
    // Entry i stores i - 2; for example, entry 4 stores 2. With no entry checked, 0 is stored.
    keys.FontSize = 0;
    for (int i = 0; i < 5; ++i)
        if (miFontSize[i]->isChecked())
            keys.FontSize = i - 2;
    keys.OnlyView = fONLYVIEW_MODE;

    // The state goes in separately because WriteMainWindowKeys uses it to decide which "FORM" keys
    // it writes.
    WindowShowState state = WindowShowState::Normal;
    if (isMinimized())
        state = WindowShowState::Minimized;
    else if (isMaximized())
        state = WindowShowState::Maximized;
    TIniFile ini(m_paths.iniPath);
    if (!::WriteMainWindowKeys(ini, keys, state))
        Messages::Error(this, QStringLiteral("Save Error. Msg=") + ini.LastError());
}

// The picture is loaded once and shared by both control bars, the strip and the signal's
// receivers. BackImg keeps it for backImage().
void TMainForm::applyBackground(const QString &path)
{
    const QPixmap picture(path);
    BackImg = picture;
    static_cast<TBackgroundBar *>(ControlBar1)->setBackground(picture);
    static_cast<TBackgroundBar *>(ControlBarSimple)->setBackground(picture);
    // The strip under the recipe panes shows it too, tiled.
    QPalette strip = m_panes->Panel8->palette();
    strip.setBrush(QPalette::Window, QBrush(picture));
    m_panes->Panel8->setPalette(strip);
    // Without auto-fill the palette's Window brush is not painted.
    m_panes->Panel8->setAutoFillBackground(true);
    Q_EMIT backgroundChanged(picture);
}

// Returns the user's background if one was loaded. Otherwise the built-in image is loaded on the
// first call and kept for later calls.
const QPixmap &TMainForm::backImage() const
{
    if (!BackImg.isNull())
        return BackImg;
    if (m_builtInBackImg.isNull())
        m_builtInBackImg = QPixmap(QStringLiteral(":/images/backimg.png"));
    return m_builtInBackImg;
}

void TMainForm::ApplyOptions(bool atStartup)
{
    const TOptionForm &o = *m_optionForm;
    // The title and the memo size do not wait for a background bitmap: a
    // fresh installation has none.
    const QString background = m_optionForm->BackgroundFile(o.m_BACKGROUND);
    if (!background.isEmpty())
        applyBackground(background);
    setWindowTitle(o.m_TITLENAME);
    // The memo canvas and its size label change only at startup. A later OK stores new sizes but
    // leaves the canvas as it is.
    if (atStartup) {
        m_panes->imgDraw->reset(o.m_DRAWMEMO_WIDTH, o.m_DRAWMEMO_HEIGHT);
        m_panes->lblCanvasSize->setText(
            QStringLiteral("幅%1×高さ%2").arg(o.m_DRAWMEMO_WIDTH).arg(o.m_DRAWMEMO_HEIGHT));
    }
    m_panes->SetPaneFont(o.m_USE_SAMEWIDTH_FONT);
    m_list->SetLargeImages(o.USE_LARGEIMAGE);
    m_list->SetGridLines(o.USE_LISTGRIDLINE);
}

// Reaches only the child widgets existing at the time of the call.
void TMainForm::SetToolTipDuration(int msec)
{
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets)
        w->setToolTipDuration(msec);
}
