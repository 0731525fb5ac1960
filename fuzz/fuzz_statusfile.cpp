// "Status.txt", the attributes of a recipe.
#include "fuzztarget.h"

#include "store/statusfile.h"

UL_FUZZ_TARGET(statusfile)
{
    TStatusFile status;
    status.setBytes(FuzzBytes(data, size));
    const QString keys[] = {TStatusFile::IconKey,  TStatusFile::KindKey,     TStatusFile::AmountKey,
                            TStatusFile::CalorieKey, TStatusFile::PriceKey,  TStatusFile::WorkTimeKey,
                            TStatusFile::DateKey,  TStatusFile::GroupKey,    TStatusFile::SaltKey,
                            TStatusFile::NiceValueKey, TStatusFile::DifficultValueKey,
                            TStatusFile::ImageFileNameKey};
    QString values[std::size(keys)];
    for (const QString &k : keys)
        status.intValue(k, -1);
    TStatusFile::lookUp(status.toText(), keys, values, int(std::size(keys)));

    // Written and read again, every key keeps its value.
    status.setValue(TStatusFile::KindKey, QStringLiteral("主菜"));
    const QByteArray written = status.toBytes();
    TStatusFile again;
    again.setBytes(written);
    FUZZ_CHECK(again.toBytes() == written);
    // A text the file's encoding holds reads back key for key.
    if (TextCodec::decode(written).text == status.toText())
        for (const QString &k : keys)
            FUZZ_CHECK(again.value(k) == status.value(k));
    FUZZ_CHECK(again.value(TStatusFile::KindKey) == QStringLiteral("主菜"));
    return 0;
}
