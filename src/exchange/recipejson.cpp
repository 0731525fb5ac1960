/*
 * Exports a recipe folder as a schema.org Recipe JSON file, with its photo, into a new folder of
 * its own, and imports such JSON files as new recipes. Export goes through ReadRecipeForJson,
 * which reads the text files and "Status.txt" into a TJsonRecipe, then RecipeJsonDocument, then
 * ExportRecipeJson, which writes through QSaveFile and removes what it made when a write fails.
 * Import goes through FindRecipeJsonFiles to pick the files and ReadRecipeJsonFile to read each
 * one via TRecipePage into a TJsonRecipe with its photo turned into JPEG. FreeImportName offers a
 * numbered name, and CreateRecipeFromJson writes the folder. TJsonRecipe is the one shape both
 * directions share.
 */
#include "exchange/recipejson.h"

#include "base/textcodec.h"
#include "exchange/importname.h"
#include "exchange/recipepage.h"
#include "store/recipecreate.h"
#include "store/recipefiles.h"
#include "store/statusfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

QString fromDisk(const QByteArray &bytes)
{
    // Decodes in whatever encoding TextCodec::decode detects, then converts to the editor's text
    // form.
    return TextCodec::toEditorText(TextCodec::decode(bytes).text);
}

QStringList nonEmptyLines(const QString &text)
{
    QStringList out;
    // Lines holding only blanks are dropped, but the lines kept are not trimmed.
    for (const QString &line : TextCodec::splitLines(text))
        if (!line.trimmed().isEmpty())
            out << line;
    return out;
}

// Deepest nesting of arrays and objects, counted without parsing.
int jsonDepth(const QByteArray &bytes, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    // Braces and brackets inside strings are skipped, and the escaped flag keeps an escaped quote
    // from ending a string early; {"a":["]",{}]} gives 3, with the "]" inside the string not
    // counted.
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = qMax(deepest, ++depth);
            // Counting stops as soon as the limit is passed, so a huge run of brackets is not
            // scanned to its end; the value returned then only shows that the limit was passed.
            if (deepest > limit)
                return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

bool readBounded(const QString &path, qint64 maxBytes, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    // A folder and a missing path both give the not-found message.
    if (!info.isFile()) {
        *error = QStringLiteral("ファイルが見つかりません。 (%1)").arg(path);
        return false;
    }
    if (info.size() > maxBytes) {
        *error = QStringLiteral("ファイルが大きすぎます (%1 バイトまで)。 (%2)").arg(maxBytes).arg(path);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    *bytes = f.read(maxBytes + 1);
    if (bytes->size() > maxBytes) {
        *error = QStringLiteral("ファイルが大きすぎます (%1 バイトまで)。 (%2)").arg(maxBytes).arg(path);
        return false;
    }
    return true;
}

// A photo as the recipe keeps it: JPEG bytes as they are, another picture
// format turned into JPEG; empty when it is no picture.
QByteArray asJpeg(const QByteArray &bytes)
{
    // A JPEG is kept byte for byte, neither decoded nor re-encoded.
    if (IsReadablePicture(bytes, "jpeg", nullptr))
        return bytes;
    QImage image;
    if (!IsReadablePicture(bytes, nullptr, nullptr) || !image.loadFromData(bytes))
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Any other readable format is re-encoded as JPEG at quality 90; if saving fails the result is
    // empty, as for no picture.
    image.save(&buffer, "JPG", 90);
    return out;
}

// The file "image" names, when it is a plain name of the same folder.
QString imageBeside(const QJsonValue &image, const QString &dir, int depth = 0)
{
    // Nesting past eight levels ends the search with nothing found.
    if (depth > 8)
        return QString();
    if (image.isArray()) {
        for (const QJsonValue &e : image.toArray()) {
            const QString found = imageBeside(e, dir, depth + 1);
            if (!found.isEmpty())
                return found;
        }
        return QString();
    }
    if (image.isObject()) {
        // In an object "url" is tried before "contentUrl"; in an array the first element that
        // names a file wins.
        for (const char *key : {"url", "contentUrl"}) {
            const QString found = imageBeside(image.toObject().value(QLatin1String(key)), dir, depth + 1);
            if (!found.isEmpty())
                return found;
        }
        return QString();
    }
    const QString name = image.toString().trimmed();
    // A slash, backslash or colon refuses the name, which rules out other folders, drive letters
    // and names with a scheme; "." and ".." are refused too, and a number or null reads as empty
    // and is refused the same way.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name == u"." || name == u"..")
        return QString();
    const QString path = JoinPath(dir, name);
    // The name must be an existing file in the JSON file's own folder.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString IsoDuration(const QString &workTime)
{
    QString text;
    // Full-width digits become ASCII and blanks are dropped: "１時間 30分" becomes "1時間30分", which
    // gives "PT1H30M", and "2日" gives "P2D".
    for (const QChar c : workTime.trimmed()) {
        // Full-width digits as the input method writes them.
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            text += QChar(u'0' + (c.unicode() - 0xFF10));
        else if (!c.isSpace())
            text += c;
    }
    static const QRegularExpression re(
        QStringLiteral("^(?:(\\d{1,4})日)?(?:(\\d{1,5})時間)?(?:(\\d{1,6})分)?(?:(\\d{1,7})秒)?$"));
    const QRegularExpressionMatch m = re.match(text);
    // The pattern matches an empty text because every part is optional, so empty is refused here;
    // any other shape, such as a number with no unit, also gives an empty result.
    if (text.isEmpty() || !m.hasMatch())
        return QString();
    QString out = QStringLiteral("P");
    // toInt drops leading zeros, so "05分" gives "PT5M"; days go before the T, hours, minutes and
    // seconds after it.
    if (!m.captured(1).isEmpty())
        out += QString::number(m.captured(1).toInt()) + u'D';
    QString time;
    if (!m.captured(2).isEmpty())
        time += QString::number(m.captured(2).toInt()) + u'H';
    if (!m.captured(3).isEmpty())
        time += QString::number(m.captured(3).toInt()) + u'M';
    if (!m.captured(4).isEmpty())
        time += QString::number(m.captured(4).toInt()) + u'S';
    if (!time.isEmpty())
        out += u'T' + time;
    return out;
}

QByteArray RecipeJsonDocument(const TJsonRecipe &recipe, bool withPhoto)
{
    QJsonObject o;
    o.insert(QStringLiteral("@context"), QStringLiteral("https://schema.org"));
    o.insert(QStringLiteral("@type"), QStringLiteral("Recipe"));
    o.insert(QStringLiteral("name"), recipe.name);
    const auto text = [&o](const char *key, const QString &value) {
        // A blank value leaves its key out, so an empty result from IsoDuration for an unreadable
        // time leaves out totalTime as well.
        if (!value.trimmed().isEmpty())
            o.insert(QLatin1String(key), value);
    };
    text("description", recipe.comment);
    text("recipeCategory", recipe.kind);
    text("keywords", recipe.group);
    text("recipeYield", recipe.amount);
    text("totalTime", IsoDuration(recipe.workTime));
    if (!recipe.calorie.trimmed().isEmpty()) {
        QJsonObject nutrition;
        nutrition.insert(QStringLiteral("@type"), QStringLiteral("NutritionInformation"));
        // The trimmed calorie text with " kcal" appended, inside a NutritionInformation object.
        nutrition.insert(QStringLiteral("calories"), QString(recipe.calorie.trimmed() + QStringLiteral(" kcal")));
        o.insert(QStringLiteral("nutrition"), nutrition);
    }
    static const QRegularExpression date(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch d = date.match(recipe.date.trimmed());
    // A date written year/month/day, with a one- or two-digit month and day, becomes
    // year-month-day with both padded to two digits; any other form leaves dateCreated out.
    if (d.hasMatch())
        o.insert(QStringLiteral("dateCreated"), QStringLiteral("%1-%2-%3")
                                                    .arg(d.captured(1))
                                                    .arg(d.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                                                    .arg(d.captured(3).toInt(), 2, 10, QLatin1Char('0')));
    QJsonArray ingredients;
    for (const QString &line : nonEmptyLines(recipe.ingredients))
        ingredients.append(line);
    // recipeIngredient and recipeInstructions are always present, as empty arrays when the texts
    // have no lines.
    o.insert(QStringLiteral("recipeIngredient"), ingredients);
    QJsonArray steps;
    // Each non-blank line of the method becomes one HowToStep.
    for (const QString &line : nonEmptyLines(recipe.method)) {
        QJsonObject step;
        step.insert(QStringLiteral("@type"), QStringLiteral("HowToStep"));
        step.insert(QStringLiteral("text"), line);
        steps.append(step);
    }
    o.insert(QStringLiteral("recipeInstructions"), steps);
    if (withPhoto)
        o.insert(QStringLiteral("image"), RecipeJson::PhotoFile);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

bool ReadRecipeForJson(const QString &cookDir, const QString &name, TJsonRecipe *recipe, QString *error)
{
    const QString dir = JoinPath(cookDir, name);
    TJsonRecipe r;
    r.name = name;
    const struct {
        const QString &file;
        QString *text;
        bool required;
    } texts[] = {
        {RecipeFiles::IngredientsFile, &r.ingredients, true},
        {RecipeFiles::MethodFile, &r.method, true},
        {RecipeFiles::CommentFile, &r.comment, false},
    };
    // Ingredients and method must be readable; a missing comment is skipped.
    for (const auto &t : texts) {
        QByteArray bytes;
        const RecipeFileRead read = ReadRecipeFile(dir, t.file, &bytes, error);
        if (read == RecipeFileRead::Ok) {
            *t.text = fromDisk(bytes);
        } else if (read != RecipeFileRead::Missing || t.required) {
            // On Failed the message that ReadRecipeFile put in error stands; any other problem
            // gets RecipeFileProblemText with the full path and MaxRecipeTextBytes.
            if (read != RecipeFileRead::Failed && error)
                *error = RecipeFileProblemText(read, JoinPath(dir, t.file), MaxRecipeTextBytes);
            return false;
        }
    }
    QByteArray status;
    // A missing or unreadable "Status.txt" leaves the attributes empty without failing; only these
    // six keys are read.
    if (ReadRecipeFile(dir, RecipeFiles::StatusFile, &status) == RecipeFileRead::Ok) {
        TStatusFile file;
        file.setBytes(status);
        r.kind = file.value(QStringLiteral("Kind"));
        r.group = file.value(QStringLiteral("Group"));
        r.amount = file.value(QStringLiteral("Amount"));
        r.calorie = file.value(QStringLiteral("Calorie"));
        r.workTime = file.value(QStringLiteral("WorkTime"));
        r.date = file.value(QStringLiteral("Date"));
    }
    QByteArray photo;
    // A photo that is missing or larger than MaxRecipePictureBytes is left out without an error.
    if (ReadRecipeFile(dir, RecipeFiles::PhotoFile, &photo, nullptr, MaxRecipePictureBytes) == RecipeFileRead::Ok)
        r.photoJpeg = photo;
    *recipe = r;
    return true;
}

bool ExportRecipeJson(const QString &cookDir, const QString &name, const QString &targetDir,
                      QString *madeFolder, QString *error)
{
    TJsonRecipe recipe;
    if (!ReadRecipeForJson(cookDir, name, &recipe, error))
        return false;
    QString folder = JoinPath(targetDir, name);
    // Takes the first free name of "name", "name (2)", "name (3)" and so on; a symbolic link
    // counts as taken even when its target is gone, since exists follows the link.
    for (int n = 2; QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(); ++n)
        folder = JoinPath(targetDir, QStringLiteral("%1 (%2)").arg(name).arg(n));
    // mkdir creates one level only, so targetDir must already exist.
    if (!QDir().mkdir(folder)) {
        if (error)
            *error = QStringLiteral("フォルダを作成できません。 (%1)").arg(folder);
        return false;
    }
    const auto write = [&](const QString &file, const QByteArray &bytes) {
        QSaveFile f(JoinPath(folder, file));
        // QSaveFile writes to a temporary file and only commit puts it in place, so a failed write
        // leaves no partial file under the final name.
        if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush() && f.commit())
            return true;
        if (error)
            *error = f.errorString() + QLatin1String(" (") + JoinPath(folder, file) + QLatin1Char(')');
        return false;
    };
    const bool withPhoto = !recipe.photoJpeg.isEmpty();
    if (!write(RecipeJson::JsonFile, RecipeJsonDocument(recipe, withPhoto))
        || (withPhoto && !write(RecipeJson::PhotoFile, recipe.photoJpeg))) {
        // Both files and then the folder are removed, so a failed export leaves nothing behind;
        // rmdir removes the folder only when it is empty.
        QFile::remove(JoinPath(folder, RecipeJson::JsonFile));
        QFile::remove(JoinPath(folder, RecipeJson::PhotoFile));
        QDir().rmdir(folder);
        return false;
    }
    if (madeFolder)
        *madeFolder = folder;
    return true;
}

QStringList FindRecipeJsonFiles(const QString &path)
{
    const QFileInfo info(path);
    // A file path is taken as it is, whatever its name.
    if (info.isFile())
        return {info.absoluteFilePath()};
    if (!info.isDir())
        return {};
    const QString own = JoinPath(path, RecipeJson::JsonFile);
    // A folder that holds the JSON file itself gives just that file, and its subfolders are not
    // searched.
    if (QFileInfo(own).isFile())
        return {own};
    QStringList found;
    // Otherwise each direct subfolder is searched, one level deep, in SortRecipeNames order;
    // subfolders without the file are skipped.
    QStringList folders = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    SortRecipeNames(folders);
    for (const QString &folder : std::as_const(folders)) {
        const QString file = JoinPath(JoinPath(path, folder), RecipeJson::JsonFile);
        if (QFileInfo(file).isFile())
            found << file;
    }
    return found;
}

bool ReadRecipeJsonFile(const QString &path, TJsonRecipe *recipe, QString *error)
{
    QByteArray bytes;
    QString problem;
    if (!readBounded(path, RecipeJson::MaxJsonBytes, &bytes, &problem)) {
        if (error)
            *error = problem;
        return false;
    }
    // The depth is checked on the raw bytes before QJsonDocument parses them.
    if (jsonDepth(bytes, RecipeJson::MaxJsonDepth) > RecipeJson::MaxJsonDepth) {
        if (error)
            *error = QStringLiteral("入れ子が深すぎます (%1 段まで)。 (%2)").arg(RecipeJson::MaxJsonDepth).arg(path);
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (doc.isNull()) {
        if (error)
            *error = parse.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    }
    // The top level may be an array or an object; FindSchemaRecipe picks the Recipe object from it
    // and gives an empty object when there is none.
    const QJsonObject object =
        FindSchemaRecipe(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    if (object.isEmpty()) {
        if (error)
            *error = QStringLiteral("schema.org の Recipe がありません。 (%1)").arg(path);
        return false;
    }
    TRecipePage page;
    ReadSchemaRecipe(object, &page, true);
    TJsonRecipe r;
    r.name = page.title;
    // Ingredients and steps are joined with LF, one per line.
    r.ingredients = page.ingredients.join(QLatin1Char('\n'));
    r.method = page.steps.join(QLatin1Char('\n'));
    r.comment = page.description;
    r.kind = page.category;
    r.group = page.keywords;
    r.amount = page.amount;
    r.calorie = page.calories;
    r.workTime = page.workTime;
    r.date = page.dateCreated;
    const QString dir = QFileInfo(path).absolutePath();
    // The fixed photo name beside the JSON wins; only when that file is absent does the "image"
    // value decide.
    QString photo = JoinPath(dir, RecipeJson::PhotoFile);
    if (!QFileInfo(photo).isFile())
        photo = imageBeside(object.value(QStringLiteral("image")), dir);
    QByteArray picture;
    // A photo that cannot be read or is too large is skipped and the recipe still reads; asJpeg
    // gives an empty photo for bytes that are no picture.
    if (!photo.isEmpty() && readBounded(photo, MaxRecipePictureBytes, &picture, &problem))
        r.photoJpeg = asJpeg(picture);
    *recipe = r;
    return true;
}

QString FreeImportName(const QString &cookDir, const TCookItems &items, const QString &name)
{
    // Tries "name (2)" up to "name (9999)" and returns the first that ImportNameProblem accepts;
    // empty when none is accepted.
    for (int n = 2; n < 10000; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (ImportNameProblem(cookDir, items, candidate).isEmpty())
            return candidate;
    }
    return QString();
}

bool CreateRecipeFromJson(const QString &cookDir, const TJsonRecipe &recipe, const QString &today,
                          QString *error)
{
    TNewRecipeFiles files;
    files.ingredients = recipe.ingredients;
    files.method = recipe.method;
    files.photoJpeg = recipe.photoJpeg;
    // An empty comment leaves files.comment unset.
    if (!recipe.comment.isEmpty())
        files.comment = recipe.comment;
    TStatusFile status;
    const struct {
        const char *key;
        const QString &value;
    } keys[] = {
        {"Kind", recipe.kind},        {"Amount", recipe.amount},
        {"Calorie", recipe.calorie},  {"WorkTime", recipe.workTime},
        {"Date", recipe.date.isEmpty() ? today : recipe.date},
        {"Group", recipe.group},
    };
    for (const auto &k : keys)
        status.setValue(QLatin1String(k.key), k.value);
    // The six keys go into the status in this order, and the recipe's name is used as it stands.
    return CreateRecipeFolder(cookDir, recipe.name, files, status, error);
}
