#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;

// Pages a window draws itself (a list, not a recipe layout) and hands to
// the print subsystem for the printer or a PDF file: draws every page on
// the device, whose page layout is already set; false with a reason.
using TPagePainter = std::function<bool(QPagedPaintDevice &device, QString *error)>;

// Sends such pages to the printer the user picks (empty pdfPath) or into a
// PDF file. False with a reason on failure; false and an empty reason when
// the user cancelled.
using TPagePrinter =
    std::function<bool(const QString &title, const QString &pdfPath, const TPagePainter &paint, QString *error)>;
