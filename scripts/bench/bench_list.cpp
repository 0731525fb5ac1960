// Times the recipe list: a fill of N catalogue entries (SetCookItems) and one
// sort by "カロリー" and one by "料理名", each followed by the repaint it
// causes. Usage: bench_list [N] (default 10000). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "store/iconlists.h"
#include "base/options.h"
#include "list/recipelistpanel.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// makeCatalogue picks from these by k % 12 and k % 5, so the arrays must keep 12 and 5 entries.
// They include names that differ only in case and an empty group.
const char16_t *const Names[] = {u"肉じゃが", u"さばの味噌煮", u"カレーライス", u"Pasta", u"pasta", u"ぶり大根",
                                 u"オムライス", u"餃子", u"ハンバーグ", u"茶碗蒸し", u"きんぴら", u"Gratin"};
const char16_t *const Groups[] = {u"和食", u"洋食", u"中華", u"", u"お弁当"};

TCookItems makeCatalogue(int n)
{
    TCookItems items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        TCookItem c;
        // Scrambled so that neither sort starts from sorted input.
        const int k = int((i * 7919LL) % n);
        c.Caption = QString::fromUtf16(Names[k % 12]) + QString::number(k);
        c.ImageIndex = k % 33;
        c.Kind = QStringLiteral("主菜");
        c.Amount = QStringLiteral("2人前");
        c.ExistStr = k % 10 == 0 ? QStringLiteral("○") : QStringLiteral("×");
        // Days run from 01 to 28, zero-padded to two digits.
        c.SaveDate = QStringLiteral("2024/05/%1").arg(1 + k % 28, 2, 10, QLatin1Char('0'));
        // Every 17th calorie value is not a number, so the calorie sort meets unparseable values.
        // The rest run from 100.5 to 999.5.
        c.Calorie = k % 17 == 0 ? QStringLiteral("abc") : QString::number(100 + (k * 37) % 900) + QStringLiteral(".5");
        c.Price = QString::number(200 + k % 800);
        c.WorkTime = QStringLiteral("30分");
        c.Group = QString::fromUtf16(Groups[k % 5]);
        c.Salt = QStringLiteral("2.5");
        c.NiceValue = k % 6;
        c.DifficultValue = -1;
        c.Visible = true;
        items.append(c);
    }
    return items;
}

// With the 5 runs here this takes index 2, the true middle.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Median of five runs of `work`, each with the repaint it leaves behind.
double timeIt(QWidget *window, const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<double> runs;
    for (int round = 0; round < 5; ++round) {
        // prepare and the events it leaves are flushed before the clock starts, so only work, the
        // repaint and its events are timed.
        prepare();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        work();
        window->repaint();
        QApplication::processEvents();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    return median(runs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    TCookItems items = makeCatalogue(n);
    TOptions options;
    TIconLists icons;
    icons.loadBuiltIn();
    // The run continues without icons and only warns.
    if (icons.count() == 0)
        std::fprintf(stderr, "warning: no built-in icons loaded\n");
    TRecipeListPanel panel(items, options, icons);
    panel.fColumnDatas = ColumnSet::Defaults();
    for (TColumnData &c : panel.fColumnDatas)
        if (c.Caption == QStringLiteral("カロリー"))
            c.Use = true;
    panel.BuildListColumns();
    panel.tbtnReportClick(0);
    panel.resize(900, 700);
    panel.show();
    QApplication::processEvents();

    // The visible index of カロリー among the used columns, or −1 if it is not shown.
    int calorieColumn = -1;
    int column = 0;
    for (const TColumnData &c : panel.fColumnDatas) {
        if (!c.Use)
            continue;
        if (c.Caption == QStringLiteral("カロリー"))
            calorieColumn = column;
        ++column;
    }

    // The plain fill starts from an already filled list. The second fill also selects the middle
    // row.
    const double fill = timeIt(&panel, [&] { panel.SetCookItems(-1); }, [&] { panel.SetCookItems(-1); });
    const double fillSelect = timeIt(&panel, [&] { panel.SetCookItems(-1); }, [&] { panel.SetCookItems(n / 2); });
    // The checks apply to the state left by the last timed fill.
    if (panel.RowCount() != n || panel.SelectedIndex() != n / 2) {
        std::fprintf(stderr, "fill shows %d rows, selected %d\n", panel.RowCount(), panel.SelectedIndex());
        return 1;
    }
    // Each sort starts from a fresh fill in catalogue order.
    const auto sortBy = [&](int c) {
        return timeIt(
            &panel,
            [&] {
                panel.SetCookItems(-1);
                // Clearing fColumnToSort means each click starts with no previous sort column.
                panel.fColumnToSort = -1;
            },
            [&] { panel.CookListViewColumnClick(c); });
    };
    const double byCalorie = sortBy(calorieColumn);
    // Column 0, reported as 料理名.
    const double byName = sortBy(0);

    std::printf("N=%d  SetCookItems %.1f ms  (with a selection %.1f ms)  sort カロリー %.1f ms  sort 料理名 %.1f ms\n",
                n, fill, fillSelect, byCalorie, byName);
    return 0;
}
