/*
 * Turns the host's selected recipe and its recipe index into print jobs: straight to a printer,
 * into a preview that has its own print and save buttons, into a PDF file, and all listed recipes
 * into one PDF. InstallPrintCommands registers the commands with the host by name. Each command
 * builds a TPrintForm through PrepareRecipePrint or PrepareIndexPrint and hands its report to
 * sendToPrinter, showPreview or savePdf. The error prefix passed along decides how a failure is
 * shown: recipe failures carry RecipeErrorPrefix and the Abort button, while index failures pass
 * an empty prefix and show a plain error. The last folder chosen for a PDF is remembered between
 * saves.
 */
#include "print/printcommands.h"

#include "base/inputhold.h"
#include "base/messages.h"
#include "base/options.h"
#include "base/progressform.h"
#include "print/pdfexport.h"
#include "print/printpreview.h"
#include "print/recipeprint.h"
#include "recipe/photoview.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextEdit>

using Report::TReport;

namespace {

const QString RecipeErrorPrefix = QStringLiteral("Print Error. msg=");
const QString PdfOfferText = QStringLiteral("PDFとして保存しますか？");
// The file name offered for all listed recipes.
const QString ListedRecipesPdfName = QStringLiteral("レシピ集");

void reportFailure(QWidget *parent, const QString &prefix, const QString &message)
{
    // The recipe's failures carry their fixed prefix and the Abort button;
    // the index's are shown as they come.
    if (prefix.isEmpty())
        Messages::Error(parent, message);
    else
        Messages::ErrorAbort(parent, prefix + message);
}

} // namespace

TPrintCommands::TPrintCommands(TRecipeHost &host, std::function<QList<int>()> listedItems, QObject *parent)
    : QObject(parent), m_host(host), m_listedItems(std::move(listedItems)), m_sink(&PrintOnSystemPrinter),
      m_hasPrinter(&SystemHasPrinter)
{
}

bool TPrintCommands::SystemHasPrinter()
{
    return !QPrinterInfo::availablePrinters().isEmpty();
}

bool TPrintCommands::PrintOnSystemPrinter(const Report::TReport &report, QString *error)
{
    // The default printer comes first, then the first available one. The failure message gets the
    // printer's name in parentheses.
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() && !QPrinterInfo::availablePrinters().isEmpty())
        info = QPrinterInfo::availablePrinters().constFirst();
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("プリンタが見つかりません。");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    SetUpPrinter(printer, report);
    QString why;
    if (!Report::RenderReport(report, printer, &why)) {
        if (error)
            *error = why + QStringLiteral(" (") + info.printerName() + QLatin1Char(')');
        return false;
    }
    return true;
}

QWidget *TPrintCommands::activeWindow() const
{
    // Falls back to the host window when the application has no active window, so message boxes
    // always get a parent.
    return QApplication::activeWindow() ? QApplication::activeWindow() : m_host.hostWindow();
}

void TPrintCommands::reportNoPrinter(QWidget *window, PrintFrom from, const TReport &report,
                                     const QString &errorPrefix)
{
    // The preview's print button says it in its own words; a print sent
    // straight from a command fails as any failed print does. Either way
    // the page can still be kept as a PDF file.
    const QString offer = QStringLiteral("\n\n") + PdfOfferText;
    const Messages::Answer answer =
        from == PrintFrom::Preview
            ? Messages::InformationYesNo(window, QStringLiteral("プリンタが設定されていません。\nプリンタの設定を行って下さい。") + offer)
            : Messages::ErrorYesNo(window, RecipeErrorPrefix + QStringLiteral("プリンタが設定されていません。") + offer);
    // Yes leads to savePdf with the same prefix, so a failed save is reported the way a failed
    // print would be.
    if (answer == Messages::Yes)
        savePdf(window, report, errorPrefix);
}

bool TPrintCommands::sendToPrinter(const TReport &report, const QString &errorPrefix, PrintFrom from)
{
    QWidget *window = activeWindow();
    // The printer check comes before the wait cursor is set, so the no-printer question appears
    // with the normal cursor.
    if (!m_hasPrinter()) {
        reportNoPrinter(window, from, report, errorPrefix);
        return false;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_sink(report, &error);
    // The cursor is restored before any error box is shown. The method returns false both on
    // failure and when there is no printer.
    QApplication::restoreOverrideCursor();
    if (!done)
        reportFailure(window, errorPrefix, error);
    return done;
}

bool TPrintCommands::printFromPreview(QPrintPreviewDialog *preview, const TReport &report,
                                      const QString &errorPrefix)
{
    if (!m_hasPrinter()) {
        reportNoPrinter(preview, PrintFrom::Preview, report, errorPrefix);
        return false;
    }
    // The default printer first; the dialog offers every other one.
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, report);
    // The report is laid out here only to count its pages for the dialog's range; max(1, pages)
    // keeps the range valid for an empty report.
    const int pages = int(LayOutReport(report).size());
    QPrintDialog dialog(&printer, preview);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, std::max(1, pages));
    // A dismissed dialog returns false without a message.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = PrintOnChosenPrinter(report, printer, &error);
    QApplication::restoreOverrideCursor();
    if (!done)
        reportFailure(preview, errorPrefix, error);
    return done;
}

QString TPrintCommands::pdfFolder() const
{
    // The remembered folder is used only while it still exists as a directory; otherwise the home
    // folder is offered.
    if (!m_lastPdfFolder.isEmpty() && QFileInfo(m_lastPdfFolder).isDir())
        return m_lastPdfFolder;
    return QDir::homePath();
}

QString TPrintCommands::choosePdfFile(QWidget *parent, const QString &name)
{
    QFileDialog dialog(parent, QStringLiteral("PDFに保存"));
    dialog.setObjectName(QStringLiteral("PdfFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDFファイル (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(pdfFolder());
    // A name is a file name here, never a path: "/" would lead elsewhere.
    QString file = name;
    // Example: the name "a/b" is offered as "a_b.pdf".
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    dialog.selectFile(file + QStringLiteral(".pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered as soon as a file is chosen, even if saving to it fails afterwards.
    // Cancelling gives an empty path.
    m_lastPdfFolder = QFileInfo(path).absolutePath();
    return path;
}

bool TPrintCommands::savePdf(QWidget *parent, const TReport &report, const QString &errorPrefix)
{
    // The report's document title is the file name offered.
    const QString path = choosePdfFile(parent, DocumentTitle(report));
    if (path.isEmpty())
        return false;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = Report::SaveReportPdf(report, path, &error);
    QApplication::restoreOverrideCursor();
    if (!done)
        reportFailure(parent, errorPrefix, error);
    return done;
}

void TPrintCommands::showPreview(const TPrintForm &form, const QString &errorPrefix)
{
    // The report is copied into each callback, so the preview's buttons do not depend on the form
    // staying alive.
    const Report::TReport report = form.report;
    FQRStandardPreview = ShowReportPreview(
        report, form.customPreview, m_host.hostWindow(),
        [this, report, errorPrefix](QPrintPreviewDialog *preview) {
            return printFromPreview(preview, report, errorPrefix);
        },
        [this, report, errorPrefix](QPrintPreviewDialog *preview) { savePdf(preview, report, errorPrefix); },
        [this, errorPrefix](const QString &why) { reportFailure(activeWindow(), errorPrefix, why); });
}

TPrintForm *TPrintCommands::prepareSelectedRecipe(QWidget *window, const QString *ingredients,
                                                  const QString *amount)
{
    // Fails with a message when nothing valid is selected or there are no panes. Otherwise it may
    // still return null from PrepareRecipePrint without saying anything here.
    const int index = m_host.SelectedCatalogueIndex();
    TRecipePanes *panes = m_host.panes();
    if (index < 0 || index >= m_host.cookItems().size() || !panes) {
        Messages::ErrorAbort(window, QStringLiteral("選択されているレシピがありません"));
        return nullptr;
    }
    // Given ingredients replace the pane's text. Given amounts change only this copy of the item,
    // never the host's catalogue.
    TRecipePrintContent content;
    content.ingredients = ingredients ? *ingredients : TRecipePanes::PaneText(panes->memFoodstuff);
    content.method = TRecipePanes::PaneText(panes->MemoHow);
    content.comment = TRecipePanes::PaneText(panes->RichEditComment);
    if (panes->Image1)
        content.photo = panes->Image1->image();
    TCookItem item = m_host.cookItems().at(index);
    if (amount)
        item.Amount = *amount;
    return PrepareRecipePrint(m_forms, m_host.options(), item, content);
}

void TPrintCommands::Print(bool OrPreview)
{
    printRecipe(OrPreview, nullptr, nullptr);
}

void TPrintCommands::PreviewWith(const QString &ingredients, const QString &amount)
{
    printRecipe(true, &ingredients, &amount);
}

void TPrintCommands::printRecipe(bool OrPreview, const QString *ingredients, const QString *amount)
{
    QWidget *window = m_host.hostWindow();
    const int index = m_host.SelectedCatalogueIndex();
    // The selection is checked before the confirmation, so nobody is asked to confirm printing
    // nothing; prepareSelectedRecipe checks it again.
    if (index < 0 || index >= m_host.cookItems().size() || !m_host.panes()) {
        Messages::ErrorAbort(window, QStringLiteral("選択されているレシピがありません"));
        return;
    }
    const TOptions &o = m_host.options();
    // Only a direct print asks for confirmation, and the text names the paper size from the
    // options.
    if (!OrPreview
        && Messages::ConfirmYesNo(window, PrintConfirmText(o.m_PRINT_PAPERSIZE)) != Messages::Yes)
        return;
    TPrintForm *form = prepareSelectedRecipe(window, ingredients, amount);
    if (!form)
        return;
    if (OrPreview)
        showPreview(*form, RecipeErrorPrefix);
    else
        sendToPrinter(form->report, RecipeErrorPrefix, PrintFrom::Command);
}

void TPrintCommands::PrintRecipeList(bool OrPreview)
{
    const TOptions &o = m_host.options();
    // Without a listed-items callback the index is built from an empty list.
    const QString text = BuildRecipeIndexText(m_host.cookItems(), m_listedItems ? m_listedItems() : QList<int>(),
                                              o.m_PRINT_CONTENTS_TYPE);
    TPrintForm *form = PrepareIndexPrint(m_forms, o, text);
    if (!form)
        return;
    // The empty prefix makes index failures show as plain errors.
    if (OrPreview)
        showPreview(*form, QString());
    else
        sendToPrinter(form->report, QString(), PrintFrom::Command);
}

void TPrintCommands::SaveRecipePdf()
{
    QWidget *window = m_host.hostWindow();
    if (TPrintForm *form = prepareSelectedRecipe(window))
        savePdf(window, form->report, RecipeErrorPrefix);
}

void TPrintCommands::SaveRecipeListPdf()
{
    const TOptions &o = m_host.options();
    const QString text = BuildRecipeIndexText(m_host.cookItems(), m_listedItems ? m_listedItems() : QList<int>(),
                                              o.m_PRINT_CONTENTS_TYPE);
    if (TPrintForm *form = PrepareIndexPrint(m_forms, o, text))
        savePdf(m_host.hostWindow(), form->report, QString());
}

void TPrintCommands::SaveListedRecipesPdf()
{
    // m_busy is set across the export, during which events are processed, so another start of this
    // command in that time returns at once.
    if (m_busy)
        return;
    QWidget *window = m_host.hostWindow();
    // The options and, further down, the catalogue are copied, so anything that changes in them
    // while events are processed does not reach the export.
    const TOptions options = m_host.options();
    // An unknown style or paper stops here silently, before a file is asked for, just as
    // SaveRecipesPdf would say nothing of it.
    if (!m_forms.RecipeForm(options.m_PRINT_TYPE, options.m_PRINT_PAPERSIZE))
        return;
    const QList<int> listed = m_listedItems ? m_listedItems() : QList<int>();
    if (listed.isEmpty())
        return;
    const QString path = choosePdfFile(window, ListedRecipesPdfName);
    if (path.isEmpty())
        return;
    const TCookItems items = m_host.cookItems();
    m_busy = true;
    TProgressForm *progress = m_host.progressForm();
    bool stop = false;
    QString error;
    bool cancelled = false;
    bool done = false;
    {
        // The work lets events through for the window to paint and for its
        // キャンセル; any other input waits, Escape and closing a window stop
        // the work. Set up first: showing the window lets events through.
        QAbstractButton *cancelButton = progress ? progress->cancelButton() : nullptr;
        // Escape or closing a window ends the hold and sets stop, just as the cancel button does.
        TInputHold hold(cancelButton, [&stop](TInputHold::End) { stop = true; });
        QMetaObject::Connection cancel;
        if (cancelButton)
            cancel = connect(cancelButton, &QAbstractButton::clicked, this, [&stop] { stop = true; });
        TProgressScope scope(progress, window, QStringLiteral("PDFを作成しています..."), true);
        done = SaveRecipesPdf(
            items, listed, m_host.paths().cookDir(), options, path, QFileInfo(path).completeBaseName(),
            [&](int n, int total) {
                if (progress)
                    progress->setProgress(n, total);
                QApplication::processEvents();
                return !stop;
            },
            &error, &cancelled);
        // The slot captures the local stop by reference, so the connection is cut before that
        // variable goes out of scope.
        disconnect(cancel);
    }
    m_busy = false;
    // A cancelled run, or a failure without a message such as an unknown style, shows nothing.
    if (!done && !cancelled && !error.isEmpty())
        Messages::ErrorAbort(window, RecipeErrorPrefix + error);
}

TPrintCommands *InstallPrintCommands(TRecipeHost &host, std::function<QList<int>()> listedItems)
{
    // Parented to the host window, so Qt deletes it with that window; the registered callbacks
    // hold the raw pointer.
    auto *commands = new TPrintCommands(host, std::move(listedItems), host.hostWindow());
    commands->setObjectName(QStringLiteral("PrintCommands"));
    host.SetCommand(QStringLiteral("miPrint"), [commands] { commands->Print(false); });
    host.SetCommand(QStringLiteral("PrintPreview1"), [commands] { commands->Print(true); });
    host.SetCommand(QStringLiteral("miIndexPrint"), [commands] { commands->PrintRecipeList(false); });
    host.SetCommand(QStringLiteral("miIndexPrintPreview"), [commands] { commands->PrintRecipeList(true); });
    host.SetCommand(QStringLiteral("miPdfSave"), [commands] { commands->SaveRecipePdf(); });
    host.SetCommand(QStringLiteral("miIndexPdfSave"), [commands] { commands->SaveRecipeListPdf(); });
    host.SetCommand(QStringLiteral("miPdfSaveListed"), [commands] { commands->SaveListedRecipesPdf(); });
    return commands;
}
