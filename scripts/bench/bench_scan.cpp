// Times the catalogue scan against the least any scan must do, written here
// with plain system calls and no Qt file classes: list the recipe folder
// with readdir, open and read "Status.txt" and "材料.txt" of every entry
// whole with open/read, and stat "写真.jpg" (nothing decoded, nothing kept).
// Every tenth recipe has a photo. Warm: medians of 7 rounds, floor and scan
// taking turns. Cold (only where /proc/sys/vm/drop_caches can be written,
// i.e. as root): the page cache, dentries and inodes are dropped before
// each timed run, 3 rounds each.
//
// Usage: bench_scan [--warm] [N ...] (default 1000 10000 50000); --warm
// skips the cold rows.

#include "collection.h"
#include "store/catalogscan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

long readWhole(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[65536];
    long total = 0;
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        total += n;
    ::close(fd);
    return total;
}

// The floor: what any scan has to touch, with nothing decoded or kept.
long plainRead(const std::string &cookDir)
{
    long total = 0;
    DIR *d = ::opendir(cookDir.c_str());
    if (!d)
        return -1;
    std::vector<std::string> names;
    while (const dirent *de = ::readdir(d)) {
        if (de->d_name[0] != '.')
            names.emplace_back(de->d_name);
    }
    ::closedir(d);
    for (const std::string &name : names) {
        const std::string dir = cookDir + "/" + name + "/";
        total += readWhole(dir + "Status.txt");
        total += readWhole(dir + "材料.txt");
        struct stat st;
        if (::stat((dir + "写真.jpg").c_str(), &st) == 0)
            ++total;
    }
    return total;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool dropCaches()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "3", 1) == 1;
    ::close(fd);
    return ok;
}

double cpuMs()
{
    rusage r;
    ::getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3
           + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Wall time, and processor time of all threads (user and system), which a
// busy shared machine disturbs less.
struct Times {
    std::vector<double> wall;
    std::vector<double> cpu;
};

template <typename F>
void timeIt(Times &times, F f)
{
    const double c = cpuMs();
    QElapsedTimer t;
    t.start();
    f();
    times.wall.push_back(double(t.nsecsElapsed()) / 1e6);
    times.cpu.push_back(cpuMs() - c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    bool warmOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--warm") == 0)
            warmOnly = true;
        else
            sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    }
    if (sizes.empty())
        sizes = {1000, 10000, 50000};

    const TIconTables icons = bench::collectionIcons();
    const bool cold = !warmOnly && ::access("/proc/sys/vm/drop_caches", W_OK) == 0;
    std::printf("%s\n", bench::loadText().c_str());
    std::printf("%d cores; %s\n", QThread::idealThreadCount(),
                cold ? "caches dropped before each cold run"
                     : "warm only (the page cache cannot be dropped here, or --warm)");
    std::printf("%7s %6s | %9s %9s %9s | %6s %6s | %9s %9s %9s | %6s\n", "N", "cache", "floor", "scan",
                "scan 1t", "ratio", "1t", "floor cpu", "scan cpu", "1t cpu", "1t cpu");

    for (int n : sizes) {
        QTemporaryDir tmp;
        const QString cookDir = tmp.path() + QStringLiteral("/Cook");
        const std::string cook = cookDir.toStdString();
        if (!tmp.isValid() || !bench::makeCollection(cook, n)) {
            std::fprintf(stderr, "cannot create the collection of %d recipes\n", n);
            return 1;
        }
        TCookItems items;
        QString error;
        TScanOptions single;
        single.threads = 1;
        // Warm the cache, and check the scan sees the whole collection.
        plainRead(cook);
        if (!ScanCookFolder(cookDir, icons, items, &error) || items.size() != n) {
            std::fprintf(stderr, "scan failed: %s\n", qPrintable(error));
            return 1;
        }
        const auto row = [&](const char *cache, const Times &plain, const Times &scan, const Times &scan1) {
            const double p = median(plain.wall), s = median(scan.wall), s1 = median(scan1.wall);
            const double pc = median(plain.cpu), sc = median(scan.cpu), s1c = median(scan1.cpu);
            std::printf("%7d %6s | %9.1f %9.1f %9.1f | %6.2f %6.2f | %9.1f %9.1f %9.1f | %6.2f\n", n, cache, p,
                        s, s1, s / p, s1 / p, pc, sc, s1c, s1c / pc);
            std::fflush(stdout);
        };
        Times plain, scan, scan1;
        for (int round = 0; round < 7; ++round) {
            timeIt(plain, [&] { plainRead(cook); });
            timeIt(scan, [&] { ScanCookFolder(cookDir, icons, items, &error); });
            timeIt(scan1, [&] { ScanCookFolder(cookDir, icons, items, &error, single); });
        }
        row("warm", plain, scan, scan1);
        if (!cold)
            continue;
        plain = scan = scan1 = Times();
        for (int round = 0; round < 3; ++round) {
            dropCaches();
            timeIt(plain, [&] { plainRead(cook); });
            dropCaches();
            timeIt(scan, [&] { ScanCookFolder(cookDir, icons, items, &error); });
            dropCaches();
            timeIt(scan1, [&] { ScanCookFolder(cookDir, icons, items, &error, single); });
        }
        row("cold", plain, scan, scan1);
    }
    std::printf("%s\n", bench::loadText().c_str());
    return 0;
}
