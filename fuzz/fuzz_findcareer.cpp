// "FindCareer.dat", the refinement box's last queries.
#include "fuzztarget.h"

#include "list/findcareer.h"

UL_FUZZ_TARGET(findcareer)
{
    FuzzScratchFile(TFindCareer::FileName, FuzzBytes(data, size));
    TFindCareer career;
    if (!career.load(FuzzScratchDir()))
        return 0;
    FUZZ_CHECK(career.save(FuzzScratchDir()));
    TFindCareer again;
    FUZZ_CHECK(again.load(FuzzScratchDir()));
    FUZZ_CHECK(again.encoding == career.encoding);
    // Entries the file's encoding holds come back one for one.
    TFindCareer twice;
    FUZZ_CHECK(again.save(FuzzScratchDir()) && twice.load(FuzzScratchDir()));
    FUZZ_CHECK(twice.entries == again.entries);
    return 0;
}
