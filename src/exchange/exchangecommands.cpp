/*
 * Carries recipes between the catalogue and outside files: the mail attachment file, JSON folders,
 * and HTML pages for one recipe or for the listed ones. Each command is registered on the host by
 * name. Exports read the selected or listed catalogue entries and write through the export
 * helpers. Imports create recipe folders and hand their names to showNewRecipes, which syncs each
 * into the catalogue and refills the list. Imports ask ConfirmLeaveRecipe first, because the
 * refilled list opens the new recipe. The commands reach the file dialogs only through the
 * replaceable std::function choosers.
 */
#include "exchange/exchangecommands.h"

#include "base/base64.h"
#include "base/messages.h"
#include "base/progressform.h"
#include "base/textcodec.h"
#include "exchange/htmlexport.h"
#include "exchange/importname.h"
#include "exchange/importwebform.h"
#include "exchange/mailfile.h"
#include "exchange/recipejson.h"
#include "exchange/webrecipe.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"
#include "store/catalogue.h"
#include "store/iconlists.h"
#include "store/recipefiles.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>

// Parented to the host window, so it is destroyed with that window.
TRecipeExchange::TRecipeExchange(TRecipeHost &host, std::function<QList<int>()> listedRows,
                                 QProgressBar *progressBar)
    : QObject(host.hostWindow()), m_host(host), m_listedRows(std::move(listedRows)), m_progressBar(progressBar)
{
    setObjectName(QStringLiteral("RecipeExchange"));
    QWidget *window = host.hostWindow();
    // The save dialog does not ask about overwriting; the chosen name goes through
    // MailExportTarget before anything is written.
    ChooseExportFile = [window](const QString &preset) {
        return QFileDialog::getSaveFileName(window, QString(), preset, MailFile::Filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    ChooseImportFile = [window] {
        return QFileDialog::getOpenFileName(window, QString(), QString(), MailFile::Filter);
    };
    ChooseExportFolder = [window] {
        return QFileDialog::getExistingDirectory(window, QString(), QString(), QFileDialog::ShowDirsOnly);
    };
    ChooseJsonImport = [window] {
        // A folder: one recipe's (holding "recipe.json") or one of them.
        QFileDialog dialog(window, QStringLiteral("JSON (schema.org Recipe)"));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setNameFilter(QStringLiteral("recipe.json (*.json)"));
        // An accept with nothing selected returns an empty string, the same as a cancel.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                      : QString();
    };
    host.SetCommand(QStringLiteral("miJsonExport"), [this] { miJsonExportClick(); });
    host.SetCommand(QStringLiteral("miJsonListExport"), [this] { miJsonListExportClick(); });
    host.SetCommand(QStringLiteral("miJsonImport"), [this] { miJsonImportClick(); });
    host.SetCommand(QStringLiteral("miMailExport"), [this] { miMailExportClick(); });
    host.SetCommand(QStringLiteral("miMailImport"), [this] { miMailImportClick(); });
    host.SetCommand(QStringLiteral("miHTMLExport"), [this] { miHTMLExportClick(); });
    host.SetCommand(QStringLiteral("miPSPExport"), [this] { miPSPHtmlExportClick(); });
    host.SetCommand(QStringLiteral("miCookpadImport"), [this] { N4Click(); });
}

TRecipeExchange *InstallRecipeExchange(TRecipeHost &host, std::function<QList<int>()> listedRows,
                                       QProgressBar *progressBar)
{
    return new TRecipeExchange(host, std::move(listedRows), progressBar);
}

QString TRecipeExchange::selectedRecipeDir(int index) const
{
    // Callers keep index within cookItems; the folder is the cook directory joined with the
    // entry's caption.
    return JoinPath(m_host.paths().cookDir(), m_host.cookItems().at(index).Caption);
}

void TRecipeExchange::miMailExportClick()
{
    const int index = m_host.SelectedCatalogueIndex();
    if (index < 0 || index >= m_host.cookItems().size())
        return;
    const TCookItem item = m_host.cookItems().at(index);
    const QString chosen = ChooseExportFile(item.Caption);
    if (chosen.isEmpty())
        return;

    TMailRecipe recipe;
    SetMailAttributes(recipe, item);
    // The panes as they are shown, changes not saved yet included.
    TRecipePanes *panes = m_host.panes();
    recipe.Material = TextCodec::toFileText(TRecipePanes::PaneText(panes->memFoodstuff));
    recipe.Method = TextCodec::toFileText(TRecipePanes::PaneText(panes->MemoHow));
    recipe.Comment = TextCodec::toFileText(TRecipePanes::PaneText(panes->RichEditComment));
    // A recipe open in the panes is read from its own folder; otherwise the catalogue entry's
    // folder supplies the photo.
    const QString folder = panes->pSelectedFolderPath.isEmpty() ? selectedRecipeDir(index) : panes->pSelectedFolderPath;
    QByteArray photo;
    QString error;
    QString photoPath;
    // Only a read failure or a photo over MaxRecipePictureBytes stops the export. A missing or
    // non-regular photo file leaves photo empty, and the export goes on.
    switch (ReadRecipeFile(folder, RecipeFiles::PhotoFile, &photo, &error, MaxRecipePictureBytes)) {
    case RecipeFileRead::Failed:
        Messages::Error(m_host.hostWindow(), error);
        return;
    case RecipeFileRead::TooLarge:
        Messages::Error(m_host.hostWindow(),
                        RecipeFileProblemText(RecipeFileRead::TooLarge,
                                              JoinPath(folder, RecipeFiles::PhotoFile), MaxRecipePictureBytes));
        return;
    case RecipeFileRead::Ok:
    case RecipeFileRead::Missing:
    case RecipeFileRead::NotRegular: // not a photo, as the list shows it
        break;
    }
    recipe.Picture = Base64Encode(photo);
    if (!TextCodec::writeBytes(MailExportTarget(chosen), BuildMailFile(recipe), &error))
        Messages::Error(m_host.hostWindow(), error);
}

void TRecipeExchange::miMailImportClick()
{
    const QString path = ChooseImportFile();
    if (!path.isEmpty())
        importMailFile(path);
}

void TRecipeExchange::importMailFile(const QString &path)
{
    // The new recipe opens in place of the one shown now.
    if (!m_host.ConfirmLeaveRecipe())
        return;
    const TMailImport result = ImportMailFile(m_host.paths().cookDir(), m_host.cookItems(), path);
    QWidget *window = m_host.hostWindow();
    switch (result.outcome) {
    case MailImportOutcome::NameRefused: Messages::Warning(window, result.message); return;
    case MailImportOutcome::Failed: Messages::Error(window, result.message); return;
    // A refused photo is reported but, unlike the two cases above, still falls through to
    // showNewRecipes.
    case MailImportOutcome::PhotoRefused: Messages::Error(window, result.message); break;
    case MailImportOutcome::Imported: break;
    }
    showNewRecipes({result.name});
}

void TRecipeExchange::showNewRecipes(const QStringList &names)
{
    // Each entry goes where a rescan would put it; the list keeps its sort.
    int index = -1;
    for (const QString &name : names) {
        QString error;
        if (!SyncCatalogueEntry(m_host.cookItems(), m_host.paths().cookDir(), name,
                                m_host.icons().tables, &index, &error))
            Messages::Error(m_host.hostWindow(), QStringLiteral("SearchCookFld Error. Msg=") + error);
    }
    m_host.RefillAfterChange(index);
}

void TRecipeExchange::miHTMLExportClick()
{
    const int index = m_host.SelectedCatalogueIndex();
    if (index < 0 || index >= m_host.cookItems().size())
        return;
    const QString target = ChooseExportFolder();
    if (target.isEmpty())
        return;
    const TCookItem &item = m_host.cookItems().at(index);
    QString error;
    // The recipe's folder is read and the page is written under target, given the current time.
    if (!ExportRecipeHtml(selectedRecipeDir(index), item.Caption, target, QDateTime::currentDateTime(), &error))
        Messages::ErrorAbort(m_host.hostWindow(), error);
}

void TRecipeExchange::miPSPHtmlExportClick()
{
    const QString target = ChooseExportFolder();
    if (target.isEmpty())
        return;
    QList<THandheldRow> rows;
    // Listed rows outside cookItems are dropped, so rows can be shorter than the list.
    for (const int index : m_listedRows()) {
        if (index < 0 || index >= m_host.cookItems().size())
            continue;
        const TCookItem &item = m_host.cookItems().at(index);
        rows.append({item.Caption, item.Kind, item.Amount, selectedRecipeDir(index)});
    }
    QWidget *window = m_host.hostWindow();
    if (rows.isEmpty()) {
        Messages::Error(window, QStringLiteral("表示されているレシピがありません。"));
        return;
    }
    QString error;
    bool ok = false;
    {
        // The progress scope lives in this block, so it closes before any error message appears.
        TProgressScope progress(m_host.progressForm(), window, QStringLiteral("PSP用HTML出力中..."));
        if (m_progressBar) {
            // A range of 0 to 0 would leave a busy indicator behind.
            m_progressBar->setRange(0, qMax(1, int(rows.size()) - 1));
            m_progressBar->setValue(0);
        }
        ok = ExportHandheldHtml(rows, target, QDateTime::currentDateTime(),
                                [this](int row) {
                                    if (m_progressBar)
                                        m_progressBar->setValue(row);
                                },
                                &error);
        // The bar returns to 0 when the export ends, whether or not it succeeded.
        if (m_progressBar)
            m_progressBar->setValue(0);
    }
    if (!ok)
        Messages::ErrorAbort(window, error);
}

bool TRecipeExchange::registerWebRecipe(TImportFromCookPadForm &form)
{
    // Messages are parented to the web import form, which is still open here.
    QWidget *window = &form;
    TWebRecipe recipe;
    // The title goes through ImportedRecipeName before the check, so the check and the created
    // folder use the same name.
    recipe.name = ImportedRecipeName(form.edtTitle->text());
    const QString problem = ImportNameProblem(m_host.paths().cookDir(), m_host.cookItems(), recipe.name);
    if (!problem.isEmpty()) {
        Messages::Warning(window, problem);
        // Focus goes back to the title, and false is returned to the form's Register call.
        form.edtTitle->setFocus();
        return false;
    }
    recipe.amount = form.edtAmount->text();
    recipe.workTime = form.edtWorkTime->text();
    recipe.ingredients = form.memMaterial->toPlainText();
    recipe.method = form.memHow->toPlainText();
    recipe.photoJpeg = form.PhotoJpeg();
    TCookItem item;
    QString error;
    if (!CreateWebRecipe(m_host.paths().cookDir(), recipe, TodayShortDate(), &item, &error)) {
        Messages::Error(window, error);
        return false;
    }
    // The catalogue learns of it when the command ends with "登 録"; a run
    // ended with "キャンセル" leaves it to the next refresh.
    m_registered.append(recipe.name);
    return true;
}

int TRecipeExchange::ImportWebRecipe()
{
    // The form lives on the stack for one exec. The Register callback holds a reference to it, so
    // the callback is valid only while exec runs.
    TImportFromCookPadForm form(m_host.paths().programDir, m_host.hostWindow());
    form.Register = [this, &form] { return registerWebRecipe(form); };
    return form.exec();
}

void TRecipeExchange::N4Click()
{
    // m_registered gathers the names from every run of the dialog in this command, so one final
    // showNewRecipes lists them all.
    m_registered.clear();
    for (;;) {
        const int result = ImportWebRecipe();
        // ResultYes opens a fresh dialog; any other result ends the loop.
        if (result == TImportFromCookPadForm::ResultYes)
            continue;
        // The new recipe opens in place of the one shown now.
        if (result == TImportFromCookPadForm::ResultOk && m_host.ConfirmLeaveRecipe())
            showNewRecipes(m_registered);
        // A refusal from ConfirmLeaveRecipe also leaves the registered names out of the list.
        return;
    }
}

void TRecipeExchange::miJsonExportClick()
{
    const int index = m_host.SelectedCatalogueIndex();
    if (index < 0 || index >= m_host.cookItems().size())
        return;
    exportJson({index});
}

void TRecipeExchange::miJsonListExportClick()
{
    const QList<int> rows = m_listedRows();
    if (rows.isEmpty()) {
        Messages::Error(m_host.hostWindow(), QStringLiteral("表示されているレシピがありません。"));
        return;
    }
    exportJson(rows);
}

void TRecipeExchange::exportJson(const QList<int> &indexes)
{
    // One folder is chosen for the whole batch; a cancel exports nothing.
    const QString target = ChooseExportFolder();
    if (target.isEmpty())
        return;
    QWidget *window = m_host.hostWindow();
    QStringList failures;
    {
        TProgressScope progress(m_host.progressForm(), window, QStringLiteral("JSON出力中..."));
        if (m_progressBar) {
            m_progressBar->setRange(0, qMax(1, int(indexes.size()) - 1));
            m_progressBar->setValue(0);
        }
        for (int i = 0; i < indexes.size(); ++i) {
            const int index = indexes.at(i);
            // An index no longer in cookItems is skipped but still advances i, so the bar keeps
            // its place.
            if (index < 0 || index >= m_host.cookItems().size())
                continue;
            QString error;
            if (!ExportRecipeJson(m_host.paths().cookDir(), m_host.cookItems().at(index).Caption, target, nullptr,
                                  &error))
                failures << error;
            if (m_progressBar)
                m_progressBar->setValue(i);
        }
        if (m_progressBar)
            m_progressBar->setValue(0);
    }
    if (!failures.isEmpty())
        Messages::Error(window, QStringLiteral("JSONでの保存に失敗しました。msg=") + failures.mid(0, 10).join(u'\n'));
}

void TRecipeExchange::miJsonImportClick()
{
    const QString path = ChooseJsonImport();
    if (!path.isEmpty())
        importJson(path);
}

void TRecipeExchange::importJson(const QString &path)
{
    QWidget *window = m_host.hostWindow();
    const QStringList files = FindRecipeJsonFiles(path);
    if (files.isEmpty()) {
        // With nothing found, the shown recipe stays and ConfirmLeaveRecipe is never asked.
        Messages::Warning(window, QStringLiteral("recipe.json が見つかりません。"));
        return;
    }
    // The new recipes open in place of the one shown now.
    if (!m_host.ConfirmLeaveRecipe())
        return;
    const QString cookDir = m_host.paths().cookDir();
    QStringList made;
    QStringList failures;
    for (const QString &file : files) {
        TJsonRecipe recipe;
        QString error;
        if (!ReadRecipeJsonFile(file, &recipe, &error)) {
            failures << error;
            continue;
        }
        recipe.name = ImportedRecipeName(recipe.name);
        QString problem = ImportNameProblem(cookDir, m_host.cookItems(), recipe.name);
        // Only a taken name offers a choice. Yes renames through FreeImportName, and any other
        // answer skips this file. The new name is checked again, and any problem it still has
        // counts as a failure.
        if (problem == MailFile::NameTaken) {
            if (Messages::ConfirmChoice(window, QStringLiteral("「%1」は既に存在する料理名です。").arg(recipe.name),
                                        QStringLiteral("別名で取り込む"), QStringLiteral("スキップ"))
                != Messages::Yes)
                continue;
            recipe.name = FreeImportName(cookDir, m_host.cookItems(), recipe.name);
            problem = ImportNameProblem(cookDir, m_host.cookItems(), recipe.name);
        }
        if (!problem.isEmpty()) {
            // Each failure names its file, so the message tells which recipe.json was refused.
            failures << problem + QLatin1String(" (") + file + QLatin1Char(')');
            continue;
        }
        if (!CreateRecipeFromJson(cookDir, recipe, TodayShortDate(), &error)) {
            failures << error;
            continue;
        }
        made << recipe.name;
        // The next name check sees it.
        int index = -1;
        SyncCatalogueEntry(m_host.cookItems(), cookDir, recipe.name, m_host.icons().tables, &index);
    }
    // The recipes that were made are listed even when others failed; the failures show afterwards.
    if (!made.isEmpty())
        showNewRecipes(made);
    if (!failures.isEmpty())
        Messages::Error(window, failures.mid(0, 10).join(u'\n'));
}
