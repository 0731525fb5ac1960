/*
 * Holds the targets that register themselves in the ordinary build, turns a failed check into an
 * abort that names its place and condition, and gives the file readers one scratch folder per
 * process, where each scratch file overwrites the last one of the same name.
 */
#include "fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

// A function-local static is built on first use, so registrations running in other files' static
// initializers find it ready.
std::vector<FuzzTargetEntry> &registry()
{
    static std::vector<FuzzTargetEntry> targets;
    return targets;
}

} // namespace

#ifndef UL_FUZZ_LIBFUZZER
FuzzRegistration::FuzzRegistration(const char *name, FuzzEntry entry)
{
    registry().push_back({name, entry});
}
#endif

const FuzzTargetEntry *FuzzTargets(int *count)
{
    *count = int(registry().size());
    return registry().data();
}

void FuzzFailed(const char *file, int line, const char *what)
{
    std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, what);
    std::abort();
}

QString FuzzScratchDir()
{
    // /dev/shm when there is one: the file readers run once per input.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/ul-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/ul-fuzz-XXXXXX"));
    return dir.path() + QLatin1Char('/');
}

QString FuzzScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FuzzScratchDir() + name;
    QFile f(path);
    // Truncate drops the tail of a longer earlier input.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        FuzzFailed(__FILE__, __LINE__, "scratch file written");
    return path;
}
