/*
 * Writes a benchmark collection to disk. makeCollection creates cookDir, then one folder per
 * recipe holding the ingredient, method and Status.txt files encoded with encodeCp932, plus a
 * 2048-byte photo in every tenth folder; each file goes through writeFile's open, write and close.
 * loadText supplies the load figures printed with a run, and collectionIcons supplies icon tables
 * that match the ImageFileName keys written here.
 */
#pragma once

// A generated recipe collection for the benchmarks: every recipe has
// "Status.txt" with every key, "材料.txt" of 6 to 14 lines and "方法.txt";
// every tenth has a photo. Written with plain system calls.

#include "base/textcodec.h"
#include "store/cookitem.h"

#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

inline const char *const Ingredients[] = {
    "豚バラ肉　200g", "玉ねぎ　1個", "にんじん　1/2本", "じゃがいも　2個", "しょうゆ　大さじ2",
    "みりん　大さじ1", "砂糖　小さじ1", "酒　大さじ1", "塩　少々", "こしょう　少々",
    "サラダ油　適量", "だし汁　400ml", "長ねぎ　1本", "しょうが　1かけ",
};

inline bool writeFile(const std::string &path, const QByteArray &bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A single write call: anything less than the whole buffer counts as a failure.
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // The descriptor is closed even when the write failed, and a failing close also returns false.
    return ::close(fd) == 0 && ok;
}

inline bool makeCollection(const std::string &cookDir, int n)
{
    // Fails if cookDir already exists, so each collection needs a fresh path.
    if (::mkdir(cookDir.c_str(), 0755) != 0)
        return false;
    const QByteArray photo(2048, '\xFF');
    const QByteArray method = TextCodec::encodeCp932(
        QStringLiteral("1. 材料を切る。\r\n2. 炒める。\r\n3. 煮込む。\r\n"));
    for (int i = 0; i < n; ++i) {
        // Folder names are zero-padded to five digits, so recipe 42 ends in 00042.
        const std::string dir = cookDir + "/" + QStringLiteral("料理%1").arg(i, 5, 10, QLatin1Char('0')).toStdString();
        if (::mkdir(dir.c_str(), 0755) != 0)
            return false;
        QStringList lines;
        const int count = 6 + i % 9;
        for (int k = 0; k < count; ++k)
            lines << QString::fromUtf8(Ingredients[(i + k) % 14]);
        // Values vary with i: recipe 13 gets Icon 13, Calorie 313, Price 213, day 14, NiceValue 1,
        // DifficultValue 2 and icon6.bmp.
        const QStringList status{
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
        if (!writeFile(dir + "/材料.txt", TextCodec::encodeCp932(TextCodec::joinLines(lines)))
            || !writeFile(dir + "/方法.txt", method)
            || !writeFile(dir + "/Status.txt", TextCodec::encodeCp932(TextCodec::joinLines(status))))
            return false;
        // Recipes 0, 10, 20 and so on get the photo.
        if (i % 10 == 0 && !writeFile(dir + "/写真.jpg", photo))
            return false;
    }
    return true;
}

// The load average, for the record: figures taken on a busy shared machine
// say so.
inline std::string loadText()
{
    char buf[128] = {};
    const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "load average unknown";
    // Reads at most 127 bytes; a failed or empty read leaves text empty.
    const ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    std::string text(buf, n > 0 ? size_t(n) : 0);
    // Keeps the text up to the third space, which holds the three averages: "0.52 0.40 0.31 1/250
    // 9876" gives "0.52 0.40 0.31".
    return "load average (1, 5, 15 min): " + text.substr(0, text.find(' ', text.find(' ', text.find(' ') + 1) + 1));
}

// The user icons the collection's "ImageFileName" keys name.
inline TIconTables collectionIcons()
{
    TIconTables icons;
    for (int k = 0; k < 7; ++k) {
        icons.pImageFileNameTable << QStringLiteral("icon%1.bmp").arg(k);
        // iconk.bmp maps to index 40 + k, so the seven names take indexes 40 to 46.
        icons.pImageIndexTable << QString::number(40 + k);
    }
    return icons;
}

} // namespace bench
