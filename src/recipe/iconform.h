#pragma once

#include <QWidget>
#include <functional>

class QScrollArea;
class TIconBox;
class TIconLists;

// The icon picker: a small borderless pop-up with one cell per recipe icon.
// It hands the picked icon to the icon box of the window that opened it
// (`Mode` 0: the attribute dialog, 1: the new-recipe wizard) and closes; it
// also closes, picking nothing, as soon as the user clicks elsewhere or
// presses Escape. The cells are made once: icons added later show only
// after the next start.
class TIconForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int ScrollBoxWidth = 234;
    static constexpr int Pitch = 35;

    using BackImageSource = std::function<QPixmap()>;
    TIconForm(const TIconLists &icons, BackImageSource backImage, QWidget *parent = nullptr);

    // Builds the cells from the icons loaded at this moment.
    void FormCreate();
    // The icon box that receives a pick in each mode.
    void SetTarget(int mode, TIconBox *box);
    // Shows the picker above `owner` with its top-left corner at `topLeft`
    // (kept on the screen), without modality.
    void PopupAt(QWidget *owner, const QPoint &topLeft, int mode);
    // A click on the cell of that icon.
    void CellClick(int index);

    int Mode = 0;
    int CellCount() const { return int(m_cells.size()); }
    QWidget *Cell(int index) const { return m_cells.value(index); }
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *PaintBox1 = nullptr;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusCell(int index);
    void closeToOwner();

    const TIconLists &m_icons;
    BackImageSource m_backImage;
    TIconBox *m_targets[2] = {};
    QList<QWidget *> m_cells;
    int m_perRow = 6;
    friend class TIconCell;
};
