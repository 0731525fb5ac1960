/*
 * Turns one recipe into the ".ulr" XML mail file and back, and imports such a file as a new recipe
 * folder. The StatusFields table ties each attribute element to its TMailRecipe member, so
 * writing, reading and MailStatus all walk the same nine keys in the same order. BuildMailFile
 * escapes every value, codes the three texts with ReplaceDataChars and encodes the result to code
 * page 932. ParseMailFile decodes the bytes, checks their bounds, parses them with QDomDocument
 * and undoes that coding. ImportMailFile chains these steps: name check, bounded read, parse, size
 * checks on each file to be written, photo check, then one CreateRecipeFolder call.
 */
#include "exchange/mailfile.h"

#include "base/base64.h"
#include "base/datachars.h"
#include "base/textcodec.h"
#include "base/xmlbounds.h"
#include "exchange/exchangetext.h"
#include "exchange/importname.h"
#include "store/recipecreate.h"
#include "store/recipefiles.h"
#include "store/statusfile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Pairs an element name with a pointer to the TMailRecipe member it fills, so a single loop over
// StatusFields writes, reads or copies every attribute.
struct TStatusField {
    const char16_t *element;
    QString TMailRecipe::*field;
};

// File order, which is also the order of the keys in "Status.txt".
const TStatusField StatusFields[] = {
    {u"Icon", &TMailRecipe::Icon},       {u"Kind", &TMailRecipe::Kind},
    {u"Amount", &TMailRecipe::Amount},   {u"Calorie", &TMailRecipe::Calorie},
    {u"Price", &TMailRecipe::Price},     {u"WorkTime", &TMailRecipe::WorkTime},
    {u"Date", &TMailRecipe::Date},       {u"Group", &TMailRecipe::Group},
    {u"Salt", &TMailRecipe::Salt},
};

QString element(const QString &name, const QString &text)
{
    // Builds "<name>text</name>" with no escaping of its own; callers pass text already escaped by
    // XmlText, or Base64, which holds no markup characters.
    return QLatin1Char('<') + name + QLatin1Char('>') + text + QLatin1String("</") + name + QLatin1Char('>');
}

QString decodeDocument(const QByteArray &bytes)
{
    // A UTF-8, UTF-16 little-endian or UTF-16 big-endian byte-order mark wins over any
    // declaration, and the whole decoding goes to TextCodec::decode.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return TextCodec::decode(bytes).text;
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Only the first 256 bytes are searched, read as Latin-1: the declaration is ASCII and every
    // byte maps to one character, so this reading cannot fail.
    const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(256)));
    if (m.hasMatch()) {
        const QString encoding = m.captured(1).toLower();
        // Only a declared UTF-8 changes the decoding; "Shift_JIS" as BuildMailFile writes it, any
        // other name, or no declaration at all falls through to code page 932.
        if (encoding == u"utf-8" || encoding == u"utf8")
            return QString::fromUtf8(bytes);
    }
    return TextCodec::decodeCp932(bytes);
}

// What a text takes in its recipe file, without encoding it where it
// cannot come near the limit.
bool fitsRecipeFile(const QByteArray &bytes)
{
    return bytes.size() <= MaxRecipeTextBytes;
}

// When twice the UTF-16 length stays within MaxRecipeTextBytes the answer is true at once; past
// that the text is turned into its file form and encoded to code page 932, and the real byte count
// decides.
bool fitsRecipeFile(const QString &fileText)
{
    if (fileText.size() * 2 <= MaxRecipeTextBytes)
        return true;
    return fitsRecipeFile(TextCodec::encodeCp932(TextCodec::toFileText(fileText)));
}

QString tooLarge(const QString &what)
{
    // Shifting by 20 gives the limit in whole mebibytes, rounded down, for the message.
    return QStringLiteral("「%1」が大きすぎるため取り込めません（%2 MB まで）。").arg(what).arg(MaxRecipeTextBytes >> 20);
}

// One line of "Status.txt" per key: a break inside a value would make
// lines of other keys.
QString singleLine(QString value)
{
    // Only CR and LF are dropped and the text on either side is joined, so "a\r\nb" becomes "ab".
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

} // namespace

void SetMailAttributes(TMailRecipe &recipe, const TCookItem &item)
{
    // The icon index is stored as its decimal text, and SaveDate goes to the Date element.
    recipe.Icon = QString::number(item.ImageIndex);
    recipe.Kind = item.Kind;
    recipe.Amount = item.Amount;
    recipe.Calorie = item.Calorie;
    recipe.Price = item.Price;
    recipe.WorkTime = item.WorkTime;
    recipe.Date = item.SaveDate;
    recipe.Group = item.Group;
    recipe.Salt = item.Salt;
}

QByteArray BuildMailFile(const TMailRecipe &recipe)
{
    const QLatin1String crlf("\r\n");
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") + crlf;
    s += QLatin1String("<root>") + crlf;
    s += QLatin1String("  <Status>") + crlf;
    for (const TStatusField &f : StatusFields)
        s += QLatin1String("    ") + element(QString::fromUtf16(f.element), XmlText(recipe.*f.field)) + crlf;
    s += QLatin1String("  </Status>") + crlf;
    // Only the three texts go through ReplaceDataChars(true) before escaping, and ParseMailFile
    // undoes it with false; attributes are only escaped.
    const auto coded = [](const QString &text) { return XmlText(ReplaceDataChars(text, true)); };
    s += QLatin1String("  ") + element(QStringLiteral("Material"), coded(recipe.Material)) + crlf;
    s += QLatin1String("  ") + element(QStringLiteral("Method"), coded(recipe.Method)) + crlf;
    s += QLatin1String("  ") + element(QStringLiteral("Picture"), recipe.Picture) + crlf;
    s += QLatin1String("  ") + element(QStringLiteral("Comment"), coded(recipe.Comment)) + crlf;
    s += QLatin1String("</root>") + crlf;
    // The whole document, markup included, is encoded in one pass, matching the Shift_JIS
    // declaration at its head.
    return EncodeCp932WithReferences(s);
}

bool ParseMailFile(const QByteArray &bytes, TMailRecipe *recipe, QString *error)
{
    // Without entities no text can hold more characters than the file has
    // bytes; the photo is the one large text.
    static constexpr TXmlBounds bounds{MailFile::MaxBytes, MailFile::MaxBytes, 32};
    // Bounds are checked on the decoded text, before QDomDocument builds anything from it.
    const QString decoded = decodeDocument(bytes);
    if (!CheckXmlBounds(decoded, bounds, error))
        return false;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(decoded, &message, &line, &column)) {
        if (error)
            *error = QStringLiteral("%1 (%2 行 %3 桁)").arg(message).arg(line).arg(column);
        return false;
    }
    // A missing root, Status or text element yields a null element whose text() is empty, so such
    // a field is left empty and the parse does not fail.
    const QDomElement root = document.documentElement();
    const QDomElement status = root.firstChildElement(QStringLiteral("Status"));
    TMailRecipe r;
    for (const TStatusField &f : StatusFields)
        r.*f.field = status.firstChildElement(QString::fromUtf16(f.element)).text();
    const auto text = [&root](const char16_t *name) {
        return ReplaceDataChars(root.firstChildElement(QString::fromUtf16(name)).text(), false);
    };
    r.Material = text(u"Material");
    r.Method = text(u"Method");
    r.Comment = text(u"Comment");
    // Base64 holds no blanks; a hand-made file may have wrapped it.
    r.Picture = root.firstChildElement(QStringLiteral("Picture")).text();
    // Spaces, tabs, CR and LF are dropped anywhere in the text, so a Base64 block wrapped at any
    // width joins back into one run.
    r.Picture.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n]")));
    *recipe = r;
    return true;
}

QString MailExportTarget(const QString &chosenPath)
{
    // Only the file-name part is searched for the dot, so a dot in a folder name does not count:
    // "a.ulr" stays, "a.ULR" becomes "a.ULR.ulr", "a" becomes "a.ulr" and "dir.x/a" becomes
    // "dir.x/a.ulr".
    const QString name = QFileInfo(chosenPath).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot) == MailFile::Extension)
        return chosenPath;
    return chosenPath + MailFile::Extension;
}

QString MailImportName(const QString &filePath)
{
    QString name = QFileInfo(filePath).fileName();
    // "Curry.ulr" gives "Curry", "Curry.ULR" is kept whole, and a file named just ".ulr" gives an
    // empty name.
    if (name.endsWith(MailFile::Extension))
        name.chop(MailFile::Extension.size());
    return name;
}

TStatusFile MailStatus(const TMailRecipe &recipe)
{
    TStatusFile status;
    for (const TStatusField &f : StatusFields)
        status.setValue(QString::fromUtf16(f.element), singleLine(recipe.*f.field));
    return status;
}

TCookItem MailCatalogueItem(const QString &name, const TMailRecipe &recipe, bool hasPhoto)
{
    TCookItem item;
    item.Caption = name;
    int icon = -1;
    // An icon that TStatusFile::parseInt cannot read becomes -1.
    item.ImageIndex = TStatusFile::parseInt(recipe.Icon, &icon) ? icon : -1;
    item.Kind = singleLine(recipe.Kind);
    item.Amount = singleLine(recipe.Amount);
    item.Calorie = singleLine(recipe.Calorie);
    item.Price = singleLine(recipe.Price);
    item.WorkTime = singleLine(recipe.WorkTime);
    item.SaveDate = singleLine(recipe.Date);
    item.Group = singleLine(recipe.Group);
    item.Salt = singleLine(recipe.Salt);
    // ○ or × tells whether a photo was written, as the caller decides from files.photoJpeg.
    item.ExistStr = hasPhoto ? QStringLiteral("○") : QStringLiteral("×");
    item.NiceValue = -1;
    item.DifficultValue = -1;
    // What a scan would read back from the new "材料.txt".
    item.Zairyo = TextCodec::joinLines(TextCodec::splitLines(recipe.Material));
    item.Visible = true;
    return item;
}

TMailImport ImportMailFile(const QString &cookDir, const TCookItems &items, const QString &filePath)
{
    TMailImport result;
    // The name is checked before the file is opened, so a taken name is refused without reading
    // the file at all.
    result.name = ImportedRecipeName(MailImportName(filePath));
    result.message = ImportNameProblem(cookDir, items, result.name);
    if (!result.message.isEmpty()) {
        // Only this path sets NameRefused; every other early return keeps the default Failed, with
        // result.message holding the reason.
        result.outcome = MailImportOutcome::NameRefused;
        return result;
    }

    const QString fileTooLarge = QStringLiteral("メール添付用レシピファイルが大きすぎるため取り込めません（%1 MB まで）。")
                                     .arg(MailFile::MaxBytes >> 20);
    const QFileInfo info(filePath);
    // A pipe or a device would block the window or never end.
    if (info.exists() && !info.isFile()) {
        result.message = QStringLiteral("通常のファイルではないため取り込めません。 (") + filePath + QLatin1Char(')');
        return result;
    }
    if (info.size() > MailFile::MaxBytes) {
        result.message = fileTooLarge;
        return result;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = file.errorString() + QLatin1String(" (") + filePath + QLatin1Char(')');
        return result;
    }
    // Read one byte past the limit: a file that grew since is refused too.
    const QByteArray bytes = file.read(MailFile::MaxBytes + 1);
    // A read error is reported even when some bytes came back.
    if (file.error() != QFileDevice::NoError) {
        result.message = file.errorString() + QLatin1String(" (") + filePath + QLatin1Char(')');
        return result;
    }
    if (bytes.size() > MailFile::MaxBytes) {
        result.message = fileTooLarge;
        return result;
    }
    TMailRecipe recipe;
    if (!ParseMailFile(bytes, &recipe, &result.message))
        return result;

    TNewRecipeFiles files;
    // Splitting and joining again gives the file texts one kind of line end.
    const auto fileText = [](const QString &text) { return TextCodec::joinLines(TextCodec::splitLines(text)); };
    files.ingredients = fileText(recipe.Material);
    files.method = fileText(recipe.Method);
    files.comment = fileText(recipe.Comment);
    // What the recipe could not open again is not written at all.
    const struct {
        const QString &text;
        const char16_t *name;
    } texts[] = {{files.ingredients, u"材料"}, {files.method, u"方法"}, {*files.comment, u"コメント"}};
    for (const auto &t : texts) {
        // Every text is checked before anything is created, so a text that is too large leaves no
        // folder behind.
        if (!fitsRecipeFile(t.text)) {
            result.message = tooLarge(QString::fromUtf16(t.name));
            return result;
        }
    }
    const TStatusFile status = MailStatus(recipe);
    if (!fitsRecipeFile(status.toBytes())) {
        result.message = tooLarge(QStringLiteral("属性"));
        return result;
    }
    QString photoError;
    // An empty Picture gives neither a photo nor photoError, so the outcome stays Imported.
    if (!recipe.Picture.isEmpty()) {
        const QByteArray photo = Base64Decode(recipe.Picture);
        // The photo goes in as it came, once it has shown to be a JPEG picture.
        if (IsReadablePicture(photo, "jpeg", &photoError))
            files.photoJpeg = photo;
    }
    // A failure to create the folder returns with its message and the outcome Failed.
    if (!CreateRecipeFolder(cookDir, result.name, files, status, &result.message))
        return result;
    result.item = MailCatalogueItem(result.name, recipe, !files.photoJpeg.isEmpty());
    // A refused photo still leaves a written recipe, with outcome PhotoRefused and the reason in
    // message; otherwise message ends up empty.
    result.outcome = photoError.isEmpty() ? MailImportOutcome::Imported : MailImportOutcome::PhotoRefused;
    result.message = photoError;
    return result;
}
