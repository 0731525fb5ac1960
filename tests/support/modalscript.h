#pragma once

// Driving windows from test code: a script that answers modal windows step
// by step, and a plain mouse click.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

// Answers modal windows from test code: each step waits for the modal
// window it matches and acts on it. A modal window nobody expected is
// closed after a while and reported, so a wrong turn fails instead of hanging.
class ModalScript : public QObject {
public:
    using Match = std::function<bool(QWidget *)>;
    using Act = std::function<void(QWidget *)>;

    ModalScript()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(5);
        m_idle.start();
    }
    ModalScript &on(Match match, Act act)
    {
        m_steps.append({std::move(match), std::move(act)});
        return *this;
    }
    bool finished() const { return m_steps.isEmpty(); }
    QStringList problems;

private:
    struct Step {
        Match match;
        Act act;
    };
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (m_busy || !w) {
            m_idle.restart();
            return;
        }
        if (!m_steps.isEmpty() && m_steps.first().match(w)) {
            const Step step = m_steps.takeFirst();
            m_busy = true;
            QPointer<QWidget> target(w);
            // Queued, so that a dialog opened by the act runs its own loop
            // while this timer goes on serving the next steps.
            QMetaObject::invokeMethod(
                this,
                [this, step, target] {
                    m_busy = false;
                    m_idle.restart();
                    if (target)
                        step.act(target);
                },
                Qt::QueuedConnection);
            return;
        }
        if (m_idle.elapsed() > 3000) {
            QString what = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
            if (auto *box = qobject_cast<QMessageBox *>(w))
                what += u": "_qs + box->text();
            problems << u"unexpected "_qs + what;
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
            else
                w->close();
            m_idle.restart();
        }
    }
    QList<Step> m_steps;
    QTimer m_timer;
    QElapsedTimer m_idle;
    bool m_busy = false;
};

template <typename T>
inline ModalScript::Match is()
{
    return [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; };
}

inline ModalScript::Match box(const QString &text)
{
    return [text](QWidget *w) {
        auto *b = qobject_cast<QMessageBox *>(w);
        return b && b->text() == text;
    };
}

inline ModalScript::Act press(QMessageBox::StandardButton button)
{
    return [button](QWidget *w) { static_cast<QMessageBox *>(w)->button(button)->click(); };
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}
