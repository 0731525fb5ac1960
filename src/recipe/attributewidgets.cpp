/*
 * Provides three small input widgets for the attribute dialog: a star that paints itself lit or
 * unlit, a row of five such stars that turns a click into a rating, and a focusable icon frame
 * that emits activated() on a left click or Space. Each star keeps its state in its tag and
 * mirrors it into the checked state only for assistive tools. A star's look changes only when the
 * row calls setTag, through SetRating. The icon frame shows its picture in a child label that
 * ignores the mouse, so clicks reach the frame.
 */
#include "recipe/attributewidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Space only: Return belongs to the dialog's default button.
bool isActivationKey(const QKeyEvent *event)
{
    // Any modifier, Shift included, means the key does not count.
    return event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Space;
}

// Drawn whenever the widget has the focus, however it got there: styles
// draw their focus frame only after a Tab key, and a star that Space would
// change must never look idle.
void paintFocus(QWidget *w, QPainter &p, const QRect &r)
{
    p.save();
    p.setPen(w->palette().color(QPalette::Highlight));
    p.setBrush(Qt::NoBrush);
    // The inset of one pixel on the right and bottom keeps the outline inside the widget, since
    // drawRect paints one pixel past the rectangle's width and height.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

} // namespace

TStarImage::TStarImage(QWidget *parent) : QAbstractButton(parent)
{
    setFixedSize(18, 18);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setCheckable(true);
    setAutoExclusive(false);
    setAccessibleDescription(QStringLiteral("消灯"));
}

void TStarImage::setTag(int tag)
{
    // setChecked calls checkStateSet when the state changes; the flag tells it that this change
    // comes from here and must not become a click.
    m_settingTag = true;
    setChecked(tag == 1);
    m_settingTag = false;
    // The checked state is set before this test, so it is brought in line even when the tag
    // already matches.
    if (m_tag == tag)
        return;
    m_tag = tag;
    setAccessibleDescription(tag == 1 ? QStringLiteral("点灯") : QStringLiteral("消灯"));
    update();
}

void TStarImage::checkStateSet()
{
    // Set by setTag, or by the reset just below, so neither of those turns into a click.
    if (m_settingTag)
        return;
    // Put the state back at once, then rate as a click would.
    m_settingTag = true;
    setChecked(m_tag == 1);
    m_settingTag = false;
    // Queued so the click runs after setChecked has returned, not inside it; the click reaches
    // TStarRow::StarClick, which sets the tags of the whole row.
    QMetaObject::invokeMethod(this, &QAbstractButton::click, Qt::QueuedConnection);
}

void TStarImage::paintEvent(QPaintEvent *)
{
    static const QString on = QStringLiteral(":/images/star_on.png");
    static const QString off = QStringLiteral(":/images/star_off.png");
    QPainter p(this);
    p.drawPixmap(1, 1, QPixmap(m_tag == 1 ? on : off));
    if (hasFocus())
        paintFocus(this, p, rect());
}


TStarRow::TStarRow(const QString &caption, const QStringList &names, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAccessibleName(caption);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(3, 2, 3, 2);
    row->setSpacing(1);
    // Star k, counted from 1, is wired to StarClick(k); names.value gives an empty string past the
    // end of the list, so a shorter list leaves the later stars unnamed.
    for (int k = 1; k <= 5; ++k) {
        auto *s = new TStarImage(this);
        s->setObjectName(names.value(k - 1));
        s->setAccessibleName(caption + QLatin1Char(' ') + QString::number(k));
        connect(s, &QAbstractButton::clicked, this, [this, k] { StarClick(k); });
        row->addWidget(s);
        m_stars[k - 1] = s;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int TStarRow::Rating() const
{
    int n = 0;
    for (const TStarImage *s : m_stars)
        if (s->Tag() == 1)
            ++n;
    return n;
}

void TStarRow::SetRating(int n)
{
    // For example n = 3 gives stars 1 to 3 the tag 1 and stars 4 and 5 the tag -1.
    for (int k = 1; k <= 5; ++k)
        m_stars[k - 1]->setTag(k <= n ? 1 : -1);
}

void TStarRow::StarClick(int k)
{
    SetRating(0);
    SetRating(k);
}

TIconBox::TIconBox(QWidget *parent) : QFrame(parent), m_picture(new QLabel(this))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    setFixedSize(34, 34);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("アイコン"));
    m_picture->setGeometry(1, 1, 32, 32);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TIconBox::setIcon(const QPixmap &picture, const QString &indexText)
{
    m_picture->setPixmap(picture);
    m_indexText = indexText;
}

void TIconBox::clearIcon()
{
    m_picture->clear();
    m_indexText = QStringLiteral("-1");
}

void TIconBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the frame, so pressing and then dragging off the frame does
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT activated();
}

void TIconBox::keyPressEvent(QKeyEvent *event)
{
    if (isActivationKey(event)) {
        Q_EMIT activated();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TIconBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // The icon fills the inside, so the focus shows on the frame itself.
    if (hasFocus()) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Highlight));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
