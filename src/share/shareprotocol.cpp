#include "share/shareprotocol.h"

#include "base/base64.h"
#include "base/commatext.h"
#include "base/textcodec.h"
#include "store/recipefiles.h"

#include <QFileInfo>

namespace ShareProtocol {

namespace {

const QChar Quote = u'"';

// A text file of the recipe as the peer expects it: its lines, each
// followed by CR LF. A missing file is an empty field.
bool readTextField(const QString &recipeDir, const QString &fileName, QString *field)
{
    QByteArray bytes;
    switch (ReadRecipeFile(recipeDir, fileName, &bytes)) {
    case RecipeFileRead::Missing:
    case RecipeFileRead::NotRegular: // absent, as the scan sees it
        field->clear();
        return true;
    case RecipeFileRead::Failed:
    case RecipeFileRead::TooLarge:
        return false;
    case RecipeFileRead::Ok:
        break;
    }
    *field = TextCodec::joinLines(TextCodec::splitLines(TextCodec::decode(bytes).text));
    return true;
}

} // namespace

QString ListReply(const TCookItems &items)
{
    QString reply = QStringLiteral("LST:");
    for (const TCookItem &item : items)
        reply += Quote + item.Caption + Quote + u',';
    return reply;
}

namespace {

// The four item fields: ingredients, method, comment and the photo's bytes.
struct TItemFields {
    QString ingredients, method, comment;
    QByteArray photo;
};

bool readItem(const TCookItems &items, const QString &cookDir, const QString &name,
              TItemFields *fields)
{
    for (const TCookItem &item : items) {
        if (item.Caption != name)
            continue;
        // Catalogue names are folder names; one that could leave the
        // recipe folder is never looked up.
        if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/')
            || name.contains(u'\\'))
            return true;
        const QString dir = JoinPath(cookDir, item.Caption);
        if (!readTextField(dir, RecipeFiles::IngredientsFile, &fields->ingredients)
            || !readTextField(dir, RecipeFiles::MethodFile, &fields->method)
            || !readTextField(dir, RecipeFiles::CommentFile, &fields->comment))
            return false;
        switch (ReadRecipeFile(dir, RecipeFiles::PhotoFile, &fields->photo, nullptr,
                               MaxRecipePictureBytes)) {
        case RecipeFileRead::Failed:
        case RecipeFileRead::TooLarge:
            return false;
        case RecipeFileRead::Ok:
            break;
        case RecipeFileRead::Missing:
        case RecipeFileRead::NotRegular:
            fields->photo.clear();
            break;
        }
        return true;
    }
    return true;
}

} // namespace

bool ItemReply(const TCookItems &items, const QString &cookDir, const QString &name,
               QString *reply)
{
    TItemFields f;
    if (!readItem(items, cookDir, name, &f))
        return false;
    *reply = QStringLiteral("ITM:") + Quote + f.ingredients + Quote + u',' + Quote + f.method
             + Quote + u',' + Quote + Base64Encode(f.photo) + Quote + u',' + Quote + f.comment
             + Quote;
    return true;
}

QByteArray Answer(const QByteArray &request, const TCookItems &items, const QString &cookDir)
{
    const QString text = TextCodec::decodeCp932(request);
    const QString command = text.left(14);
    if (command == ListCommand)
        return TextCodec::encodeCp932(ListReply(items));
    if (command == ItemCommand) {
        TItemFields f;
        if (!readItem(items, cookDir, text.mid(14), &f))
            return QByteArrayLiteral("ERR:");
        // The photo's Base64 is ASCII, the same in code page 932: it goes in
        // as bytes, never as a text twice its size.
        const QString head = QStringLiteral("ITM:") + Quote + f.ingredients + Quote + u','
                             + Quote + f.method + Quote + u',' + Quote;
        const QString tail = Quote + QStringLiteral(",") + Quote + f.comment + Quote;
        return TextCodec::encodeCp932(head) + f.photo.toBase64() + TextCodec::encodeCp932(tail);
    }
    return QByteArray();
}

TReply ParseReply(const QByteArray &bytes)
{
    const QString text =
        TextCodec::joinLines(TextCodec::splitLines(TextCodec::decode(bytes).text));
    TReply reply;
    reply.kind = text.left(4);
    reply.fields = ReadCommaText(text.mid(4));
    return reply;
}

QString AccessLogLine(bool connected, const QDateTime &when, const QString &address,
                      const QString &hostName)
{
    const QString time = when.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    return (connected ? QStringLiteral("接続 ") : QStringLiteral("切断 "))
           + time.leftJustified(25) + address.leftJustified(15) + hostName.leftJustified(25);
}

bool ReadServerList(const QString &path, TServerList *list, QString *error)
{
    list->clear();
    if (!QFileInfo::exists(path))
        return true;
    TextCodec::Decoded decoded;
    if (!TextCodec::readFile(path, &decoded, error))
        return false;
    for (const QString &line : TextCodec::splitLines(decoded.text)) {
        const QStringList fields = ReadCommaText(line);
        if (fields.size() < 2)
            continue;
        list->append({fields.at(0), fields.at(1)});
    }
    return true;
}

bool WriteServerList(const QString &path, const TServerList &list, QString *error)
{
    // A quote inside a field is doubled, as the comma-text reading expects;
    // left single it would end the field and push the address out of place.
    const auto quoted = [](QString field) -> QString {
        field.replace(Quote, QStringLiteral("\"\""));
        return Quote + field + Quote;
    };
    QStringList lines;
    for (const TServerEntry &e : list)
        lines.append(quoted(e.name) + u',' + quoted(e.address));
    return TextCodec::writeFile(path, TextCodec::joinLines(lines), TextCodec::Encoding::Cp932,
                                error);
}

} // namespace ShareProtocol
