/*
 * Converts the settings file's colour numbers to and from names, text and QColor. System colours
 * are looked up in the application palette. The file also measures contrast so that fixed colours
 * can be adjusted for dark desktop themes. Names and numbers go through one table in both
 * directions. ReadableOn and TextColourOn both rest on the same luminance and contrast-ratio
 * measure.
 */
#include "base/colors.h"

#include "base/inttext.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

struct ColorName {
    TColor value;
    const char *name;
};

// Both lookups scan this table from the top. A value that is missing here is written as a "$"
// number, and a name that is missing is read only as a number.
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Maps the low byte of a system colour to a palette role. Index 25, and any index not listed,
// falls through to the button colour.
QColor systemColor(quint32 index)
{
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
    case 0: return pal.color(QPalette::Button);                       // scroll bar
    case 1: return pal.color(QPalette::Dark);                         // desktop
    case 2: return pal.color(QPalette::Active, QPalette::Highlight);  // active caption
    case 3: return pal.color(QPalette::Mid);                          // inactive caption
    case 4: return pal.color(QPalette::Window);                       // menu
    case 5: return pal.color(QPalette::Base);                         // window
    case 6: return pal.color(QPalette::Shadow);                       // window frame
    case 7: return pal.color(QPalette::WindowText);                   // menu text
    case 8: return pal.color(QPalette::Text);                         // window text
    case 9: return pal.color(QPalette::HighlightedText);              // caption text
    // The active and inactive borders share the button colour.
    case 10:                                                          // active border
    case 11: return pal.color(QPalette::Button);                      // inactive border
    case 12: return pal.color(QPalette::Mid);                         // MDI work space
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);                      // button face
    case 16: return pal.color(QPalette::Dark);                        // button shadow
    case 17: return pal.color(QPalette::Disabled, QPalette::Text);    // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 19: return pal.color(QPalette::Disabled, QPalette::WindowText); // inactive caption text
    case 20: return pal.color(QPalette::Light);                       // button highlight
    case 21: return pal.color(QPalette::Shadow);                      // 3-D dark shadow
    case 22: return pal.color(QPalette::Midlight);                    // 3-D light
    case 23: return pal.color(QPalette::ToolTipText);                 // info text
    case 24: return pal.color(QPalette::ToolTipBase);                 // info background
    case 26: return pal.color(QPalette::Link);                        // hot-tracked item
    case 27: return pal.color(QPalette::Highlight);                   // active caption gradient
    case 28: return pal.color(QPalette::Mid);                         // inactive caption gradient
    case 29: return pal.color(QPalette::Highlight);                   // menu highlight
    case 30: return pal.color(QPalette::Window);                      // menu bar
    default: return pal.color(QPalette::Button);
    }
}

} // namespace

QString ColorToString(TColor color)
{
    for (const ColorName &c : kColorNames)
        if (c.value == color)
            return QLatin1String(c.name);
    // For example, 0x00ABCDEF has no name and gives "$00ABCDEF": padded to eight digits, then
    // upper-cased.
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool StringToColor(const QString &text, TColor *color)
{
    for (const ColorName &c : kColorNames) {
        // Names are tried before numbers, in any letter case, so "CLRED" gives clRed.
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            *color = c.value;
            return true;
        }
    }
    int value;
    if (!TryStrToInt(text, &value))
        return false;
    *color = static_cast<TColor>(value);
    return true;
}

QColor ToQColor(TColor color)
{
    // These two must be tested first. Read as plain RGB bytes, clNone would come out white (FF,
    // FF, FF) and clDefault black.
    if (color == clNone)
        return QColor(Qt::transparent);
    if (color == clDefault)
        return QColor();
    // For example, clWindow (0xFF000005) picks index 5, the palette's Base colour.
    if ((color & 0xFF000000u) == clSystemColor)
        return systemColor(color & 0xFFu);
    // Red sits in the low byte. For example, clSkyBlue 0x00F0CAA6 gives red 0xA6, green 0xCA and
    // blue 0xF0.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor FromQColor(const QColor &color)
{
    if (!color.isValid())
        return clDefault;
    // Only full transparency maps to clNone. Any other alpha is dropped, and the result is always
    // a plain RGB number, never a system colour.
    if (color.alpha() == 0)
        return clNone;
    const QRgb rgb = color.rgb();
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8)
           | (static_cast<TColor>(qBlue(rgb)) << 16);
}

namespace {

double luminance(const QColor &c)
{
    // Each 0–255 channel is turned into linear light. The weights add up to 1, so white measures 1
    // and black 0.
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both sides keeps black on black from dividing by zero. White on black
    // gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor &colour, const QColor &background)
{
    // On a light background the Windows program's look is kept as it is;
    // on a dark one a colour must reach the measure for bold text (3).
    constexpr double Enough = 3.0;
    // A background counts as dark below a luminance of 0.18. On any other background the colour
    // comes back unchanged, whatever its contrast.
    const bool darkBackground = luminance(background) < 0.18;
    if (!darkBackground || ContrastRatio(colour, background) >= Enough)
        return colour;
    // Hue and saturation are kept, and only the lightness is raised.
    QColor c = colour.toHsl();
    const int hue = c.hslHue(), saturation = c.hslSaturation();
    int lightness = c.lightness();
    for (int step = 0; step < 64; ++step) {
        // Lightness climbs by 8 and is capped at 255, where the tried colour is returned even if
        // it is still short of 3. For example, starting from 40 it tries 48, 56, and so on up to
        // 255.
        lightness = std::min(lightness + 8, 255);
        const QColor tried = QColor::fromHsl(hue, saturation, lightness).toRgb();
        if (ContrastRatio(tried, background) >= Enough || lightness == 255)
            return tried;
    }
    return QColor(Qt::white);
}

QColor TextColourOn(const QColor &background, const QColor &preferred)
{
    // Text needs 4.5 here, more than the 3 that ReadableOn asks for.
    if (ContrastRatio(preferred, background) >= 4.5)
        return preferred;
    const QColor black(Qt::black), white(Qt::white);
    // On a tie, black is chosen.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}
