/*
 * Drives ingredient completion. An event filter on the panes that offer completion catches the
 * completion keys. The request then selects the word before the caret, fills the menu from the
 * material list and runs it at the caret, and the chosen line's text replaces the selection. The
 * menu is rebuilt on every request, with each item holding its material-list line index as data.
 * The requesting editor is remembered, so an insertion still has a target when no widget has the
 * focus.
 */
#include "editing/materialcompletion.h"

#include "editing/menulook.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

TMaterialCompletion::TMaterialCompletion(const QList<QTextEdit *> &panes, const QList<QTextEdit *> &targets,
                                         QObject *parent)
    : QObject(parent), m_panes(panes), m_targets(targets)
{
    // The menu is parented to the first pane's window. With no panes it has no parent.
    PopupInputMaterial = new QMenu(panes.isEmpty() ? nullptr : panes.first()->window());
    PopupInputMaterial->setObjectName(QStringLiteral("PopupInputMaterial"));
    ApplyMenuLook(PopupInputMaterial, TMenuLook::Completion);
    for (QTextEdit *pane : m_panes)
        pane->installEventFilter(this);
}

QKeySequence TMaterialCompletion::SecondShortcut()
{
    return QKeySequence(Qt::ALT | Qt::Key_Slash);
}

bool TMaterialCompletion::IsCompletionKey(const QKeyEvent *key)
{
    // The keypad flag is dropped so a key counts the same from either part of the keyboard.
    // Ctrl+Space is accepted together with any other modifiers.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Space && (mods & Qt::ControlModifier))
        return true;
    // Shift as well: on some layouts "/" is a shifted key.
    return key->key() == Qt::Key_Slash && (mods & Qt::AltModifier)
           && !(mods & (Qt::ControlModifier | Qt::MetaModifier));
}

int TMaterialCompletion::MaxCaptionWidth(const QFontMetrics &metrics, int screenWidth)
{
    // Forty full-width characters, and never more than a third of the screen.
    const int forty = metrics.horizontalAdvance(QChar(0x3042)) * 40;
    // Example: a 14-pixel advance gives 560, which is cut to 455 on a screen 1366 pixels wide. An
    // unknown width (0) keeps 560.
    return screenWidth > 0 ? qMin(forty, screenWidth / 3) : forty;
}

QIcon TMaterialCompletion::CategoryIcon(int category)
{
    if (category < 0 || category >= TMaterialList::CategoryCount)
        return QIcon();
    return QIcon(QStringLiteral(":/editing/category%1.png").arg(category));
}

bool TMaterialCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (IsCompletionKey(key)) {
            if (auto *editor = qobject_cast<QTextEdit *>(watched); editor && m_panes.contains(editor))
                memFoodstuffKeyPress(editor);
            // The key is consumed, so the editor never types the space or the slash.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QString TMaterialCompletion::PickWordBeforeCaret(QTextEdit *editor)
{
    QTextCursor cursor = editor->textCursor();
    const int caret = cursor.position();
    // Document positions and the raw text index the same characters.
    const QString text = editor->document()->toRawText();
    const TPickedWord picked = ::PickWordBeforeCaret(text, caret);
    // The anchor goes at the word start and the position at the caret, so an insertion replaces
    // the word.
    cursor.setPosition(picked.start);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    return picked.word;
}

void TMaterialCompletion::memFoodstuffKeyPress(QTextEdit *editor)
{
    if (editor->isReadOnly())
        return;
    m_requestEditor = editor;
    // Painting stays off until the menu has closed.
    editor->setUpdatesEnabled(false);
    const int caret = editor->textCursor().position();
    const QString word = PickWordBeforeCaret(editor);

    PopupInputMaterial->clear();
    const QColor none = QApplication::palette().color(QPalette::Highlight);
    const QList<TMaterialMatch> matches = fMenuMaterialList.Match(word);
    const QFontMetrics metrics(PopupInputMaterial->font());
    // The cap uses the available width of the editor's screen, or no screen limit when the editor
    // has no screen.
    const int widest = MaxCaptionWidth(metrics, editor->screen() ? editor->screen()->availableGeometry().width() : 0);
    for (const TMaterialMatch &m : matches) {
        // A very long line would make the menu as wide as the screen and
        // push it away from the caret: it is cut with an ellipsis.
        QString caption = metrics.elidedText(m.Caption, Qt::ElideRight, widest);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&")); // no accelerators
        QAction *item = PopupInputMaterial->addAction(CategoryIcon(m.Category), caption);
        item->setData(m.Tag);
        MenuLook::SetTextColour(item, TMaterialList::CategoryColour(m.Category, none));
    }

    QAction *chosen = nullptr;
    if (!PopupInputMaterial->isEmpty()) {
        const QRect caretRect = editor->cursorRect();
        // The menu opens 10 pixels to the right of the caret's top-left corner.
        const QPoint at = editor->viewport()->mapToGlobal(caretRect.topLeft()) + QPoint(10, 0);
        chosen = PopupInputMaterial->exec(at);
    } else {
        // With no match the selection collapses back to the caret. A dismissed menu leaves the
        // word selected.
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(caret);
        editor->setTextCursor(cursor);
        editor->setFocus();
    }
    editor->setUpdatesEnabled(true);
    if (chosen)
        MaterialMenuItemClick(chosen->data().toInt());
}

void TMaterialCompletion::MaterialMenuItemClick(int tag)
{
    QTextEdit *target = nullptr;
    // There is no break, so when several targets report the focus, the last one in the list wins.
    for (QTextEdit *editor : std::as_const(m_targets))
        if (editor->hasFocus())
            target = editor;
    // With no window active (nothing has the focus) the asking pane takes it.
    if (!target && !QApplication::focusWidget())
        target = m_requestEditor;
    if (!target || target->isReadOnly())
        return;
    // The insertion replaces the target's selection, if it has one.
    QTextCursor cursor = target->textCursor();
    cursor.insertText(fMenuMaterialList.InsertText(tag));
    target->setTextCursor(cursor);
}
