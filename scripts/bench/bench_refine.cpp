// Times the refinement search: the keyword matcher over the ingredient
// texts of N recipes (RefineCatalogue), the same question asked of SQLite
// with LIKE over the same texts in an in-memory table, and the whole search
// with the list refill and its repaint. Usage: bench_refine [N] (default
// 10000). Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "base/options.h"
#include "list/keywords.h"
#include "list/recipelistpanel.h"
#include "list/refinement.h"
#include "store/iconlists.h"

#include <QApplication>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const char16_t *const Lines[] = {
    u"鶏もも肉　300g", u"玉ねぎ　1個", u"にんじん　1/2本", u"じゃがいも　2個", u"卵　2個", u"玉子　3個",
    u"たまご　1個", u"塩　少々", u"しお　小さじ1/2", u"こしょう　少々", u"醤油　大さじ2", u"みりん　大さじ1",
    u"砂糖　小さじ2", u"酒　大さじ1", u"だし汁　400cc", u"サラダ油　大さじ1", u"バター　10g",
    u"牛乳　200cc", u"小麦粉　大さじ2", u"キャベツ　1/4個", u"長ねぎ　1本", u"しょうが　1かけ",
    u"にんにく　1片", u"豚バラ肉　200g", u"大根　1/3本", u"ごぼう　1/2本", u"えび　8尾", u"ご飯　2膳",
    u"トマト　2個", u"ケチャップ　大さじ3", u"マヨネーズ　大さじ2", u"味噌　大さじ2", u"豆腐　1丁",
    u"ほうれん草　1束", u"きゅうり　1本", u"酢　大さじ1", u"ごま油　小さじ1", u"片栗粉　小さじ2",
};
constexpr int LineCount = int(sizeof Lines / sizeof Lines[0]);

// A few hundred characters of ingredient lines, different for every recipe.
QString Ingredients(quint32 &seed)
{
    QString text;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    const int lines = 22 + int(next() % 16);
    for (int i = 0; i < lines; ++i) {
        text += QString::fromUtf16(Lines[next() % LineCount]);
        text += QStringLiteral("\r\n");
    }
    return text;
}

TCookItems MakeCatalogue(int n)
{
    TCookItems items;
    items.reserve(n);
    quint32 seed = 12345;
    for (int i = 0; i < n; ++i) {
        TCookItem c;
        c.Caption = QStringLiteral("レシピ%1").arg(i);
        c.Zairyo = Ingredients(seed);
        c.ExistStr = QStringLiteral("×");
        c.Calorie = QString::number(100 + i % 900);
        c.Visible = true;
        c.ImageIndex = i % 33;
        c.NiceValue = c.DifficultValue = -1;
        items.append(c);
    }
    return items;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Processor time of this process in milliseconds: on a machine shared with
// other work the wall clock says more about the others than about us.
double CpuMs()
{
    return std::clock() * 1e3 / CLOCKS_PER_SEC;
}

// Median processor time of the rounds.
double TimeIt(int rounds, const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int r = 0; r < rounds; ++r) {
        const double start = CpuMs();
        work();
        runs.push_back(CpuMs() - start);
    }
    return Median(runs);
}

bool Check(int rc, sqlite3 *db, const char *what)
{
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    std::fprintf(stderr, "sqlite %s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const QString query = QStringLiteral("卵 塩");
    TCookItems items = MakeCatalogue(n);
    qint64 characters = 0;
    for (const TCookItem &c : items)
        characters += c.Zairyo.size();

    // The matcher alone.
    int matched = 0;
    const double matcher = TimeIt(21, [&] {
        Refinement::RefineCatalogue(items, query);
        matched = int(std::count_if(items.cbegin(), items.cend(), [](const TCookItem &c) { return c.Visible; }));
    });

    // The same question in SQL: each keyword or one of its other spellings,
    // every keyword required. The spellings go in as bound parameters.
    sqlite3 *db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK)
        return 1;
    sqlite3_exec(db, "CREATE TABLE recipe(id INTEGER PRIMARY KEY, zairyo TEXT)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    if (!Check(sqlite3_prepare_v2(db, "INSERT INTO recipe(id, zairyo) VALUES(?, ?)", -1, &insert, nullptr), db,
               "prepare insert"))
        return 1;
    for (int i = 0; i < n; ++i) {
        const QByteArray z = items.at(i).Zairyo.toUtf8();
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, z.constData(), int(z.size()), SQLITE_TRANSIENT);
        Check(sqlite3_step(insert), db, "insert");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

    QStringList groups;
    QList<QStringList> spellings;
    for (const QString &k : SplitKeywords(query)) {
        if (k.isEmpty())
            continue;
        const QStringList s = QStringList{k} + ExpandSynonyms(k);
        spellings.append(s);
        QStringList likes;
        for (int i = 0; i < s.size(); ++i)
            likes << QStringLiteral("zairyo LIKE ?");
        groups << u'(' + likes.join(QStringLiteral(" OR ")) + u')';
    }
    const QByteArray sql = (QStringLiteral("SELECT count(*) FROM recipe WHERE ") + groups.join(QStringLiteral(" AND "))).toUtf8();
    sqlite3_stmt *select = nullptr;
    if (!Check(sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr), db, "prepare select"))
        return 1;
    int parameter = 1;
    for (const QStringList &s : spellings)
        for (const QString &spelling : s) {
            const QByteArray pattern = (u'%' + spelling + u'%').toUtf8();
            sqlite3_bind_text(select, parameter++, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        }
    int sqlMatched = 0;
    const double like = TimeIt(21, [&] {
        sqlite3_reset(select);
        if (sqlite3_step(select) == SQLITE_ROW)
            sqlMatched = sqlite3_column_int(select, 0);
    });
    sqlite3_finalize(select);

    // The cheapest form of the question for SQLite: one LIKE per keyword,
    // no other spellings (it finds fewer recipes).
    sqlite3_stmt *plain = nullptr;
    if (!Check(sqlite3_prepare_v2(db, "SELECT count(*) FROM recipe WHERE zairyo LIKE ? AND zairyo LIKE ?", -1,
                                  &plain, nullptr),
               db, "prepare plain select"))
        return 1;
    for (int i = 0; i < 2; ++i) {
        const QByteArray pattern = (u'%' + spellings.at(i).first() + u'%').toUtf8();
        sqlite3_bind_text(plain, i + 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    }
    int plainMatched = 0;
    const double plainLike = TimeIt(21, [&] {
        sqlite3_reset(plain);
        if (sqlite3_step(plain) == SQLITE_ROW)
            plainMatched = sqlite3_column_int(plain, 0);
    });
    sqlite3_finalize(plain);
    sqlite3_close(db);

    // The whole search as the user waits for it: flags, refill, repaint.
    TOptions options;
    TIconLists icons;
    icons.loadBuiltIn();
    TRecipeListPanel panel(items, options, icons);
    panel.fColumnDatas = ColumnSet::Defaults();
    panel.BuildListColumns();
    panel.resize(900, 700);
    panel.show();
    for (TCookItem &c : items)
        c.Visible = true;
    panel.SetCookItems(-1);
    QApplication::processEvents();
    const double whole = TimeIt(11, [&] {
        Refinement::RefineCatalogue(items, query);
        panel.SetCookItems(-1);
        panel.repaint();
        QApplication::processEvents();
    });

    std::printf("N=%d (%.0f characters per recipe), query \"%s\": %d recipes match (SQLite: %d)\n", n,
                double(characters) / n, query.toUtf8().constData(), matched, sqlMatched);
    std::printf("median processor times:\n");
    std::printf("matcher %.2f ms  SQLite LIKE with the other spellings %.2f ms (ratio %.3f)  "
                "SQLite plain two LIKEs %.2f ms (%d recipes, ratio %.3f)\n",
                matcher, like, matcher / like, plainLike, plainMatched, matcher / plainLike);
    std::printf("search with list refill and repaint %.1f ms\n", whole);
    return matched == sqlMatched ? 0 : 1;
}
