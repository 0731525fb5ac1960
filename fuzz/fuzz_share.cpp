// The sharing protocol: a request the server answers, a reply the client reads.
#include "fuzztarget.h"

#include "base/textcodec.h"
#include "share/shareprotocol.h"
#include "store/recipefiles.h"

#include <QDir>

namespace {

// One recipe in a "Cook" folder of its own, and a catalogue naming it and
// two names that must never be read.
struct Collection {
    QString cookDir;
    TCookItems items;
    Collection()
    {
        cookDir = FuzzScratchDir() + QStringLiteral("Cook");
        const QString recipe = cookDir + QStringLiteral("/肉じゃが");
        QDir().mkpath(recipe);
        TextCodec::writeFile(recipe + u'/' + RecipeFiles::IngredientsFile, u"じゃがいも\r\n牛肉");
        TextCodec::writeFile(recipe + u'/' + RecipeFiles::MethodFile, u"煮る");
        for (const QString name : {QStringLiteral("肉じゃが"), QStringLiteral(".."), QStringLiteral("../Cook")}) {
            TCookItem item;
            item.Caption = name;
            items.append(item);
        }
    }
};

} // namespace

UL_FUZZ_TARGET(share)
{
    static const Collection collection;
    const QByteArray bytes = FuzzBytes(data, size);
    const QByteArray answer = ShareProtocol::Answer(bytes, collection.items, collection.cookDir);
    // The server answers only what it was asked: a list, an item or an error.
    FUZZ_CHECK(answer.isEmpty() || answer.startsWith("LST:") || answer.startsWith("ITM:")
               || answer == "ERR:");
    const ShareProtocol::TReply reply = ShareProtocol::ParseReply(bytes);
    FUZZ_CHECK(reply.kind.size() <= 4);
    // The server's own answer reads back as what it sent.
    if (answer.startsWith("LST:")) {
        const ShareProtocol::TReply list = ShareProtocol::ParseReply(answer);
        FUZZ_CHECK(list.kind == QStringLiteral("LST:"));
        FUZZ_CHECK(list.fields.size() >= collection.items.size());
        for (qsizetype i = 0; i < collection.items.size(); ++i)
            FUZZ_CHECK(list.fields.at(i) == collection.items.at(i).Caption);
    }
    return 0;
}
