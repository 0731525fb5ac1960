/*
 * Implements a small frameless tool window with a label, an optional "n / N" count, a frame
 * animation and an optional cancel button. The animation widget reads the form's frame list and
 * counter through friendship. A 100 ms timer, started in showEvent and stopped in hideEvent,
 * advances the counter and repaints the animation. fitSize recomputes the fixed height from which
 * optional rows are visible, so each method that shows or hides a row calls it. TProgressScope
 * sets the label and the cancel state, shows the form, and closes it when destroyed.
 */
#include "base/progressform.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

class TProgressAnimation : public QWidget {
public:
    explicit TProgressAnimation(TProgressForm *form) : QWidget(form), m_form(form)
    {
        setFixedSize(50, 25);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_form->m_frames.isEmpty())
            return;
        QPainter p(this);
        // The counter only grows; the modulo wraps it over however many frames loaded. For
        // example, counter 13 with 8 frames shows frame 5.
        p.drawPixmap(0, 0, m_form->m_frames.at(m_form->m_frame % m_form->m_frames.size()));
    }

private:
    TProgressForm *m_form;
};

TProgressForm::TProgressForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_label(new QLabel(QStringLiteral("検索中..."), this)),
      m_count(new QLabel(this)),
      m_cancel(new QPushButton(QStringLiteral("キャンセル"), this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ProgressForm"));
    setFixedSize(115, 50);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    // Frames whose resource fails to load are skipped, so m_frames may hold fewer than eight
    // frames, or none. With none, the animation paints nothing.
    for (int i = 0; i < 8; ++i) {
        QPixmap frame(QStringLiteral(":/images/progress/%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!frame.isNull())
            m_frames.append(frame);
    }
    m_animation = new TProgressAnimation(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_count->setObjectName(QStringLiteral("ProgressCount"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->hide();
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAccessibleName(m_cancel->text());
    m_cancel->setAutoDefault(false);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 3, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(m_label);
    layout->addWidget(m_count);
    layout->addWidget(m_animation, 0, Qt::AlignHCenter);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] {
        ++m_frame;
        m_animation->update();
    });
}

void TProgressForm::setLabel(const QString &text)
{
    m_label->setText(text);
    setAccessibleName(text);
    // A new label always hides the cancel button and the count. Callers therefore set cancelable
    // and progress after setLabel, as TProgressScope does.
    m_cancel->hide();
    clearProgress();
    fitSize();
}

void TProgressForm::setCancelable(bool cancelable)
{
    m_cancel->setVisible(cancelable);
    fitSize();
}

QAbstractButton *TProgressForm::cancelButton() const
{
    return m_cancel;
}

void TProgressForm::fitSize()
{
    // The base height is 50 pixels, plus 15 for a visible count and 26 for a visible cancel
    // button. With both rows shown the window is 115 by 91.
    setFixedSize(115, 50 + (m_count->isHidden() ? 0 : CountHeight) + (m_cancel->isHidden() ? 0 : CancelHeight));
}

void TProgressForm::setProgress(qsizetype done, qsizetype total)
{
    const QString text = QStringLiteral("%1 / %2").arg(done).arg(total);
    if (m_count->isHidden()) {
        m_count->show();
        fitSize();
    }
    m_count->setText(text);
    setAccessibleDescription(text);
}

QString TProgressForm::progressText() const
{
    return m_count->isHidden() ? QString() : m_count->text();
}

void TProgressForm::clearProgress()
{
    if (m_count->isHidden())
        return;
    m_count->hide();
    m_count->clear();
    setAccessibleDescription(QString());
    fitSize();
}

QString TProgressForm::label() const
{
    return m_label->text();
}

void TProgressForm::showOver(QWidget *owner)
{
    if (owner) {
        const QWidget *top = owner->window();
        move(top->mapToGlobal(top->rect().center()) - rect().center());
    }
    show();
    raise();
    // Work runs on this thread next; let the window paint once first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressForm::showEvent(QShowEvent *event)
{
    // Every show restarts the animation at its first frame.
    m_frame = 0;
    m_timer->start();
    QWidget::showEvent(event);
}

void TProgressForm::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    clearProgress();
    QWidget::hideEvent(event);
}

void TProgressForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TProgressScope::TProgressScope(TProgressForm *form, QWidget *owner, const QString &label, bool cancelable)
    : m_form(form)
{
    if (m_form) {
        m_form->setLabel(label);
        m_form->setCancelable(cancelable);
        m_form->showOver(owner);
    }
}

TProgressScope::~TProgressScope()
{
    if (m_form) {
        // Pending paint events run before the form closes, while user input stays queued.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_form->close();
        // Hiding the cancel button after closing leaves the shared form without one for the next
        // scope.
        m_form->setCancelable(false);
    }
}
