/*
 * Answers Qt's print dialog the same way the file chooser is answered: a 10 ms timer finds the
 * active modal QPrintDialog and marks it answered. It counts the dialog in `shown`, keeps the
 * highest page the dialog's "to" box allows, and runs `onShow`. It then applies the next queued
 * Answer. An empty path rejects the dialog. Otherwise the answer fills the file name, sets a page
 * range only when `from` is above zero and copies only when they are above one, then accepts.
 */
#pragma once

// Answers Qt's print dialog from test code: printing into a PDF file (the
// one printer every machine has), with a page range and copies, or cancels.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QQueue>
#include <QSpinBox>
#include <QTimer>

#include <functional>

class TPrintDialogAnswer : public QObject {
public:
    TPrintDialogAnswer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            ++shown;
            if (auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to")))
                offeredLastPage = to->maximum();
            // Runs before the answer is applied, while the dialog is still open.
            if (onShow)
                onShow();
            // A default Answer has an empty path, so an empty queue cancels the dialog.
            const Answer a = m_answers.isEmpty() ? Answer() : m_answers.dequeue();
            if (a.path.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
                name->setText(a.path);
            if (a.from > 0) {
                // Selecting the range option first makes the dialog print the from/to range
                // instead of all pages.
                dialog->findChild<QAbstractButton *>(QStringLiteral("printRange"))->click();
                dialog->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(a.from);
                dialog->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(a.to);
            }
            if (a.copies > 1) {
                dialog->findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(a.copies);
            }
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    void queueCancel() { m_answers.enqueue(Answer()); }
    // Prints into `path`, pages `from` to `to` (0: all), `copies` times.
    void queueFile(const QString &path, int from = 0, int to = 0, int copies = 1)
    {
        m_answers.enqueue({path, from, to, copies});
    }
    int shown = 0;
    int offeredLastPage = 0;
    std::function<void()> onShow;

private:
    struct Answer {
        QString path;
        int from = 0;
        int to = 0;
        int copies = 1;
    };
    QTimer m_timer;
    QQueue<Answer> m_answers;
};
