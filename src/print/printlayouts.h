#pragma once

#include "print/report.h"

#include <QList>
#include <QString>
#include <memory>

// The printed layouts as data: sixteen recipe pages (four paper sizes times
// four styles) and four recipe indexes, each a banded report in
// millimetres. Each keeps the design values the print driver adapts from,
// so repeated prints never pile up changes.

// Paper names exactly as the settings hold them.
namespace Paper {
inline const QString A4 = QStringLiteral("A4");
inline const QString A5 = QStringLiteral("A5");
inline const QString B5 = QStringLiteral("B5");
inline const QString Postcard = QStringLiteral("ハガキ");
}

// Faces the layouts name; start-up maps them to installed Japanese faces.
inline const QString FixedPitchFace = QStringLiteral("ＭＳ ゴシック");
inline const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");

// The index of a paper name in A4, A5, B5, ハガキ (exact match), or -1.
int PaperIndex(const QString &paper);
// The paper as a page size: A4, A5, JIS B5 182 × 257 mm, postcard 100 × 148 mm.
QPageSize PaperPageSize(int paperIndex);

struct TPrintForm {
    QString className;        // "TPrintFormA4A" … "TPrintFormLetterRecipeList"
    Report::TReport report;
    // Design values in millimetres, taken when the layout was made.
    double pQRImage1Width = 0;
    double pQRImage1Left = 0;
    double pQRRichText1Width = 0;
    double pQRRichText2Width = 0;
    // A4, A5 and B5 recipe pages and the A4 and A5 indexes open the
    // program's own preview window; the rest the plain one.
    bool customPreview = false;
};

// Design geometry of one recipe layout (millimetres, relative to the band).
struct TRecipeLayoutRow {
    int paper;  // 0 A4, 1 A5, 2 B5, 3 ハガキ
    int style;  // 1 A … 4 D
    double detailHeight;
    QRectF photo;
    QRectF ingredients;
    double childHeight; // 0: no child band; the method box is in the detail band
    QRectF method;
};
const QList<TRecipeLayoutRow> &RecipeLayoutTable();

// The design text-box width of the index layout of that paper.
double IndexDesignWidth(int paperIndex);

// One recipe layout as designed (style 1 to 4, paper index 0 to 3).
TPrintForm MakeRecipeForm(int style, int paperIndex);
TPrintForm MakeIndexForm(int paperIndex);

// The twenty layouts, made once and kept for the whole run.
class TPrintForms {
public:
    TPrintForms();
    // The layout for a style number and a paper name; nullptr when either
    // is not one of the known values.
    TPrintForm *RecipeForm(int style, const QString &paper);
    TPrintForm *IndexForm(const QString &paper);

private:
    QList<TPrintForm> m_recipe; // paper-major: paper * 4 + style - 1
    QList<TPrintForm> m_index;
};
