#pragma once

#include <QByteArray>
#include <QString>

// Text helpers shared by the recipe exports and imports: escaping for HTML
// and XML, and the code page 932 writing that keeps characters the code
// page lacks as numeric character references instead of "?".

// "&", "<" and ">" as entities; with `quote` also the double quote.
QString HtmlEscape(QStringView text, bool quote = false);

// The entities a web page uses in plain text: the five named XML ones,
// "&nbsp;" and decimal or hexadecimal references. Anything else stays.
QString HtmlUnescape(QStringView text);

// Text content of an XML element: "&", "<", ">" escaped, a carriage
// return kept as "&#13;" (a parser would fold it into a line feed), and the
// control characters XML cannot hold at all left out.
QString XmlText(QStringView text);

// Code page 932 bytes; a character the code page cannot hold becomes
// "&#N;" so that a browser or an XML reader gets it back.
QByteArray EncodeCp932WithReferences(QStringView text);
