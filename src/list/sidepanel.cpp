/*
 * A panel with a title bar over its content, and a label that acts as a close button; a click on
 * the box, or a key pressed on it, reaches the panel's closeRequested signal.
 */
#include "list/sidepanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

TCloseBox::TCloseBox(QWidget *parent) : QLabel(QStringLiteral("×"), parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(18, 18);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // Tab focus lets the keyboard reach the box, so keyPressEvent can fire it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("閉じる"));
}

void TCloseBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside the box counts, so pressing, dragging off and letting go closes
    // nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void TCloseBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked();
        return;
    }
    // Other keys keep the label's own handling.
    QLabel::keyPressEvent(event);
}

TSidePanel::TSidePanel(const QString &name, const QString &caption, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setMinimumWidth(102);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    // The bar takes the button colour as its ground, so it stands apart from the content.
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    bar->setPalette(pal);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 2, 2, 2);
    h->setSpacing(2);
    m_title = new QLabel(caption, bar);
    m_title->setTextFormat(Qt::PlainText);
    m_close = new TCloseBox(bar);
    h->addWidget(m_title, 1);
    h->addWidget(m_close);
    m_layout->addWidget(bar);
    connect(m_close, &TCloseBox::clicked, this, &TSidePanel::closeRequested);
}

void TSidePanel::setContent(QWidget *content)
{
    // The content goes below the title bar and takes all the spare height; a second call would
    // stack another widget below the first.
    m_layout->addWidget(content, 1);
}

QSize TSidePanel::sizeHint() const
{
    // The width comes from setPreferredWidth (130 unless set) and the height from the layout.
    return QSize(m_preferredWidth, QWidget::sizeHint().height());
}
