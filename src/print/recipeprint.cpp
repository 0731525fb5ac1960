/*
 * Fills the kept print layouts with one recipe, or with the index of listed recipes, according to
 * the print options. PrepareRecipePrint picks the layout for the style and paper and resets widths
 * from the stored design values minus the side-margin excess. It then fills the header and footer
 * cells from the item's attributes, sets faces and texts, places the ingredients box by whether
 * the photo prints, and scales the photo to its box. BuildRecipeIndexText sorts listed captions by
 * Japanese collation and groups them under headings, either by first character or by an attribute.
 * PrepareIndexPrint puts that text into the index layout. Both return a pointer into TPrintForms,
 * or nullptr for an unknown paper or style.
 */
#include "print/recipeprint.h"

#include "base/options.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Report;

namespace {

// Band height of a header or footer that shows something: 26 layout units.
constexpr double CellBandUnits = 26;
// Pictures go to paper at no more than this many dots per inch; more only
// makes the file bigger.
constexpr double PictureDpi = 300;

struct Geometry {
    double a; // left (style B) or top (styles C, D); unused for style A
    double b; // width (styles A, B) or height (styles C, D)
};

// The ingredients box with and without the photo, [style - 1][paper].
const Geometry WithPhoto[4][4] = {
    {{0, 101.9}, {0, 72.2}, {0, 89.2}, {0, 44.7}},
    {{84.7, 101.9}, {50.8, 73.8}, {69.9, 89.2}, {33.9, 44.7}},
    {{63.5, 36.2}, {50.8, 48.92}, {55.0, 36.2}, {27.5, 19.3}},
    {{63.5, 36.2}, {63.5, 36.2}, {63.5, 36.2}, {33.9, 36.2}},
};
// Used when the photo is off: the ingredients box takes the room the photo would have had.
const Geometry WithoutPhoto[4][4] = {
    {{0, 182.3}, {0, 120.9}, {0, 154.8}, {0, 76.5}},
    {{4.2, 182.3}, {4.2, 120.4}, {4.2, 154.8}, {4.2, 74.3}},
    {{4.2, 95.5}, {4.2, 95.5}, {4.2, 87.0}, {2.1, 44.7}},
    {{4.2, 95.5}, {4.2, 95.5}, {4.2, 95.5}, {4.2, 65.9}},
};

// Sets the height on every call, so a band emptied by one print gets its height back on the next.
void setCells(TReport &report, const QString &band, const QString names[3], const int codes[3],
              const TCookItem &item, int fontSize)
{
    TReportBand *b = report.band(band);
    if (!b)
        return;
    // All three cells empty: the band collapses to height 0, and its cells keep whatever text they
    // had.
    if (codes[0] == 0 && codes[1] == 0 && codes[2] == 0) {
        b->height = 0;
        return;
    }
    b->height = UnitsToMm(CellBandUnits);
    for (int i = 0; i < 3; ++i) {
        if (TReportBox *cell = report.box(names[i])) {
            cell->pointSize = fontSize;
            // Code 0 or any code outside 1 to 7 gives an empty cell.
            cell->text = PrintAttributeText(item, codes[i]);
        }
    }
}

QString textFace(const TOptions &options)
{
    return options.m_USE_SAMEWIDTH_FONT ? FixedPitchFace : ProportionalFace;
}

// A copy no finer than the paper needs, in the fitted size's proportions.
QImage printPicture(const QImage &photo, const QSize &units)
{
    // The cap is the fitted size at 300 dpi over 96 units per inch: 200 × 150 units gives 625 ×
    // 469 pixels.
    const QSize most(qRound(units.width() * PictureDpi / 96.0), qRound(units.height() * PictureDpi / 96.0));
    if (photo.isNull() || units.isEmpty())
        return QImage();
    // A photo already within the cap is used as it is. A larger one is scaled to exactly the cap,
    // since `units` already has the picture's proportions.
    if (photo.width() <= most.width() && photo.height() <= most.height())
        return photo;
    return photo.scaled(most, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QString PrintAttributeText(const TCookItem &item, int code)
{
    QString text;
    switch (code) {
    case 1: text = item.Group; break;
    case 2: text = item.Kind; break;
    case 3: text = item.Amount; break;
    case 4: text = item.Calorie + QStringLiteral("kcal"); break;
    case 5: text = item.Price + QStringLiteral("円"); break;
    case 6: text = item.WorkTime; break;
    case 7: text = item.Salt; break;
    default: break;
    }
    // An empty calorie or price would print as its unit alone, so that text is cleared; for
    // example, Calorie "" gives "".
    if (text == QLatin1String("kcal") || text == QStringLiteral("円"))
        text.clear();
    return text;
}

int SideMarginExcess(const TOptions &options)
{
    // The excess over the 10 + 10 mm design margins of blankReport: margins of 15 and 12 give 7.
    // Narrower margins give a negative value, which widens the boxes.
    return options.m_PRINT_LEFTMARGIN + options.m_PRINT_RIGHTMARGIN - 20;
}

QString PrintConfirmText(const QString &paper)
{
    return QStringLiteral("用紙サイズ : ") + paper + QStringLiteral("\n\n印刷してもよろしいですか？");
}

// Wide pictures take the box width: 400 × 300 in a 200 × 200 box gives 200 × floor(300 × 0.5) =
// 200 × 150. Tall pictures take the box height, and square ones get the box unchanged. A zero or
// negative side gives an empty QSize, for which printPicture returns no image.
QSize FitPhotoSize(const QSize &picture, const QSize &box)
{
    const int pw = picture.width();
    const int ph = picture.height();
    if (pw <= 0 || ph <= 0)
        return QSize();
    if (pw > ph)
        return QSize(box.width(), int(std::floor(ph * (double(box.width()) / pw))));
    if (pw < ph)
        return QSize(int(std::floor(pw * (double(box.height()) / ph))), box.height());
    return box;
}

QSize PhotoBoxUnits(const TReportBox &box)
{
    return QSize(qRound(MmToUnits(box.width)), qRound(MmToUnits(box.height)));
}

TPrintForm *PrepareRecipePrint(TPrintForms &forms, const TOptions &o, const TCookItem &item,
                               const TRecipePrintContent &content)
{
    TPrintForm *form = forms.RecipeForm(o.m_PRINT_TYPE, o.m_PRINT_PAPERSIZE);
    if (!form)
        return nullptr;
    const int style = o.m_PRINT_TYPE;
    const int paper = PaperIndex(o.m_PRINT_PAPERSIZE);
    const int e = SideMarginExcess(o);
    TReport &r = form->report;
    TReportBox *photo = r.box(QStringLiteral("QRImage1"));
    TReportBox *ingredients = r.box(QStringLiteral("QRRichText1"));
    TReportBox *method = r.box(QStringLiteral("QRRichText2"));
    TReportBox *title = r.box(QStringLiteral("QRLabel1"));

    r.margins = QMarginsF(o.m_PRINT_LEFTMARGIN, o.m_PRINT_TOPMARGIN, o.m_PRINT_RIGHTMARGIN, o.m_PRINT_BOTTOMMARGIN);

    // Style 1 narrows the photo and method; style 3 moves the photo left by half the excess with
    // integer division (e = 7 shifts it by 3 mm); the ingredients width of styles 1 and 2 is set
    // further down from the Geometry tables.
    switch (style) {
    case 1:
        photo->width = form->pQRImage1Width - e;
        method->width = form->pQRRichText2Width - e;
        break;
    case 3:
        photo->left = form->pQRImage1Left - e / 2;
        ingredients->width = form->pQRRichText1Width - e;
        method->width = form->pQRRichText2Width - e;
        break;
    default: // B and D
        method->width = form->pQRRichText2Width - e;
        break;
    }

    // Left, centre and right, named as cellBand made them in MakeRecipeForm.
    const QString headerCells[3] = {QStringLiteral("QRLabel4"), QStringLiteral("QRLabel3"), QStringLiteral("QRLabel5")};
    const int headerCodes[3] = {o.m_PRINT_L_HEADERTYPE, o.m_PRINT_HEADERTYPE, o.m_PRINT_R_HEADERTYPE};
    setCells(r, QStringLiteral("QRBand2"), headerCells, headerCodes, item, o.m_PRINT_FONTSIZE);
    const QString footerCells[3] = {QStringLiteral("QRLabel6"), QStringLiteral("QRLabel2"), QStringLiteral("QRLabel7")};
    const int footerCodes[3] = {o.m_PRINT_L_FOOTERTYPE, o.m_PRINT_FOOTERTYPE, o.m_PRINT_R_FOOTERTYPE};
    setCells(r, QStringLiteral("PageBand1"), footerCells, footerCodes, item, o.m_PRINT_FONTSIZE);

    // The title is four points larger than the body text.
    title->pointSize = o.m_PRINT_FONTSIZE + 4;
    for (TReportBox *box : {ingredients, method}) {
        box->pointSize = o.m_PRINT_FONTSIZE;
        box->fontFamily = textFace(o);
    }

    title->text = item.Caption;
    r.title = item.Caption;
    ingredients->text = content.ingredients;
    method->text = content.method;
    if (o.m_PRINT_COMMENT) {
        // The pane's own final line end would leave an empty line between.
        if (method->text.endsWith(QLatin1Char('\n')))
            method->text.chop(method->text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        method->text += QStringLiteral("\r\n") + content.comment;
    }

    photo->visible = o.m_PRINT_PICTURE;
    // For example, style 2 on A5 without the photo puts the ingredients box at left 4.2 with width
    // 120.4.
    const Geometry g = (o.m_PRINT_PICTURE ? WithPhoto : WithoutPhoto)[style - 1][paper];
    // Style 1 sets only the width, style 2 the left and width, styles 3 and 4 the top and height.
    switch (style) {
    case 1: ingredients->width = g.b; break;
    case 2:
        ingredients->left = g.a;
        ingredients->width = g.b;
        break;
    default:
        ingredients->top = g.a;
        ingredients->height = g.b;
        break;
    }
    // Cleared first, so a recipe without a photo does not print the picture the kept form held
    // from the last print.
    photo->picture = QImage();
    photo->pictureSize = QSizeF();
    if (o.m_PRINT_PICTURE && !content.photo.isNull()) {
        // The given photo size sets the proportions when it is valid; otherwise the image's own
        // pixel size does.
        const QSize source = content.photoSize.isValid() ? content.photoSize : content.photo.size();
        const QSize fitted = FitPhotoSize(source, PhotoBoxUnits(*photo));
        photo->picture = printPicture(content.photo, fitted);
        photo->pictureSize = QSizeF(fitted);
    }
    return form;
}

// Contents type 0 groups by the caption's first character, 1 by Kind, 2 by Amount and 3 by Group;
// any other value gives an empty text. Listed indexes outside the item list are skipped, and lines
// are joined with CRLF.
QString BuildRecipeIndexText(const TCookItems &items, const QList<int> &listed, int contentsType)
{
    if (contentsType < 0 || contentsType > 3)
        return QString();
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Equal under the collation (case, kana forms) still gets one fixed order.
    const auto less = [&collator](const QString &a, const QString &b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    };

    QStringList lines;
    const QString recipeIndent(5, QLatin1Char(' '));
    // A blank line goes before every heading but the first.
    const auto heading = [&lines](const QString &key) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(QStringLiteral("―") + key + QStringLiteral("―"));
    };
    // Starts as three spaces, so the first entry opens a heading unless its character or key is
    // spaces too.
    QString previous(3, QLatin1Char(' '));

    if (contentsType == 0) {
        QStringList names;
        for (int index : listed)
            if (index >= 0 && index < items.size())
                names.append(items.at(index).Caption);
        std::stable_sort(names.begin(), names.end(), less);
        for (const QString &name : names) {
            // A character outside the basic plane stays whole.
            const int len = name.size() > 1 && name.at(0).isHighSurrogate() ? 2 : 1;
            const QString first = name.left(len);
            // The comparison is exact, so first characters that are equal under the collation but
            // differ, such as "a" and "A", get separate headings.
            if (first != previous.left(len)) {
                heading(first);
                previous = name;
            }
            lines.append(recipeIndent + name);
        }
    } else {
        QList<std::pair<QString, QString>> pairs;
        for (int index : listed) {
            if (index < 0 || index >= items.size())
                continue;
            const TCookItem &item = items.at(index);
            const QString &attribute = contentsType == 1 ? item.Kind : contentsType == 2 ? item.Amount : item.Group;
            pairs.append({attribute, item.Caption});
        }
        // Attributes equal under the collation but not exactly equal are kept apart by the exact
        // comparison. Without it their entries could interleave and open the same heading twice.
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto &a, const auto &b) {
            const int c = collator.compare(a.first, b.first);
            if (c != 0)
                return c < 0;
            if (a.first != b.first)
                return a.first < b.first;
            return less(a.second, b.second);
        });
        for (const auto &[attribute, name] : pairs) {
            // An empty attribute is listed under "指定なし".
            const QString key = attribute.isEmpty() ? QStringLiteral("指定なし") : attribute;
            if (key != previous) {
                heading(key);
                previous = key;
            }
            lines.append(recipeIndent + name);
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

TPrintForm *PrepareIndexPrint(TPrintForms &forms, const TOptions &o, const QString &indexText)
{
    TPrintForm *form = forms.IndexForm(o.m_PRINT_PAPERSIZE);
    if (!form)
        return nullptr;
    TReport &r = form->report;
    TReportBox *text = r.box(QStringLiteral("QRRichText1"));
    TReportBox *title = r.box(QStringLiteral("QRLabel3"));
    text->text = indexText;
    // The index's fixed heading text also becomes the report title.
    r.title = title->text;
    r.margins = QMarginsF(o.m_PRINT_LEFTMARGIN, o.m_PRINT_TOPMARGIN, o.m_PRINT_RIGHTMARGIN, o.m_PRINT_BOTTOMMARGIN);
    // Starts from the design width on every print: the A4 width of 186.5 with an excess of 7 gives
    // 179.5.
    text->width = form->pQRRichText1Width - SideMarginExcess(o);
    // The heading is five points larger than the body text.
    title->pointSize = o.m_PRINT_FONTSIZE + 5;
    text->pointSize = o.m_PRINT_FONTSIZE;
    text->fontFamily = textFace(o);
    return form;
}
