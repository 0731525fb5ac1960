#pragma once

// A whole program on a scratch folder for the editing tests, with helpers to
// open a recipe, open the panes' menu and answer file choosers.
#include "app/mainform.h"
#include "editing/editing.h"
#include "list/recipelistpanel.h"
#include "recipe/recipepanes.h"
#include "tests/support/msgbox.h"
#include "tests/support/program.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

struct EditFixture {
    // `prepare` fills the program folder before the program starts.
    explicit EditFixture(const std::function<void(TProgramFolder &)> &prepare = {})
    {
        if (prepare)
            prepare(folder);
        run = std::make_unique<TRunningProgram>(folder);
        main()->show();
        main()->activateWindow();
        if (!QTest::qWaitForWindowActive(main()))
            qWarning("the main window did not become active");
    }
    ~EditFixture()
    {
        // Nothing may stop the test from ending: unsaved edits are dropped.
        main()->panes()->ClearChanged();
        main()->close();
    }
    TMainForm *main() const { return run->main(); }
    TRecipePanes *panes() const { return main()->panes(); }
    TEditing *editing() const { return main()->findChild<TEditing *>(); }
    QString recipeDir(const QString &name) const { return folder.cookDir() + u'/' + name + u'/'; }
    void select(int index) const { main()->listPanel()->SetCookItems(index); }
    QAction *action(const QString &name) const { return main()->action(name); }

    // Opens the panes' context menu on a pane, as a right click does.
    QMenu *openPaneMenu(QTextEdit *pane) const
    {
        pane->setFocus();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), pane->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(pane->viewport(), &event);
        QMenu *menu = main()->PanePopupMenu;
        return menu->isVisible() ? menu : nullptr;
    }
    QMenu *submenu(const QString &name) const { return main()->PanePopupMenu->findChild<QMenu *>(name); }

    TProgramFolder folder;
    std::unique_ptr<TRunningProgram> run;
};

// Selects [from, to) of a pane.
inline void selectRange(QTextEdit *pane, int from, int to)
{
    QTextCursor c = pane->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    pane->setTextCursor(c);
}

// Answers the next file chooser with a path (an empty path cancels it).
class FileChooserAnswer : public QObject {
public:
    explicit FileChooserAnswer(const QString &path) : m_path(path)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!chooser || chooser->property("answered").toBool())
                return;
            chooser->setProperty("answered", true);
            filters = chooser->nameFilters();
            ++shown;
            if (m_path.isEmpty()) {
                QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
                return;
            }
            auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name)
                name->setText(m_path);
            QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        });
        m_timer.start(10);
    }
    int shown = 0;
    QStringList filters;

private:
    QString m_path;
    QTimer m_timer;
};

inline QByteArray jpegOf(const QColor &colour, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

inline QTextCharFormat formatAt(QTextEdit *pane, int index)
{
    QTextCursor c(pane->document());
    c.setPosition(index + 1);
    return c.charFormat();
}
