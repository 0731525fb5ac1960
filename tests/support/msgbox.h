#pragma once

// Answers the program's message boxes from test code: every box that opens
// is recorded with its text and answered with the next queued button (or
// closed with its escape/default button when nothing is queued).

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QObject>
#include <QQueue>
#include <QStringList>
#include <QTimer>

class TMessageBoxAnswerer : public QObject {
public:
    explicit TMessageBoxAnswerer(QObject *parent = nullptr) : QObject(parent)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    void queue(QMessageBox::StandardButton button) { m_answers.enqueue(button); }
    QStringList texts;

private:
    void poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            texts.append(box->text());
            QAbstractButton *button = nullptr;
            if (!m_answers.isEmpty())
                button = box->button(m_answers.dequeue());
            if (!button)
                button = box->escapeButton();
            if (!button)
                button = box->defaultButton();
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().first();
            if (button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
        }
    }

    QTimer m_timer;
    QQueue<QMessageBox::StandardButton> m_answers;
};
