#pragma once

#include "list/listrows.h"

#include <QAbstractTableModel>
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
    // Tells the views that the rows changed order (after a sort).
    void rowsReordered();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static QColor RowColour(int row, int column);

private:
    const TIconLists &m_icons;
    QStringList m_captions;
    QList<TListRow> m_rows;
};
