/*
 * Sets up the hand-drawn memo: a row of exclusive tool buttons, a column of colour swatches, and a
 * hidden line edit that floats over the drawing canvas. One event filter catches the canvas's
 * mouse presses, moves and releases and hands each point to m_painter with the canvas bitmap,
 * repainting the canvas after each. The button group's ids are TPaintMode values, so the checked
 * button sets m_painter's mode and the canvas cursor, and the clicked swatch sets its colour. In
 * text mode a press opens the line edit at that point, and Return or Enter writes its text into
 * the bitmap. Whenever m_painter reports a change, or text is written, the panes are marked
 * changed.
 */
#include "editing/drawmemo.h"

#include "recipe/memocanvas.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grey frame runs to width-1 and height-1, so for a 30×14 icon it covers pixels 0 to 29 and 0
// to 13 and stays inside the pixmap.
QIcon swatchIcon(const QColor &colour, const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

// The pixmap takes the label's current size, so the label needs its final size before the first
// call; buildColours fixes it at 44×22 first.
void showColour(QLabel *swatch, const QColor &colour)
{
    QPixmap pixmap(swatch->size());
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    p.end();
    swatch->setPixmap(pixmap);
}

} // namespace

TDrawMemo::TDrawMemo(TRecipeHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_panes(host.panes()), m_canvas(host.panes()->imgDraw)
{
    buildTools();
    buildColours();

    // As a child of the canvas, the box is placed in canvas coordinates, the same ones the mouse
    // positions arrive in.
    EditText = new QLineEdit(m_canvas);
    EditText->setObjectName(QStringLiteral("EditText"));
    EditText->setAccessibleName(QStringLiteral("手書きメモの文字"));
    EditText->setFont(m_host.hostWindow()->font());
    EditText->resize(150, EditText->sizeHint().height());
    EditText->hide();
    // Both filters lead to eventFilter: keys typed into the box, and every mouse event of the
    // canvas.
    EditText->installEventFilter(this);
    m_canvas->installEventFilter(this);
    // The arrow matches the pen, the tool that is checked at start.
    m_canvas->setCursor(Qt::ArrowCursor);
}

void TDrawMemo::buildTools()
{
    auto *layout = new QHBoxLayout(m_panes->MemoTools);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    const struct {
        TPaintMode mode;
        const char16_t *name;
        const char16_t *caption;
        const char16_t *icon;
    } tools[] = {
        {TPaintMode::mPen, u"SpeedButtonPen", u"ペン", u":/small/pen.png"},
        {TPaintMode::mEraser, u"SpeedButtonEraser", u"消しゴム", u":/small/eraser.png"},
        {TPaintMode::mLine, u"SpeedButtonLine", u"直線", u":/editing/line.png"},
        {TPaintMode::mCircle, u"SpeedButtonCircle", u"楕円", u":/editing/ellipse.png"},
        {TPaintMode::mSquare, u"SpeedButtonSquare", u"四角形", u":/editing/rectangle.png"},
        {TPaintMode::mRoundRect, u"SpeedButtonRoundRect", u"角丸四角形", u":/editing/roundrect.png"},
        {TPaintMode::mBrush, u"SpeedButtonBrush", u"塗りつぶし", u":/editing/fill.png"},
        {TPaintMode::mText, u"SpeedButtonText", u"文字", u":/editing/text.png"},
    };
    for (const auto &t : tools) {
        auto *button = new QToolButton(m_panes->MemoTools);
        button->setObjectName(QString::fromUtf16(t.name));
        const QString caption = QString::fromUtf16(t.caption);
        button->setToolTip(caption);
        button->setAccessibleName(caption);
        button->setIcon(QIcon(QString::fromUtf16(t.icon)));
        button->setIconSize(QSize(16, 16));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(25, 25);
        button->setFocusPolicy(Qt::TabFocus);
        // The id is the paint mode, which SpeedButton3Click turns back into a TPaintMode.
        m_tools->addButton(button, int(t.mode));
        ToolButtons.append(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    // The pen is checked before the signals below are connected, so SpeedButton3Click does not run
    // while EditText does not exist yet.
    ToolButtons.first()->setChecked(true);
    // The state as well as the click: assistive tools toggle a button
    // without clicking it, and a click on the pressed tool still closes the
    // text box.
    connect(m_tools, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *button, bool checked) {
        // Only the newly checked button counts; the toggle of the one losing its check is ignored.
        if (checked)
            SpeedButton3Click(button);
    });
    // A click that also toggles runs SpeedButton3Click twice, which is harmless: it only hides the
    // box and sets the mode and cursor again.
    connect(m_tools, &QButtonGroup::buttonClicked, this, &TDrawMemo::SpeedButton3Click);
}

void TDrawMemo::buildColours()
{
    auto *layout = new QVBoxLayout(m_panes->MemoColors);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *caption = new QLabel(QStringLiteral("選択色"), m_panes->MemoColors);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    SelectedColorSwatch = new QLabel(m_panes->MemoColors);
    SelectedColorSwatch->setObjectName(QStringLiteral("SelectedColor"));
    SelectedColorSwatch->setAccessibleName(QStringLiteral("選択色"));
    SelectedColorSwatch->setFixedSize(44, 22);
    // Shows m_painter's starting colour before any swatch is clicked.
    showColour(SelectedColorSwatch, m_painter.fSelectedColor);
    layout->addWidget(SelectedColorSwatch, 0, Qt::AlignHCenter);

    auto *group = new QGroupBox(QStringLiteral("色"), m_panes->MemoColors);
    group->setObjectName(QStringLiteral("GroupBoxColors"));
    auto *swatches = new QVBoxLayout(group);
    swatches->setContentsMargins(4, 4, 4, 4);
    swatches->setSpacing(2);
    const struct {
        QColor colour;
        const char16_t *name;
    } colours[] = {
        {QColor(0, 0, 0), u"黒"},         {QColor(255, 255, 255), u"白"},   {QColor(128, 128, 128), u"灰色"},
        {QColor(0, 0, 255), u"青"},       {QColor(255, 0, 0), u"赤"},       {QColor(255, 255, 0), u"黄"},
        {QColor(0, 128, 0), u"緑"},       {QColor(255, 0, 255), u"赤紫"},   {QColor(0, 255, 255), u"水色"},
    };
    for (const auto &c : colours) {
        auto *swatch = new QToolButton(group);
        const QString name = QString::fromUtf16(c.name);
        swatch->setObjectName(QStringLiteral("ColorSwatch_") + name);
        swatch->setAccessibleName(name);
        swatch->setToolTip(name);
        // The colour travels with the button and is read back in Panel18Click.
        swatch->setProperty("swatchColour", c.colour);
        swatch->setIcon(swatchIcon(c.colour, QSize(30, 14)));
        swatch->setIconSize(QSize(30, 14));
        swatch->setAutoRaise(true);
        swatch->setFixedSize(36, 20);
        swatch->setFocusPolicy(Qt::TabFocus);
        // Capturing the button lets one slot serve all nine swatches.
        connect(swatch, &QToolButton::clicked, this, [this, swatch] { Panel18Click(swatch); });
        ColorButtons.append(swatch);
        swatches->addWidget(swatch, 0, Qt::AlignHCenter);
    }
    layout->addWidget(group);
    layout->addStretch(1);
}

// Hides the text box without writing its text, so text not confirmed with Enter is dropped when
// the tool changes.
void TDrawMemo::SpeedButton3Click(QAbstractButton *button)
{
    EditText->hide();
    m_painter.fPaintMode = TPaintMode(m_tools->id(button));
    switch (m_painter.fPaintMode) {
    case TPaintMode::mText:
    case TPaintMode::mEraser:
        m_canvas->setCursor(Qt::IBeamCursor);
        break;
    case TPaintMode::mPen:
        m_canvas->setCursor(Qt::ArrowCursor);
        break;
    case TPaintMode::mLine:
    case TPaintMode::mCircle:
    case TPaintMode::mSquare:
    case TPaintMode::mRoundRect:
        m_canvas->setCursor(Qt::CrossCursor);
        break;
    // Reached by the fill tool and by any mode not listed.
    default:
        m_canvas->unsetCursor();
        break;
    }
}

void TDrawMemo::Panel18Click(QToolButton *swatch)
{
    m_painter.fSelectedColor = swatch->property("swatchColour").value<QColor>();
    showColour(SelectedColorSwatch, m_painter.fSelectedColor);
}

void TDrawMemo::markWritten()
{
    // Both flags are set together on every change made through this class.
    m_panes->SetChanged();
    m_panes->fOrAnythingWrite = true;
}

void TDrawMemo::imgDrawMouseDown(const QPoint &at)
{
    // With no catalogue entry selected (index below zero), or while a stroke is still in progress,
    // a press does nothing.
    if (m_host.SelectedCatalogueIndex() < 0 || m_painter.isDrawing())
        return;
    const bool changed = m_painter.mouseDown(m_canvas->bitmap(), at);
    if (m_painter.fPaintMode == TPaintMode::mText) {
        // The box opens 9 pixels above the press point and is cleared, so text left from an
        // earlier press does not come back.
        EditText->move(at.x(), at.y() - 9);
        EditText->clear();
        EditText->show();
        EditText->raise();
        EditText->setFocus();
    }
    m_canvas->update();
    if (changed)
        markWritten();
}

void TDrawMemo::imgDrawMouseMove(const QPoint &at)
{
    // Moves without a stroke in progress, such as plain hovering, are dropped; the filter still
    // consumes them.
    if (!m_painter.isDrawing())
        return;
    m_painter.mouseMove(m_canvas->bitmap(), at);
    m_canvas->update();
}

void TDrawMemo::imgDrawMouseUp(const QPoint &at)
{
    if (!m_painter.isDrawing())
        return;
    const bool changed = m_painter.mouseUp(m_canvas->bitmap(), at);
    m_canvas->update();
    if (changed)
        markWritten();
}

// Any other key returns false, so the line edit handles it as usual.
bool TDrawMemo::EditTextKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The text is drawn in the line edit's own font and text colour, not in fSelectedColor; empty
    // text still marks the memo changed.
    m_painter.writeText(m_canvas->bitmap(), EditText->text(), EditText->font(),
                        EditText->palette().color(QPalette::Text));
    m_canvas->update();
    markWritten();
    EditText->hide();
    return true;
}

bool TDrawMemo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditText && event->type() == QEvent::KeyPress)
        return EditTextKeyPress(static_cast<QKeyEvent *>(event)->key());
    if (watched == m_canvas) {
        switch (event->type()) {
        // Any mouse button starts a stroke, and returning true keeps the canvas's own mouse
        // handlers from seeing the event.
        case QEvent::MouseButtonPress:
            imgDrawMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseMove:
            imgDrawMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            imgDrawMouseUp(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
