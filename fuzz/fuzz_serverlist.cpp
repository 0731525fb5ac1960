// "ServerList.dat", the sharing client's servers.
#include "fuzztarget.h"

#include "base/textcodec.h"
#include "share/shareprotocol.h"

UL_FUZZ_TARGET(serverlist)
{
    const QString path = FuzzScratchFile(QStringLiteral("ServerList.dat"), FuzzBytes(data, size));
    ShareProtocol::TServerList list;
    if (!ShareProtocol::ReadServerList(path, &list))
        return 0;
    // Written and read again: the same servers (names and addresses are
    // single lines of text code page 932 holds once they went through it).
    FUZZ_CHECK(ShareProtocol::WriteServerList(path, list));
    ShareProtocol::TServerList again;
    FUZZ_CHECK(ShareProtocol::ReadServerList(path, &again));
    FUZZ_CHECK(ShareProtocol::WriteServerList(path, again));
    ShareProtocol::TServerList twice;
    FUZZ_CHECK(ShareProtocol::ReadServerList(path, &twice));
    FUZZ_CHECK(twice == again);
    bool held = true;
    for (const ShareProtocol::TServerEntry &e : list)
        held = held && TextCodec::decodeCp932(TextCodec::encodeCp932(e.name)) == e.name
               && TextCodec::decodeCp932(TextCodec::encodeCp932(e.address)) == e.address;
    if (held)
        FUZZ_CHECK(again == list);
    return 0;
}
