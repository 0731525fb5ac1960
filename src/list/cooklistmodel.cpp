/*
 * A flat table model of recipe rows, each a TListRow with per-column texts, an image index and a
 * catalogue index. setColumns sets the columns and also empties the rows. Rows come from setRows
 * or from single-row edits. Reordering, inserting, removing and moving go through Qt's begin/end
 * or layout signals, so views keep selection and the current index on their rows. Icons are built
 * on first use and cached per image index until iconsChanged runs or the icon count changes.
 */
#include "list/cooklistmodel.h"

#include "store/iconlists.h"

#include <QColor>

TCookListModel::TCookListModel(const TIconLists &icons, QObject *parent)
    : QAbstractTableModel(parent), m_icons(icons)
{
}

void TCookListModel::setColumns(const QStringList &captions)
{
    // Rows are dropped together with the captions, because their texts are laid out per column.
    beginResetModel();
    m_captions = captions;
    m_rows.clear();
    endResetModel();
}

void TCookListModel::setRows(QList<TListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TCookListModel::reorder(const QList<int> &order)
{
    // order must cover every row; a list of the wrong size is ignored.
    if (order.size() != m_rows.size())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newPosition(order.size());
    QList<TListRow> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        // newPosition inverts order. With order [2, 0, 1], old row 2 goes to position 0, so
        // newPosition becomes [1, 2, 0].
        newPosition[order.at(i)] = i;
        sorted.append(std::move(m_rows[order.at(i)]));
    }
    m_rows = std::move(sorted);
    // Persistent indexes are remapped between the two layout signals; views rely on this to keep
    // their selection on the moved rows.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(index.row() < newPosition.size() ? this->index(newPosition.at(index.row()), index.column())
                                                      : QModelIndex());
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TCookListModel::rowChanged(int row)
{
    if (row >= 0 && row < m_rows.size() && !m_captions.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_captions.size()) - 1));
}

void TCookListModel::insertRowAt(int row, TListRow value)
{
    // Positions out of range are clamped: -3 inserts at the front, and anything past the end
    // appends.
    row = qBound(0, row, int(m_rows.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insert(row, std::move(value));
    endInsertRows();
}

void TCookListModel::removeRowAt(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void TCookListModel::moveRowTo(int from, int to)
{
    // Only real moves inside the table go ahead; moving a row to its own position does nothing.
    if (from == to || from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return;
    // The model names the row it goes before, counted before the move.
    if (!beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to))
        return;
    // QList::move leaves the row at position to. For example, moving row 1 to 3 in A B C D gives A
    // C D B, and beginMoveRows was given destination 4 for this move.
    m_rows.move(from, to);
    endMoveRows();
}

void TCookListModel::iconsChanged()
{
    // Icons appear only in column 0, so only that column's decoration is reported as changed.
    m_iconCache.clear();
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, 0), {Qt::DecorationRole});
}

const QIcon &TCookListModel::rowIcon(int imageIndex) const
{
    // A change in the icon count empties every slot and resizes the cache, so new images get a
    // slot. data() checks the index range before calling this.
    if (m_iconCache.size() != m_icons.count()) {
        m_iconCache.clear();
        m_iconCache.resize(m_icons.count());
    }
    QIcon &icon = m_iconCache[imageIndex];
    // A null icon marks a slot not yet built. Both sizes are added so that the view can pick the
    // one that fits.
    if (icon.isNull()) {
        icon.addPixmap(m_icons.icon16(imageIndex));
        icon.addPixmap(m_icons.icon32(imageIndex));
    }
    return icon;
}

int TCookListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TCookListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QColor TCookListModel::RowColour(int row, int column)
{
    // The colour depends only on the displayed position: even rows are bluish and odd rows white,
    // and column 2 has its own pair. After a reorder, a row takes the colour of its new place.
    const bool even = row % 2 == 0;
    if (column == 2)
        return even ? QColor(230, 230, 255) : QColor(255, 255, 215);
    return even ? QColor(240, 240, 255) : QColor(255, 255, 255);
}

QVariant TCookListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TListRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // Only the first column has a tooltip, and it shows the same text as the cell.
        if (role == Qt::ToolTipRole && index.column() != 0)
            return {};
        // value() returns an empty string for columns past the end of the row's texts.
        return row.texts.value(index.column());
    case Qt::AccessibleTextRole:
        return row.texts.value(index.column());
    case Qt::DecorationRole:
        if (index.column() != 0 || row.imageIndex < 0 || row.imageIndex >= m_icons.count())
            return {};
        return rowIcon(row.imageIndex);
    case Qt::BackgroundRole:
        return RowColour(index.row(), index.column());
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case CatalogueIndexRole:
        return row.index;
    default:
        return {};
    }
}

QVariant TCookListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers are given; a section out of range gives an empty string.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return {};
}

Qt::ItemFlags TCookListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No editable flag is set, so views cannot edit cells in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
