#pragma once

#include <QStringView>

// Integer text as the settings file and the colour values hold it: an
// optional sign, then decimal digits or hexadecimal digits after "$", "0x"
// or "0X". Decimal must fit in 32 bits; hexadecimal may use all 32 bits and
// is taken as two's complement ("$FFFFFFFF" is -1). Nothing else may be in
// the text, not even blanks.
bool TryStrToInt(QStringView text, int *value);
