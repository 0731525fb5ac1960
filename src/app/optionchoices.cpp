/*
 * Supplies the dialog's fixed choice lists, each built once as a function-local static, and
 * converts between control contents and option values. MemoSizeIndex and MemoSizeAt map in both
 * directions between stored sizes and list positions.
 */
#include "app/optionchoices.h"

namespace OptionChoices {

const QList<int> &MemoSizes()
{
    static const QList<int> sizes{50, 100, 200, 300, 400, 500, 600, 700,
                                  800, 900, 1000, 1100, 1200, 1300, 1400, 1500};
    return sizes;
}

int MemoSizeIndex(int size)
{
    return int(MemoSizes().indexOf(size));
}

int MemoSizeAt(int index)
{
    // Out-of-range indexes, including -1 for no selection, give 500.
    if (index < 0 || index >= MemoSizes().size())
        return 500;
    return MemoSizes().at(index);
}

const QStringList &HeaderItems()
{
    static const QStringList items{QString(), u"グループ名"_qs, u"種類"_qs, u"量"_qs,
                                   u"カロリー"_qs, u"費用"_qs, u"調理時間"_qs, u"塩分"_qs};
    return items;
}

const QStringList &PaperSizes()
{
    static const QStringList papers{u"A4"_qs, u"A5"_qs, u"B5"_qs, u"ハガキ"_qs};
    return papers;
}

QString PaperSizeCaption(const QString &paper)
{
    static const QStringList sizes{u" (297mm×210mm)"_qs, u" (210mm×148mm)"_qs,
                                   u" (257mm×182mm)"_qs, u" (148mm×100mm)"_qs};
    const qsizetype i = PaperSizes().indexOf(paper);
    // The caption list follows the order of PaperSizes. An unknown name comes back unchanged.
    return i < 0 ? paper : paper + sizes.at(i);
}

const QStringList &ContentsStyles()
{
    static const QStringList styles{
        u"レシピ名の1文字目毎に目次を作成[例：-ア-]"_qs,
        u"種類毎に目次を作成[例：-パスタ-]"_qs,
        u"量毎に目次を作成[例：-2人前-]"_qs,
        u"グループ毎に目次を作成[例：-朝食-]"_qs,
    };
    return styles;
}

int NumberFieldValue(const QString &text, int min, int max)
{
    bool ok = false;
    // The text is parsed as 64-bit, so too-large numbers are clamped rather than rejected. With a
    // range of 6..18: "99999999999" gives 18, " 12 " gives 12, and "abc" gives 6.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return min;
    return int(qBound(qlonglong(min), v, qlonglong(max)));
}

QString LinesToText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

QStringList TextToLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    // CRLF is replaced before lone CR, so that "\r\n" does not become two breaks.
    t.replace(u"\r\n"_qs, u"\n"_qs);
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // "a\n\n" splits into ["a", "", ""], and dropping the last piece leaves ["a", ""]. "a" with no
    // final break stays ["a"].
    if (t.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

} // namespace OptionChoices
