/*
 * Shows one recipe model through two views in a stack: a tree view for the report style, and a
 * list view for the list, large-icon and small-icon styles. Both views share one delegate and one
 * guarded selection model. The selection model asks a guard callback before the selected row
 * changes and, on refusal, keeps both the selection and the current row. The stacked widget
 * filters events on both views so that each key or mouse press clears a remembered refusal.
 * setStyle switches the page, reconfigures the list view, lays it out again and carries focus and
 * scroll position over.
 */
#include "list/cooklistview.h"

#include "base/colors.h"
#include "list/cooklistmodel.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

namespace {

// Paints the cell background from the model (row colours) and, when asked,
// the grid lines of the report style.
class TCookListDelegate : public QStyledItemDelegate {
public:
    // Keeps the view so each size and paint request reads its current style and grid-line setting;
    // a style switch needs no change to the delegate.
    TCookListDelegate(const TCookListView *view, QObject *parent)
        : QStyledItemDelegate(parent), m_view(view)
    {
    }
    // Every first cell keeps room for an icon of the view's size, with or
    // without one: the views take the size of all rows from the first.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Adds the decoration only in column 0 and only when the option carries a valid decoration
        // size; a cell that already has an icon is left as it is.
        if (index.column() == 0 && !(option->features & QStyleOptionViewItem::HasDecoration)
            && option->decorationSize.isValid())
            option->features |= QStyleOptionViewItem::HasDecoration;
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base hint already holds text, icon and margins; the cases below only adjust it.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        switch (m_view->style()) {
        // With LargeIconGrid at 80×70 the size is at least 76×66 and at most 80×70: a 50×90 hint
        // becomes 76×90 and then 76×70.
        case TCookListView::LargeIcon:
            // Large icons sit in cells of the grid, whatever their caption.
            size = size.expandedTo(TCookListView::LargeIconGrid - QSize(4, 4))
                       .boundedTo(TCookListView::LargeIconGrid);
            break;
        case TCookListView::List:
        case TCookListView::SmallIcon: {
            // Items share one size (asking each of 50,000 rows would take
            // long): as wide as the widest name needs.
            const QString text = index.data(Qt::DisplayRole).toString();
            // Swaps this row's own text width for the widest: a base width of 120 with 80 of text
            // and a widest name of 150 gives 120 − 80 + 150 = 190.
            size.setWidth(size.width() - option.fontMetrics.horizontalAdvance(text)
                          + widestName(option, index.model()));
            break;
        }
        // The report keeps the base hint; its rows are made uniform by setUniformRowHeights in the
        // constructor.
        case TCookListView::Report:
            break;
        }
        return size;
    }
    // The rows changed: the widest name is measured again when needed.
    void forgetWidest() { m_widest = -1; }
    // Grid lines are drawn after the base painting so they lie over background and text; each cell
    // draws its bottom and right edges, and the neighbouring cells' edges close the grid.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (m_view->gridLines() && m_view->style() == TCookListView::Report) {
            // save and restore keep the grey pen from reaching later painting through the shared
            // painter.
            painter->save();
            painter->setPen(QColor(192, 192, 192));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

private:
    // Measuring 50,000 names as text takes long; the sum of their
    // characters' advances (kept per character) is as wide or a little wider.
    int widestName(const QStyleOptionViewItem &option, const QAbstractItemModel *model) const
    {
        // Measures again when the cache was cleared or the font differs from the one measured
        // with, as after setListFont.
        if (m_widest < 0 || m_widestFont != option.font) {
            m_widest = 0;
            m_widestFont = option.font;
            // The per-character cache lives only for this pass and is built anew on each
            // remeasure.
            QHash<char16_t, int> advances;
            // Reads the column-0 display text of every row; on an empty model the widest stays 0.
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString name = model->index(row, 0).data().toString();
                int width = 0;
                for (const QChar c : name) {
                    auto it = advances.find(c.unicode());
                    if (it == advances.end())
                        it = advances.insert(c.unicode(), option.fontMetrics.horizontalAdvance(c));
                    width += *it;
                }
                m_widest = qMax(m_widest, width);
            }
        }
        return m_widest;
    }

    // Not owned: the delegate is created with the list widget as its parent.
    const TCookListView *m_view;
    // mutable so the const sizeHint can fill the cache; -1 means not measured yet.
    mutable int m_widest = -1;
    mutable QFont m_widestFont;
};

} // namespace

// Takes the first selected row, or -1 when no row is selected.
int TGuardedSelectionModel::selectedRow() const
{
    const QModelIndexList rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// The flag lets the overridden setCurrentIndex and select pass straight through without asking the
// guard; ClearAndSelect with Rows replaces any selection with the row of index.
void TGuardedSelectionModel::selectUnguarded(const QModelIndex &index)
{
    m_unguarded = true;
    setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_unguarded = false;
}

// Predicts the outcome from the flags before anything changes. With row 3 selected: Clear|Select
// of row 5 gives 5, Deselect of a range holding row 3 gives -1, Toggle of row 3 gives -1 and
// Toggle of row 7 gives 7, and Clear alone gives -1.
int TGuardedSelectionModel::rowAfter(const QItemSelection &selection,
                                     QItemSelectionModel::SelectionFlags command) const
{
    const int before = selectedRow();
    int after = before;
    if (command & QItemSelectionModel::Clear)
        after = -1;
    if (command & QItemSelectionModel::Select) {
        if (!selection.isEmpty())
            after = selection.first().top();
    } else if (command & QItemSelectionModel::Deselect) {
        if (before >= 0 && selection.contains(model()->index(before, 0)))
            after = -1;
    } else if (command & QItemSelectionModel::Toggle) {
        if (!selection.isEmpty())
            after = selection.first().top() == before ? -1 : selection.first().top();
    }
    return after;
}

bool TGuardedSelectionModel::allowed(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    // Passes unasked while unguarded, with no guard set, or while the guard is being asked, so
    // selection calls made during that call are not asked about again.
    if (m_unguarded || !m_guard || m_asking)
        return true;
    const int after = rowAfter(selection, command);
    if (after == selectedRow())
        return true;
    // A key press moves the current row and then selects it again; one
    // refusal answers both, until the event is over.
    if (m_refusedRow != NoRefusal && m_refusedRow == after)
        return false;
    // m_asking is held for the length of the guard call for the re-entrant case above.
    m_asking = true;
    const bool yes = m_guard();
    m_asking = false;
    if (!yes) {
        // The refusal is kept for the target row and cleared by a zero-delay timer once control
        // returns to the event loop, or earlier by forgetRefusal on the next press.
        m_refusedRow = after;
        QTimer::singleShot(0, this, [this] { m_refusedRow = NoRefusal; });
    }
    return yes;
}

// NoUpdate moves only the current index, so it passes through unasked.
void TGuardedSelectionModel::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    // Keyboard moves come here with the selection command: a refusal leaves
    // the current row where it is too.
    if (command == QItemSelectionModel::NoUpdate || m_unguarded) {
        QItemSelectionModel::setCurrentIndex(index, command);
        return;
    }
    // An invalid index stands for an empty selection, which with Clear predicts no row.
    if (!allowed(index.isValid() ? QItemSelection(index, index) : QItemSelection(), command))
        return;
    // The base class may call the overridden select with the same command, which would ask a
    // second time; marking unguarded lets it through, and the previous flag value is then put
    // back.
    const bool wasUnguarded = m_unguarded;
    m_unguarded = true;
    QItemSelectionModel::setCurrentIndex(index, command);
    m_unguarded = wasUnguarded;
}

void TGuardedSelectionModel::select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    // Both overloads go through the one guarded path below.
    select(QItemSelection(index, index), command);
}

void TGuardedSelectionModel::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    // The row is read before asking, because it is needed to put the current row back after a
    // refusal.
    const int before = selectedRow();
    if (!allowed(selection, command)) {
        // A mouse press has already made the clicked row current; put the
        // current row back on the selected one.
        const QModelIndex keep = before >= 0 ? model()->index(before, qMax(0, currentIndex().column()))
                                             : QModelIndex();
        // With row 2 selected, a click on row 6 and a refusal leave row 6 current, so it is reset
        // to row 2 in its current column (0 when there is none) without touching the selection;
        // with nothing selected the current index is cleared.
        if (currentIndex() != keep) {
            m_unguarded = true;
            QItemSelectionModel::setCurrentIndex(keep, QItemSelectionModel::NoUpdate);
            m_unguarded = false;
        }
        return;
    }
    QItemSelectionModel::select(selection, command);
}

// Both views get the one model and selection model, so a row selected in one style stays selected
// in the others.
TCookListView::TCookListView(TCookListModel *model, QWidget *parent)
    : QStackedWidget(parent), m_model(model), m_report(new QTreeView(this)), m_icons(new QListView(this)),
      m_selection(new TGuardedSelectionModel(model, this))
{
    setObjectName(QStringLiteral("CookListView"));
    setAccessibleName(QStringLiteral("レシピ一覧"));
    auto *delegate = new TCookListDelegate(this, this);
    // Each of these signals can change a name or the set of rows, so the cached widest name is
    // dropped and the next size request measures it again.
    connect(model, &QAbstractItemModel::modelReset, this, [delegate] { delegate->forgetWidest(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [delegate] { delegate->forgetWidest(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [delegate] { delegate->forgetWidest(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [delegate] { delegate->forgetWidest(); });
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_report), static_cast<QAbstractItemView *>(m_icons)}) {
        view->setModel(model);
        view->setSelectionModel(m_selection);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setItemDelegate(delegate);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        view->setAccessibleName(QStringLiteral("レシピ一覧"));
        // The selection stays visible while the list does not have the focus.
        QPalette pal = view->palette();
        pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     pal.color(QPalette::Active, QPalette::HighlightedText));
        // The list's base takes the tooltip background, and its text colour is chosen by
        // TextColourOn for that background.
        pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
        pal.setColor(QPalette::Text, TextColourOn(pal.color(QPalette::ToolTipBase), pal.color(QPalette::Text)));
        view->setPalette(pal);
        // The filter goes on both the view and its viewport: key presses reach the view, and mouse
        // presses reach the viewport.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { Q_EMIT rowDoubleClicked(); });
        // Positions arrive in viewport coordinates and are sent on as global positions for the
        // menu.
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
            Q_EMIT contextMenuRequested(view->viewport()->mapToGlobal(pos));
        });
    }
    m_report->setObjectName(QStringLiteral("CookListViewReport"));
    // A flat table: no root decoration and no expanding, and uniform heights let the tree skip
    // measuring each row.
    m_report->setRootIsDecorated(false);
    m_report->setItemsExpandable(false);
    m_report->setUniformRowHeights(true);
    m_report->setAllColumnsShowFocus(true);
    // Qt's sorting is off; header clicks are only sent on as headerClicked for the owner to act
    // on.
    m_report->setSortingEnabled(false);
    m_report->header()->setSectionsClickable(true);
    m_report->header()->setSectionsMovable(false);
    m_report->header()->setStretchLastSection(false);
    m_report->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Narrow columns such as "画" (25) keep the width they were given.
    m_report->header()->setMinimumSectionSize(0);
    m_report->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_report->header(), &QHeaderView::sectionClicked, this, &TCookListView::headerClicked);

    m_icons->setObjectName(QStringLiteral("CookListViewIcons"));
    // One size for all items, whatever the first row holds (the delegate
    // makes it so).
    m_icons->setUniformItemSizes(true);
    // Adjust lays the items out again on each resize, so wrapping follows the width.
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);

    addWidget(m_report);
    addWidget(m_icons);
    // Does the first layout and shows the report page.
    setStyle(Report);
}

bool TCookListView::eventFilter(QObject *watched, QEvent *event)
{
    // Clears the refusal before the view handles the press, so the new press asks the guard again;
    // the event then goes on to the base filter.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        m_selection->forgetRefusal();
    return QStackedWidget::eventFilter(watched, event);
}

QAbstractItemView *TCookListView::currentView() const
{
    // The list view serves all three non-report styles.
    return m_style == Report ? static_cast<QAbstractItemView *>(m_report) : m_icons;
}

void TCookListView::setStyle(Style style)
{
    m_style = style;
    switch (style) {
    case Report:
        break;
    case List:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setFlow(QListView::TopToBottom);
        m_icons->setWrapping(true);
        break;
    case LargeIcon:
        m_icons->setViewMode(QListView::IconMode);
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setWordWrap(true);
        // Only large icons use a fixed grid, the same size the delegate bounds their items to.
        m_icons->setGridSize(LargeIconGrid);
        break;
    case SmallIcon:
        m_icons->setViewMode(QListView::ListMode);
        m_icons->setFlow(QListView::LeftToRight);
        m_icons->setWrapping(true);
        m_icons->setGridSize(QSize());
        break;
    }
    // Clears a grid left over from large icons for every other style, the report included.
    if (style != LargeIcon)
        m_icons->setGridSize(QSize());

    // Icon sizes are set before the layout below, which measures items through the delegate with
    // the new style.
    applyIconSizes();
    // The item sizes depend on the style: a view laid out under another
    // style (say, the report while large icons were shown) would keep
    // rows of the wrong height.
    currentView()->doItemsLayout();
    // Focus is read from the page about to be hidden and handed to the new page, so keyboard use
    // carries on.
    const bool hadFocus = currentWidget() && currentWidget()->hasFocus();
    setCurrentWidget(style == Report ? static_cast<QWidget *>(m_report) : m_icons);
    if (hadFocus)
        currentWidget()->setFocus();
    // The current row is shared by both views and is scrolled into sight on the new page.
    const QModelIndex current = m_selection->currentIndex();
    if (current.isValid())
        currentView()->scrollTo(current);
}

void TCookListView::applyIconSizes()
{
    // Report rows and list or small-icon items use 32 or 16 pixels by the setting; large icons use
    // 32 either way.
    const int rowIcon = m_largeRowIcons ? 32 : 16;
    m_report->setIconSize(QSize(rowIcon, rowIcon));
    m_icons->setIconSize(m_style == LargeIcon ? QSize(32, 32) : QSize(rowIcon, rowIcon));
}

void TCookListView::setLargeRowIcons(bool large)
{
    m_largeRowIcons = large;
    applyIconSizes();
}

// Only the report draws grid lines (see the delegate's paint), so only its viewport is repainted.
void TCookListView::setGridLines(bool on)
{
    m_gridLines = on;
    m_report->viewport()->update();
}

void TCookListView::setListFont(const QFont &font)
{
    // The delegate notices the new font by comparing fonts and measures the widest name again.
    m_report->setFont(font);
    m_icons->setFont(font);
}

void TCookListView::setColumnWidths(const QList<int> &widths)
{
    // Column i takes widths[i]; columns past the end of the list keep their width.
    for (int i = 0; i < widths.size(); ++i)
        m_report->header()->resizeSection(i, widths.at(i));
}

QList<int> TCookListView::columnWidths() const
{
    // One width per header section, in order, in the form setColumnWidths takes.
    QList<int> widths;
    for (int i = 0; i < m_report->header()->count(); ++i)
        widths.append(m_report->header()->sectionSize(i));
    return widths;
}

// A selection made by the program goes round the guard. An out-of-range row gives an invalid
// index, which is passed on but not scrolled to.
void TCookListView::selectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    m_selection->selectUnguarded(index);
    if (index.isValid())
        currentView()->scrollTo(index, QAbstractItemView::EnsureVisible);
}
