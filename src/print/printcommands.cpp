#include "print/printcommands.h"

#include "base/messages.h"
#include "base/options.h"
#include "print/printpreview.h"
#include "print/recipeprint.h"
#include "recipe/photoview.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextEdit>

namespace {

const QString RecipeErrorPrefix = QStringLiteral("Print Error. msg=");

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

void TPrintCommands::reportNoPrinter(QWidget *window, PrintFrom from)
{
    // The preview's print button says it in its own words; a print sent
    // straight from a command fails as any failed print does.
    if (from == PrintFrom::Preview)
        Messages::Information(window, QStringLiteral("プリンタが設定されていません。\nプリンタの設定を行って下さい。"));
    else
        Messages::ErrorAbort(window, RecipeErrorPrefix + QStringLiteral("プリンタが設定されていません。"));
}

bool TPrintCommands::sendToPrinter(const Report::TReport &report, const QString &errorPrefix, PrintFrom from)
{
    QWidget *window = QApplication::activeWindow() ? QApplication::activeWindow() : m_host.hostWindow();
    if (!m_hasPrinter()) {
        reportNoPrinter(window, from);
        return false;
    }
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_sink(report, &error);
    QApplication::restoreOverrideCursor();
    if (!done)
        reportFailure(window, errorPrefix, error);
    return done;
}

void TPrintCommands::showPreview(const TPrintForm &form, const QString &errorPrefix)
{
    const Report::TReport report = form.report;
    FQRStandardPreview = ShowReportPreview(
        report, form.customPreview, m_host.hostWindow(),
        [this, report, errorPrefix](QPrintPreviewDialog *) {
            return sendToPrinter(report, errorPrefix, PrintFrom::Preview);
        },
        [this, errorPrefix](const QString &why) {
            QWidget *window = QApplication::activeWindow() ? QApplication::activeWindow() : m_host.hostWindow();
            reportFailure(window, errorPrefix, why);
        });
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
    TRecipePanes *panes = m_host.panes();
    if (index < 0 || index >= m_host.cookItems().size() || !panes) {
        Messages::ErrorAbort(window, QStringLiteral("選択されているレシピがありません"));
        return;
    }
    const TOptions &o = m_host.options();
    if (!OrPreview
        && Messages::ConfirmYesNo(window, PrintConfirmText(o.m_PRINT_PAPERSIZE)) != Messages::Yes)
        return;

    TRecipePrintContent content;
    content.ingredients = ingredients ? *ingredients : TRecipePanes::PaneText(panes->memFoodstuff);
    content.method = TRecipePanes::PaneText(panes->MemoHow);
    content.comment = TRecipePanes::PaneText(panes->RichEditComment);
    if (panes->Image1)
        content.photo = panes->Image1->image();
    TCookItem item = m_host.cookItems().at(index);
    if (amount)
        item.Amount = *amount;
    TPrintForm *form = PrepareRecipePrint(m_forms, o, item, content);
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
    const QString text = BuildRecipeIndexText(m_host.cookItems(), m_listedItems ? m_listedItems() : QList<int>(),
                                              o.m_PRINT_CONTENTS_TYPE);
    TPrintForm *form = PrepareIndexPrint(m_forms, o, text);
    if (!form)
        return;
    if (OrPreview)
        showPreview(*form, QString());
    else
        sendToPrinter(form->report, QString(), PrintFrom::Command);
}

TPrintCommands *InstallPrintCommands(TRecipeHost &host, std::function<QList<int>()> listedItems)
{
    auto *commands = new TPrintCommands(host, std::move(listedItems), host.hostWindow());
    commands->setObjectName(QStringLiteral("PrintCommands"));
    host.SetCommand(QStringLiteral("miPrint"), [commands] { commands->Print(false); });
    host.SetCommand(QStringLiteral("PrintPreview1"), [commands] { commands->Print(true); });
    host.SetCommand(QStringLiteral("miIndexPrint"), [commands] { commands->PrintRecipeList(false); });
    host.SetCommand(QStringLiteral("miIndexPrintPreview"), [commands] { commands->PrintRecipeList(true); });
    return commands;
}
