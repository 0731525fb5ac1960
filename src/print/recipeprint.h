#pragma once

#include "print/printlayouts.h"
#include "store/cookitem.h"

#include <QImage>
#include <QSize>
#include <QString>

struct TOptions;

// What of the open recipe reaches the page: the panes as they stand.
struct TRecipePrintContent {
    QString ingredients;
    QString method;
    QString comment;
    QImage photo;
    // The photo's own size when `photo` was decoded smaller; the page fits
    // the photo by it.
    QSize photoSize;
};

// A header or footer cell's text for an attribute code (0 nothing, 1 group,
// 2 kind, 3 amount, 4 calories + "kcal", 5 cost + "円", 6 cooking time,
// 7 salt); a unit standing alone becomes empty.
QString PrintAttributeText(const TCookItem &item, int code);

// How much narrower than designed the side margins make the band:
// LEFTMARGIN + RIGHTMARGIN − 20 millimetres.
int SideMarginExcess(const TOptions &options);

// "用紙サイズ : A4" and the question, on lines of their own.
QString PrintConfirmText(const QString &paper);

// The size, in layout units, the photo takes in a box of `box` units:
// the box's width for a landscape picture, its height for a portrait one,
// the whole box for a square one; the other side scaled and cut down.
QSize FitPhotoSize(const QSize &picture, const QSize &box);

// The photo box's size in whole layout units.
QSize PhotoBoxUnits(const Report::TReportBox &box);

// Picks the layout for the style and paper options and fills it for one
// recipe: margins, widths that follow the side margins, header and footer,
// fonts, texts and the fitted photo. nullptr when the style or the paper
// is none of the known values.
TPrintForm *PrepareRecipePrint(TPrintForms &forms, const TOptions &options, const TCookItem &item,
                               const TRecipePrintContent &content);

// The index of the listed recipes (catalogue indexes in list order),
// grouped by the contents style: 0 first character of the name, 1 kind,
// 2 amount, 3 group. Lines end with CR LF; another style gives "".
QString BuildRecipeIndexText(const TCookItems &items, const QList<int> &listed, int contentsType);

// Picks the index layout for the paper option and fills it. nullptr when
// the paper is not a known value.
TPrintForm *PrepareIndexPrint(TPrintForms &forms, const TOptions &options, const QString &indexText);
