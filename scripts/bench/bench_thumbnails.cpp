// Times the thumbnail strip for N recipes with 1600x1200 photos against
// decoding every photo whole and scaling it down, in the same run.
// Usage: bench_thumbnails [N] (default 1000). The photos are ten different
// JPEG files, each hard-linked under N/10 recipe folders of a temporary
// collection, so the files cost the disk little and are read like any
// other. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "base/options.h"
#include "list/recipelistpanel.h"
#include "list/thumbnailpanel.h"
#include "list/thumbnails.h"
#include "store/iconlists.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Something like a photo: soft shapes over a gradient, with grain, so that
// the file is as large and as slow to decode as a camera's.
QImage Photo(int seed)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1600, 1200);
    g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 37 + 90) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    QRandomGenerator random(quint32(seed + 1));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(80, 255), random.bounded(80, 255), 160));
        p.drawEllipse(QPoint(random.bounded(1600), random.bounded(1200)), random.bounded(20, 300),
                      random.bounded(20, 300));
    }
    p.end();
    for (int y = 0; y < 1200; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < 1600; ++x) {
            const int noise = int(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + noise, 255), qBound(0, qGreen(c) + noise, 255),
                           qBound(0, qBlue(c) + noise, 255));
        }
    }
    return image;
}

// Processor time of this process, in milliseconds: on a machine shared with
// other work the wall clock says more about the others than about us.
double CpuMs()
{
    return std::clock() * 1e3 / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;

    QTemporaryDir dir;
    const QString cook = dir.path() + QStringLiteral("/Cook");
    QDir().mkpath(cook + QStringLiteral("/photos"));
    qint64 bytes = 0;
    QStringList photos;
    for (int i = 0; i < 10; ++i) {
        const QString path = cook + QStringLiteral("/photos/%1.jpg").arg(i);
        if (!Photo(i).save(path, "JPEG", 85))
            return 1;
        bytes += QFileInfo(path).size();
        photos << path;
    }
    TCookItems items;
    for (int i = 0; i < n; ++i) {
        TCookItem c;
        c.Caption = QStringLiteral("レシピ%1").arg(i, 4, 10, QLatin1Char('0'));
        c.ExistStr = QStringLiteral("○");
        c.Visible = true;
        c.ImageIndex = -1;
        c.NiceValue = c.DifficultValue = -1;
        const QString folder = cook + u'/' + c.Caption;
        QDir().mkpath(folder);
        const QByteArray from = QFile::encodeName(photos.at(i % 10));
        const QByteArray to = QFile::encodeName(folder + QStringLiteral("/写真.jpg"));
        if (::link(from.constData(), to.constData()) != 0 && !QFile::copy(photos.at(i % 10), folder + QStringLiteral("/写真.jpg")))
            return 1;
        items.append(c);
    }
    // Both runs read the files from the page cache: read them once first.
    for (const QString &path : photos) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            f.readAll();
    }

    // Every photo decoded whole and scaled to its thumbnail.
    QElapsedTimer t;
    t.start();
    double cpu = CpuMs();
    qint64 check = 0;
    for (const TCookItem &c : items) {
        const QImage whole(cook + u'/' + c.Caption + QStringLiteral("/写真.jpg"));
        const QImage small = whole.scaled(Thumbnails::FittedSize(whole.size()), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
        check += small.width();
    }
    const double wholeMs = t.nsecsElapsed() / 1e6;
    const double wholeCpu = CpuMs() - cpu;

    // The scaled reads alone.
    t.restart();
    cpu = CpuMs();
    for (const TCookItem &c : items)
        check += Thumbnails::Load(Thumbnails::PhotoPath(cook, c)).width();
    const double readMs = t.nsecsElapsed() / 1e6;
    const double readCpu = CpuMs() - cpu;

    // The strip as the program builds it: scaled reads and the widgets.
    TOptions options;
    TIconLists icons;
    TRecipeListPanel panel(items, options, icons);
    panel.fColumnDatas = ColumnSet::Defaults();
    panel.BuildListColumns();
    panel.SetCookItems(-1);
    TThumbnailPanel::Services services;
    services.cookDir = [cook] { return cook; };
    TThumbnailPanel strip(panel, items, services);
    strip.resize(120, 700);
    strip.show();
    QApplication::processEvents();
    t.restart();
    cpu = CpuMs();
    strip.MakeThumbnailStrip();
    QApplication::processEvents();
    const double stripMs = t.nsecsElapsed() / 1e6;
    const double stripCpu = CpuMs() - cpu;
    const int made = strip.fTotalPictureCount;
    t.restart();
    strip.FreeThumbnailStrip();
    const double freeMs = t.nsecsElapsed() / 1e6;

    std::printf("N=%d photos of 1600x1200 (%.0f KB each on average)\n", n, double(bytes) / 10 / 1024);
    std::printf("decoding whole and scaling: %.0f ms (processor %.0f ms)\n", wholeMs, wholeCpu);
    std::printf("scaled reads alone: %.0f ms (processor %.0f ms)\n", readMs, readCpu);
    std::printf("thumbnail strip, %d thumbnails: %.0f ms (processor %.0f ms)\n", made, stripMs, stripCpu);
    std::printf("ratio %.2f (processor %.2f); discarding the strip %.0f ms\n", stripMs / wholeMs, stripCpu / wholeCpu,
                freeMs);
    return check == 2 * 60LL * n ? 0 : 1;
}
