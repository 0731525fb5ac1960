#pragma once

#include <QItemSelectionModel>
#include <QStackedWidget>
#include <functional>

class QAbstractItemView;
class QListView;
class QTreeView;
class TCookListModel;

// Asks before the selected row changes; a refusal leaves selection and
// current row where they were.
class TGuardedSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    using QItemSelectionModel::QItemSelectionModel;

    void setGuard(std::function<bool()> guard) { m_guard = std::move(guard); }
    // The same question for commands that refill the list (and so drop the
    // recipe shown); true when there is no guard.
    bool askToLeave() { return !m_guard || m_guard(); }
    // Selections made by the program itself (a refill) are not guarded.
    void selectUnguarded(const QModelIndex &index);
    int selectedRow() const;
    // A new key press or click starts a new question.
    void forgetRefusal() { m_refusedRow = NoRefusal; }

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;

private:
    // The row that would be selected after the command (-1: none).
    int rowAfter(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) const;
    // True when the command may run: it keeps the selected row, or the
    // guard allows the move.
    bool allowed(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command);

    std::function<bool()> m_guard;
    bool m_unguarded = false;
    bool m_asking = false;
    static constexpr int NoRefusal = -2;
    int m_refusedRow = NoRefusal;
};

// The recipe list (`CookListView`) in its four styles: report (columns),
// list, large icons and small icons, all over one model and one selection.
class TCookListView : public QStackedWidget {
    Q_OBJECT
public:
    enum Style { Report = 0, List = 1, LargeIcon = 2, SmallIcon = 3 };
    static constexpr QSize LargeIconGrid{80, 70};

    explicit TCookListView(TCookListModel *model, QWidget *parent = nullptr);

    void setStyle(Style style);
    Style style() const { return m_style; }
    void setLargeRowIcons(bool large);
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }
    void setListFont(const QFont &font);

    QTreeView *reportView() const { return m_report; }
    QListView *iconView() const { return m_icons; }
    QAbstractItemView *currentView() const;
    TGuardedSelectionModel *selection() const { return m_selection; }
    TCookListModel *model() const { return m_model; }

    void setColumnWidths(const QList<int> &widths);
    QList<int> columnWidths() const;
    int selectedRow() const { return m_selection->selectedRow(); }
    void selectRow(int row);

Q_SIGNALS:
    void headerClicked(int column);
    void rowDoubleClicked();
    void contextMenuRequested(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyIconSizes();

    TCookListModel *m_model;
    QTreeView *m_report;
    QListView *m_icons;
    TGuardedSelectionModel *m_selection;
    Style m_style = Report;
    bool m_largeRowIcons = true;
    bool m_gridLines = false;
};
