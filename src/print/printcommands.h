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

private:
    enum class PrintFrom { Command, Preview };
    void reportNoPrinter(QWidget *window, PrintFrom from);
    // Sends the pages to the printer; false (after saying why) when there is
    // none or printing failed.
    bool sendToPrinter(const Report::TReport &report, const QString &errorPrefix, PrintFrom from);
    void showPreview(const TPrintForm &form, const QString &errorPrefix);
    void printRecipe(bool OrPreview, const QString *ingredients, const QString *amount);

    TRecipeHost &m_host;
    std::function<QList<int>()> m_listedItems;
    TPrintForms m_forms;
    PrintSink m_sink;
    std::function<bool()> m_hasPrinter;
};

// Creates the print commands and registers "miPrint", "PrintPreview1",
// "miIndexPrint" and "miIndexPrintPreview" with the host.
TPrintCommands *InstallPrintCommands(TRecipeHost &host, std::function<QList<int>()> listedItems);
