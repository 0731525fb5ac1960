/*
 * Answers file dialogs for tests by polling every 10 ms for an active modal QFileDialog, handling
 * each one once, recording what it offered and then accepting it with the next queued path or
 * cancelling it. A path must be queued before the command that opens the dialog runs. If the queue
 * is empty, or the queued path is empty, the dialog is rejected. The four public lists grow
 * together, one entry per dialog in the order the dialogs appear.
 */
#pragma once

// Answers the program's "PDFに保存" file dialogs from test code and keeps
// what each one offered.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QQueue>
#include <QTimer>

class TPdfChooserAnswer : public QObject {
public:
    TPdfChooserAnswer()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // The "answered" property stops a dialog that stays open for a few more ticks from
            // being recorded or answered twice.
            if (!chooser || chooser->property("answered").toBool())
                return;
            chooser->setProperty("answered", true);
            auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // An empty name keeps the lists aligned when the dialog has no such line edit.
            offeredNames.append(name ? name->text() : QString());
            offeredFolders.append(chooser->directory().absolutePath());
            titles.append(chooser->windowTitle());
            filters.append(chooser->nameFilters().join(QLatin1Char(';')));
            const QString path = m_paths.isEmpty() ? QString() : m_paths.dequeue();
            if (path.isEmpty()) {
                // A queued call lets the dialog's own exec loop close it after this slot returns,
                // rather than from inside the timer callback.
                QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
                return;
            }
            if (name)
                name->setText(path);
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    // The next dialog gets this path (an empty one cancels it).
    void queue(const QString &path) { m_paths.enqueue(path); }
    QStringList offeredNames;
    QStringList offeredFolders;
    QStringList titles;
    QStringList filters;

private:
    QTimer m_timer;
    QQueue<QString> m_paths;
};
