#pragma once

#include "base/textcodec.h"

#include <QStringList>

// The refinement search history, most recent first, kept in
// "FindCareer.dat" beside the executable between runs.
struct TFindCareer {
    static inline const QString FileName = QStringLiteral("FindCareer.dat");

    QStringList entries;
    // A file that came with a byte-order mark is written back with it.
    TextCodec::Encoding encoding = TextCodec::Encoding::Cp932;

    // A missing file is an empty history.
    bool load(const QString &programDir, QString *error = nullptr);
    // Always written, also when empty (then the file is empty).
    bool save(const QString &programDir, QString *error = nullptr) const;
};
