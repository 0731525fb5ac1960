#pragma once

// A fuzz target is one function over a byte string. Built with UL_FUZZ it
// is libFuzzer's entry point; in the ordinary build every target registers
// itself by name, and tst_fuzzseeds feeds each its seed corpus.
//
// A target aborts (FUZZ_CHECK) when something that must hold does not: a
// writer's output that reads back differently, a reader that takes more
// than linear time.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using FuzzEntry = int (*)(const uint8_t *data, size_t size);

#ifdef UL_FUZZ_LIBFUZZER
#define UL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
#else
struct FuzzRegistration {
    FuzzRegistration(const char *name, FuzzEntry entry);
};
#define UL_FUZZ_TARGET(name)                                                                       \
    static int ulFuzz_##name(const uint8_t *data, size_t size);                                    \
    static const FuzzRegistration ulFuzzRegistration_##name(#name, ulFuzz_##name);                 \
    static int ulFuzz_##name(const uint8_t *data, size_t size)
#endif

struct FuzzTargetEntry {
    const char *name;
    FuzzEntry entry;
};
// Every registered target (ordinary build only).
const FuzzTargetEntry *FuzzTargets(int *count);

[[noreturn]] void FuzzFailed(const char *file, int line, const char *what);
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond))                                                                               \
            FuzzFailed(__FILE__, __LINE__, #cond);                                                 \
    } while (false)

inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A private folder for the readers that take a path; made once per process.
QString FuzzScratchDir();
// Writes the bytes to a file in the scratch folder and returns its path.
QString FuzzScratchFile(const QString &name, const QByteArray &bytes);
