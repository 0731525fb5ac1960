#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every text file of the program goes through here: Shift_JIS exactly as
// Windows code page 932 writes it, CR LF line ends, no byte-order mark;
// files that arrive with a UTF-8 or UTF-16 mark are read in that encoding
// and can be written back the same way.
namespace TextCodec {

enum class Encoding { Cp932, Utf8Bom, Utf16LE, Utf16BE };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Cp932;
};

// Code page 932 without any mark. A character the code page cannot hold
// becomes "?". The bytes never begin with FF FE or FE FF (a UTF-16 mark to
// every reader): the first of two such leading characters becomes "?".
QByteArray encodeCp932(QStringView text);
// Bytes that are no valid code page 932 sequence become U+30FB, as on Windows.
QString decodeCp932(QByteArrayView bytes);

// Looks for a byte-order mark and decodes accordingly; without one the
// bytes are code page 932.
Decoded decode(QByteArrayView bytes);
// Writes the mark that belongs to the encoding (none for Cp932).
QByteArray encode(QStringView text, Encoding encoding);

// Lines as the reference platform's string lists see them: CR LF, a lone CR
// and a lone LF all end a line; a break at the very end adds no empty line.
QStringList splitLines(QStringView text);
// Every line followed by CR LF.
QString joinLines(const QStringList &lines);

// Editors hold "\n"; files hold CR LF. These two convert between them
// without adding or dropping a final break.
QString toEditorText(QStringView fileText);
QString toFileText(QStringView editorText);

// Whole-file helpers. read fails when the file cannot be opened or read;
// write goes through a temporary file in the same folder, so a failure
// leaves the old file as it was. A link is followed: its target is written.
bool readFile(const QString &path, Decoded *out, QString *error = nullptr);
bool writeFile(const QString &path, QStringView text, Encoding encoding = Encoding::Cp932,
               QString *error = nullptr);
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Every temporary file the program writes before renaming it into place is
// named with this prefix and six letters or digits (".ul-save-Ab12Cd"), a
// name no user gives a file, so leftovers of a killed run can be told from
// the user's own files.
extern const QString TemporaryPrefix;
// Whether `name` is such a temporary name.
bool isOwnTemporary(QStringView name);
// Removes the plain files of `dir` that carry such a name; nothing else.
void removeOwnTemporaries(const QString &dir);
// `prefix` followed by six random letters or digits: a fresh candidate for
// a temporary file or folder of the program's own.
QString randomTemporaryName(const QString &prefix);

} // namespace TextCodec
