#pragma once

#include "list/listrows.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>

class TIconLists;

// The rows of the recipe list for the views. Row colours follow the row's
// position, so they stay right after sorting.
class TCookListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum { CatalogueIndexRole = Qt::UserRole + 1 };

    explicit TCookListModel(const TIconLists &icons, QObject *parent = nullptr);

    void setColumns(const QStringList &captions);
    const QStringList &captions() const { return m_captions; }
    void setRows(QList<TListRow> rows);
    QList<TListRow> &rows() { return m_rows; }
    const QList<TListRow> &rows() const { return m_rows; }
    // Puts the rows in a new order (entry i = old position of the row that
    // goes to position i); selection and current row move with their rows.
    void reorder(const QList<int> &order);
    // The texts and icon of one row were changed through rows().
    void rowChanged(int row);
    // One row in, out or to another place (`to`: its position afterwards);
    // selection and current row stay with their recipes.
    void insertRowAt(int row, TListRow value);
    void removeRowAt(int row);
    void moveRowTo(int from, int to);
    // The icon lists grew or changed: icons are fetched again.
    void iconsChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static QColor RowColour(int row, int column);

private:
    const QIcon &rowIcon(int imageIndex) const;

    const TIconLists &m_icons;
    // One icon per image index, built on first use: data() is asked for
    // every visible row on every repaint.
    mutable QList<QIcon> m_iconCache;
    QStringList m_captions;
    QList<TListRow> m_rows;
};
