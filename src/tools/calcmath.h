#pragma once

#include <QString>
#include <optional>

// The calculator's arithmetic and number texts, without its window.
namespace CalcMath {

// A number as the calculator shows it: at most 15 significant digits, no
// trailing zeros or point; scientific ("1E-9", "2.5E20") below 0.00001 or
// with more than 15 digits before the point.
QString FormatGeneral(double value);
// Two decimals with thousands separators ("1,234.50").
QString FormatNumber2(double value);
// A whole number with thousands separators ("2,097,152").
QString FormatThousands(qint64 value);
// Rounds to the nearest integer, halves to the even neighbour.
qint64 RoundHalfEven(double value);

// Converts between the cooking units of length (mm, cm, m), weight (μg,
// mg, g, kg) and volume (ml, dl, l, ｶｯﾌﾟ = 200 ml). ASCII capitals count as
// small letters; equal units or a pair with no rule give the value back.
double ConvertUnit(const QString &from, const QString &to, double value);

// A decimal field's text as a number; nothing when it is not one.
std::optional<double> ParseDecimal(const QString &text);

// The figures of the BMI page, worked out in the order they are shown.
// A step that cannot be done stops the work: the figures before it are
// set, the later ones stay empty, and `failure` says why. An age, height
// or weight that is no number or lies beyond the limits below stops it
// before any figure.
constexpr int MaxAge = 150;         // years
constexpr double MaxHeight = 300;   // cm
constexpr double MaxWeight = 1000;  // kg
struct TBodyFigures {
    enum Failure { None, BadAge, BadHeight, BadWeight, ZeroHeight };
    std::optional<qint64> idealWeight;   // kg
    std::optional<qint64> intake;        // kcal a day
    std::optional<double> bmi;
    QString bmiClass;
    std::optional<double> basalMetabolism;  // kcal a day
    Failure failure = None;
};
TBodyFigures BodyFigures(const QString &age, const QString &height, const QString &weight, bool male);
QString BmiClass(double bmi);

} // namespace CalcMath
