// Times the catalogue scan against the least a scan must do: list the recipe
// folder, open and read "Status.txt" and "材料.txt" of every entry and test
// for "写真.jpg". Usage: bench_scan [N ...] (default 1000 10000).

#include "store/catalogscan.h"
#include "store/recipefiles.h"
#include "base/textcodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char *const Ingredients[] = {
    "豚バラ肉　200g", "玉ねぎ　1個", "にんじん　1/2本", "じゃがいも　2個", "しょうゆ　大さじ2",
    "みりん　大さじ1", "砂糖　小さじ1", "酒　大さじ1", "塩　少々", "こしょう　少々",
    "サラダ油　適量", "だし汁　400ml", "長ねぎ　1本", "しょうが　1かけ",
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool makeCollection(const QString &cookDir, int n)
{
    if (!QDir().mkpath(cookDir))
        return false;
    const QByteArray photo(2048, '\xFF');
    for (int i = 0; i < n; ++i) {
        const QString dir = cookDir + QStringLiteral("/料理%1").arg(i, 5, 10, QLatin1Char('0'));
        if (!QDir().mkdir(dir))
            return false;
        QStringList lines;
        const int count = 6 + i % 9;
        for (int k = 0; k < count; ++k)
            lines << QString::fromUtf8(Ingredients[(i + k) % 14]);
        QStringList status{
            QStringLiteral("Icon=%1").arg(i % 40),
            QStringLiteral("Kind=主菜"),
            QStringLiteral("Amount=2人前"),
            QStringLiteral("Calorie=%1").arg(300 + i % 500),
            QStringLiteral("Price=%1").arg(200 + i % 800),
            QStringLiteral("WorkTime=30分"),
            QStringLiteral("Date=2024/05/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            QStringLiteral("Group=和食"),
            QStringLiteral("Salt=2.5"),
            QStringLiteral("NiceValue=%1").arg(i % 6),
            QStringLiteral("DifficultValue=%1").arg((i / 6) % 6),
            QStringLiteral("ImageFileName=icon%1.bmp").arg(i % 7),
        };
        const QString method = QStringLiteral("1. 材料を切る。\r\n2. 炒める。\r\n3. 煮込む。\r\n");
        if (!writeFile(dir + QStringLiteral("/材料.txt"),
                       TextCodec::encodeCp932(TextCodec::joinLines(lines)))
            || !writeFile(dir + QStringLiteral("/方法.txt"), TextCodec::encodeCp932(method))
            || !writeFile(dir + QStringLiteral("/Status.txt"),
                          TextCodec::encodeCp932(TextCodec::joinLines(status))))
            return false;
        if (i % 10 == 0 && !writeFile(dir + QStringLiteral("/写真.jpg"), photo))
            return false;
    }
    return true;
}

// The floor: what any scan has to touch, with nothing decoded or kept.
qint64 plainRead(const QString &cookDir)
{
    qint64 total = 0;
    const QStringList names = QDir(cookDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                      QDir::NoSort);
    for (const QString &name : names) {
        const QString dir = cookDir + QLatin1Char('/') + name + QLatin1Char('/');
        QFile status(dir + QStringLiteral("Status.txt"));
        if (status.open(QIODevice::ReadOnly))
            total += status.readAll().size();
        QFile zairyo(dir + QStringLiteral("材料.txt"));
        if (zairyo.open(QIODevice::ReadOnly))
            total += zairyo.readAll().size();
        if (QFileInfo::exists(dir + QStringLiteral("写真.jpg")))
            ++total;
    }
    return total;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {1000, 10000};

    TIconTables icons;
    for (int k = 0; k < 7; ++k) {
        icons.pImageFileNameTable << QStringLiteral("icon%1.bmp").arg(k);
        icons.pImageIndexTable << QString::number(40 + k);
    }

    for (int n : sizes) {
        QTemporaryDir tmp;
        const QString cookDir = tmp.path() + QStringLiteral("/Cook");
        if (!tmp.isValid() || !makeCollection(cookDir, n)) {
            std::fprintf(stderr, "cannot create the collection of %d recipes\n", n);
            return 1;
        }
        TCookItems items;
        QString error;
        // Warm the cache, and check the scan sees the whole collection.
        plainRead(cookDir);
        if (!ScanCookFolder(cookDir, icons, items, &error) || items.size() != n) {
            std::fprintf(stderr, "scan failed: %s\n", qPrintable(error));
            return 1;
        }
        std::vector<double> scan, plain;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer t;
            t.start();
            plainRead(cookDir);
            plain.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            ScanCookFolder(cookDir, icons, items, &error);
            scan.push_back(t.nsecsElapsed() / 1e6);
        }
        const double s = median(scan), p = median(plain);
        std::printf("N=%6d  scan %8.1f ms  plain read %8.1f ms  ratio %.2f\n", n, s, p, s / p);
        std::fflush(stdout);
    }
    return 0;
}
