/*
 * Runs the two step-through searches and the refinement box of the recipe list. A name or
 * ingredient query is read through the shared input dialog and matched row by row from the list
 * panel's current position. The found row is selected and the next step resumes after it; a pass
 * that finds nothing reports so and forgets the query. The refinement box filters the catalogue by
 * its text, records the query in the history and refills the list. While empty and unfocused the
 * box shows a grey prompt, which the focus and key handling in eventFilter clear, restore and
 * recolour.
 */
#include "list/recipefinder.h"

#include "base/colors.h"
#include "base/messages.h"
#include "base/progressform.h"
#include "list/findcareer.h"
#include "list/highlightkeywords.h"
#include "list/keywords.h"
#include "list/recipelistpanel.h"
#include "list/refinement.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"
#include "store/recipefiles.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>

TRecipeFinder::TRecipeFinder(TRecipeHost &host, TRecipeListPanel &list, QComboBox *box, TFindCareer &history)
    : QObject(host.hostWindow()), cbSearchRefinement(box), m_host(host), m_list(list), m_history(history)
{
    setObjectName(QStringLiteral("RecipeFinder"));
    FindBox = new QInputDialog(host.hostWindow());
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setWindowTitle(QStringLiteral("検索"));
    FindBox->setInputMode(QInputDialog::TextInput);
    FindBox->setOkButtonText(QStringLiteral("OK"));
    FindBox->setCancelButtonText(QStringLiteral("キャンセル"));

    // A null box leaves the finder with the step-through searches only, and the refinement then
    // runs with an empty query.
    if (box) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // Typed queries stay as typed: no completion from the history.
        box->setCompleter(nullptr);
        box->setMaxVisibleItems(Refinement::MaxHistory);
        box->lineEdit()->setPlaceholderText(QString());
        box->installEventFilter(this);
        // Opening the drop-down shows its popup window rather than the box itself, so the filter
        // watches that window too in order to recolour the text.
        m_boxPopup = box->view()->window();
        m_boxPopup->installEventFilter(this);
        ShowHistory();
        {
            // The prompt is not typed text, so it is written without emitting editTextChanged to
            // any listener.
            const QSignalBlocker block(box);
            box->setEditText(Refinement::Placeholder);
        }
        setBoxColour(ToQColor(clBtnShadow));
        // Any later edit, whether typed or made by code that does not block signals, switches the
        // prompt grey back to the normal text colour.
        connect(box, &QComboBox::editTextChanged, this, [this] { setBoxColour(ToQColor(clWindowText)); });
    }
}

QString TRecipeFinder::InputQuery(const QString &prompt, const QString &initial)
{
    FindBox->setLabelText(prompt);
    FindBox->setTextValue(initial);
    // Cancel hands back `initial`, so the caller cannot tell it from an OK that kept the text: an
    // empty initial stops the name search, and the current query reruns the ingredient search.
    return FindBox->exec() == QDialog::Accepted ? FindBox->textValue() : initial;
}

void TRecipeFinder::miSearchRecipeNameClick()
{
    fCookFindStr = InputQuery(QStringLiteral("料理名を入力してください"), QString());
    if (fCookFindStr.isEmpty())
        return;
    // Row 0: a new query searches the whole list from the top.
    findName(0, QStringLiteral("見つかりませんでした。"));
}

void TRecipeFinder::miSearchRecipeNameNextClick()
{
    if (fCookFindStr.isEmpty())
        return;
    // Resumes at the row after the last hit, or at the same row when that selection was refused.
    findName(fCookFindIndex, QStringLiteral("検索を完了しました。"));
}

void TRecipeFinder::findName(int from, const QString &whenNone)
{
    const TKeywordMatcher matcher(fCookFindStr);
    const TCookItems &items = m_host.cookItems();
    // Rows are list positions, not catalogue indexes: the search follows what the list shows, in
    // its current sort order and filter. A `from` past the last row finds nothing and ends the
    // search.
    for (int r = qMax(0, from); r < m_list.RowCount(); ++r) {
        const int i = m_list.CatalogueIndexAt(r);
        if (i < 0 || i >= items.size() || !matcher.matches(items.at(i).Caption))
            continue;
        // Cancelling the save question keeps the row for the next step.
        fCookFindIndex = m_list.SelectRow(r) ? r + 1 : r;
        return;
    }
    // Reached both when nothing matches and when a step runs past the last match, hence the
    // caller's message. The query is dropped, so the next step does nothing until a new one is
    // entered.
    Messages::Information(m_host.hostWindow(), whenNone);
    fCookFindIndex = 0;
    fCookFindStr.clear();
}

void TRecipeFinder::miSearchMaterialNameClick()
{
    // Cancel answers the query in progress, which then runs again.
    fMaterialsFindStr = InputQuery(QStringLiteral("材料名を入力してください"), fMaterialsFindStr);
    if (fMaterialsFindStr.isEmpty())
        return;
    findMaterial(0, QStringLiteral("見つかりませんでした。"));
}

void TRecipeFinder::miSearchMaterialNameNextClick()
{
    if (fMaterialsFindStr.isEmpty())
        return;
    findMaterial(fMaterialsFindIndex, QStringLiteral("検索を完了しました。"));
}

void TRecipeFinder::findMaterial(int from, const QString &whenNone)
{
    const TKeywordMatcher matcher(fMaterialsFindStr);
    const TCookItems &items = m_host.cookItems();
    for (int r = qMax(0, from); r < m_list.RowCount(); ++r) {
        const int i = m_list.CatalogueIndexAt(r);
        if (i < 0 || i >= items.size() || !matcher.matches(items.at(i).Zairyo))
            continue;
        // A refused selection leaves the panes on the old recipe, so nothing is coloured and the
        // same row is tried on the next step.
        if (!m_list.SelectRow(r)) {
            fMaterialsFindIndex = r;
            return;
        }
        // Taken after the selection: the recipe that is open now decides
        // whether the colouring may count as a change.
        TRecipePanes *panes = m_host.panes();
        // Without panes nothing is coloured and `unchanged` is false, so ClearChanged below is
        // only reached with panes present.
        const bool unchanged = panes && !panes->IsChanged();
        if (panes) {
            for (QTextEdit *pane : {panes->memFoodstuff, panes->MemoHow}) {
                // The colours are no edit: an unchanged recipe keeps them
                // out of the undo history (as at opening), or Undo would mark
                // it as changed. Edits of a changed one keep their history.
                QTextDocument *document = pane->document();
                if (unchanged)
                    document->setUndoRedoEnabled(false);
                HighlightKeywords(pane, fMaterialsFindStr);
                if (unchanged)
                    document->setUndoRedoEnabled(true);
            }
        }
        fMaterialsFindIndex = r + 1;
        // Clears any change mark the colouring may have set, since it was applied to a recipe that
        // had no edits.
        if (unchanged)
            panes->ClearChanged();
        return;
    }
    Messages::Information(m_host.hostWindow(), whenNone);
    fMaterialsFindIndex = 0;
    fMaterialsFindStr.clear();
}

bool TRecipeFinder::btnSearchRefinementClick()
{
    // The refill closes the open recipe; its edits are not thrown away
    // unasked.
    if (!m_host.ConfirmLeaveRecipe())
        return false;
    // Without a box the query is empty.
    const QString query = cbSearchRefinement ? cbSearchRefinement->currentText() : QString();
    Refinement::AddToHistory(m_history.entries, query);
    // Refreshes the drop-down at once so that the query just run appears in it.
    ShowHistory();
    // The progress form stays up until this method returns, covering both the refinement and the
    // refill.
    TProgressScope progress(m_host.progressForm(), m_host.hostWindow(), QStringLiteral("検索中..."));
    Refinement::RefineCatalogue(m_host.cookItems(), query);
    // -1: no entry is asked to be selected after the refill.
    m_host.SetCookItems(-1);
    Q_EMIT refined();
    return true;
}

void TRecipeFinder::ShowHistory()
{
    QComboBox *box = cbSearchRefinement;
    if (!box)
        return;
    const QString text = box->currentText();
    // Blocked so that clearing and refilling the items emit no edit-text or index changes; the
    // typed text and its colour stay as they were.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(m_history.entries);
    // No history item counts as chosen; the typed text is put back as free text.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void TRecipeFinder::setBoxColour(const QColor &colour)
{
    QLineEdit *edit = cbSearchRefinement->lineEdit();
    QPalette pal = edit->palette();
    // The grey of the prompt stays legible on a dark palette.
    const QColor readable = ReadableOn(colour, pal.color(QPalette::Base));
    // Called on every edit, so an unchanged colour returns before any palette is set.
    if (pal.color(QPalette::Text) == readable)
        return;
    pal.setColor(QPalette::Text, readable);
    edit->setPalette(pal);
}

void TRecipeFinder::cbSearchRefinementEnter()
{
    // Only the exact prompt is removed, and anything typed stays. Because this edit is not
    // blocked, editTextChanged also switches the colour to normal.
    if (cbSearchRefinement->currentText() == Refinement::Placeholder)
        cbSearchRefinement->setEditText(QString());
}

void TRecipeFinder::cbSearchRefinementExit()
{
    // The colour is set after the edit because setEditText fires editTextChanged, whose handler
    // would otherwise leave the prompt in the normal colour.
    if (TrimControl(cbSearchRefinement->currentText()).isEmpty()) {
        cbSearchRefinement->setEditText(Refinement::Placeholder);
        setBoxColour(ToQColor(clGrayText));
    } else {
        setBoxColour(ToQColor(clWindowText));
    }
}

void TRecipeFinder::cbSearchRefinementKeyEnter()
{
    QLineEdit *edit = cbSearchRefinement->lineEdit();
    // Running the search rewrites the edit text through ShowHistory, which can move the caret or
    // select text; both are restored afterwards so typing can go on where it was.
    const int caret = edit->cursorPosition();
    btnSearchRefinementClick();
    edit->deselect();
    edit->setCursorPosition(caret);
}

bool TRecipeFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (cbSearchRefinement && watched == cbSearchRefinement) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Opening the drop-down or switching windows does not leave the box.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Popup and window-switch focus changes are skipped so the prompt is not written into
            // the box while the user is still in it.
            if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
                break;
            if (event->type() == QEvent::FocusIn)
                cbSearchRefinementEnter();
            else
                cbSearchRefinementExit();
            break;
        }
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Only a bare Return or keypad Enter runs the search; with Shift, Ctrl or Alt the key
            // goes on to the box. A handled key is consumed so the box does not process it as
            // well.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & ~Qt::KeypadModifier)) {
                cbSearchRefinementKeyEnter();
                return true;
            }
            break;
        }
        default:
            break;
        }
    } else if (m_boxPopup && watched == m_boxPopup && event->type() == QEvent::Show) {
        // Opening the drop-down counts as entering the box, so its text gets the normal colour
        // even while the prompt is still shown.
        setBoxColour(ToQColor(clWindowText));
    }
    return QObject::eventFilter(watched, event);
}
