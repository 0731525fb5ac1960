#pragma once

// What a PDF reader finds in a written file, through poppler's tools
// (pdftotext, pdfinfo), as a user's viewer or search would.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSize>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The text of the file, page after page; empty when the tool failed.
inline QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (1-based).
inline QString PdfPageText(const QString &path, int page)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every word with its box in points from the page's top-left corner, and
// the page it is on (1-based).
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

inline QList<PdfWord> PdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    QList<PdfWord> words;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("<page ")))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch())
            words.append({page, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                          m.captured(5)});
    }
    return words;
}

constexpr double PointsPerMm = 72.0 / 25.4;

// What pdfinfo says of the file: "Pages" -> "3", "Title" -> ..., "Page size"
// -> "595.276 x 841.89 pts (A4)" and so on.
inline QHash<QString, QString> PdfInfo(const QString &path)
{
    QHash<QString, QString> info;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return info;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return info;
}

// The page size in whole millimetres, from pdfinfo's points.
inline QSize PdfPageSizeMm(const QString &path)
{
    static const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = size.match(PdfInfo(path).value(QStringLiteral("Page size")));
    if (!m.hasMatch())
        return QSize();
    return QSize(qRound(m.captured(1).toDouble() / PointsPerMm), qRound(m.captured(2).toDouble() / PointsPerMm));
}

// The outline (bookmarks) as qpdf reads it: each entry's title and its
// 1-based page, in order, e.g. "肉じゃが@1". Empty when qpdf failed.
inline QStringList PdfOutline(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("qpdf failed")};
    const QJsonArray outlines =
        QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("outlines")).toArray();
    QStringList entries;
    for (const QJsonValue &entry : outlines) {
        const QJsonObject o = entry.toObject();
        entries.append(o.value(QStringLiteral("title")).toString() + QLatin1Char('@')
                       + QString::number(o.value(QStringLiteral("destpageposfrom1")).toInt()));
    }
    return entries;
}

// Whether qpdf finds the file sound (cross-references, objects, streams).
inline bool PdfIsSound(const QString &path, QString *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!p.waitForFinished(60000))
        return false;
    const QString text = QString::fromUtf8(p.readAll());
    if (output)
        *output = text;
    // Exit code 3 is "warnings": a sound file has none.
    return p.exitCode() == 0 && !text.contains(QLatin1String("WARNING"));
}
