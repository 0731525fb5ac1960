#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The LAN sharing protocol: one request per connection, answered with one
// reply, both Shift_JIS (code page 932) with no framing. Peers of the
// Windows program speak exactly this, so nothing is escaped or framed.
namespace ShareProtocol {

constexpr quint16 DefaultPort = 25499;

inline const QString ListCommand = QStringLiteral("GET_COOK_LIST:");
inline const QString ItemCommand = QStringLiteral("GET_COOK_ITEM:");

// "LST:" and every recipe name in catalogue order as "name", (the last one
// too).
QString ListReply(const TCookItems &items);

// "ITM:" and the four quoted fields of the first recipe of the catalogue
// whose name equals `name` exactly: ingredients, method, photo (Base64),
// comment; all four empty when no recipe has that name, so a name that is
// not in the catalogue never reaches the disk. False when a file of the
// recipe exists but cannot be read (the caller answers "ERR:").
bool ItemReply(const TCookItems &items, const QString &cookDir, const QString &name,
               QString *reply);

// The reply bytes for one request text as received; empty when the request
// is neither command (nothing is sent then).
QByteArray Answer(const QByteArray &request, const TCookItems &items, const QString &cookDir);

// A reply as the client sees it: the kind ("LST:", "ITM:", "ERR:" or
// whatever else came) and the payload split by the comma-text rules, after
// the lines were joined again with CR LF.
struct TReply {
    QString kind;
    QStringList fields;
};
TReply ParseReply(const QByteArray &bytes);

// "接続 " or "切断 " and the time, address and host name padded to 25, 15
// and 25 characters (longer values are not cut).
QString AccessLogLine(bool connected, const QDateTime &when, const QString &address,
                      const QString &hostName);

// "ServerList.dat": one line per server, "name","address" (a quote inside a
// field written doubled).
struct TServerEntry {
    QString name;
    QString address;
    bool operator==(const TServerEntry &o) const = default;
};
using TServerList = QList<TServerEntry>;
// Lines with fewer than two fields are skipped. A missing file is an empty
// list (true); false only when the file exists but cannot be read.
bool ReadServerList(const QString &path, TServerList *list, QString *error = nullptr);
bool WriteServerList(const QString &path, const TServerList &list, QString *error = nullptr);

} // namespace ShareProtocol
