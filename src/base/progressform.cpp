#include "base/progressform.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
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
        p.drawPixmap(0, 0, m_form->m_frames.at(m_form->m_frame % m_form->m_frames.size()));
    }

private:
    TProgressForm *m_form;
};

TProgressForm::TProgressForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_label(new QLabel(QStringLiteral("検索中..."), this)),
      m_count(new QLabel(this)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("ProgressForm"));
    setFixedSize(115, 50);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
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
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 3, 2, 2);
    layout->setSpacing(1);
    layout->addWidget(m_label);
    layout->addWidget(m_count);
    layout->addWidget(m_animation, 0, Qt::AlignHCenter);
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
    clearProgress();
}

void TProgressForm::setProgress(qsizetype done, qsizetype total)
{
    const QString text = QStringLiteral("%1 / %2").arg(done).arg(total);
    if (m_count->isHidden()) {
        setFixedSize(115, 50 + CountHeight);
        m_count->show();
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
    setFixedSize(115, 50);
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

TProgressScope::TProgressScope(TProgressForm *form, QWidget *owner, const QString &label)
    : m_form(form)
{
    if (m_form) {
        m_form->setLabel(label);
        m_form->showOver(owner);
    }
}

TProgressScope::~TProgressScope()
{
    if (m_form) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_form->close();
    }
}
