/*
 * Registers the recipe panes' context-menu commands with the host by name, and enables the
 * alignment commands each time the menu opens. Copy and paste are handed to the focused control
 * after the menu closes. The digit conversion and the alignment rewrite pane text in one undoable
 * edit block. Most commands act on the pane stored in the menu's "pane" property; alignment always
 * works on the ingredients pane.
 */
#include "editing/panetools.h"

#include "base/messages.h"
#include "editing/texttools.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

const QString TPaneTools::WordWrapWarning =
    QStringLiteral("自動改行のオンの状態ではこの機能は使用出来ません。\r\n使用するには自動改行をオフにしてください");
const QString TPaneTools::TooWideWarning =
    QStringLiteral("選択されている文字数が多すぎます。\r\n半角6文字全角3文字までで選択してください。");

TPaneTools::TPaneTools(TRecipeHost &host, QMenu *paneMenu, QObject *parent)
    : QObject(parent), m_host(host), m_panes(host.panes()), m_paneMenu(paneMenu)
{
    host.SetCommand(QStringLiteral("C1"), [this] { Copy1Click(); });
    host.SetCommand(QStringLiteral("P1"), [this] { Paste3Click(); });
    host.SetCommand(QStringLiteral("T1"), [this] { N18Click(); });
    host.SetCommand(QStringLiteral("miAlign"), [this] { N45Click(1); });
    host.SetCommand(QStringLiteral("miAlignReplace"), [this] { N45Click(2); });
    if (m_paneMenu)
        connect(m_paneMenu, &QMenu::aboutToShow, this, &TPaneTools::REPopupMenuPopup);
}

QTextEdit *TPaneTools::menuPane() const
{
    // Null when the menu has no "pane" property or when it holds something other than a QTextEdit.
    return m_paneMenu ? qobject_cast<QTextEdit *>(m_paneMenu->property("pane").value<QObject *>()) : nullptr;
}

void TPaneTools::REPopupMenuPopup()
{
    // Alignment uses the selection in the ingredients pane as its separator, so without a
    // selection it cannot run.
    const bool selected = m_panes->memFoodstuff->textCursor().hasSelection();
    for (const char16_t *name : {u"miAlign", u"miAlignReplace"})
        if (QAction *a = m_host.action(QString::fromUtf16(name)))
            a->setEnabled(selected);
}

namespace {

// Asks the control with the focus to run its own copy or paste once the
// menu has gone; without a focused control the pane of the menu does it.
void postToFocus(const char *slot, QTextEdit *fallback)
{
    QObject *target = QApplication::focusWidget();
    if (!target)
        target = fallback;
    const QByteArray signature = QByteArray(slot) + "()";
    // Looking the method up first skips a target that has no copy() or paste(). The queued call
    // runs once control is back in the event loop, after the menu has closed.
    if (target && target->metaObject()->indexOfMethod(signature.constData()) >= 0)
        QMetaObject::invokeMethod(target, slot, Qt::QueuedConnection);
}

} // namespace

void TPaneTools::Copy1Click()
{
    postToFocus("copy", menuPane());
}

void TPaneTools::Paste3Click()
{
    postToFocus("paste", menuPane());
    m_panes->SetChanged();
}

void TPaneTools::N18Click()
{
    QTextEdit *pane = menuPane();
    if (!pane || pane->isReadOnly())
        return;
    const QString text = TRecipePanes::PaneText(pane);
    const int caret = pane->textCursor().position();
    pane->setUpdatesEnabled(false);
    // The whole text goes back as plain text, in one step that Ctrl+Z undoes.
    QTextCursor all(pane->document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    // The empty QTextCharFormat strips all existing formatting from the replaced text.
    all.insertText(FullWidthDigitsToAscii(text), QTextCharFormat());
    all.endEditBlock();
    QTextCursor back(pane->document());
    // characterCount includes the final paragraph separator, so count - 1 is the last valid
    // position; a caret past it after the text shrinks is clamped there.
    back.setPosition(qMin(caret, pane->document()->characterCount() - 1));
    pane->setTextCursor(back);
    pane->setUpdatesEnabled(true);
}

void TPaneTools::N45Click(int tag)
{
    QWidget *parent = m_host.hostWindow();
    if (m_panes->tbtnWordWrap->isChecked()) {
        Messages::Warning(parent, WordWrapWarning);
        return;
    }
    QTextEdit *pane = m_panes->memFoodstuff;
    const QString separator = pane->textCursor().selectedText();
    if (separator.isEmpty())
        return;
    // The limit applies to the display width of the selection, not to its character count.
    if (ColumnWidth(separator) > TextAlign::MaxSeparatorColumns) {
        Messages::Warning(parent, TooWideWarning);
        return;
    }
    QTextDocument *doc = pane->document();
    QStringList lines;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines.append(b.text());
    const TextAlign::Result result =
        TextAlign::Align(lines, separator, tag == 2 ? TextAlign::WithLeaders : TextAlign::Plain);
    if (result.changed.isEmpty())
        return;
    QTextCursor cursor(doc);
    // All changed lines are replaced inside one edit block, so a single undo restores them all.
    cursor.beginEditBlock();
    for (int i : result.changed) {
        const QTextBlock block = doc->findBlockByNumber(i);
        cursor.setPosition(block.position());
        // length() includes the block separator, so stopping one short replaces the line's text
        // and keeps its line break.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertText(result.lines.at(i), QTextCharFormat());
    }
    cursor.endEditBlock();
}
