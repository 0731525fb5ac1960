#include "store/recipecreate.h"

#include "store/filebatch.h"
#include "store/recipefiles.h"
#include "store/statusfile.h"
#include "base/textcodec.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

bool CreateRecipeFolder(const QString &cookDir, const QString &name, const TNewRecipeFiles &files,
                        const TStatusFile &status, QString *error)
{
    const QString dir = JoinPath(cookDir, name);
    // mkdir itself, not QDir::mkpath: an existing folder must be an error
    // here, or another recipe's files would be overwritten.
    if (::mkdir(QFile::encodeName(dir).constData(), 0777) != 0) {
        if (error)
            *error = qt_error_string(errno) + QLatin1String(" (") + dir + QLatin1Char(')');
        return false;
    }
    TFileBatch batch;
    const auto text = [](const QString &editorText) {
        return TextCodec::encodeCp932(TextCodec::toFileText(editorText));
    };
    bool ok = batch.stage(JoinPath(dir, RecipeFiles::IngredientsFile), text(files.ingredients), error)
              && batch.stage(JoinPath(dir, RecipeFiles::MethodFile), text(files.method), error)
              && batch.stage(JoinPath(dir, RecipeFiles::StatusFile), status.toBytes(), error);
    if (ok && files.comment)
        ok = batch.stage(JoinPath(dir, RecipeFiles::CommentFile), text(*files.comment), error);
    if (ok && !files.photoJpeg.isEmpty())
        ok = batch.stage(JoinPath(dir, RecipeFiles::PhotoFile), files.photoJpeg, error);
    if (ok)
        ok = batch.commit(error);
    if (!ok) {
        // The batch has taken its temporary files away: the folder is empty.
        QDir(cookDir).rmdir(name);
        return false;
    }
    return true;
}
