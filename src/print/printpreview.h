#pragma once

#include "print/report.h"

#include <QString>

#include <functional>

class QAction;
class QPrintPreviewDialog;
class QPrintPreviewWidget;
class QPrinter;
class QWidget;

// The printer the report layer paints on: the paper of the report, no
// margins of the printer's own (the report keeps its margins).
void SetUpPrinter(QPrinter &printer, const Report::TReport &report);

// Opens a preview of the report that stays open beside the main window and
// deletes itself when closed. The plain one is Qt's preview as it comes,
// whose print button leads to the print dialog (with printing to a PDF
// file). The customised one shows only page and width zoom, actual size,
// previous and next page, print, "PDF保存..." and "閉じる", opens maximised
// and on top, and hands its print button to `print` (it closes once
// `print` returns true) and its PDF button to `savePdf`. Qt's print button
// prints on the report's own paper, whatever the print dialog chose, only
// the pages and copies the dialog asked for, and a printer that cannot be
// started goes to `failed`.
QPrintPreviewDialog *ShowReportPreview(const Report::TReport &report, bool customised, QWidget *parent,
                                       const std::function<bool(QPrintPreviewDialog *)> &print,
                                       const std::function<void(QPrintPreviewDialog *)> &savePdf = {},
                                       const std::function<void(const QString &)> &failed = {});

// Paints the report on a printer the print dialog set up: on the report's
// own paper, the page range and the copies it chose (copies only where the
// printer cannot make them itself). False with a message when the printer
// cannot be started.
bool PrintOnChosenPrinter(const Report::TReport &report, QPrinter &printer, QString *error);

// Scrolls the preview so that the top of `page` (1-based) is at the top
// of the view.
void ShowPageTop(QPrintPreviewWidget *preview, int page);

// The customised preview's own buttons, found by their captions.
QAction *PreviewAction(QPrintPreviewDialog *dialog, const QString &caption);
