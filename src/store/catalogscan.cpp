#include "store/catalogscan.h"

#include "store/recipefiles.h"
#include "store/recipeicons.h"
#include "store/statusfile.h"
#include "base/textcodec.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString PhotoMark = QStringLiteral("○");
const QString NoPhotoMark = QStringLiteral("×");

} // namespace

bool ListRecipeNames(const QString &cookDir, QStringList *names, QString *error)
{
    const QFileInfo info(cookDir);
    if (!info.isDir() || !info.isReadable()) {
        if (error)
            *error = QStringLiteral("Cannot read the folder (") + cookDir + QLatin1Char(')');
        names->clear();
        return false;
    }
    QStringList list = QDir(cookDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                               QDir::NoSort);
    list.removeIf([](const QString &n) { return IsHiddenEntry(n); });
    SortRecipeNames(list);
    *names = std::move(list);
    return true;
}

namespace {

enum StatusSlot {
    KindSlot, AmountSlot, DateSlot, CalorieSlot, PriceSlot, WorkTimeSlot, GroupSlot, SaltSlot,
    NiceSlot, DifficultSlot, ImageFileNameSlot, IconSlot, SlotCount
};

const QString *statusKeys()
{
    static const QString keys[SlotCount] = {
        TStatusFile::KindKey, TStatusFile::AmountKey, TStatusFile::DateKey,
        TStatusFile::CalorieKey, TStatusFile::PriceKey, TStatusFile::WorkTimeKey,
        TStatusFile::GroupKey, TStatusFile::SaltKey, TStatusFile::NiceValueKey,
        TStatusFile::DifficultValueKey, TStatusFile::ImageFileNameKey, TStatusFile::IconKey,
    };
    return keys;
}

int ratingOf(const QString &text)
{
    int v = -1;
    return TStatusFile::parseInt(text, &v) ? v : -1;
}

void setFromValues(TCookItem &item, QString *values, const TIconTables &icons)
{
    item.Kind = std::move(values[KindSlot]);
    item.Amount = std::move(values[AmountSlot]);
    item.SaveDate = std::move(values[DateSlot]);
    item.Calorie = std::move(values[CalorieSlot]);
    item.Price = std::move(values[PriceSlot]);
    item.WorkTime = std::move(values[WorkTimeSlot]);
    item.Group = std::move(values[GroupSlot]);
    item.Salt = std::move(values[SaltSlot]);
    item.NiceValue = ratingOf(values[NiceSlot]);
    item.DifficultValue = ratingOf(values[DifficultSlot]);
    item.ImageIndex = ResolveIconIndex(values[ImageFileNameSlot], values[IconSlot], icons);
}

} // namespace

void SetItemAttributes(TCookItem &item, const TStatusFile *status, const TIconTables &icons)
{
    QString values[SlotCount];
    if (status) {
        const QString *keys = statusKeys();
        for (int j = 0; j < SlotCount; ++j)
            values[j] = status->value(keys[j]);
    }
    setFromValues(item, values, icons);
}

QString ZairyoText(const QString &fileText)
{
    const qsizetype n = fileText.size();
    if (n == 0)
        return QString();
    // Most files already use CR LF throughout and end with it: no copy then.
    bool clean = n >= 2 && fileText[n - 2] == u'\r' && fileText[n - 1] == u'\n';
    for (qsizetype i = 0; clean && i < n; ++i) {
        const QChar c = fileText[i];
        if (c == u'\r')
            clean = i + 1 < n && fileText[i + 1] == u'\n';
        else if (c == u'\n')
            clean = i > 0 && fileText[i - 1] == u'\r';
    }
    if (clean)
        return fileText;
    QString s;
    s.reserve(n + n / 8 + 2);
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = fileText[i];
        if (c == u'\r' || c == u'\n') {
            s += QLatin1String("\r\n");
            if (c == u'\r' && i + 1 < n && fileText[i + 1] == u'\n')
                ++i;
        } else {
            s += c;
        }
    }
    const QChar last = fileText.back();
    if (last != u'\r' && last != u'\n')
        s += QLatin1String("\r\n");
    return s;
}

bool ScanCookFolder(const QString &cookDir, const TIconTables &icons, TCookItems &items,
                    QString *error)
{
    QStringList names;
    if (!ListRecipeNames(cookDir, &names, error)) {
        items.clear();
        return false;
    }
    // Entries are built into a fresh array so that a failure leaves defaults,
    // never data of an earlier scan, from the failing entry on.
    TCookItems result(names.size());
    QByteArray bytes;
    QString values[SlotCount];
    for (qsizetype i = 0; i < names.size(); ++i) {
        TCookItem &item = result[i];
        const QString &name = names.at(i);
        const QString dir = JoinPath(cookDir, name);
        item.Caption = name;
        item.Visible = true;

        switch (ReadRecipeFile(dir, RecipeFiles::StatusFile, &bytes, error)) {
        case RecipeFileRead::Ok:
            TStatusFile::lookUp(TextCodec::decode(bytes).text, statusKeys(), values, SlotCount);
            setFromValues(item, values, icons);
            break;
        case RecipeFileRead::Missing:
            for (QString &v : values)
                v.clear();
            setFromValues(item, values, icons);
            break;
        case RecipeFileRead::Failed:
            item = TCookItem();
            items = std::move(result);
            return false;
        }

        // The exact name only: most recipes have no photo, and a case-blind
        // look would list every such folder, which more than doubles the
        // scan. The program itself always writes this spelling.
        item.ExistStr = QFileInfo::exists(JoinPath(dir, RecipeFiles::PhotoFile)) ? PhotoMark
                                                                                 : NoPhotoMark;

        switch (ReadRecipeFile(dir, RecipeFiles::IngredientsFile, &bytes, error)) {
        case RecipeFileRead::Ok:
            item.Zairyo = ZairyoText(TextCodec::decode(bytes).text);
            break;
        case RecipeFileRead::Missing:
            break;
        case RecipeFileRead::Failed:
            item = TCookItem();
            items = std::move(result);
            return false;
        }
    }
    items = std::move(result);
    return true;
}
