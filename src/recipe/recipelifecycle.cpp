/*
 * Connects the recipe commands of the main window to their dialogs and to the store calls that
 * change the recipe folder. The constructor builds the icon picker first, because the attribute
 * dialog and the wizard are both given it, and then registers the four commands. Each command that
 * refills the list and reopens a recipe first goes through keepEdits. Creation starts in NewForm,
 * which calls back into runCreate. That leads to CreateEmpty or to the wizard's CreateFromWizard,
 * and both end in finishCreate. Renaming and deleting likewise change one catalogue entry and then
 * ask the host to refill the list.
 */
#include "recipe/recipelifecycle.h"

#include "base/messages.h"
#include "base/options.h"
#include "recipe/recipehost.h"
#include "store/iconlists.h"
#include "recipe/elementform.h"
#include "recipe/iconform.h"
#include "recipe/newform.h"
#include "recipe/newwizardform.h"
#include "store/catalogue.h"
#include "store/recipeattributes.h"
#include "store/recipecreate.h"
#include "store/recipedelete.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"
#include "recipe/recipepanes.h"
#include "store/statusfile.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// The object is a child of the host window, so Qt deletes it, and the dialogs parented to that
// window, along with the window.
TRecipeLifeCycle::TRecipeLifeCycle(TRecipeHost &main) : QObject(main.hostWindow()), m_main(main)
{
    setObjectName(QStringLiteral("RecipeLifeCycle"));
    QWidget *window = main.hostWindow();
    // The lambda reads the host's back image each time the picker asks for it, not once here.
    IconForm = new TIconForm(main.icons(), [&main] { return main.backImage(); }, window);
    IconForm->FormCreate();
    ElementForm = new TElementForm(main, IconForm, window);
    NewWizardForm = new TNewWizardForm(main.icons(), IconForm, window);
    NewForm = new TNewForm(window);
    // NewForm gets the recipe folder and the host's catalogue, and its Create callback is what
    // leads to runCreate.
    NewForm->CookDir = main.paths().cookDir();
    NewForm->Items = &main.cookItems();
    NewForm->Create = [this](const QString &name, bool useWizard) { runCreate(name, useWizard); };

    RenameBox = new QInputDialog(window);
    RenameBox->setObjectName(QStringLiteral("RenameBox"));
    RenameBox->setWindowTitle(QStringLiteral("料理名"));
    RenameBox->setLabelText(QStringLiteral("変更したい名称を入力して下さい"));
    RenameBox->setInputMode(QInputDialog::TextInput);
    RenameBox->setOkButtonText(QStringLiteral("OK"));
    RenameBox->setCancelButtonText(QStringLiteral("キャンセル"));

    // Fills the choice lists of the attribute dialog and the wizard from the current options.
    refillChoices();

    main.SetCommand(QStringLiteral("miRecipeAdd"), [this] { miRecipeAddClick(); });
    main.SetCommand(QStringLiteral("miRecipeRename"), [this] { miRecipeRenameClick(); });
    main.SetCommand(QStringLiteral("miRecipeDelete"), [this] { miRecipeDeleteClick(); });
    main.SetCommand(QStringLiteral("miRecipeAttrEdit"), [this] { E2Click(); });
}

TRecipeLifeCycle *InstallRecipeLifeCycle(TRecipeHost &main)
{
    return new TRecipeLifeCycle(main);
}

void TRecipeLifeCycle::refillChoices()
{
    ElementForm->SetChoices(m_main.options());
    NewWizardForm->SetChoices(m_main.options());
}

bool TRecipeLifeCycle::keepEdits()
{
    TRecipePanes *panes = m_main.panes();
    // The mark is read before the question, because saving or dropping clears it and the
    // difference is how a drop is detected.
    const bool changed = panes->IsChanged();
    if (!m_main.ConfirmLeaveRecipe())
        return false;
    // The edits were saved or dropped; dropped ones must not stay on view,
    // or the next keystroke and save would write them after all.
    const int index = m_main.SelectedCatalogueIndex();
    // Saved edits are reopened too, which is harmless. With no valid selection nothing is
    // reopened.
    if (changed && !panes->IsChanged() && index >= 0 && index < m_main.cookItems().size())
        panes->Open(m_main.cookItems().at(index), m_main.paths().cookDir());
    return true;
}

void TRecipeLifeCycle::miRecipeAddClick()
{
    if (!keepEdits())
        return;
    // The previous name is cleared so that every add starts from an empty field.
    NewForm->EditRecipeName->clear();
    NewForm->EditRecipeName->setFocus();
    NewForm->exec();
}

void TRecipeLifeCycle::runCreate(const QString &name, bool useWizard)
{
    if (!useWizard) {
        CreateEmpty(name);
        return;
    }
    NewWizardForm->SetRecipeName(name);
    // A cancelled wizard creates nothing and leaves the panes untouched.
    if (NewWizardForm->exec() == QDialog::Accepted)
        CreateFromWizard(name);
}

bool TRecipeLifeCycle::finishCreate(const QString &name, const TNewRecipeFiles &files,
                                    const TStatusFile &status)
{
    QString error;
    // When the folder cannot be written, refilling with the current selection puts the previous
    // recipe back in the panes.
    if (!CreateRecipeFolder(m_main.paths().cookDir(), name, files, status, &error)) {
        Messages::Error(m_main.hostWindow(), error);
        // Nothing was made: the recipe that was open comes back.
        m_main.SetCookItems(m_main.SelectedCatalogueIndex());
        return false;
    }
    // The new entry is read back as a scan reads it and takes its place in
    // listing order; the rest of the catalogue stays as it is.
    int index = -1;
    // A failed sync still refills the list. The index then stays -1, so nothing is selected, yet
    // true is returned because the folder exists.
    if (!SyncCatalogueEntry(m_main.cookItems(), m_main.paths().cookDir(), name,
                            m_main.icons().tables, &index, &error))
        Messages::Error(m_main.hostWindow(), QStringLiteral("SearchCookFld Error. Msg=") + error);
    m_main.RefillAfterChange(index);
    return true;
}

bool TRecipeLifeCycle::CreateFromWizard(const QString &name)
{
    TRecipePanes *panes = m_main.panes();
    // Per the host's contract this also empties the panes, so the wizard's text lands in clean
    // panes.
    m_main.ButtonEnable(false);
    panes->memFoodstuff->setPlainText(NewWizardForm->IngredientsText());
    panes->MemoHow->setPlainText(NewWizardForm->MethodText());

    const QString today = TodayShortDate();
    const TRecipeAttributes a = NewWizardForm->Attributes();
    TNewRecipeFiles files;
    // The files are read back through PaneText, so they hold exactly what the panes show.
    files.ingredients = TRecipePanes::PaneText(panes->memFoodstuff);
    files.method = TRecipePanes::PaneText(panes->MemoHow);
    files.photoJpeg = NewWizardForm->PhotoJpeg();
    return finishCreate(name, files, WizardStatus(a, m_main.icons().tables, today));
}

bool TRecipeLifeCycle::CreateEmpty(const QString &name)
{
    TRecipePanes *panes = m_main.panes();
    // The panes were just emptied, so the new recipe's ingredients and method are empty text, and
    // its status holds only the date.
    m_main.ButtonEnable(false);
    const QString today = TodayShortDate();
    TNewRecipeFiles files;
    files.ingredients = TRecipePanes::PaneText(panes->memFoodstuff);
    files.method = TRecipePanes::PaneText(panes->MemoHow);
    TStatusFile status;
    status.setValue(TStatusFile::DateKey, today);
    return finishCreate(name, files, status);
}

void TRecipeLifeCycle::miRecipeRenameClick()
{
    const int index = m_main.SelectedCatalogueIndex();
    if (index < 0 || index >= m_main.cookItems().size())
        return;
    const QString oldName = m_main.cookItems().at(index).Caption;
    RenameBox->setTextValue(oldName);
    // Cancel answers the old name, which changes nothing.
    const QString answer = RenameBox->exec() == QDialog::Accepted ? RenameBox->textValue() : oldName;
    if (answer.isEmpty() || answer == oldName)
        return;
    // A name that cannot be taken is refused before the edits are asked
    // about, with the reason, as creation gives it.
    const QString cookDir = m_main.paths().cookDir();
    const QString problem = RecipeRenameProblem(cookDir, m_main.cookItems(), oldName, answer);
    if (!problem.isEmpty()) {
        Messages::Warning(m_main.hostWindow(), problem);
        return;
    }
    // The question about unsaved edits comes only after the name is accepted, just before the
    // folder is renamed.
    if (!keepEdits())
        return;
    QString error;
    if (!RenameRecipeFolder(cookDir, m_main.cookItems(), oldName, answer, &error)) {
        Messages::Error(m_main.hostWindow(), error);
        return;
    }
    int moved = -1;
    // moved receives the entry's new position, or stays -1 when the entry could not be read back.
    if (!RenameCatalogueEntry(m_main.cookItems(), cookDir, oldName, answer, m_main.icons().tables,
                              &moved, &error))
        Messages::Error(m_main.hostWindow(), QStringLiteral("SearchCookFld Error. Msg=") + error);
    m_main.RefillAfterChange(moved);
}

void TRecipeLifeCycle::miRecipeDeleteClick()
{
    const int index = m_main.SelectedCatalogueIndex();
    if (index < 0 || index >= m_main.cookItems().size())
        return;
    const QString name = m_main.cookItems().at(index).Caption;
    // Deleting does not go through keepEdits, so unsaved edits of this recipe are not offered for
    // saving.
    if (Messages::ConfirmYesNo(m_main.hostWindow(), name + QStringLiteral("を削除してもよろしいですか？")) != Messages::Yes)
        return;
    // The folder comes from the panes, not from the catalogue entry. With no open folder nothing
    // is deleted.
    const QString dir = m_main.panes()->pSelectedFolderPath;
    if (dir.isEmpty())
        return;
    QString failed;
    switch (DeleteRecipeFolder(dir, &failed, MoveFolderToTrash)) {
    case RecipeDeleteResult::FolderFailed:
        Messages::Error(m_main.hostWindow(), QStringLiteral("フォルダの削除に失敗しました. FILENAME=") + failed);
        return;
    case RecipeDeleteResult::FileFailed:
        Messages::Error(m_main.hostWindow(), QStringLiteral("ファイルの削除に失敗しました. FILENAME=") + failed);
        return;
    case RecipeDeleteResult::Done:
        break;
    }
    // One entry goes; a folder that could not be removed whole stays listed,
    // as a rescan would show it.
    int left = -1;
    QString error;
    // Syncing by name drops the entry when its folder is gone and re-reads it when something
    // remains.
    if (!SyncCatalogueEntry(m_main.cookItems(), m_main.paths().cookDir(), name,
                            m_main.icons().tables, &left, &error))
        Messages::Error(m_main.hostWindow(), QStringLiteral("SearchCookFld Error. Msg=") + error);
    m_main.RefillAfterChange(-1);
    // The mark is cleared after the refill, so the deleted recipe's edits do not count as pending
    // for the next one.
    m_main.panes()->ClearChanged();
}

void TRecipeLifeCycle::E2Click()
{
    if (m_main.SelectedCatalogueIndex() < 0)
        return;
    if (!keepEdits())
        return;
    // keepEdits runs first, so the dialog works on the recipe as saved or reopened.
    ElementForm->exec();
}
