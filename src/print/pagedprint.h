#pragma once

#include "base/pagepainter.h"

class QWidget;

// Pages drawn by their window: to the printer after the print dialog
// (pdfPath empty), or straight into a PDF file on A4.
bool PrintPaintedPages(QWidget *parent, const QString &title, const QString &pdfPath, const TPagePainter &paint,
                       QString *error);
