/*
 * Provides the calculator's arithmetic as free functions with no window state: number formatting,
 * decimal parsing, unit conversion through a table of unit sizes, and the BMI page figures.
 * BodyFigures reads its inputs through ParseDecimal, rounds with RoundHalfEven and classifies with
 * BmiClass; the form then shows the figures with FormatGeneral and FormatNumber2.
 */
#include "tools/calcmath.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace CalcMath {

QString FormatGeneral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    char buf[64];
    // "%.14e" gives 15 significant digits, one before the point and fourteen after; it also
    // rounds, so 0.1 + 0.2 prints as "3.00000000000000e-01" and ends up as "0.3". The sign is
    // added back at the end.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // buf: d.dddddddddddddde[+-]xx
    QString digits;
    // buf[1] is the decimal point and is skipped.
    digits += QLatin1Char(buf[0]);
    int i = 2;
    for (; buf[i] != 'e'; ++i)
        digits += QLatin1Char(buf[i]);
    const int exponent = std::atoi(buf + i + 1);
    // For 123.5 the digits "123500000000000" shrink to "1235" with exponent 2.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    // Plain notation covers exponents -5 to 14: 123.5 gives "123.5", 0.1 gives "0.1", and 1e14
    // gives a 1 followed by fourteen zeros. Outside that range, 1e-6 gives "1E-6" and 2.5e20 gives
    // "2.5E20".
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
        } else if (digits.size() <= exponent + 1) {
            text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
        } else {
            text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
        }
    } else {
        text = digits.left(1);
        if (digits.size() > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += QLatin1Char('E') + QString::number(exponent);
    }
    return value < 0 ? QLatin1Char('-') + text : text;
}

QString FormatThousands(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // Inserts from the right every three digits: 2097152 becomes "2097,152" and then "2,097,152".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString FormatNumber2(double value)
{
    const QString fixed = QString::number(std::fabs(value), 'f', 2);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = fixed.left(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString text = whole + fixed.mid(point);
    // The sign is dropped when rounding leaves "0.00", so -0.004 shows as "0.00" and not "-0.00".
    return value < 0 && text != QLatin1String("0.00") ? QLatin1Char('-') + text : text;
}

qint64 RoundHalfEven(double value)
{
    // Under the default rounding mode, nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return qint64(std::nearbyint(value));
}

namespace {

enum Unit { None = -1, Mm, Cm, M, Ug, Mg, G, Kg, Ml, Dl, L, Cup };

Unit unitOf(const QString &text)
{
    QString t;
    for (const QChar c : text)
        t += c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
    static const struct {
        const char16_t *name;
        Unit unit;
    } names[] = {
        {u"mm", Mm}, {u"cm", Cm}, {u"m", M}, {u"μg", Ug}, {u"mg", Mg}, {u"g", G}, {u"kg", Kg},
        {u"ml", Ml}, {u"dl", Dl}, {u"l", L}, {u"ｶｯﾌﾟ", Cup},
    };
    for (const auto &n : names)
        if (t == QStringView(n.name))
            return n.unit;
    return None;
}

// The size of one unit in the smallest unit of its kind; the kind is the
// group the unit belongs to.
struct Scale {
    // 0 for length (sizes in mm), 1 for weight (in μg), 2 for volume (in ml).
    int kind;
    double size;
};

std::optional<Scale> scaleOf(Unit u)
{
    switch (u) {
    case Mm: return Scale{0, 1};
    case Cm: return Scale{0, 10};
    case M: return Scale{0, 1000};
    case Ug: return Scale{1, 1};
    case Mg: return Scale{1, 1e3};
    case G: return Scale{1, 1e6};
    case Kg: return Scale{1, 1e9};
    case Ml: return Scale{2, 1};
    case Dl: return Scale{2, 100};
    case L: return Scale{2, 1000};
    case Cup: return Scale{2, 200};
    default: return std::nullopt;
    }
}

} // namespace

double ConvertUnit(const QString &from, const QString &to, double value)
{
    const auto a = scaleOf(unitOf(from));
    const auto b = scaleOf(unitOf(to));
    // Unknown units, units of different kinds (cm → g, say) and units of equal size all return the
    // value unchanged.
    if (!a || !b || a->kind != b->kind || a->size == b->size)
        return value;
    // Multiply by a whole factor or divide by one, so that 1 mm → cm is
    // exactly 0.1 and not 0.1 times a rounding error.
    if (a->size > b->size)
        return value * (a->size / b->size);
    // 1 mm → cm divides by 10/1 and gives 0.1; 1 l → ｶｯﾌﾟ multiplies by 1000/200 and gives 5; 1 dl
    // → ｶｯﾌﾟ divides by 200/100 and gives 0.5.
    return value / (b->size / a->size);
}

std::optional<double> ParseDecimal(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale always uses "." as the decimal point, whatever the system locale; infinities
    // and NaN are refused.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString BmiClass(double bmi)
{
    // Each bound belongs to the class above it, so a BMI of exactly 25 falls into the second
    // class.
    if (bmi < 18.5)
        return QStringLiteral("低体重");
    if (bmi < 25)
        return QStringLiteral("普通体重");
    if (bmi < 30)
        return QStringLiteral("肥満度(1度)");
    if (bmi < 35)
        return QStringLiteral("肥満度(2度)");
    if (bmi < 40)
        return QStringLiteral("肥満度(3度)");
    return QStringLiteral("肥満度(4度)");
}

TBodyFigures BodyFigures(const QString &ageText, const QString &heightText, const QString &weightText,
                         bool male)
{
    TBodyFigures f;
    bool ok = false;
    // toInt rejects decimals, so "30.5" counts as a bad age.
    const int age = ageText.trimmed().toInt(&ok);
    if (!ok || age < 0 || age > MaxAge) {
        f.failure = TBodyFigures::BadAge;
        return f;
    }
    // Beyond what a person can be, the ideal weight would not even fit an
    // integer; such a value is a typing mistake.
    const auto height = ParseDecimal(heightText);
    if (!height || *height < 0 || *height > MaxHeight) {
        f.failure = TBodyFigures::BadHeight;
        return f;
    }
    const auto weight = ParseDecimal(weightText);
    if (!weight || *weight < 0 || *weight > MaxWeight) {
        f.failure = TBodyFigures::BadWeight;
        return f;
    }
    const double H = *height;
    const double h = H / 100;
    const double W = *weight;

    // For 170 cm, 1.7² × 22 = 63.58 rounds to 64 kg, which gives an intake of 1920 kcal.
    f.idealWeight = RoundHalfEven(h * h * 22);
    f.intake = *f.idealWeight * 30;
    // The square is tested rather than the height, so a height so small that its square underflows
    // to zero also stops here; a weight of 0 is allowed and gives a BMI of 0.
    if (h * h == 0) {
        f.failure = TBodyFigures::ZeroHeight;
        return f;
    }
    f.bmi = W / (h * h);
    f.bmiClass = BmiClass(*f.bmi);
    // For 60 kg, 170 cm and age 30: male 66 + 822 + 850 − 204 = 1534; female 665 + 576 + 289 − 210
    // = 1320.
    f.basalMetabolism = male ? 66 + 13.7 * W + 5 * H - 6.8 * age : 665 + 9.6 * W + 1.7 * H - 7 * age;
    return f;
}

} // namespace CalcMath
