// "Column.dat", the list's columns.
#include "fuzztarget.h"

#include "base/textcodec.h"
#include "list/columnset.h"

UL_FUZZ_TARGET(columnset)
{
    TColumnDatas columns;
    QString error;
    if (!ColumnSet::Parse(TextCodec::decode(FuzzBytes(data, size)).text, &columns, &error))
        return 0;
    // What was read, written and read again, is the same column set.
    const QString written = ColumnSet::Serialize(columns);
    TColumnDatas again;
    FUZZ_CHECK(ColumnSet::Parse(TextCodec::decodeCp932(TextCodec::encodeCp932(written)), &again, &error));
    FUZZ_CHECK(ColumnSet::Serialize(again) == written);
    return 0;
}
