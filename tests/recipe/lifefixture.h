#pragma once

// The scaffolding of the recipe life-cycle tests: a program on a scratch
// folder built in start-up order, and a script that answers modal windows.
#include "app/mainform.h"
#include "app/optionform.h"
#include "list/recipelistpanel.h"
#include "store/catalogscan.h"
#include "recipe/recipelifecycle.h"
#include "base/textcodec.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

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

inline QByteArray cp932(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

inline QStringList captions(const TCookItems &items)
{
    QStringList out;
    for (const TCookItem &i : items)
        out << i.Caption;
    return out;
}

// Every field, so that two catalogues can be compared entry for entry.
inline QStringList describe(const TCookItems &items)
{
    QStringList out;
    for (const TCookItem &i : items)
        out << QStringList{QString::number(i.ImageIndex), i.Caption, i.Kind, i.Amount, i.ExistStr,
                           i.SaveDate, i.Calorie, i.Price, i.WorkTime, i.Group, i.Salt,
                           QString::number(i.NiceValue), QString::number(i.DifficultValue), i.Zairyo,
                           i.Visible ? u"visible"_qs : u"hidden"_qs}
                   .join(u'|');
    return out;
}

// The program as start-up builds it, on a scratch program folder.
struct Program {
    explicit Program(const std::function<void(const QString &programDir)> &prepare)
    {
        paths.programDir = dir.path() + u'/';
        paths.iniPath = paths.programDir + u"UmamiLedger.ini"_qs;
        prepare(paths.programDir);
        options = std::make_unique<TOptionForm>();
        main = std::make_unique<TMainForm>(paths, options.get());
        main->FormCreate();
        life = InstallRecipeLifeCycle(*main);
        options->setParent(main.get(), options->windowFlags());
        options->FormCreate(main.get(), paths.programDir, paths.iniPath);
        main->show();
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get()))
            qWarning("the main window did not become active");
    }
    ~Program()
    {
        options->setParent(nullptr);
        main.reset();
        options.reset();
    }
    QString cook(const QString &name = QString()) const
    {
        return name.isEmpty() ? paths.cookDir() : paths.cookDir() + u'/' + name;
    }
    int indexOf(const QString &caption) const { return int(captions(main->m_CookItems).indexOf(caption)); }
    void select(const QString &caption) { main->SetCookItems(indexOf(caption)); }

    QTemporaryDir dir;
    TProgramPaths paths;
    std::unique_ptr<TOptionForm> options;
    std::unique_ptr<TMainForm> main;
    TRecipeLifeCycle *life = nullptr;
};

// The catalogue as a full scan of the program's recipe folder reads it now.
inline TCookItems rescan(const Program &p)
{
    TCookItems items;
    ScanCookFolder(p.paths.cookDir(), p.main->m_Icons.tables, items);
    return items;
}

// A recipe folder as a user would have it.
inline void recipe(const QString &programDir, const QString &name, const QByteArray &status = {})
{
    const QString dir = programDir + u"Cook/"_qs + name + u'/';
    put(dir + u"材料.txt"_qs, cp932(u"材料 of "_qs + name));
    put(dir + u"方法.txt"_qs, cp932(u"方法"_qs));
    if (!status.isNull())
        put(dir + u"Status.txt"_qs, status);
}

// A user icon in the "Icon" folder: it becomes icon 33, after the built-in ones.
inline void userIcon(const QString &programDir)
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(5, 5, qRgb(200, 0, 0));
    QVERIFY(QDir().mkpath(programDir + u"Icon"_qs));
    QVERIFY(image.save(programDir + u"Icon/User.bmp"_qs, "BMP"));
}

// What a keyboard sends for each character, any script.
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Lets a freshly shown window take its final place on the screen.
inline void settle()
{
    QTest::qWait(20);
}

inline void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// A menu shortcut typed in the main window (after a dialog has closed,
// the offscreen platform does not hand the focus back by itself).
inline void shortcut(Program &p, Qt::Key key)
{
    p.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
    QTest::keyClick(p.main.get(), key, Qt::ControlModifier);
}

inline void trigger(Program &p, const char16_t *action)
{
    QAction *a = p.main->action(QString::fromUtf16(action));
    QVERIFY(a);
    QVERIFY(a->isEnabled());
    a->trigger();
}

