/*
 * Holds a fixed table of ingredient spelling groups, built once on the first call. Lookup finds
 * the first group that contains the spelling exactly. The returned pointer points into the static
 * table, so it stays valid until the program exits.
 */
#include "base/synonyms.h"

const QList<QStringList> &SynonymGroups()
{
    static const QList<QStringList> groups = {
        {u"たまご"_qs, u"卵"_qs, u"タマゴ"_qs, u"玉子"_qs},
        {u"しお"_qs, u"塩"_qs, u"シオ"_qs},
        {u"こしょう"_qs, u"胡椒"_qs, u"コショウ"_qs},
        {u"たまねぎ"_qs, u"玉ねぎ"_qs, u"タマネギ"_qs, u"玉葱"_qs, u"玉ネギ"_qs},
        {u"にんじん"_qs, u"ニンジン"_qs, u"人参"_qs},
        {u"じゃがいも"_qs, u"ジャガイモ"_qs, u"じゃが芋"_qs},
        {u"えび"_qs, u"エビ"_qs, u"海老"_qs},
        {u"だいこん"_qs, u"大根"_qs, u"ダイコン"_qs},
        {u"きゅうり"_qs, u"キュウリ"_qs},
        {u"ごはん"_qs, u"ご飯"_qs, u"御飯"_qs, u"ゴハン"_qs},
        {u"とりにく"_qs, u"鶏肉"_qs, u"鳥肉"_qs},
        {u"ゴボウ"_qs, u"ごぼう"_qs, u"牛蒡"_qs},
    };
    return groups;
}

const QStringList *SynonymGroupOf(const QString &spelling)
{
    for (const QStringList &group : SynonymGroups())
        if (group.contains(spelling))
            return &group;
    return nullptr;
}
