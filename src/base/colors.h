#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

// A colour number as the settings file holds it: 00BBGGRR (blue in the high
// byte). Numbers from $FF000000 on name a system colour by its index in the
// low byte; clNone and clDefault are the two special values.
using TColor = quint32;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clMaroon = 0x00000080;
constexpr TColor clGreen = 0x00008000;
constexpr TColor clOlive = 0x00008080;
constexpr TColor clNavy = 0x00800000;
constexpr TColor clPurple = 0x00800080;
constexpr TColor clTeal = 0x00808000;
constexpr TColor clGray = 0x00808080;
constexpr TColor clSilver = 0x00C0C0C0;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clLime = 0x0000FF00;
constexpr TColor clYellow = 0x0000FFFF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clFuchsia = 0x00FF00FF;
constexpr TColor clAqua = 0x00FFFF00;
constexpr TColor clWhite = 0x00FFFFFF;
constexpr TColor clMoneyGreen = 0x00C0DCC0;
constexpr TColor clSkyBlue = 0x00F0CAA6;
constexpr TColor clCream = 0x00F0FBFF;
constexpr TColor clMedGray = 0x00A4A0A0;

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The colour's name when it has one, else "$" and eight upper-case
// hexadecimal digits.
QString ColorToString(TColor color);
// A colour name (any case) or a number (decimal, "$" or "0x" hexadecimal).
// False, and *color untouched, when the text is neither.
bool StringToColor(const QString &text, TColor *color);

// System colours come from the application palette; clNone is transparent,
// clDefault an invalid QColor (the widget's own colour).
QColor ToQColor(TColor color);
// An invalid QColor gives clDefault, a fully transparent one clNone.
TColor FromQColor(const QColor &color);

// The program's fixed colours on a background the desktop may have made
// dark: `colour` itself on a light background (the Windows look) or when it
// stands out well enough to read, else the same hue made lighter until it does.
QColor ReadableOn(const QColor &colour, const QColor &background);
// Contrast ratio of two colours (1 to 21) as the WCAG measure it.
double ContrastRatio(const QColor &a, const QColor &b);
// The text colour for a fixed background of the program's own (the cream of
// the recipe header, a white picture frame): `preferred` (the desktop's text
// colour) when it reads well there, else black or white, whichever does.
QColor TextColourOn(const QColor &background, const QColor &preferred);
