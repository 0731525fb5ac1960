#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Facts about the computer for the version dialog, and the texts they are
// shown as. The pure functions take the facts as plain values.
namespace SystemInfo {

struct TOSVersion {
    bool windows = false;
    int major = 0;
    int minor = 0;
    QString build;         // Windows: build number; elsewhere the kernel release
    QString servicePack;   // Windows: service-pack text; elsewhere the machine type
    QString productName;   // elsewhere: the distribution's own name
};

// The name of the system: the Windows version table, tested from the top,
// or the distribution's name elsewhere; "Unknown Version" when neither
// applies.
QString GetOSName(const TOSVersion &version);
// The name with " 〔Build ", the build, ": ", the service pack and "〕".
QString OSDisplayText(const TOSVersion &version);
// The running system.
TOSVersion CurrentOSVersion();

// Bytes as "#,##0KB" and "#,##0MB" (divided by 1024 once or twice, halves
// to even); an unknown size (-1) shows as 0.
QString FormatKB(qint64 bytes);
QString FormatMB(qint64 bytes);

// Total and available physical memory in bytes; false when unknown.
bool PhysicalMemory(qint64 *total, qint64 *available);

// One mounted file system.
struct TVolume {
    QString rootPath;
    QString device;
    QString fileSystem;   // "ext4", "vfat", ...
    QString name;         // the volume label
    qint64 total = -1;
    qint64 free = -1;
    quint64 serial = 0;
    qint64 maxNameLength = 0;
    bool removable = false;
    bool exists = true;
    bool ready = true;
};

enum class DriveType { Unknown, NoRoot, Removable, Fixed, Remote, CdRom, RamDisk };
DriveType DriveTypeOf(const TVolume &volume);
// The line for a drive type ("ハードディスク" and so on).
QString DriveTypeText(DriveType type);
// The volume facts, one line each, label and value separated by a tab, then
// the property lines that the file system has.
QStringList VolumeLines(const TVolume &volume);
// The property lines of a file system type.
QStringList FileSystemProperties(const QString &fileSystem);

// The mounted file systems a user would look at (no kernel or pseudo file
// systems), sorted by their root path.
QList<TVolume> MountedVolumes();
// The volume holding the path; an empty root when none.
TVolume VolumeOf(const QString &path);

// "ディスプレイサイズ\t1280×1024" and "ディスプレイ解像度\t96dpi".
QStringList DisplayLines(int width, int height, int dotsPerInch);

} // namespace SystemInfo
