// Times "表示されているレシピ" > "PDFに保存..." for N recipes with photos: one
// PDF of every recipe, each on new pages, with its bookmarks.
// Usage: bench_pdfbatch [N] [paper] [copy.pdf] (default 1000 A4; the file
// is kept as copy.pdf when that is given, to look at). Every recipe has ten
// ingredient lines, a method of twelve steps and a 1600x1200 camera-like
// photo (ten different JPEG files, hard-linked under N/10 recipe folders).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "base/options.h"
#include "base/textcodec.h"
#include "print/pdfexport.h"
#include "print/printlayouts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Builds a 1600x1200 picture that is the same for the same seed. It draws a diagonal gradient
// whose hues come from the seed (seed 1 gives hues 37 and 127), then sixty translucent random
// ellipses, then adds noise to every pixel, so the JPEG does not shrink the way a smooth drawing
// would.
QImage Photo(int seed)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 1600, 1200);
    g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 37 + 90) % 360, 200, 90));
    p.fillRect(image.rect(), g);
    // The generator is seeded, so the ellipses and the noise repeat from run to run, and so do the
    // photo sizes.
    QRandomGenerator random(quint32(seed + 1));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(80, 255), random.bounded(80, 255), 160));
        p.drawEllipse(QPoint(random.bounded(1600), random.bounded(1200)), random.bounded(20, 300),
                      random.bounded(20, 300));
    }
    // Painting is ended before the pixels are edited directly, so the painter no longer holds the
    // image.
    p.end();
    for (int y = 0; y < 1200; ++y) {
        // In Format_RGB32 each pixel is one QRgb, so a scanline is an array of 1600 of them.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < 1600; ++x) {
            // bounded(17) yields 0..16, so the noise is -8..+8. It is added to all three channels
            // and clamped to 0..255.
            const int noise = int(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + noise, 255), qBound(0, qGreen(c) + noise, 255),
                           qBound(0, qBlue(c) + noise, 255));
        }
    }
    return image;
}

double CpuMs()
{
    return std::clock() * 1e3 / CLOCKS_PER_SEC;
}

// True only if the file opened and every byte was written. WriteOnly truncates a file that already
// exists.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Keeps the first three fields of /proc/loadavg. For example "0.52 0.40 0.31 1/234 5678" gives
// "0.52 0.40 0.31".
std::string loadText()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return "load average unknown";
    const QList<QByteArray> parts = f.readAll().split(' ');
    return "load average (1, 5, 15 min): " + (parts.mid(0, 3).join(' ')).toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication exists, or the platform choice would come too late.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Requests for these two family names are mapped to the IPA Gothic families.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    // A non-numeric argument gives 0 from toInt.
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    TOptions options;
    options.m_PRINT_PAPERSIZE = argc > 2 ? QString::fromLocal8Bit(argv[2]) : Paper::A4;

    // The temporary directory and everything in it are deleted when main returns. That is why the
    // PDF is copied out at the end.
    QTemporaryDir dir;
    const QString cook = dir.path() + QStringLiteral("/Cook");
    QDir().mkpath(cook + QStringLiteral("/photos"));
    qint64 photoBytes = 0;
    QStringList photos;
    for (int i = 0; i < 10; ++i) {
        const QString path = cook + QStringLiteral("/photos/%1.jpg").arg(i);
        if (!Photo(i).save(path, "JPEG", 85))
            return 1;
        // Summed here and divided by 10 in the report to give the average photo size.
        photoBytes += QFileInfo(path).size();
        photos << path;
    }
    QStringList ingredients;
    for (int k = 0; k < 10; ++k)
        ingredients << QStringLiteral("材料その%1　大さじ%2").arg(k + 1).arg(k % 3 + 1);
    QStringList steps;
    for (int k = 0; k < 12; ++k)
        steps << QStringLiteral("%1. 鍋に材料を入れて中火で煮て、味を見ながら調える。").arg(k + 1);
    // Encoded once, so every recipe gets byte-identical text files.
    const QByteArray ingredientBytes = TextCodec::encodeCp932(TextCodec::joinLines(ingredients));
    const QByteArray methodBytes = TextCodec::encodeCp932(TextCodec::joinLines(steps));

    TCookItems items;
    QList<int> listed;
    for (int i = 0; i < n; ++i) {
        TCookItem c;
        // Zero-padded to four digits, so 7 becomes レシピ0007. The caption is also the folder name.
        c.Caption = QStringLiteral("レシピ%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString folder = cook + u'/' + c.Caption;
        QDir().mkpath(folder);
        if (!write(folder + QStringLiteral("/材料.txt"), ingredientBytes)
            || !write(folder + QStringLiteral("/方法.txt"), methodBytes))
            return 1;
        // The photo is picked by i % 10, so recipe 23 gets photo 3.
        const QByteArray from = QFile::encodeName(photos.at(i % 10));
        const QByteArray to = QFile::encodeName(folder + QStringLiteral("/写真.jpg"));
        // A hard link costs no disk per recipe. If linking fails, the photo is copied instead.
        if (::link(from.constData(), to.constData()) != 0
            && !QFile::copy(photos.at(i % 10), folder + QStringLiteral("/写真.jpg")))
            return 1;
        // The items carry only a caption, and listed holds every index from 0 to n-1 in order.
        items.append(c);
        listed.append(i);
    }

    const QString out = dir.path() + QStringLiteral("/all.pdf");
    // Only the SaveRecipesPdf call is timed. Building the collection is not.
    QElapsedTimer t;
    t.start();
    const double cpu = CpuMs();
    QString error;
    bool cancelled = false;
    const bool ok = SaveRecipesPdf(items, listed, cook, options, out, QStringLiteral("レシピ集"), {}, &error,
                                   &cancelled);
    const double ms = t.nsecsElapsed() / 1e6;
    const double cpuMs = CpuMs() - cpu;
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error));
        return 1;
    }
    // KB per photo is photoBytes / 10 / 1024.
    std::printf("N=%d recipes, paper %s, photos of 1600x1200 (%.0f KB each on average)\n", n,
                qPrintable(options.m_PRINT_PAPERSIZE), double(photoBytes) / 10 / 1024);
    std::printf("one PDF with bookmarks: %.1f s (processor %.1f s), %.1f ms per recipe, file %.1f MB\n", ms / 1e3,
                cpuMs / 1e3, ms / n, QFileInfo(out).size() / 1048576.0);
    std::printf("%s\n", loadText().c_str());
    // The old file is removed first because QFile::copy does not overwrite.
    if (argc > 3) {
        QFile::remove(QString::fromLocal8Bit(argv[3]));
        if (!QFile::copy(out, QString::fromLocal8Bit(argv[3])))
            return 1;
    }
    return 0;
}
