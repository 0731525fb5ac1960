#pragma once

#include "editing/materiallist.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

class QFontMetrics;
class QKeyEvent;
class QKeySequence;
class QMenu;
class QTextEdit;

// Ctrl+Space (or Alt+/, which no input method takes) in the ingredients
// and method panes: the word before the caret is completed from
// "Material.dat" through the pop-up menu `PopupInputMaterial`.
class TMaterialCompletion : public QObject {
    Q_OBJECT
public:
    // `panes` are the editors that offer completion; `targets` the editors
    // an insertion may go to (the one with the focus).
    TMaterialCompletion(const QList<QTextEdit *> &panes, const QList<QTextEdit *> &targets,
                        QObject *parent = nullptr);

    TMaterialList fMenuMaterialList;
    QMenu *PopupInputMaterial = nullptr;

    // Whether the pane offers completion (ingredients and method only).
    bool offersCompletion(const QTextEdit *pane) const { return m_panes.contains(const_cast<QTextEdit *>(pane)); }
    // Selects the word before the caret and returns it.
    static QString PickWordBeforeCaret(QTextEdit *editor);
    // The completion request of a pane, run by Ctrl+Space.
    void memFoodstuffKeyPress(QTextEdit *editor);
    // Puts the name of "Material.dat" line `tag` in place of the selection
    // of the editor that has the focus.
    void MaterialMenuItemClick(int tag);

    // Ctrl+Space is the usual input-method switch on Linux desktops and
    // then never reaches the program; this second key always does.
    static QKeySequence SecondShortcut();
    // Whether a key press asks for completion (either key).
    static bool IsCompletionKey(const QKeyEvent *key);

    // The category pictures (`ImageList1`).
    static QIcon CategoryIcon(int category);
    // How wide a caption of the menu may be before it is cut.
    static int MaxCaptionWidth(const QFontMetrics &metrics, int screenWidth);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QTextEdit *> m_panes;
    QList<QTextEdit *> m_targets;
    QPointer<QTextEdit> m_requestEditor;
};
