// The settings file (the executable's name with ".ini").
#include "fuzztarget.h"

#include "base/inifile.h"

UL_FUZZ_TARGET(settings)
{
    const QString path = FuzzScratchFile(QStringLiteral("UmamiLedger.ini"), FuzzBytes(data, size));
    TIniFile ini(path);
    const QString sections[] = {QStringLiteral("Option"), QStringLiteral("MainForm"),
                                QStringLiteral("Print")};
    const QString keys[] = {QStringLiteral("FontSize"), QStringLiteral("Left"),
                            QStringLiteral("GROUPLIST")};
    QString before[3][3];
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k) {
            // The "\x01" default marks an absent key, so the later comparison also catches a key
            // the write created or removed.
            before[s][k] = ini.ReadString(sections[s], keys[k], QStringLiteral("\x01"));
            // The integer read only runs the number parsing; its result is unused.
            ini.ReadInteger(sections[s], keys[k], 0);
        }
    // One key written reads back as written and leaves the others as they were.
    const QString value = QStringLiteral("肉じゃが, 1 \"2\"");
    // A failed write ends the run before any check.
    if (!ini.WriteString(QStringLiteral("MainForm"), QStringLiteral("Left"), value))
        return 0;
    // The value carries non-ASCII text, a comma and quotes, which must all read back unchanged.
    FUZZ_CHECK(ini.ReadString(QStringLiteral("MainForm"), QStringLiteral("Left"), QString()) == value);
    // Every pair but MainForm/Left (s 1, k 1) must read as it did before the write.
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 3; ++k)
            if (!(s == 1 && k == 1))
                FUZZ_CHECK(ini.ReadString(sections[s], keys[k], QStringLiteral("\x01")) == before[s][k]);
    return 0;
}
