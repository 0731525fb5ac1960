#pragma once

#include "print/printlayouts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QPrintPreviewDialog;
class QWidget;
class TRecipeHost;

// The print commands: one recipe to the printer or its preview, and the
// index of the listed recipes. Holds the layouts for the whole run.
class TPrintCommands : public QObject {
    Q_OBJECT
public:
    // `listedItems` gives the catalogue indexes of the list's rows in order.
    TPrintCommands(TRecipeHost &host, std::function<QList<int>()> listedItems, QObject *parent = nullptr);

    // The selected recipe on paper (after the paper-size question) or in
    // the preview.
    void Print(bool OrPreview);
    // The selected recipe in the preview with other ingredients and amount
    // (a changed number of servings); the recipe itself stays as it is.
    void PreviewWith(const QString &ingredients, const QString &amount);
    // The index of the listed recipes on paper or in the preview.
    void PrintRecipeList(bool OrPreview);
    // The selected recipe (as the panes show it) or the index as a PDF file,
    // after asking for its name.
    void SaveRecipePdf();
    void SaveRecipeListPdf();
    // Every listed recipe into one PDF file, each on new pages and named in
    // its bookmarks, with a progress window that can cancel it.
    void SaveListedRecipesPdf();

    TPrintForms &forms() { return m_forms; }
    // The preview opened last.
    QPointer<QPrintPreviewDialog> FQRStandardPreview;

    // Where finished pages go; the system's printer unless replaced (tests).
    using PrintSink = std::function<bool(const Report::TReport &report, QString *error)>;
    void SetPrintSink(PrintSink sink) { m_sink = std::move(sink); }
    // Whether a printer exists; the system's printers unless replaced (tests).
    void SetPrinterCheck(std::function<bool()> check) { m_hasPrinter = std::move(check); }

    // The system's side: any printer at all, and printing to the default one.
    static bool SystemHasPrinter();
    static bool PrintOnSystemPrinter(const Report::TReport &report, QString *error);

    // The folder the next PDF file is offered in: the one used last, else home.
    QString pdfFolder() const;

private:
    enum class PrintFrom { Command, Preview };
    // Says there is no printer and offers the PDF file instead.
    void reportNoPrinter(QWidget *window, PrintFrom from, const Report::TReport &report,
                         const QString &errorPrefix);
    // Sends the pages to the printer; false (after saying why) when there is
    // none or printing failed.
    bool sendToPrinter(const Report::TReport &report, const QString &errorPrefix, PrintFrom from);
    // The preview's print button: the print dialog (printer, copies, pages),
    // then the chosen printer.
    bool printFromPreview(QPrintPreviewDialog *preview, const Report::TReport &report, const QString &errorPrefix);
    void showPreview(const TPrintForm &form, const QString &errorPrefix);
    void printRecipe(bool OrPreview, const QString *ingredients, const QString *amount);
    // Asks for the file name, `name` + ".pdf" offered; empty when cancelled.
    QString choosePdfFile(QWidget *parent, const QString &name);
    // The report as a PDF file the user names; false when cancelled or failed.
    bool savePdf(QWidget *parent, const Report::TReport &report, const QString &errorPrefix);
    QWidget *activeWindow() const;
    // The recipe of the panes (with other ingredients and amount where
    // given), or nullptr (after saying so) without one.
    TPrintForm *prepareSelectedRecipe(QWidget *window, const QString *ingredients = nullptr,
                                      const QString *amount = nullptr);

    TRecipeHost &m_host;
    std::function<QList<int>()> m_listedItems;
    TPrintForms m_forms;
    PrintSink m_sink;
    std::function<bool()> m_hasPrinter;
    QString m_lastPdfFolder;
    bool m_busy = false;
};

// Creates the print commands and registers "miPrint", "PrintPreview1",
// "miIndexPrint", "miIndexPrintPreview", "miPdfSave", "miIndexPdfSave" and
// "miPdfSaveListed" with the host.
TPrintCommands *InstallPrintCommands(TRecipeHost &host, std::function<QList<int>()> listedItems);
