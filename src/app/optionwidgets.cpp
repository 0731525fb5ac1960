/*
 * Custom controls for the options dialog. Each TOwnerDrawCombo passes the drawing of its popup
 * rows (through a private delegate) and of its closed field to one callback given at construction,
 * so one drawer covers both places. TSpinEdit accepts only ASCII digits with an optional leading
 * minus, and turns text into numbers through OptionChoices::NumberFieldValue within its range.
 * TColorSwatch shows a colour and replaces it through a replaceable chooser when clicked.
 * TPrintStyleButton draws its radio indicator, its caption and a page miniature from
 * DrawPrintStyleMiniature, and TMarginPicture draws a sample page for the margin fields.
 */
#include "app/optionwidgets.h"

#include "app/optionchoices.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace {

class TOwnerDrawDelegate : public QAbstractItemDelegate {
public:
    explicit TOwnerDrawDelegate(TOwnerDrawCombo *combo) : QAbstractItemDelegate(combo), m_combo(combo) {}

    // Saves and restores the painter around the callback, so pen and font changes made for one row
    // do not carry into the next.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->save();
        p->setFont(option.font);
        m_combo->drawItem(*p, option.rect, index.row(), option.state & QStyle::State_Selected);
        p->restore();
    }
    // Every row gets the combo's fixed item height; the width follows the view.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), m_combo->itemHeight()};
    }

private:
    TOwnerDrawCombo *m_combo;
};

} // namespace

// The minimum height is the item height plus 4, so a 20-pixel row gives a 24-pixel combo.
TOwnerDrawCombo::TOwnerDrawCombo(int itemHeight, DrawItem draw, QWidget *parent)
    : QComboBox(parent), m_itemHeight(itemHeight), m_draw(std::move(draw))
{
    setItemDelegate(new TOwnerDrawDelegate(this));
    setMinimumHeight(itemHeight + 4);
    setMaxVisibleItems(12);
}

void TOwnerDrawCombo::drawItem(QPainter &p, const QRect &rect, int index, bool highlighted) const
{
    if (m_draw)
        m_draw(p, rect, itemText(index), index, highlighted);
}

// The frame and arrow are drawn with the current text and icon cleared, so only the callback draws
// the current item. With no selection (index -1), only the empty frame is drawn. The item is
// highlighted when the combo has focus and its popup is not open.
void TOwnerDrawCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    painter.setClipRect(field);
    const bool focused = hasFocus() && !(view() && view()->isVisible());
    drawItem(painter, field, currentIndex(), focused);
}

// CorrectToNearestValue means that text still out of range when editing ends is corrected to the
// nearest allowed value.
TSpinEdit::TSpinEdit(int min, int max, QWidget *parent) : QSpinBox(parent)
{
    setRange(min, max);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

// interpretText commits typed text that has not yet been taken in, so a value typed just before OK
// is not lost.
int TSpinEdit::takeValue()
{
    interpretText();
    return value();
}

// An empty field or a lone "-" is Intermediate so typing can go on. A non-ASCII digit such as a
// full-width ５, or a minus anywhere but first, is Invalid. More than 9 characters is Invalid,
// which keeps toInt inside int range. In-range text is Acceptable; out-of-range text is
// Intermediate, so with range 5..72, "3" may still become "30".
QValidator::State TSpinEdit::validate(QString &text, int &) const
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u"-"_qs)
        return QValidator::Intermediate;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-')))
            return QValidator::Invalid;
    }
    if (t.size() > 9)
        return QValidator::Invalid;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

// fixup and valueFromText use the same conversion, so corrected text and the stored value always
// agree.
void TSpinEdit::fixup(QString &text) const
{
    text = QString::number(OptionChoices::NumberFieldValue(text, minimum(), maximum()));
}

int TSpinEdit::valueFromText(const QString &text) const
{
    return OptionChoices::NumberFieldValue(text, minimum(), maximum());
}

// Strong focus lets Tab reach the swatch. A click, or Space through QAbstractButton, runs choose.
// The default chooser returns false when the colour dialog is cancelled, since the result is then
// invalid.
TColorSwatch::TColorSwatch(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    chooseColor = [](TColor current, TColor *chosen, QWidget *owner) {
        const QColor c = QColorDialog::getColor(ToQColor(current), owner);
        if (!c.isValid())
            return false;
        *chosen = FromQColor(c);
        return true;
    };
    connect(this, &QAbstractButton::clicked, this, &TColorSwatch::choose);
}

// An equal colour returns early, so setting the same colour twice repaints once and emits
// colorChanged once.
void TColorSwatch::setColor(TColor color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged(color);
}

// chosen starts as the current colour. With no chooser set, or when it returns false, the colour
// stays as it was.
void TColorSwatch::choose()
{
    TColor chosen = m_color;
    if (chooseColor && chooseColor(m_color, &chosen, window()))
        setColor(chosen);
}

// The rectangle is shrunk by one pixel so the 1-pixel border stays inside the widget. Focus is
// shown as a dotted frame 2 pixels inside that border.
void TColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Dark));
    p.setBrush(ToQColor(m_color));
    p.drawRect(r);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(2, 2, -2, -2));
    }
}

TPrintStyleButton::TPrintStyleButton(int style, QWidget *parent) : QRadioButton(parent), m_style(style)
{
    setText(QStringLiteral("スタイル%1").arg(style));
}

// A fixed 96×118 size, which leaves room below the caption for the page miniature.
QSize TPrintStyleButton::sizeHint() const
{
    return {96, 118};
}

// The caption strip is the indicator height plus 4. Below it, a page keeps the 210:297 ratio, its
// width capped at the widget width minus 8, and centred. With a 13-pixel indicator at 96×118: top
// = 16 + 4 = 20, h = 94, w = min(88, 66) = 66, x = 15. A checked button gets a 2-pixel highlight
// frame around its page.
void TPrintStyleButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const int indicator = QRadioButton::style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, this);
    QStyleOptionButton ind = opt;
    ind.rect = QRect(2, 2, indicator, indicator);
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, ind);
    const QRect caption(indicator + 6, 0, width() - indicator - 6, indicator + 4);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, text());

    const int top = caption.bottom() + 4;
    const int h = height() - top - 4;
    const int w = qMin(width() - 8, h * 210 / 297);
    const QRect page((width() - w) / 2, top, w, h);
    DrawPrintStyleMiniature(p, page, m_style);
    if (isChecked()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(page.adjusted(-2, -2, 2, 2));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = caption;
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// Draws a title strip, then body boxes by style. Styles 1 and 2 put ingredients and picture side
// by side over the method, in swapped order. Style 3 stacks picture, ingredients and method. Style
// 4 puts picture over ingredients in a left column two-fifths wide, with the method on the right.
// Any other style gets only the title.
void DrawPrintStyleMiniature(QPainter &p, const QRect &page, int style)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(page.adjusted(0, 0, -1, -1));

    QFont f = p.font();
    f.setPixelSize(qMax(7, page.height() / 11));
    p.setFont(f);

    // The margin is the page width over 14, at least 3. The title strip is one eighth of the inner
    // height, at least 9. The body starts 3 pixels below the title.
    const int m = qMax(3, page.width() / 14);
    const QRect inner = page.adjusted(m, m, -m - 1, -m - 1);
    const int titleH = qMax(9, inner.height() / 8);
    const QRect title(inner.left(), inner.top(), inner.width(), titleH);
    const QRect body(inner.left(), title.bottom() + 3, inner.width(), inner.bottom() - title.bottom() - 2);

    const auto box = [&](const QRect &r, const QColor &fill, const QString &caption) {
        p.setPen(QColor(120, 120, 120));
        p.setBrush(fill);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, caption);
    };
    const QColor titleFill(215, 215, 215);
    const QColor photoFill(190, 215, 240);
    const QColor foodFill(250, 240, 190);
    const QColor methodFill(205, 235, 200);
    box(title, titleFill, QStringLiteral("タイトル"));

    const int gap = 2;
    const int halfW = (body.width() - gap) / 2;
    // The upper row takes 9/20 of the body height after the gap: a 60-pixel body gives (58 × 9) /
    // 20 = 26, and the method box gets 60 − 26 − 2 = 32.
    const int upperH = (body.height() - gap) * 9 / 20;
    switch (style) {
    case 1:
    case 2: {
        const QRect left(body.left(), body.top(), halfW, upperH);
        const QRect right(body.left() + halfW + gap, body.top(), body.width() - halfW - gap, upperH);
        const QRect bottom(body.left(), body.top() + upperH + gap, body.width(), body.height() - upperH - gap);
        box(left, style == 1 ? foodFill : photoFill, style == 1 ? u"材料"_qs : u"画像"_qs);
        box(right, style == 1 ? photoFill : foodFill, style == 1 ? u"画像"_qs : u"材料"_qs);
        box(bottom, methodFill, QStringLiteral("作り方"));
        break;
    }
    case 3: {
        // Three equal thirds, with the method box taking whatever the integer division leaves at
        // the bottom.
        const int third = (body.height() - 2 * gap) / 3;
        box(QRect(body.left(), body.top(), body.width(), third), photoFill, QStringLiteral("画像"));
        box(QRect(body.left(), body.top() + third + gap, body.width(), third), foodFill, QStringLiteral("材料"));
        const int y = body.top() + 2 * (third + gap);
        box(QRect(body.left(), y, body.width(), body.bottom() - y + 1), methodFill, QStringLiteral("作り方"));
        break;
    }
    case 4: {
        const int colW = (body.width() - gap) * 2 / 5;
        const int photoH = (body.height() - gap) / 3;
        box(QRect(body.left(), body.top(), colW, photoH), photoFill, QStringLiteral("画像"));
        box(QRect(body.left(), body.top() + photoH + gap, colW, body.height() - photoH - gap), foodFill,
            QStringLiteral("材料"));
        box(QRect(body.left() + colW + gap, body.top(), body.width() - colW - gap, body.height()), methodFill,
            QStringLiteral("作り方"));
        break;
    }
    default:
        break;
    }
    p.restore();
}

// Fixing the size to its own sizeHint keeps layouts from stretching the picture.
TMarginPicture::TMarginPicture(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void TMarginPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The page is inset further on the right and bottom, leaving room for the shadow drawn 3
    // pixels down and right. The dashed text area is inset 9 pixels from the sides and 10 from the
    // top and bottom, with grey lines every 5 pixels that stop 2 pixels short of its bottom edge.
    const QRect page = rect().adjusted(4, 2, -8, -6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(page.translated(3, 3));
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(page);
    const QRect text = page.adjusted(9, 10, -9, -10);
    p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(text);
    p.setPen(QColor(150, 150, 150));
    for (int y = text.top() + 5; y < text.bottom() - 2; y += 5)
        p.drawLine(text.left() + 3, y, text.right() - 3, y);
}
