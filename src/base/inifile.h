#pragma once

#include <QString>

// The settings file: sections in square brackets, "KEY=VALUE" lines, code
// page 932 with CR LF. Every call goes to the file itself (nothing is
// cached), so a write is on disk when the call returns. A write changes only
// the one line it concerns and keeps every other byte of the file: sections
// and keys it does not know, comments, blank lines and their order.
//
// Reading: section and key names match without regard to case; blanks around
// a value and one pair of enclosing double quotes are dropped; at most 2047
// characters of a value come back. A missing file, section or key gives the
// default.
//
// A file that begins with a UTF-16 byte-order mark is read and written as
// UTF-16 with that mark; a UTF-8 mark is kept likewise.
class TIniFile {
public:
    explicit TIniFile(const QString &fileName);

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, "$"/"0x" hexadecimal, with a sign; anything else gives def.
    int ReadInteger(const QString &section, const QString &key, int def) const;
    // Any integer other than 0 is true; a value that is no integer gives def.
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // False when the file cannot be written; the file is then as it was.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);

    // Why the last write that failed did so.
    const QString &LastError() const { return m_lastError; }

    static constexpr int MaxValueLength = 2047;

private:
    QString m_fileName;
    QString m_lastError;
};
