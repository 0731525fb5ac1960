#pragma once

#include "list/columnset.h"
#include "store/catalogue.h"
#include "store/cookitem.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QSplitter;
class QVBoxLayout;
class TCookListModel;
class QMenu;
class QToolButton;
class TCookListView;
class TIconLists;
class TProgressForm;
struct TOptions;

// The left half of the recipe tab: the group filter and view-style buttons
// above the recipe list (`CookListView`), the side panels beside it and the
// search strip below it. It shows the catalogue the main window owns.
class TRecipeListPanel : public QWidget {
    Q_OBJECT
public:
    static const QString AllGroups; // "すべてのグループを表示"

    TRecipeListPanel(TCookItems &items, const TOptions &options, const TIconLists &icons,
                     QWidget *parent = nullptr);
    ~TRecipeListPanel() override;

    // Column set ("Column.dat" beside the executable, or the defaults).
    QList<TColumnData> fColumnDatas;
    // "Column.dat" of the program folder, or the default set without it.
    // False with the parser's message for a damaged file.
    bool LoadColumnSet(const QString &programDir, QString *error);
    bool SaveColumnSet(const QString &programDir, QString *error) const;
    // The set the user confirmed in the column dialog, built at once.
    void SetColumnSet(const TColumnDatas &columns);
    // A set was read at start or chosen since: only then is there one to
    // write back at the end (a file that could not be read stays as it is).
    bool HasColumnSet() const { return m_hasColumnSet; }
    void BuildListColumns();
    // Copies the on-screen widths of the shown columns into fColumnDatas.
    void TakeOverColumnWidths();

    // Refills the rows from the catalogue; selects the entry with that
    // catalogue index (-1: none). Without `reopen` the selection is only
    // shown again: no recipe is opened or left, the change mark stays.
    void SetCookItems(int SelectIndex, bool reopen = true);
    // After one recipe was added, renamed, deleted or given new attributes
    // through the catalogue calls (store/catalogue.h): the list ends as
    // SetCookItems and ReapplySort would leave it, selecting that entry, but
    // only the changed rows are touched where the list can follow them.
    void RefillAfterChange(int SelectIndex, bool reopen = true);
    // The catalogue entry `index` was read again (after a save): its row
    // shows the new texts and keeps the list's sort; selection and the open
    // recipe stay as they are.
    void RefreshEntry(int index);
    int SelectedIndex() const;
    // Selects the row as a click would (the selection guard asks first),
    // makes it current and scrolls it into view. False when the guard kept
    // the selection where it was or there is no such row.
    bool SelectRow(int row);
    // The first row, from the top, whose recipe has this name; -1 if none.
    int FindCaption(const QString &caption) const;
    // Catalogue indexes of the rows, top to bottom.
    QList<int> ListedIndexes() const;
    int RowCount() const;
    int CatalogueIndexAt(int row) const;
    QString CountText() const;

    // Sorting by header clicks; re-applied only by the refresh command.
    int fColumnToSort = -1;
    bool fSortAscend = true;
    void CookListViewColumnClick(int column);
    void SortByKey(int key);
    // Sorts again by the last header click, if there was one.
    void ReapplySort();

    // View styles by tool-button tag: 0 report, 1 list, 2 large icons,
    // 3 small icons; other tags change nothing. No button is pressed until
    // the settings press one. ViewStyle() is the tag of the pressed button,
    // -1 none.
    void tbtnReportClick(int tag);
    int ViewStyle() const;

    // Options applied to the list (row icon size, grid lines) and text size.
    void SetLargeImages(bool large);
    void SetGridLines(bool on);
    void ChangeFontSize(int pointSize);

    // Group selector.
    void ComboBoxGroupDropDown();
    void ComboBoxGroupChange();
    QString GroupFilter() const;
    // The groups the drop-down offers: distinct, non-empty, sorted.
    QStringList GroupChoices() const;

    // Called before the selection moves away from the selected row; false
    // keeps the selection where it is.
    void SetSelectionGuard(std::function<bool()> guard);
    // The list's context menu; none in reference mode.
    void SetContextMenu(QMenu *menu);
    // Where the search strip and the side panels go. Side panels stand
    // left of the list, in the order they are added, each behind a splitter.
    void SetBottomBar(QWidget *bar);
    void AddSidePanel(QWidget *panel);
    QSplitter *sideSplitter() const { return m_middle; }

    // The refresh command: progress window, columns, rescan through
    // `rescan`, refill with the remembered index, sort again.
    void miUpdateClick(TProgressForm *progress, const std::function<void()> &rescan);

    TCookListView *CookListView = nullptr;
    QComboBox *ComboBoxGroup = nullptr;
    QToolButton *tbtnReport = nullptr;
    QToolButton *tbtnList = nullptr;
    QToolButton *tbtnIcon = nullptr;
    QToolButton *tbtnSmallIcon = nullptr;

Q_SIGNALS:
    void recipeSelected(int catalogueIndex);
    void recipeDeselected();
    void listDoubleClicked();
    void countChanged(const QString &text);
    // The group filter changed: thumbnails and the tree follow it.
    void groupFilterChanged();
    // The refresh command ran: thumbnails and the tree are rebuilt.
    void refreshed();
    void updateEnabledChanged(bool enabled);
    // A refill makes the open recipe unchanged again.
    void changeMarkCleared();

private:
    void CookListViewSelectItem();
    // The sort the rows are in: 0 catalogue order, else a SortByKey key.
    int wantedKey() const;
    // Whether the reported catalogue changes can be applied row by row.
    bool canFollowChanges() const;
    void followChanges();
    void followEntry(int index);
    int rowOfEntry(int index) const;

    TCookItems &m_items;
    const TOptions &m_options;
    TCookListModel *m_model;
    QButtonGroup *m_styleButtons = nullptr;
    QSplitter *m_middle = nullptr;
    QVBoxLayout *m_bottom = nullptr;
    QMenu *m_contextMenu = nullptr;
    bool m_filling = false;
    bool m_hasColumnSet = false;
    QString m_shownGroup; // the group the rows were filled for
    // Catalogue changes not yet in the rows, and the catalogue size they
    // lead to (a change made past the catalogue calls shows as a mismatch).
    QList<TCatalogueChange> m_pending;
    qsizetype m_expectedSize = -1;
    // The order the rows are in (see wantedKey); NoOrder when unknown.
    static constexpr int NoOrder = 1 << 30;
    int m_rowsKey = NoOrder;
    bool m_rowsIconSort = false;
};
