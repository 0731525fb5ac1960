// Times opening a recipe with a long method into the recipe panes, with the
// digit and emphasis colouring on and off. Each method line reads like
// "1. 砂糖 大さじ2と水200ccを入れて10分煮る" (seven digits and one emphasis
// word a line). A time covers Open() and the layout of both panes to the
// end, so the lazy layout of the plain text is counted too; each figure is
// the best of several runs.
// Usage: bench_highlight [lines ...] (default 400 1600 6400). Runs offscreen
// unless QT_QPA_PLATFORM says otherwise.

#include "base/options.h"
#include "base/textcodec.h"
#include "recipe/recipepanes.h"
#include "store/cookitem.h"
#include "store/iconlists.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString methodText(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("%1. 砂糖 大さじ2と水200ccを入れて10分煮る\r\n").arg(i);
    return text;
}

double timeOpen(TRecipePanes &panes, const TCookItem &item, const QString &cookDir, int rounds)
{
    std::vector<double> runs;
    for (int round = 0; round < rounds; ++round) {
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        panes.Open(item, cookDir);
        // documentSize() finishes the layout that setPlainText leaves to a timer.
        panes.memFoodstuff->document()->documentLayout()->documentSize();
        panes.MemoHow->document()->documentLayout()->documentSize();
        QApplication::processEvents();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    // The best run: on a shared machine the others measure the neighbours.
    return *std::min_element(runs.begin(), runs.end());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {400, 1600, 6400};

    QTemporaryDir dir;
    const QString cookDir = dir.path() + QStringLiteral("/Cook");
    TOptions options;
    TIconLists icons;
    icons.loadBuiltIn();
    TRecipePanes panes(options, icons);
    panes.resize(420, 700);
    panes.show();
    panes.SetRecipeSelected(true);
    QApplication::processEvents();

    std::printf("%8s %14s %14s %8s\n", "lines", "plain ms", "coloured ms", "ratio");
    for (const int lines : sizes) {
        TCookItem item;
        item.Caption = QStringLiteral("長い作り方%1").arg(lines);
        const QString recipe = cookDir + QLatin1Char('/') + item.Caption;
        if (!QDir().mkpath(recipe)
            || !writeFile(recipe + QStringLiteral("/材料.txt"),
                          TextCodec::encodeCp932(QStringLiteral("砂糖　大さじ2\r\n水　200cc\r\n")))
            || !writeFile(recipe + QStringLiteral("/方法.txt"), TextCodec::encodeCp932(methodText(lines)))) {
            std::fprintf(stderr, "cannot write the recipe\n");
            return 1;
        }
        const int rounds = lines > 3000 ? 5 : 9;
        options.m_USE_NUMBERCOLOR = false;
        options.m_USE_EMPHASIS = false;
        const double plain = timeOpen(panes, item, cookDir, rounds);
        options.m_USE_NUMBERCOLOR = true;
        options.m_USE_EMPHASIS = true;
        const double coloured = timeOpen(panes, item, cookDir, rounds);
        std::printf("%8d %14.1f %14.1f %8.2f\n", lines, plain, coloured, coloured / plain);
    }
    return 0;
}
