/*
 * Implements the icon picker, a borderless tool window whose scroll area holds one 34 by 34 cell
 * for each icon in the icon lists. FormCreate lays out the cells in rows. PopupAt places the
 * window on screen, records the mode and focuses the current icon. A click, Space or Return on a
 * cell calls CellClick, which puts that icon into the icon frame registered for the mode with
 * SetTarget and then closes the picker. Escape or deactivation closes it without changes. Cells
 * read m_perRow and ScrollBox1 from the form for arrow keys and scrolling.
 */
#include "recipe/iconform.h"

#include "base/backgroundbar.h"
#include "store/iconlists.h"
#include "recipe/attributewidgets.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The scroll box's canvas, tiled with the background picture.
class TTiledCanvas : public QWidget {
public:
    TTiledCanvas(TIconForm::BackImageSource source, QWidget *parent)
        : QWidget(parent), m_source(std::move(source))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // With an empty source function a null pixmap is passed.
        TileBackground(p, rect(), m_source ? m_source() : QPixmap());
    }

private:
    TIconForm::BackImageSource m_source;
};

} // namespace

// One 34 by 34 white cell with a single-line border and the icon centred.
class TIconCell : public QFrame {
public:
    TIconCell(TIconForm *form, int index, const QPixmap &icon, QWidget *parent)
        : QFrame(parent), m_form(form), m_index(index)
    {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        setFixedSize(34, 34);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("アイコン %1").arg(index));
        // The index is also stored as a dynamic property, as text such as "12".
        setProperty("IconIndex", QString::number(index));
        auto *picture = new QLabel(this);
        picture->setGeometry(1, 1, 32, 32);
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(icon);
        // Mouse events pass through the label, so the cell itself receives the click.
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_form->CellClick(m_index);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: m_form->CellClick(m_index); return;
        // Steps past either end fall out of range and focusCell ignores them; Left on cell 0 asks
        // for -1. Left on the first cell of a later row moves to the last cell of the row above.
        case Qt::Key_Left: m_form->focusCell(m_index - 1); return;
        case Qt::Key_Right: m_form->focusCell(m_index + 1); return;
        // Up and Down step by m_perRow, so FormCreate must have run first.
        case Qt::Key_Up: m_form->focusCell(m_index - m_form->m_perRow); return;
        case Qt::Key_Down: m_form->focusCell(m_index + m_form->m_perRow); return;
        default: QFrame::keyPressEvent(event);
        }
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QFrame::focusInEvent(event);
        // A margin of one pixel keeps the whole cell, frame included, in view.
        m_form->ScrollBox1->ensureWidgetVisible(this, 1, 1);
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QFrame::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        if (hasFocus()) {
            QPainter p(this);
            p.setPen(palette().color(QPalette::Highlight));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            // The two nested rectangles draw a focus ring two pixels wide inside the cell.
            p.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }

private:
    TIconForm *m_form;
    int m_index;
};

namespace {

// A borderless tool window rather than a pop-up: assistive tools list pop-up
// windows nowhere, so the icons would be out of their reach.
constexpr Qt::WindowFlags PickerFlags = Qt::Tool | Qt::FramelessWindowHint;

} // namespace

TIconForm::TIconForm(const TIconLists &icons, BackImageSource backImage, QWidget *parent)
    : QWidget(parent, PickerFlags), m_icons(icons), m_backImage(std::move(backImage))
{
    setObjectName(QStringLiteral("IconForm"));
    setAccessibleName(QStringLiteral("アイコン選択"));
    // The scroll area fills the window and never scrolls sideways. The canvas is resizable, so its
    // width follows the viewport and its height comes from the minimum height FormCreate sets.
    setFixedSize(236, 217);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(0, 0, 236, 217);
    ScrollBox1->setFrameShape(QFrame::Panel);
    ScrollBox1->setFrameShadow(QFrame::Sunken);
    ScrollBox1->setLineWidth(1);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setWidgetResizable(true);
    PaintBox1 = new TTiledCanvas(m_backImage, ScrollBox1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    ScrollBox1->setWidget(PaintBox1);
}

void TIconForm::FormCreate()
{
    // Earlier cells are deleted first, so FormCreate can run again after the icon list changes.
    qDeleteAll(m_cells);
    m_cells.clear();
    int x = 1;
    int y = 1;
    int bottom = 0;
    m_perRow = 0;
    int inRow = 0;
    for (int i = 0; i < m_icons.count(); ++i) {
        auto *cell = new TIconCell(this, i, m_icons.icon32(i), PaintBox1);
        cell->setObjectName(QStringLiteral("IconCell%1").arg(i));
        cell->move(x, y);
        bottom = y + cell->height();
        m_cells.append(cell);
        ++inRow;
        x += Pitch;
        // A row ends once the next x would pass ScrollBoxWidth - 30; x then goes back to 1 and y
        // moves down by one pitch.
        if (ScrollBoxWidth - 30 < x) {
            x = 1;
            y += Pitch;
            m_perRow = qMax(m_perRow, inRow);
            inRow = 0;
        }
    }
    // The widest row counts, including a last row that is not full, and the value is at least 1.
    m_perRow = qMax(qMax(m_perRow, inRow), 1);
    // The canvas reaches one pixel below the last cell; with no icons, bottom stays 0.
    PaintBox1->setMinimumHeight(bottom + 1);
}

void TIconForm::SetTarget(int mode, TIconBox *box)
{
    // Other modes are ignored, and a second call for the same mode replaces the frame.
    if (mode == 0 || mode == 1)
        m_targets[mode] = box;
}

void TIconForm::PopupAt(QWidget *owner, const QPoint &topLeft, int mode)
{
    // A pop-up belongs to the window it opens over, so a modal dialog
    // does not block it.
    if (owner && parentWidget() != owner->window())
        setParent(owner->window(), PickerFlags);
    Mode = mode;
    QPoint at = topLeft;
    QScreen *screen = QGuiApplication::screenAt(topLeft);
    if (!screen && owner)
        screen = owner->screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // The window is clamped inside the available area. With x running from 0 to 1919 and a
        // width of 236, the largest x is 1684, so a requested 1800 becomes 1684. qMax keeps the
        // upper bound from falling below the left edge when the window is wider than the area.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - width() + 1)));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - height() + 1)));
    }
    move(at);
    // The picker always opens scrolled to the top; focusing a cell below then scrolls that cell
    // into view.
    ScrollBox1->verticalScrollBar()->setValue(0);
    show();
    raise();
    activateWindow();
    // The keyboard starts on the icon chosen now, else on the first one.
    int current = -1;
    if (mode == 0 || mode == 1) {
        if (TIconBox *box = m_targets[mode])
            current = box->IndexText().toInt();
    }
    // A frame holding "-1", or an index past the last cell, starts the keyboard on cell 0.
    focusCell(current >= 0 && current < CellCount() ? current : 0);
}

void TIconForm::focusCell(int index)
{
    if (index >= 0 && index < CellCount())
        m_cells.at(index)->setFocus(Qt::OtherFocusReason);
}

void TIconForm::CellClick(int index)
{
    // With any other mode, the click only closes the picker.
    if (Mode == 0 || Mode == 1) {
        if (TIconBox *box = m_targets[Mode])
            box->setIcon(m_icons.icon32(index), QString::number(index));
    }
    closeToOwner();
}

void TIconForm::closeToOwner()
{
    close();
    // The window that opened the picker takes the keyboard back.
    if (QWidget *owner = parentWidget()) {
        owner->activateWindow();
        if (Mode == 0 || Mode == 1) {
            if (TIconBox *box = m_targets[Mode])
                box->setFocus(Qt::OtherFocusReason);
        }
    }
}

bool TIconForm::event(QEvent *event)
{
    // Like the pop-up it stands for: gone as soon as the user turns to
    // another window, picking nothing.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void TIconForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeToOwner();
        return;
    }
    QWidget::keyPressEvent(event);
}
