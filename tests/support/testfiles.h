/*
 * Helpers for test files: encode text as code page 932, read a file's bytes, and write bytes after
 * creating its folders.
 */
#pragma once

// Reading and writing the files of a test's scratch folders.
#include "base/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

inline QByteArray cp932(const QString &text)
{
    return TextCodec::encodeCp932(text);
}

// A missing or unreadable file reads as "<missing>", so a byte comparison fails visibly instead of
// matching empty.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}
