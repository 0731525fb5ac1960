// Times reading a recipe out of a web page (the import's parse of the page
// source, markers and schema.org data) for pages that double in size, so
// that the growth shows: each time should be about twice the one before.
// Four kinds of page, each aimed at one pass: a method step of "&" only
// (the entity resolver), a step full of links (the link removal), a page
// of unclosed schema.org script tags, and an ordinary recipe page repeated.
// Usage: bench_webpage [KB ...] (default 100 200 400 800 1600 3200 6400 12800).

#include "base/textcodec.h"
#include "exchange/recipepage.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString StepMarker = QStringLiteral("<p class=\"step_text\" id=\"step_text_1\">");

QString repeatedTo(const QString &piece, qsizetype size)
{
    return piece.repeated(qMax<qsizetype>(1, size / piece.size()));
}

QString page(const QString &kind, qsizetype size)
{
    if (kind == u"ampersands")
        return StepMarker + u'\n' + repeatedTo(QStringLiteral("&"), size) + u'\n';
    if (kind == u"links")
        return StepMarker + u'\n' + repeatedTo(QStringLiteral("<a href=\"/x\">煮る</a>"), size) + u'\n';
    if (kind == u"scripts")
        return repeatedTo(QStringLiteral("<script type=\"application/ld+json\">{\"a\":1}\n"), size);
    // An ordinary page: the markers of one recipe, then its schema.org data.
    const QString one = QStringLiteral(
        "<div class=\"ingredient_name\"><span class=\"name\">鶏もも肉 &amp; 玉ねぎ</span></div>\n"
        "<div class=\"ingredient_quantity amount\">300g</div>\n"
        "<p class=\"step_text\" id=\"step_text_1\">\n"
        "<a href=\"/k\">鶏肉</a>を一口大に切る。<br>玉ねぎは薄切り&nbsp;にする。\n"
        "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"筑前煮\","
        "\"recipeIngredient\":[\"鶏肉 300g\"],\"totalTime\":\"PT40M\"}</script>\n");
    return QStringLiteral("<title>筑前煮 by 料理人</title>\n") + repeatedTo(one, size);
}

double timeParse(const QString &text, int rounds)
{
    std::vector<double> runs;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const TRecipePage parsed = ParseRecipePage(TextCodec::splitLines(text));
        runs.push_back(t.nsecsElapsed() / 1e6);
        if (parsed.title.size() < 0)
            std::puts("");
    }
    // The best run: on a shared machine the others measure the neighbours.
    return *std::min_element(runs.begin(), runs.end());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &a : app.arguments().mid(1))
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {100, 200, 400, 800, 1600, 3200, 6400, 12800};
    std::printf("%-11s", "KB");
    for (const int kb : sizes)
        std::printf(" %14d", kb);
    std::printf("\n");
    for (const QString &kind : {u"ampersands"_qs, u"links"_qs, u"scripts"_qs, u"ordinary"_qs}) {
        std::printf("%-11s", qPrintable(kind));
        double previous = 0;
        for (const int kb : sizes) {
            // Characters of the decoded page; ASCII pages have as many bytes.
            const QString text = page(kind, qsizetype(kb) * 1024);
            const double ms = timeParse(text, kb <= 1600 ? 3 : 1);
            if (previous > 0)
                std::printf(" %7.1f ms x%.1f", ms, ms / previous);
            else
                std::printf(" %9.1f ms   ", ms);
            std::fflush(stdout);
            previous = ms;
        }
        std::printf("\n");
    }
    return 0;
}
