#pragma once

// Runs a step on the next modal dialog once it shows, from a timer, so a
// test can open the dialog with a call that returns only when it closes.
// Message boxes are passed over: TMessageBoxAnswerer answers those.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>

inline void whenModal(std::function<void(QWidget *)> step)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || qobject_cast<QMessageBox *>(modal))
            return;
        timer->stop();
        timer->deleteLater();
        step(modal);
    });
    timer->start();
}
