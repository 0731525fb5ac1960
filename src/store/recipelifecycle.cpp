/*
 * Carries out adding, renaming, deleting and attribute editing of recipes for the main form's menu
 * commands. The constructor builds the dialogs once and registers the commands. Each action that
 * would leave the open recipe first asks keepEdits. Creation runs from NewForm's Create callback
 * through runCreate to CreateEmpty or CreateFromWizard, and both end in finishCreate. Results go
 * back into the main form's item list and its SetCookItems selection.
 */
#include "store/recipelifecycle.h"

#include "app/mainform.h"
#include "app/messages.h"
#include "app/optionform.h"
#include "store/elementform.h"
#include "store/iconform.h"
#include "store/newform.h"
#include "store/newwizardform.h"
#include "store/recipeattributes.h"
#include "store/recipecreate.h"
#include "store/recipedelete.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"
#include "store/recipepanes.h"
#include "store/statusfile.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TRecipeLifeCycle::TRecipeLifeCycle(TMainForm &main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("RecipeLifeCycle"));
    // ElementForm and NewWizardForm are handed IconForm, so it is built and set up before them.
    IconForm = new TIconForm(main.m_Icons, [&main] { return main.backImage(); }, &main);
    IconForm->FormCreate();
    ElementForm = new TElementForm(main, IconForm, &main);
    NewWizardForm = new TNewWizardForm(main.m_Icons, IconForm, &main);
    NewForm = new TNewForm(&main);
    NewForm->CookDir = main.paths().cookDir();
    // NewForm calls this once a name is accepted; the recipe is made from inside exec() in
    // miRecipeAddClick, not after it returns.
    NewForm->Create = [this](const QString &name, bool useWizard) { runCreate(name, useWizard); };

    RenameBox = new QInputDialog(&main);
    RenameBox->setObjectName(QStringLiteral("RenameBox"));
    RenameBox->setWindowTitle(QStringLiteral("料理名"));
    RenameBox->setLabelText(QStringLiteral("変更したい名称を入力して下さい"));
    RenameBox->setInputMode(QInputDialog::TextInput);
    RenameBox->setOkButtonText(QStringLiteral("OK"));
    RenameBox->setCancelButtonText(QStringLiteral("キャンセル"));

    // Without an option form nothing is connected, and refillChoices leaves the choices as they
    // are.
    if (TOptionForm *options = main.optionForm())
        connect(options, &TOptionForm::choicesChanged, this, &TRecipeLifeCycle::refillChoices);
    refillChoices();

    main.SetCommand(QStringLiteral("miRecipeAdd"), [this] { miRecipeAddClick(); });
    main.SetCommand(QStringLiteral("miRecipeRename"), [this] { miRecipeRenameClick(); });
    main.SetCommand(QStringLiteral("miRecipeDelete"), [this] { miRecipeDeleteClick(); });
    main.SetCommand(QStringLiteral("miRecipeAttrEdit"), [this] { E2Click(); });
}

TRecipeLifeCycle *InstallRecipeLifeCycle(TMainForm &main)
{
    // The object has the main form as its QObject parent, so the main form owns it and deletes it.
    return new TRecipeLifeCycle(main);
}

void TRecipeLifeCycle::refillChoices()
{
    if (const TOptionForm *options = m_main.optionForm()) {
        ElementForm->SetChoices(*options);
        NewWizardForm->SetChoices(*options);
    }
}

bool TRecipeLifeCycle::keepEdits()
{
    // False means the user stays on the open recipe, and every caller then stops before changing
    // anything.
    return m_main.ConfirmLeaveRecipe();
}

void TRecipeLifeCycle::miRecipeAddClick()
{
    if (!keepEdits())
        return;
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
    // A cancelled wizard creates nothing.
    if (NewWizardForm->exec() == QDialog::Accepted)
        CreateFromWizard(name);
}

bool TRecipeLifeCycle::finishCreate(const QString &name, const TNewRecipeFiles &files,
                                    const TStatusFile &status, const TCookItem &item)
{
    QString error;
    if (!CreateRecipeFolder(m_main.paths().cookDir(), name, files, status, &error)) {
        Messages::Error(&m_main, error);
        // Nothing was made: the recipe that was open comes back.
        m_main.SetCookItems(m_main.SelectedCatalogueIndex());
        return false;
    }
    m_main.m_CookItems.append(item);
    // The new item is last: with 10 items before it, index 10 becomes the selection.
    m_main.SetCookItems(int(m_main.m_CookItems.size()) - 1);
    return true;
}

bool TRecipeLifeCycle::CreateFromWizard(const QString &name)
{
    TRecipePanes *panes = m_main.panes();
    m_main.ButtonEnable(false);
    // The wizard's texts are put into the panes and read back through PaneText, so the new files
    // hold what the panes show.
    panes->memFoodstuff->setPlainText(NewWizardForm->IngredientsText());
    panes->MemoHow->setPlainText(NewWizardForm->MethodText());

    const QString today = TodayShortDate();
    const TRecipeAttributes a = NewWizardForm->Attributes();
    TNewRecipeFiles files;
    files.ingredients = TRecipePanes::PaneText(panes->memFoodstuff);
    files.method = TRecipePanes::PaneText(panes->MemoHow);
    files.photoJpeg = NewWizardForm->PhotoJpeg();

    TCookItem item;
    item.Caption = name;
    SetItemFromAttributes(item, a);
    item.SaveDate = today;
    // "○" or "×" records whether the wizard supplied a photo.
    item.ExistStr = files.photoJpeg.isEmpty() ? QStringLiteral("×") : QStringLiteral("○");
    item.Visible = true;
    return finishCreate(name, files, WizardStatus(a, m_main.m_Icons.tables, today), item);
}

bool TRecipeLifeCycle::CreateEmpty(const QString &name)
{
    TRecipePanes *panes = m_main.panes();
    m_main.ButtonEnable(false);
    const QString today = TodayShortDate();
    TNewRecipeFiles files;
    // An empty recipe takes whatever text the panes hold now as its files.
    files.ingredients = TRecipePanes::PaneText(panes->memFoodstuff);
    files.method = TRecipePanes::PaneText(panes->MemoHow);
    TStatusFile status;
    status.setValue(TStatusFile::DateKey, today);
    return finishCreate(name, files, status, EmptyRecipeItem(name, today));
}

void TRecipeLifeCycle::miRecipeRenameClick()
{
    const int index = m_main.SelectedCatalogueIndex();
    if (index < 0 || index >= m_main.m_CookItems.size())
        return;
    const QString oldName = m_main.m_CookItems.at(index).Caption;
    RenameBox->setTextValue(oldName);
    // Cancel answers the old name, which changes nothing.
    const QString answer = RenameBox->exec() == QDialog::Accepted ? RenameBox->textValue() : oldName;
    // An empty answer is dropped without a warning, like an unchanged one.
    if (answer.isEmpty() || answer == oldName)
        return;
    // The name is checked before keepEdits, so a refused name never brings up the question about
    // unsaved edits.
    const RecipeNameProblem problem = CheckRecipeName(answer);
    if (problem != RecipeNameProblem::None) {
        Messages::Warning(&m_main, RecipeNameWarning(problem));
        return;
    }
    if (!keepEdits())
        return;
    // When the move does not happen, the item keeps its old caption and the selection is not
    // reloaded.
    if (!RenameRecipeFolder(m_main.paths().cookDir(), oldName, answer))
        return;
    m_main.m_CookItems[index].Caption = answer;
    m_main.SetCookItems(index);
}

void TRecipeLifeCycle::miRecipeDeleteClick()
{
    const int index = m_main.SelectedCatalogueIndex();
    if (index < 0 || index >= m_main.m_CookItems.size())
        return;
    const QString name = m_main.m_CookItems.at(index).Caption;
    if (Messages::ConfirmYesNo(&m_main, name + QStringLiteral("を削除してもよろしいですか？")) != Messages::Yes)
        return;
    // The folder comes from the panes' selection, not from the caption; with no folder path
    // nothing is deleted.
    const QString dir = m_main.panes()->pSelectedFolderPath;
    if (dir.isEmpty())
        return;
    QString failed;
    switch (DeleteRecipeFolder(dir, &failed, MoveFolderToTrash)) {
    case RecipeDeleteResult::FolderFailed:
        Messages::Error(&m_main, QStringLiteral("フォルダの削除に失敗しました. FILENAME=") + failed);
        return;
    case RecipeDeleteResult::FileFailed:
        Messages::Error(&m_main, QStringLiteral("ファイルの削除に失敗しました. FILENAME=") + failed);
        return;
    case RecipeDeleteResult::Done:
        break;
    }
    // After a delete the catalogue is read again from disk and no recipe is left selected. The
    // panes' change state is cleared because the recipe they showed is gone.
    m_main.ScanCatalogue();
    m_main.SetCookItems(-1);
    m_main.panes()->ClearChanged();
}

void TRecipeLifeCycle::E2Click()
{
    // Attributes can only be edited for a selected recipe.
    if (m_main.SelectedCatalogueIndex() < 0)
        return;
    if (!keepEdits())
        return;
    ElementForm->exec();
}
