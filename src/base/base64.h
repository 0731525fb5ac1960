#pragma once

#include <QByteArray>
#include <QString>

// Standard Base64 (RFC 4648 section 4, "=" padding, no line breaks) for the
// photos that travel inside recipe files and sharing replies.

char Base64CharOf(int value);
// A character outside the alphabet gives 0.
int Base64ValueOf(QChar c);
// Three bytes to four characters, appended to dest.
void EncodeBase64Group(unsigned char b0, unsigned char b1, unsigned char b2, QString &dest);
// Four characters to three bytes (low eight bits of each).
void DecodeBase64Group(QChar c0, QChar c1, QChar c2, QChar c3, unsigned char out[3]);

// Encodes the first Count bytes of Source into Dest (replacing it) and sets
// DestCount to 4 × ⌈Count / 3⌉. With a partial last group and AllowPartial
// false it writes nothing, leaves DestCount alone and returns false.
bool Base64Encode(const QByteArray &Source, qsizetype Count, QString &Dest, bool AllowPartial,
                  qsizetype &DestCount);
// Decodes the first Count characters of Source into Dest (replacing it; its
// size is DestCount) and returns true. Nothing is validated: only "=" in the
// last places of a group counts as padding; a short last group is read as if
// padded with value 0 and counts no padding.
bool Base64Decode(const QString &Source, qsizetype Count, QByteArray &Dest, qsizetype &DestCount);

// The whole input, for callers that need no counts.
QString Base64Encode(const QByteArray &Source);
QByteArray Base64Decode(const QString &Source);
