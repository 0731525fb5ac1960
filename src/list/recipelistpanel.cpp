/*
 * Builds the recipe list panel: a group selector and view-style buttons above a splitter of side
 * panels and the list, with a bottom bar below. Rows come from ListRows; a full refill
 * (SetCookItems) rebuilds them in catalogue order, and the chosen column sort is applied on top
 * through ReapplySort. Catalogue changes are only queued by the watcher. When the rows still match
 * the sort, group and columns they were built for, followChanges applies the queue row by row
 * instead of refilling. m_filling silences selection reports while rows are rebuilt, and m_rowsKey
 * records the order the rows are in, with NoOrder meaning it is not known.
 */
#include "list/recipelistpanel.h"

#include "base/messages.h"
#include "base/options.h"
#include "base/progressform.h"
#include "list/cooklistmodel.h"
#include "list/cooklistview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// Serves both as the first entry of the group selector and as the filter value that lets every
// group through; it is compared with m_shownGroup by text.
const QString TRecipeListPanel::AllGroups = QStringLiteral("すべてのグループを表示");

namespace {

// The group selector asks for its entries each time it opens.
class TGroupComboBox : public QComboBox {
public:
    TGroupComboBox(TRecipeListPanel *panel, QWidget *parent) : QComboBox(parent), m_panel(panel) {}
    void showPopup() override
    {
        // Refills the entries from the current catalogue just before the list opens, so groups
        // added or removed since then are offered.
        m_panel->ComboBoxGroupDropDown();
        QComboBox::showPopup();
    }

private:
    TRecipeListPanel *m_panel;
};

} // namespace

TRecipeListPanel::TRecipeListPanel(TCookItems &items, const TOptions &options, const TIconLists &icons,
                                   QWidget *parent)
    : QWidget(parent), m_items(items), m_options(options), m_model(new TCookListModel(icons, this))
{
    setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Top row: group filter on the left, view styles on the right.
    auto *panel14 = new QWidget(this);
    panel14->setObjectName(QStringLiteral("Panel14"));
    auto *top = new QHBoxLayout(panel14);
    top->setContentsMargins(4, 2, 4, 0);
    auto *groupLabel = new QLabel(QStringLiteral("表示グループ ： "), panel14);
    ComboBoxGroup = new TGroupComboBox(this, panel14);
    ComboBoxGroup->setObjectName(QStringLiteral("ComboBoxGroup"));
    ComboBoxGroup->setAccessibleName(QStringLiteral("表示グループ"));
    ComboBoxGroup->setEditable(false);
    ComboBoxGroup->setMinimumWidth(160);
    ComboBoxGroup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBoxGroup->addItem(AllGroups);
    groupLabel->setBuddy(ComboBoxGroup);
    top->addWidget(groupLabel);
    top->addWidget(ComboBoxGroup);
    top->addStretch(1);

    auto *styles = new QToolBar(QStringLiteral("表示形式"), panel14);
    styles->setObjectName(QStringLiteral("ToolBarViewStyle"));
    styles->setIconSize(QSize(16, 16));
    m_styleButtons = new QButtonGroup(this);
    m_styleButtons->setExclusive(true);
    const struct {
        QToolButton **button;
        const char16_t *name;
        const char16_t *tip;
        const char16_t *icon;
    } buttons[] = {
        {&tbtnReport, u"tbtnReport", u"レポート形式", u"report"},
        {&tbtnList, u"tbtnList", u"リスト形式", u"list"},
        {&tbtnIcon, u"tbtnIcon", u"大きいアイコン形式", u"largeicon"},
        {&tbtnSmallIcon, u"tbtnSmallIcon", u"小さいアイコン形式", u"smallicon"},
    };
    // The loop index is both the button's id in the group and the TCookListView::Style it selects
    // (see tbtnReportClick), so the order of `buttons` must follow that enum.
    for (int tag = 0; tag < 4; ++tag) {
        auto *b = new QToolButton(styles);
        b->setObjectName(QString::fromUtf16(buttons[tag].name));
        b->setToolTip(QString::fromUtf16(buttons[tag].tip));
        b->setAccessibleName(QString::fromUtf16(buttons[tag].tip));
        b->setIcon(QIcon(QStringLiteral(":/small/%1.png").arg(QString::fromUtf16(buttons[tag].icon))));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::TabFocus);
        styles->addWidget(b);
        m_styleButtons->addButton(b, tag);
        *buttons[tag].button = b;
    }
    // The state, not the click: assistive tools toggle a button without
    // clicking it.
    connect(m_styleButtons, &QButtonGroup::idToggled, this, [this](int tag, bool checked) {
        // An exclusive group also reports the button that went off; only the one turned on
        // switches the style.
        if (checked)
            tbtnReportClick(tag);
    });
    top->addWidget(styles);
    layout->addWidget(panel14);

    // Middle: side panels (thumbnails, classification), then the list.
    m_middle = new QSplitter(Qt::Horizontal, this);
    m_middle->setObjectName(QStringLiteral("ListSplitter"));
    m_middle->setChildrenCollapsible(false);
    CookListView = new TCookListView(m_model, m_middle);
    m_middle->addWidget(CookListView);
    // Only the list grows with the window; side panels added later keep their size.
    m_middle->setStretchFactor(0, 1);
    layout->addWidget(m_middle, 1);

    m_bottom = new QVBoxLayout;
    m_bottom->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_bottom);

    connect(CookListView, &TCookListView::headerClicked, this, &TRecipeListPanel::CookListViewColumnClick);
    connect(CookListView, &TCookListView::rowDoubleClicked, this, &TRecipeListPanel::listDoubleClicked);
    connect(CookListView->selection(), &QItemSelectionModel::selectionChanged, this,
            &TRecipeListPanel::CookListViewSelectItem);
    connect(CookListView, &TCookListView::contextMenuRequested, this, [this](const QPoint &pos) {
        if (m_contextMenu)
            m_contextMenu->popup(pos);
    });
    // activated fires only for a choice made by the user, not for the programmatic index changes
    // in ComboBoxGroupDropDown.
    connect(ComboBoxGroup, &QComboBox::activated, this, [this] { ComboBoxGroupChange(); });

    // The design-time style is the report view with no button pressed; the
    // settings press the stored one.
    CookListView->setStyle(TCookListView::Report);

    // m_expectedSize tracks how large the catalogue should be if the queue saw every insertion and
    // removal; canFollowChanges compares it before trusting the queue.
    WatchCatalogue(m_items, this, [this](const TCatalogueChange &change) {
        m_pending.append(change);
        if (change.kind == TCatalogueChange::Inserted)
            ++m_expectedSize;
        else if (change.kind == TCatalogueChange::Removed)
            --m_expectedSize;
    });
}

TRecipeListPanel::~TRecipeListPanel()
{
    // Stops the watcher from calling back into a panel that is being destroyed.
    UnwatchCatalogue(this);
}

bool TRecipeListPanel::LoadColumnSet(const QString &programDir, QString *error)
{
    // Only a successful load sets m_hasColumnSet.
    m_hasColumnSet = ColumnSet::Load(programDir, &fColumnDatas, error);
    return m_hasColumnSet;
}

void TRecipeListPanel::SetColumnSet(const TColumnDatas &columns)
{
    fColumnDatas = columns;
    m_hasColumnSet = true;
    BuildListColumns();
}

bool TRecipeListPanel::SaveColumnSet(const QString &programDir, QString *error) const
{
    return ColumnSet::Save(programDir, fColumnDatas, error);
}

void TRecipeListPanel::BuildListColumns()
{
    QStringList captions;
    QList<int> widths;
    // Only columns with Use set appear, in their stored order.
    for (const TColumnData &c : fColumnDatas) {
        if (!c.Use)
            continue;
        captions.append(c.Caption);
        widths.append(c.Width);
    }
    m_model->setColumns(captions);
    // The rows were built for the old columns, so their order is no longer known and no queued
    // change is applied until the next refill.
    m_rowsKey = NoOrder;
    CookListView->setColumnWidths(widths);
}

void TRecipeListPanel::TakeOverColumnWidths()
{
    const QStringList &captions = m_model->captions();
    const QList<int> widths = CookListView->columnWidths();
    // Widths are matched by caption, so every stored column with that caption takes the width and
    // hidden columns keep theirs. Example: shown A and C at 80 and 120 update A and C and leave a
    // hidden B as is.
    for (int i = 0; i < captions.size() && i < widths.size(); ++i)
        for (TColumnData &c : fColumnDatas)
            if (c.Caption == captions.at(i))
                c.Width = widths.at(i);
}

void TRecipeListPanel::SetCookItems(int SelectIndex, bool reopen)
{
    // The change mark is cleared both before and after the refill, so the recipe opened during it
    // does not count as changed.
    if (reopen)
        Q_EMIT changeMarkCleared();
    CookListView->setUpdatesEnabled(false);
    // Until the rows are in place, selection changes caused by the model reset must not open or
    // close a recipe.
    m_filling = true;
    // The new rows reflect the catalogue as it is now, so the queue and the size count start
    // afresh, and the rows are in catalogue order (key 0).
    m_pending.clear();
    m_expectedSize = m_items.size();
    m_rowsKey = 0;
    QString failure;
    try {
        m_shownGroup = ComboBoxGroup->currentText();
        // The group is recorded so that a later change of the selector's text can be detected
        // before queued changes are applied.
        m_model->setRows(ListRows::Build(m_items, m_model->captions(), m_shownGroup, AllGroups));
        int selectRow = -1;
        if (SelectIndex != -1) {
            const QList<TListRow> &rows = m_model->rows();
            for (int r = 0; r < rows.size(); ++r)
                if (rows.at(r).index == SelectIndex) {
                    selectRow = r;
                    break;
                }
        }
        // With `reopen` the selection below reaches CookListViewSelectItem and opens the recipe;
        // without it the selection is only shown.
        m_filling = !reopen;
        if (selectRow >= 0)
            CookListView->selectRow(selectRow);
        else
            CookListViewSelectItem();
    } catch (const std::exception &e) {
        // A failure while building rows is shown once the view is enabled again, and the count is
        // still sent.
        failure = QString::fromLocal8Bit(e.what());
    }
    m_filling = false;
    CookListView->setUpdatesEnabled(true);
    if (!failure.isEmpty())
        Messages::Error(this, QStringLiteral("IndicateList Error. Msg=") + failure);
    Q_EMIT countChanged(CountText());
    if (reopen)
        Q_EMIT changeMarkCleared();
}

QString TRecipeListPanel::CountText() const
{
    // Shown rows over all catalogue entries: 12 shown of 40 gives "表示数 : 12 / 40".
    return QStringLiteral("表示数 : %1 / %2").arg(m_model->rowCount()).arg(m_items.size());
}

int TRecipeListPanel::wantedKey() const
{
    // Example: column 2 ascending gives 3 and descending gives -3; no sort column gives 0,
    // catalogue order.
    if (fColumnToSort == -1)
        return 0;
    return fSortAscend ? fColumnToSort + 1 : -(fColumnToSort + 1);
}

bool TRecipeListPanel::canFollowChanges() const
{
    // The queue is applied only when it is non-empty, it saw every insertion and removal (the size
    // adds up), columns exist, the rows are in the order the sort settings ask for and with the
    // same icon-sort option, and the group filter is unchanged since the rows were built.
    return !m_pending.isEmpty() && m_expectedSize == m_items.size() && !m_model->captions().isEmpty()
           && m_rowsKey == wantedKey() && (m_rowsKey == 0 || m_rowsIconSort == m_options.m_USE_ICONSORT)
           && ComboBoxGroup->currentText() == m_shownGroup;
}

int TRecipeListPanel::rowOfEntry(int index) const
{
    const QList<TListRow> &rows = m_model->rows();
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).index == index)
            return r;
    return -1;
}

void TRecipeListPanel::followChanges()
{
    // Entries in and out shift the catalogue indexes after them; the rows
    // and the entries still to be shown follow each shift in turn.
    QList<TListRow> &rows = m_model->rows();
    QList<int> touched;
    // Example: rows show entries 3 and 5, and an insertion at 4 turns 5 into 6 and queues 4. A
    // later removal at 3 drops the row of 3 and turns 6 into 5 and the queued 4 into 3.
    const auto shift = [&](qsizetype from, int by) {
        for (TListRow &row : rows)
            if (row.index >= from)
                row.index += by;
        for (int &t : touched)
            if (t >= from)
                t += by;
    };
    for (const TCatalogueChange &change : std::as_const(m_pending)) {
        const int at = int(change.index);
        switch (change.kind) {
        case TCatalogueChange::Inserted:
            // Shifted first, so the new entry's own index is not moved along with those after it.
            shift(at, 1);
            touched.append(at);
            break;
        case TCatalogueChange::Removed:
            m_model->removeRowAt(rowOfEntry(at));
            // Dropped from the queue before the shift, so a later entry that shifts down to `at`
            // stays queued.
            touched.removeAll(at);
            shift(at + 1, -1);
            break;
        case TCatalogueChange::Updated:
            touched.append(at);
            break;
        case TCatalogueChange::Unchanged:
            break;
        }
    }
    m_pending.clear();
    // Each touched entry is refreshed once, in catalogue order, after all shifts, so its index
    // names the entry it is now.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (int index : std::as_const(touched))
        followEntry(index);
}

void TRecipeListPanel::followEntry(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const TCookItem &item = m_items.at(index);
    const int row = rowOfEntry(index);
    // Hidden by the refinement or outside the shown group: its row, if any, is removed.
    if (!item.Visible || (m_shownGroup != AllGroups && m_shownGroup != item.Group)) {
        m_model->removeRowAt(row);
        return;
    }
    TListRow fresh = ListRows::MakeRow(item, index, m_model->captions());
    // The position is counted as if the old row were already gone, so it fits both the insertion
    // of a new row and the move of an existing one.
    const int to = ListRows::SortedPosition(m_model->rows(), row, fresh, m_model->captions(), m_rowsKey,
                                            m_rowsIconSort);
    if (row < 0) {
        m_model->insertRowAt(to, std::move(fresh));
        return;
    }
    // Replaced in place first so the view repaints the new texts, then moved to its sorted place.
    m_model->rows()[row] = std::move(fresh);
    m_model->rowChanged(row);
    m_model->moveRowTo(row, to);
}

void TRecipeListPanel::RefillAfterChange(int SelectIndex, bool reopen)
{
    if (!canFollowChanges()) {
        // A full refill also drops the queue; the sort is then applied again on the
        // catalogue-order rows.
        SetCookItems(SelectIndex, reopen);
        ReapplySort();
        return;
    }
    // As a refill does: the open recipe counts as unchanged, the entry asked
    // for is selected (and opened again), any other selection is dropped.
    // Without `reopen` the selection is only shown again.
    if (reopen)
        Q_EMIT changeMarkCleared();
    // Rows change without opening or closing a recipe; the selection is set afterwards.
    m_filling = true;
    followChanges();
    // -1, or an entry that is not shown, clears the selection.
    CookListView->selectRow(SelectIndex >= 0 ? rowOfEntry(SelectIndex) : -1);
    m_filling = false;
    if (reopen)
        CookListViewSelectItem();
    Q_EMIT countChanged(CountText());
    if (reopen)
        Q_EMIT changeMarkCleared();
}

void TRecipeListPanel::RefreshEntry(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    if (canFollowChanges()) {
        // The previous value is restored because this can run while a refill or another update
        // already holds m_filling.
        const bool filling = m_filling;
        m_filling = true;
        followChanges();
        m_filling = filling;
        Q_EMIT countChanged(CountText());
        return;
    }
    // The rows cannot follow (unsorted since a refill, say): the entry's
    // rows are brought up to date where they stand, and the next change
    // refills.
    m_rowsKey = NoOrder;
    const TCookItem &item = m_items.at(index);
    QList<TListRow> &rows = m_model->rows();
    for (int r = 0; r < rows.size(); ++r) {
        TListRow &row = rows[r];
        if (row.index != index)
            continue;
        row.imageIndex = item.ImageIndex;
        // Only the cells the row has are rewritten, up to the current column count, and the row
        // keeps its place even where a sort would move it.
        for (int c = 0; c < row.texts.size() && c < m_model->captions().size(); ++c)
            row.texts[c] = ListRows::CellText(item, m_model->captions().at(c));
        m_model->rowChanged(r);
    }
}

int TRecipeListPanel::SelectedIndex() const
{
    return CatalogueIndexAt(CookListView->selectedRow());
}

bool TRecipeListPanel::SelectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    if (!index.isValid())
        return false;
    CookListView->selection()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                           | QItemSelectionModel::Rows);
    // The selection model can refuse the move, for example through the guard set by
    // SetSelectionGuard; the row is then not selected and false is returned.
    if (CookListView->selectedRow() != row)
        return false;
    CookListView->currentView()->scrollTo(index, QAbstractItemView::EnsureVisible);
    return true;
}

int TRecipeListPanel::FindCaption(const QString &caption) const
{
    const QList<TListRow> &rows = m_model->rows();
    // The first shown row whose entry's caption equals `caption` exactly, or -1.
    for (int r = 0; r < rows.size(); ++r) {
        const int i = rows.at(r).index;
        if (i >= 0 && i < m_items.size() && m_items.at(i).Caption == caption)
            return r;
    }
    return -1;
}

QList<int> TRecipeListPanel::ListedIndexes() const
{
    QList<int> out;
    const QList<TListRow> &rows = m_model->rows();
    out.reserve(rows.size());
    for (const TListRow &row : rows)
        out.append(row.index);
    return out;
}

int TRecipeListPanel::RowCount() const
{
    return m_model->rowCount();
}

int TRecipeListPanel::CatalogueIndexAt(int row) const
{
    const QList<TListRow> &rows = m_model->rows();
    return row >= 0 && row < rows.size() ? rows.at(row).index : -1;
}

void TRecipeListPanel::CookListViewSelectItem()
{
    // Selection changes during refills are not reported.
    if (m_filling)
        return;
    const int index = SelectedIndex();
    if (index >= 0)
        Q_EMIT recipeSelected(index);
    else
        Q_EMIT recipeDeselected();
}

void TRecipeListPanel::CookListViewColumnClick(int column)
{
    // A second click on the sort column reverses it, while a new column starts ascending. Example:
    // clicking column 2 twice gives key 3, then -3.
    if (column == fColumnToSort) {
        fSortAscend = !fSortAscend;
    } else {
        fSortAscend = true;
        fColumnToSort = column;
    }
    SortByKey(fSortAscend ? column + 1 : -(column + 1));
}

void TRecipeListPanel::SortByKey(int key)
{
    // The selected row moves with its recipe; selecting it again would
    // reopen the recipe and lose unsaved edits.
    m_model->reorder(ListRows::SortOrder(m_model->rows(), m_model->captions(), key, m_options.m_USE_ICONSORT));
    // An unknown order stays unknown after a sort. Otherwise the key is recorded together with the
    // icon option it was sorted under, for canFollowChanges.
    if (m_rowsKey != NoOrder) {
        m_rowsKey = key;
        m_rowsIconSort = m_options.m_USE_ICONSORT;
    }
    // Keeps the selected recipe in view after it has moved.
    const int row = CookListView->selectedRow();
    if (row >= 0)
        CookListView->currentView()->scrollTo(m_model->index(row, 0));
}

void TRecipeListPanel::ReapplySort()
{
    // Nothing to do when no column was clicked, since the rows are already in catalogue order
    // after a refill.
    if (fColumnToSort != -1)
        SortByKey(fSortAscend ? fColumnToSort + 1 : -(fColumnToSort + 1));
}

void TRecipeListPanel::tbtnReportClick(int tag)
{
    if (tag < 0 || tag > 3)
        return;
    // Checking the button fires idToggled, which calls this method again. By then the button is
    // already checked, so setChecked changes nothing and the recursion stops after one round.
    if (QAbstractButton *b = m_styleButtons->button(tag))
        b->setChecked(true);
    CookListView->setStyle(static_cast<TCookListView::Style>(tag));
}

int TRecipeListPanel::ViewStyle() const
{
    // -1 while no button is pressed, as at start before the settings press one.
    return m_styleButtons->checkedId();
}

void TRecipeListPanel::SetLargeImages(bool large)
{
    CookListView->setLargeRowIcons(large);
}

void TRecipeListPanel::SetGridLines(bool on)
{
    CookListView->setGridLines(on);
}

void TRecipeListPanel::ChangeFontSize(int pointSize)
{
    QFont f = CookListView->font();
    f.setPointSize(pointSize);
    CookListView->setListFont(f);
}

QStringList TRecipeListPanel::GroupChoices() const
{
    // Distinct non-empty groups, spelled as first met, whatever the filter.
    QStringList groups;
    // Groups that differ only in case count as one, spelled as first met: "Soup" followed by
    // "soup" gives only "Soup".
    QSet<QString> seen;
    for (const TCookItem &item : m_items) {
        if (item.Group.isEmpty())
            continue;
        const QString key = item.Group.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        groups.append(item.Group);
    }
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorted in Japanese collation ignoring case; the stable sort keeps the first-met order among
    // names the collator finds equal.
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return groups;
}

void TRecipeListPanel::ComboBoxGroupDropDown()
{
    const QString shown = ComboBoxGroup->currentText();
    // Signals are blocked while the entries are rebuilt, so the clearing does not count as a
    // change of group.
    const QSignalBlocker block(ComboBoxGroup);
    ComboBoxGroup->clear();
    ComboBoxGroup->addItem(AllGroups);
    ComboBoxGroup->addItems(GroupChoices());
    const int at = ComboBoxGroup->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A group that no longer exists falls back to the all-groups entry. m_shownGroup still names
    // the old group, so the next catalogue change refills.
    ComboBoxGroup->setCurrentIndex(at >= 0 ? at : 0);
}

void TRecipeListPanel::ComboBoxGroupChange()
{
    // The refill drops the open recipe: a refusal keeps the list as it is.
    if (!CookListView->selection()->askToLeave()) {
        const QSignalBlocker block(ComboBoxGroup);
        const int at = ComboBoxGroup->findText(m_shownGroup, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Puts back the group the rows were built for, or the all-groups entry if that text is no
        // longer offered.
        ComboBoxGroup->setCurrentIndex(at >= 0 ? at : 0);
        return;
    }
    SetCookItems(-1);
    Q_EMIT groupFilterChanged();
}

QString TRecipeListPanel::GroupFilter() const
{
    return ComboBoxGroup->currentText();
}

void TRecipeListPanel::SetSelectionGuard(std::function<bool()> guard)
{
    CookListView->selection()->setGuard(std::move(guard));
}

void TRecipeListPanel::SetContextMenu(QMenu *menu)
{
    m_contextMenu = menu;
}

void TRecipeListPanel::SetBottomBar(QWidget *bar)
{
    m_bottom->addWidget(bar);
}

void TRecipeListPanel::AddSidePanel(QWidget *panel)
{
    // The panel goes just before the list, so panels added in turn line up ahead of it; the list
    // keeps stretch 1 and the new panel 0.
    const int at = m_middle->indexOf(CookListView);
    m_middle->insertWidget(at, panel);
    m_middle->setStretchFactor(at, 0);
    m_middle->setStretchFactor(at + 1, 1);
}

void TRecipeListPanel::miUpdateClick(TProgressForm *progress, const std::function<void()> &rescan)
{
    // The update reloads the list and closes the open recipe; a refusal leaves everything
    // untouched.
    if (!CookListView->selection()->askToLeave())
        return;
    TProgressScope scope(progress, this, QStringLiteral("更新中..."));
    Q_EMIT updateEnabledChanged(false);
    try {
        // Remembered as a catalogue index, so that entry is selected again after the refill if it
        // still has that index.
        const int remembered = SelectedIndex();
        // Rebuilding the columns marks the row order unknown; SetCookItems then starts from
        // catalogue order and ReapplySort restores the chosen sort.
        BuildListColumns();
        if (rescan)
            rescan();
        SetCookItems(remembered);
        ReapplySort();
        Q_EMIT refreshed();
    } catch (const std::exception &) {
    }
    // Lets queued paint and layout work run before the command is enabled again, without handling
    // user input yet.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Q_EMIT updateEnabledChanged(true);
}
