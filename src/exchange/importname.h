#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QString>

// A recipe name that comes from outside (a file name, a web page's title):
// control characters at the ends dropped, as for a typed name.
QString ImportedRecipeName(const QString &raw);

// The warning that keeps such a name from becoming a recipe folder, or
// empty when `cookDir` may get it: no name, not a plain folder name (a
// separator, ".", ".." or a leading "."), or one that is taken (by an entry
// of the catalogue `items` in any letter case, or by a folder on disk).
QString ImportNameProblem(const QString &cookDir, const TCookItems &items, const QString &name);

// Whether the bytes are a picture the program can show; `format` names the
// one format accepted (nullptr: any the image reader knows). On failure
// `error` gets the reader's message.
bool IsReadablePicture(const QByteArray &bytes, const char *format, QString *error);
