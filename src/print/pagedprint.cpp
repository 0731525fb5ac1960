/*
 * Sends pages painted by a callback either into a PDF file or to a printer chosen in the print
 * dialog, on A4 portrait with 15 mm margins in both cases.
 */
#include "print/pagedprint.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

bool PrintPaintedPages(QWidget *parent, const QString &title, const QString &pdfPath, const TPagePainter &paint,
                       QString *error)
{
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                         QPageLayout::Millimeter);
    if (!pdfPath.isEmpty()) {
        // QPdfWriter says nothing when it cannot write: find out first.
        QFile probe(pdfPath);
        // Opening for writing creates or empties the file; on failure the error reads "reason
        // (path)".
        if (!probe.open(QIODevice::WriteOnly)) {
            if (error)
                *error = probe.errorString() + QLatin1String(" (") + pdfPath + QLatin1Char(')');
            return false;
        }
        probe.close();
        QPdfWriter writer(pdfPath);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("UmamiLedger"));
        writer.setResolution(300);
        writer.setPageLayout(a4);
        return paint(writer, error);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageLayout(a4);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // A cancelled dialog returns false with an empty error, which tells the caller that nothing
    // failed.
    if (dialog.exec() != QDialog::Accepted) {
        if (error)
            error->clear();
        return false;
    }
    // The result is whatever the painter callback returns.
    return paint(printer, error);
}
