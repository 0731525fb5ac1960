#pragma once

#include <QList>
#include <QString>

// Amounts in ingredient lines written as free text ("大さじ1と1/2",
// "小さじ½", "卵 2個", "2〜3個", "200g"), found, scaled and rounded the way a
// cook measures. The line itself is never rewritten except at its amounts.

// One amount found in a line: the span it takes (unit and number, or range)
// and what it says.
struct TAmount {
    qsizetype start = 0;
    qsizetype length = 0;
    double low = 0;
    double high = 0;      // == low unless a range
    bool range = false;
    QString unit;         // as written; empty for a bare number
    bool unitFirst = false; // "大さじ1" rather than "1個"
    bool fullWidth = false; // written with full-width digits
    QString separator;    // the range mark as written
    QString gap;          // blanks between a leading unit and its number
};

struct TIngredientLine {
    enum Kind { Empty, Section, Item };
    Kind kind = Empty;
    QString name;             // the ingredient, without marks, labels and notes
    QList<TAmount> amounts;   // empty for "少々", "適量" and the like
    QString note;             // such a word when the line has one
};

// Where an amount belongs when amounts are added or rounded: the unit a
// spelling stands for and what one of it counts in that unit ("kg" is 1000
// "g", "cc" is "ml"). Units that are no measure of their own give themselves.
struct TUnitMeasure {
    QString unit;
    double factor = 1;
};
TUnitMeasure CanonicalUnit(const QString &spelling);

TIngredientLine ParseIngredientLine(const QString &line);

// A kitchen-sized value in a unit: spoons and 合 to halves, cups to
// quarters, grams and millilitres to 1, 5 or 10 by size, counts to halves;
// small tablespoons become teaspoons and large teaspoons tablespoons.
// `approximate` when the rounding moved the value by more than 10 %.
struct TRounded {
    double value = 0;
    QString unit;     // canonical
    bool approximate = false;
};
TRounded RoundForKitchen(double value, const QString &canonicalUnit);
// Both ends of a range in one unit (chosen by the low end).
void RoundRangeForKitchen(double low, double high, const QString &canonicalUnit, TRounded *lo, TRounded *hi);

// "1と1/2", "3/4", "2", "0.3"; grams and millilitres as whole numbers.
QString FormatNumber(double value, const QString &canonicalUnit, bool fullWidth = false);

// The line with every amount multiplied by factor and rounded; "約" before an
// amount that rounding moved by more than 10 %. Factor 1 gives the line as it is.
QString ScaleIngredientLine(const QString &line, double factor);
// Every line of a text ("\n" or CR LF between lines, kept as they are).
QString ScaleIngredientText(const QString &text, double factor);

// The number of servings an amount such as "2人分", "4人前" or "3〜4人分"
// (the first number) names; 0 when it holds no number.
double ServingsOf(const QString &amountText);
// The amount text for another number of servings: the number (or range)
// replaced, or "N人分" when the text holds none.
QString AmountWithServings(const QString &amountText, int servings);
