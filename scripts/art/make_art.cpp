// Draws every built-in picture of the program and writes them as PNG files.
//
//   make_art <data folder> [--sheet <folder>]
//
// The output only depends on this code (and the IPA font for the splash
// title), so running it again gives byte-identical files. --sheet also writes
// contact sheets (every picture at 1x and 4x) for looking the set over.
#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace {

struct Picture {
    QString path;   // relative to the data folder
    QImage image;
};

struct Group {
    QString title;
    std::vector<Picture> pictures;
};

std::vector<Group> buildAll()
{
    std::vector<Group> groups;
    const std::vector<art::SquareFn> icons = art::recipeIcons();
    Group r32{QStringLiteral("recipe icons 32"), {}}, r16{QStringLiteral("recipe icons 16"), {}};
    for (size_t i = 0; i < icons.size(); ++i) {
        const QString nn = QStringLiteral("%1.png").arg(int(i), 2, 10, QLatin1Char('0'));
        r32.pictures.push_back({QStringLiteral("icons/recipe32/") + nn, art::renderSquare(icons[i], 32, 32)});
        r16.pictures.push_back({QStringLiteral("icons/recipe16/") + nn, art::renderSquare(icons[i], 16, 32)});
    }
    groups.push_back(r32);
    groups.push_back(r16);

    Group tool{QStringLiteral("tool bar"), {}};
    for (const art::Named &n : art::toolbarIcons())
        tool.pictures.push_back({QStringLiteral("toolbar/%1.png").arg(QLatin1String(n.name)), art::renderSquare(n.draw, 32, 32)});
    groups.push_back(tool);

    Group small{QStringLiteral("small"), {}};
    for (const art::Named &n : art::smallIcons())
        small.pictures.push_back({QStringLiteral("small/%1.png").arg(QLatin1String(n.name)), art::renderSquare(n.draw, 16, 16)});
    small.pictures.push_back({QStringLiteral("images/star_on.png"), art::starOn()});
    small.pictures.push_back({QStringLiteral("images/star_off.png"), art::starOff()});
    groups.push_back(small);

    // Editing aids: their own pictures, the list menu's from the tool bar
    // drawings and the completion categories from the recipe icons.
    Group editing{QStringLiteral("editing"), {}};
    QImage seasoning;
    for (const art::Named &n : art::editingIcons()) {
        const QImage image = art::renderSquare(n.draw, 16, 16);
        if (QLatin1String(n.name) == QLatin1String("seasoning"))
            seasoning = image;
        else
            editing.pictures.push_back({QStringLiteral("editing/%1.png").arg(QLatin1String(n.name)), image});
    }
    for (const art::Named &n : art::toolbarIcons()) {
        const QString name = QLatin1String(n.name);
        if (name == QLatin1String("delete") || name == QLatin1String("rename") || name == QLatin1String("attr"))
            editing.pictures.push_back({QStringLiteral("editing/menu_%1.png").arg(name), art::renderSquare(n.draw, 16, 32)});
    }
    // 野菜 carrot, 肉 steak, 果物 apple, 調味料 soy sauce, 材料 egg, 麺 ramen.
    const int categoryIcons[] = {13, 5, 22, -1, 9, 2};
    for (int c = 0; c < 6; ++c) {
        const QImage image = categoryIcons[c] < 0 ? seasoning : art::renderSquare(icons[categoryIcons[c]], 16, 32);
        editing.pictures.push_back({QStringLiteral("editing/category%1.png").arg(c), image});
    }
    groups.push_back(editing);

    Group images{QStringLiteral("images"), {}};
    images.pictures.push_back({QStringLiteral("images/app.png"), art::appIcon(64)});
    images.pictures.push_back({QStringLiteral("images/app32.png"), art::appIcon(32)});
    images.pictures.push_back({QStringLiteral("images/backimg.png"), art::backTile()});
    for (int f = 0; f < 8; ++f)
        images.pictures.push_back({QStringLiteral("images/progress/%1.png").arg(f, 2, 10, QLatin1Char('0')), art::progressFrame(f)});
    groups.push_back(images);
    groups.push_back({QStringLiteral("splash"), {{QStringLiteral("images/splash.png"), art::splash()}}});
    // The desktop's menu icon, installed into the hicolor theme (not compiled in).
    Group hicolor{QStringLiteral("hicolor"), {}};
    for (int px : {16, 24, 32, 48, 64, 128, 256})
        hicolor.pictures.push_back({QStringLiteral("hicolor/%1.png").arg(px), art::appIcon(px)});
    groups.push_back(hicolor);
    return groups;
}

bool writePng(const QImage &image, const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    return image.convertToFormat(QImage::Format_ARGB32).save(file, "PNG");
}

// One row per group on three backgrounds (white, the list's pale yellow, a
// dark grey), each picture at 1x and then at 4x without smoothing.
QImage contactSheet(const Group &g)
{
    const QColor backs[] = {QColor(255, 255, 255), QColor(255, 255, 225), QColor(70, 70, 78)};
    const int gap = 6, zoom = 4;
    int w1 = gap, hmax = 0, wmax = 0;
    for (const Picture &p : g.pictures) {
        w1 += p.image.width() + gap;
        hmax = qMax(hmax, p.image.height());
        wmax = qMax(wmax, p.image.width());
    }
    const int cell = zoom * (wmax + 2) + gap;
    const int perRow = qMax(1, 1400 / cell);
    const int zoomRows = int((g.pictures.size() + perRow - 1) / perRow);
    const int width = qMax(w1, perRow * cell + gap) + 2;
    const int bandH = gap + hmax + gap + zoomRows * (zoom * hmax + gap);
    QImage sheet(width, bandH * 3, QImage::Format_ARGB32);
    QPainter p(&sheet);
    for (int b = 0; b < 3; ++b) {
        const int top = b * bandH;
        p.fillRect(0, top, width, bandH, backs[b]);
        int x = gap;
        for (const Picture &pic : g.pictures) {
            p.drawImage(x, top + gap, pic.image);
            x += pic.image.width() + gap;
        }
        for (size_t i = 0; i < g.pictures.size(); ++i) {
            const QImage &img = g.pictures[i].image;
            const int col = int(i) % perRow, row = int(i) / perRow;
            p.drawImage(QRect(gap + col * cell, top + gap * 2 + hmax + row * (zoom * hmax + gap),
                              img.width() * zoom, img.height() * zoom),
                        img);
        }
    }
    return sheet;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: make_art <data folder> [--sheet <folder>]\n");
        return 2;
    }
    const QDir out(args.at(1));
    QString sheetDir;
    const int s = int(args.indexOf(QStringLiteral("--sheet")));
    if (s > 0 && s + 1 < args.size())
        sheetDir = args.at(s + 1);

    int written = 0;
    const std::vector<Group> groups = buildAll();
    for (const Group &g : groups) {
        for (const Picture &p : g.pictures) {
            if (!writePng(p.image, out.filePath(p.path))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(p.path)));
                return 1;
            }
            ++written;
        }
        if (!sheetDir.isEmpty()) {
            QString name = g.title;
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
            writePng(contactSheet(g), QDir(sheetDir).filePath(QStringLiteral("sheet_%1.png").arg(name)));
        }
    }
    std::printf("%d pictures written to %s\n", written, qPrintable(out.absolutePath()));
    return 0;
}
