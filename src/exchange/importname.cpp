/*
 * Checks what an import brings from outside before it becomes a recipe: a name, trimmed and tested
 * against the naming rules and the names in use, and picture bytes, accepted only when their
 * content decodes.
 */
#include "exchange/importname.h"

#include "exchange/mailfile.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

QString ImportedRecipeName(const QString &raw)
{
    return TrimControl(raw);
}

QString ImportNameProblem(const QString &cookDir, const TCookItems &items, const QString &name)
{
    const RecipeNameProblem problem = CheckRecipeName(name);
    if (problem != RecipeNameProblem::None)
        return RecipeNameWarning(problem);
    if (RecipeNameTaken(cookDir, items, name))
        return MailFile::NameTaken;
    return QString();
}

bool IsReadablePicture(const QByteArray &bytes, const char *format, QString *error)
{
    // QBuffer needs a modifiable array, hence the copy; the format is read from the bytes, then
    // the whole picture is decoded, so a truncated file fails too.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The content decides, never a name or a server's word.
    const QByteArray detected = QImageReader::imageFormat(&buffer);
    if (detected.isEmpty() || (format && detected != format)) {
        if (error)
            *error = QStringLiteral("画像として読み込めません。");
        return false;
    }
    QImageReader reader(&buffer, detected);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error = reader.errorString();
        return false;
    }
    return true;
}
