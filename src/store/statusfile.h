#pragma once

#include "base/textcodec.h"
#include "store/recipefolderreader.h"

#include <QString>
#include <QStringList>

// "Status.txt": lines of key "=" value. The key is everything before the
// first "=", so values may hold "=" themselves. Keys match without case and
// the first line with a key wins; lines without "=" play no part in lookups
// but are kept and written back. An empty value is never stored: setting one
// removes the key's line. The file is written back in the encoding it was
// read in (UTF-8 or UTF-16 with their mark), code page 932 otherwise.
class TStatusFile {
public:
    // Names of the keys, spelled as the program writes them.
    static const QString IconKey;
    static const QString KindKey;
    static const QString AmountKey;
    static const QString CalorieKey;
    static const QString PriceKey;
    static const QString WorkTimeKey;
    static const QString DateKey;
    static const QString GroupKey;
    static const QString SaltKey;
    static const QString NiceValueKey;
    static const QString DifficultValueKey;
    static const QString ImageFileNameKey;

    TStatusFile() = default;

    // Replaces the content with the file's; false (and the content left as
    // it was) when it cannot be opened or read.
    bool load(const QString &path, QString *error = nullptr);
    // Content from bytes as they come from a file (mark honoured).
    void setBytes(QByteArrayView bytes);
    // Content from text; the encoding stays what it was.
    void setText(QStringView text);
    void setLines(const QStringList &lines) { m_lines = lines; }

    QString value(const QString &key) const;
    bool hasKey(const QString &key) const { return indexOfKey(key) >= 0; }
    // The value as a decimal integer (optional sign, digits only, 32-bit);
    // `fallback` when the key is missing or holds anything else.
    int intValue(const QString &key, int fallback) const;
    // Changes the first line of the key in place, keeping its key spelling,
    // or appends "key=value"; an empty value removes that first line.
    void setValue(const QString &key, const QString &value);
    // Index of the first line whose key is `key` (without case), or -1.
    qsizetype indexOfKey(const QString &key) const;

    const QStringList &lines() const { return m_lines; }
    TextCodec::Encoding encoding() const { return m_encoding; }
    void setEncoding(TextCodec::Encoding e) { m_encoding = e; }

    // Every line followed by CR LF.
    QString toText() const;
    QByteArray toBytes() const;
    bool save(const QString &path, QString *error = nullptr) const;

    // Looks up `count` keys (at most 64) in one pass over the text of a
    // "Status.txt", by the same rules as value(); a key that is not there
    // leaves its slot empty. For readers that go through thousands of files
    // and need no line list.
    static void lookUp(QStringView text, const QString *keys, QString *values, int count);

    // The decimal reading shared by every integer key.
    static bool parseInt(QStringView text, int *out);

private:
    QStringList m_lines;
    TextCodec::Encoding m_encoding = TextCodec::Encoding::Cp932;
};

// The "Status.txt" of a recipe folder, whatever the case of its name.
// `path` receives the file to write back to: the one found, or "Status.txt"
// in the folder when there is none (Missing; `status` is then empty).
// NotRegular and TooLarge read nothing: such a file is not to be written over.
RecipeFileRead LoadRecipeStatus(const QString &recipeDir, TStatusFile *status, QString *path,
                                QString *error = nullptr);
