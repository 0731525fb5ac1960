/*
 * A borderless, always-on-top 300×75 start-up window centred on the primary screen. It paints its
 * picture, or a plain cream fill when the image did not load, with the version label at the bottom
 * right. Once setProgress has been called, it also shows the "done / total" count at the bottom
 * left. setProgress also updates the accessible description and schedules a repaint.
 */
#include "app/splashform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(QStringLiteral(":/images/splash.png")),
      m_label(QStringLiteral("起動中... [3.0.0.0]"))
{
    setFixedSize(300, 75);
    setAccessibleName(m_label);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QString TSplashForm::labelText() const
{
    return m_label;
}

void TSplashForm::setProgress(qsizetype done, qsizetype total)
{
    // With done 120 and total 450 this gives "120 / 450".
    m_progress = QStringLiteral("%1 / %2").arg(done).arg(total);
    setAccessibleDescription(QStringLiteral("レシピ読込み ") + m_progress);
    update();
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_picture.isNull())
        p.fillRect(rect(), QColor(255, 250, 240));
    else
        p.drawPixmap(rect(), m_picture);
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSize(9);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(rect().adjusted(0, 0, -6, -4), Qt::AlignRight | Qt::AlignBottom, m_label);
    if (!m_progress.isEmpty())
        p.drawText(rect().adjusted(78, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, m_progress);
}
