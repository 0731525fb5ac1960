#pragma once

// The scaffolding of the recipe life-cycle tests: a program on a scratch
// folder built in start-up order, with the support for modal windows and files.
#include "app/mainform.h"
#include "app/optionform.h"
#include "list/recipelistpanel.h"
#include "store/catalogscan.h"
#include "recipe/recipelifecycle.h"
#include "base/textcodec.h"
#include "tests/support/modalscript.h"
#include "tests/support/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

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

