#pragma once

#include "list/findcareer.h"
#include "recipe/recipehost.h"
#include "store/iconlists.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QToolButton;
class QComboBox;
class THintTicker;
class TOptionForm;
class TProgressForm;
class TRecipeListPanel;
class TRecipePanes;
struct TMainWindowKeys;

// The program's one working window. It owns the catalogue and the pieces
// of the recipe tab and forwards commands to them.
class TMainForm : public QMainWindow, public TRecipeHost {
    Q_OBJECT
public:
    // The options object exists before the main window (its fields have
    // their defaults until the options set-up reads the settings file).
    TMainForm(const TProgramPaths &paths, TOptionForm *options, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The create event: data folders, icons, columns, scan, list, settings.
    // Errors are reported with "起動エラー. Msg=" and end the set-up early.
    void FormCreate();
    // Set when the recipe folder could not be made; the program ends.
    bool terminateRequested() const { return m_terminateRequested; }
    // The end of the program (reverse of creation): data files of the main
    // window. The options are written by the options dialog before this.
    void FormDestroy();

    TOptionForm *optionForm() const { return m_optionForm; }

    // Options set-up's share of the main window (background, title, fonts,
    // list images) - also used by the options dialog's OK.
    void ApplyOptions(bool atStartup);
    // The small background picture the dialogs tile: the user's background
    // when one is loaded, else the built-in tile.
    const QPixmap &backImage() const override;

    const TProgramPaths &paths() const override { return m_paths; }
    TCookItems &cookItems() override { return m_CookItems; }
    TIconLists &icons() override { return m_Icons; }
    TOptions &options() override;
    QWidget *hostWindow() override { return this; }
    TCookItems m_CookItems;
    TIconLists m_Icons;
    // The refinement history (`fFind_CareerList`), read at start, written at the end.
    TFindCareer fFind_CareerList;

    // Recipe commands follow the selection.
    void ButtonEnable(bool Flag) override;
    void ChangeFontSize(int FontSize);
    void SetReferenceMode(bool on);
    bool fONLYVIEW_MODE = false;
    bool fWhenAppClose = false;

    // Rescans the recipe folder into the catalogue (with the error box).
    void ScanCatalogue() override;
    void SetCookItems(int SelectIndex) override;
    void RefillAfterChange(int SelectIndex, bool reopen = true) override;
    int SelectedCatalogueIndex() const override;
    // Where a scan that takes a while shows how far it is ("n / N"); the
    // splash at start-up. Unset, the progress window shows it when it is up.
    std::function<void(qsizetype done, qsizetype total)> ScanProgressSink;
    // A scan that ends sooner shows no count.
    int ScanProgressDelayMs = 500;

    // The save command (menu and button).
    void miSaveClick();
    // Asks to save a changed recipe; false keeps things as they are.
    bool ConfirmLeaveRecipe() override;

    TRecipeListPanel *listPanel() const { return m_list; }
    TRecipePanes *panes() const override { return m_panes; }
    TProgressForm *progressForm() const override { return m_progress; }
    THintTicker *hintTicker() const { return m_hint; }

    // Entry points that later features fill in; each shows that the
    // feature is not there yet until then.
    void SetCommand(const QString &actionName, Command command) override;
    QAction *action(const QString &actionName) const override;

    QMenuBar *MainMenu = nullptr;
    QWidget *ControlBar1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QWidget *ControlBarSimple = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QSplitter *MainSplitter = nullptr;
    QList<QLabel *> StatusPanels;
    QProgressBar *ProgressBar1 = nullptr;
    QMenu *ListPopupMenu = nullptr;
    QMenu *PicturePopupMenu = nullptr;
    QMenu *PanePopupMenu = nullptr;
    QComboBox *cbSearchRefinement = nullptr;
    QPushButton *btnSearchRefinement = nullptr;
    QAction *miFontSize[5] = {};

    // Tool tips stay up this long (the whole window, set once at start-up).
    void SetToolTipDuration(int msec);

    // The main window's keys of the settings file.
    void ReadMainWindowKeys();
    void WriteMainWindowKeys();

Q_SIGNALS:
    // The set-up steps that later features hook into.
    void startupStepsDone();
    void destroying();
    // Recipe files (".ulr") to import: from the command line or a later start.
    void filesToImport(const QStringList &files);
    void fontSizeChanged(int pointSize);
    void backgroundChanged(const QPixmap &picture);
    // The open recipe was saved and its catalogue entry read again.
    void recipeSaved(int catalogueIndex, bool photoChanged);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildToolBars();
    void buildContextMenus();
    void buildStatusBar();
    QAction *addCommand(QMenu *menu, const QString &name, const QString &caption,
                        const QKeySequence &shortcut = {});
    void runCommand(const QString &name);
    void onRecipeSelected(int catalogueIndex);
    void onRecipeDeselected();
    void onRecipeSaved(bool photoChanged);
    void onFontSizeChosen(QAction *action);
    bool FormCloseQuery();
    // The save question of both guards: true when the recipe was saved or
    // the user chose to discard (then *discarded is set).
    bool SaveOrDiscardChanges(bool *discarded);
    void FormClose();
    void applyBackground(const QString &path);
    void showScanProgress(qsizetype done, qsizetype total);
    void reportUnreadableEntries();

    TProgramPaths m_paths;
    bool m_terminateRequested = false;
    TOptionForm *m_optionForm;
    TRecipeListPanel *m_list = nullptr;
    TRecipePanes *m_panes = nullptr;
    TProgressForm *m_progress = nullptr;
    THintTicker *m_hint = nullptr;
    QActionGroup *m_fontSizeGroup = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, Command> m_commands;
    QPixmap BackImg;
    mutable QPixmap m_builtInBackImg;
    bool m_closeKeysWritten = false;
    // What the set-up got to read; the end writes back only these (and the
    // column set, which the list knows of).
    struct {
        bool findCareer = false;
        bool mainWindowKeys = false;
    } m_read;
    bool m_everShown = false;
    // Entries the last scan could not take in for their names, and whether
    // the user still has to hear of them.
    QList<QByteArray> m_unreadableEntries;
    bool m_unreadablePending = false;
    // Splitter sizes from the settings, written back unchanged when the
    // window never got the chance to lay them out.
    int m_wantedPaneSizes[3] = {370, 225, 178};
};
