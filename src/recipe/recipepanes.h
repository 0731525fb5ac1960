#pragma once

#include "recipe/marks.h"
#include "recipe/photoview.h"
#include "store/cookitem.h"
#include "store/recipestamps.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TIconLists;
class TMemoCanvas;
struct TOptions;

// The right half of the recipe tab (`CookPanel`): the open recipe's panes,
// its change mark and the save and word-wrap buttons under them. Opening and
// saving the recipe folder happen here.
class TRecipePanes : public QWidget {
    Q_OBJECT
public:
    static const QString ChangedMark; // "変更有り"

    TRecipePanes(const TOptions &options, const TIconLists &icons, QWidget *parent = nullptr);

    // Loads the recipe named by the entry from `cookDir`. False (after the
    // "Load File Error. Msg=" box) when something could not be loaded; the
    // text panes are then read-only and Save refuses until the recipe opens
    // cleanly, so that files that were never loaded are never overwritten
    // or deleted.
    bool Open(const TCookItem &item, const QString &cookDir);
    bool OpenFailed() const { return m_loadFailed; }
    // Writes the panes back. False (after the "Save Error. Msg=" box) on
    // failure. "写真.jpg" is written or removed only when the photo itself
    // was changed (PhotoEdited); browsing the photos is no change.
    bool Save();
    // Before it writes, Save compares the recipe's files with their state
    // when it was opened: when another program changed them (or removed
    // the recipe), it asks "上書き" / "読み直す" / "キャンセル" and never
    // writes over them unasked. "読み直す" emits reloadRequested.
    static const QString ChangedOutsideQuestion;
    static const QString DeletedOutsideQuestion;
    // The fixed files another program changed since the recipe was opened
    // or saved; empty when none (or no recipe is open).
    QStringList ChangedOnDisk() const;
    // The open recipe's folder was renamed by another program: the panes
    // (and any unsaved edits) now belong to the new name.
    void FolderRenamed(const QString &cookDir, const QString &newName);

    // The user replaced or removed the photo (loaded, pasted, dropped,
    // deleted): the pane's picture is what the next save makes "写真.jpg".
    void PhotoEdited();
    // A new amount ("量") the next save writes into "Status.txt" with the
    // panes; opening a recipe forgets it.
    void SetPendingAmount(const QString &amount);
    bool HasPendingAmount() const { return m_hasPendingAmount; }
    const QString &PendingAmount() const { return m_pendingAmount; }

    // The change mark is the text of `PanelStatus`; every guard tests it.
    bool IsChanged() const;
    void SetChanged();
    void ClearChanged();

    // The panes' share of enabling the recipe commands: colours, read-only
    // state and, without a recipe, empty panes.
    void SetRecipeSelected(bool selected);
    void SetWordWrap(bool on);
    void ChangeFontSize(int pointSize);
    // "ＭＳ ゴシック" for fixed pitch, else "ＭＳ Ｐゴシック"; keeps the change mark.
    void SetPaneFont(bool fixedPitch);
    // Reference mode takes the pane and photo menus away.
    void SetContextMenus(QMenu *paneMenu, QMenu *photoMenu);
    void SetReferenceMode(bool on);

    // Plain text of a pane exactly as the user sees it ("\n" line ends).
    static QString PaneText(const QTextEdit *pane);
    // Puts a text into a pane in the pane's plain format: words coloured in
    // the recipe shown before do not lend their colour to the new text.
    static void SetPaneText(QTextEdit *pane, const QString &text);

    QString pSelectedFolderPath;
    bool fOrAnythingWrite = false;
    QStringList fMainJpgList;
    int fMainJpgIndex = -1;
    TMarks fPicLink1;
    TMarks fPicLink2;

    // Controls, named as the rest of the program refers to them.
    QTabWidget *PageControl1 = nullptr;
    QWidget *SubPanel = nullptr;
    QSplitter *RecipeSplitter = nullptr;   // SubPanel above the method
    QSplitter *SubSplitter = nullptr;      // ingredients beside the photo
    QWidget *pnlRecipeHeader = nullptr;
    QLabel *lblRecipeName = nullptr;
    QLabel *imbRecipeIcon = nullptr;
    QWidget *pnlIconFrame = nullptr;
    QTextEdit *memFoodstuff = nullptr;
    QTextEdit *MemoHow = nullptr;
    QTextEdit *RichEditComment = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    QWidget *PicturePanel = nullptr;
    TPhotoView *Image1 = nullptr;
    QWidget *PanelImageControl = nullptr;
    QToolButton *SpeedButtonPrevPic = nullptr;
    QToolButton *SpeedButtonNextPic = nullptr;
    QLabel *lblPictureCount = nullptr;
    TMemoCanvas *imgDraw = nullptr;
    QScrollArea *MemoScroll = nullptr;
    QWidget *MemoTools = nullptr;   // tool bar above the canvas
    QWidget *MemoColors = nullptr;  // colour column right of the canvas
    QLabel *lblCanvasSize = nullptr;
    QWidget *Panel8 = nullptr;
    QToolButton *tbtnSave = nullptr;
    QToolButton *tbtnWordWrap = nullptr;
    QLabel *PanelStatus = nullptr;
    QLabel *pnlLink = nullptr;
    QList<QLabel *> CaptionBars; // "材料", "画像", "作り方", "コメント", "属性"

    // Tab state pictures: 0 = has content, 1 = empty.
    enum TabIndex { TabRecipe = 0, TabComment = 1, TabAttribute = 2, TabMemo = 3 };
    void SetTabState(int tab, int state);
    int TabState(int tab) const;

Q_SIGNALS:
    void saveRequested();
    void wordWrapToggled(bool on);
    void changeMarkChanged(bool changed);
    // After the texts are in the panes: picture links mark their words here.
    void panesLoaded(const QString &folder);
    // After a save: the files on disk changed, the catalogue entry may
    // follow. `photoChanged` when "写真.jpg" was written or removed.
    void saved(bool photoChanged);
    // The user chose to read the recipe again from disk, dropping the edits.
    void reloadRequested();

private:
    void buildLayout();
    QLabel *makeCaption(const QString &text);
    void onPaneTextChanged();
    void setPhotoStrip();
    void showPhotoAt(int index);
    void setTextPanesEditable(bool editable);

    const TOptions &m_options;
    const TIconLists &m_icons;
    int m_tabState[4] = {1, 1, 1, 1};
    bool m_selected = false;
    // Open fills the panes: nothing it does is a change of the recipe, also
    // while one of its messages is up.
    bool m_loading = false;
    // The last Open failed (and why): nothing of the recipe is written.
    bool m_loadFailed = false;
    QString m_loadError;
    // The photo the user gave the recipe since it was opened or saved
    // (empty: removed), kept apart from the browsed photos.
    bool m_photoChanged = false;
    TPhotoView::Picture m_newPhoto;
    bool m_hasPendingAmount = false;
    QString m_pendingAmount;
    // The recipe's files as opened (or last saved), and its "Status.txt",
    // which a save writes back when another program removed the folder.
    TRecipeStamps m_stamps;
    QByteArray m_statusBytes;
};
