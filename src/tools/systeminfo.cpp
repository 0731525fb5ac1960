/*
 * Gathers facts about the operating system, memory, volumes and display and turns them into
 * display texts. CurrentOSVersion fills a TOSVersion, which GetOSName and OSDisplayText name.
 * MountedVolumes and VolumeOf build TVolume records from QStorageInfo, statvfs and sysfs;
 * DriveTypeOf, FileSystemProperties and VolumeLines then classify and describe each record. Memory
 * comes from /proc/meminfo, and sizes are shown in whole KB or MB.
 */
#include "tools/systeminfo.h"

#include "tools/calcmath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QStorageInfo>
#include <QSysInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/statvfs.h>
#endif

namespace SystemInfo {

QString GetOSName(const TOSVersion &v)
{
    // Outside Windows the product name is used as it is, with a fallback when it is empty.
    if (!v.windows)
        return v.productName.isEmpty() ? QStringLiteral("Unknown Version") : v.productName;
    static const struct {
        int major;
        int minor;
        const char16_t *name;
    } table[] = {
        {10, 0, u"Windows 10"},   {6, 3, u"Windows 8.1"}, {6, 2, u"Widows 8"},
        {6, 1, u"Widows 7"},      {6, 0, u"Widows Vista"}, {5, 1, u"Widows XP"},
        {5, 0, u"Widows 2000"},   {4, 90, u"Widows ME"},  {4, 10, u"Widows 98, 98SE"},
        {4, 0, u"Widows 95"},
    };
    // The rows run from newest to oldest, and the first row at or below the version wins: 11.0
    // matches the 10.0 row, 6.2 its own row and 4.5 the 4.0 row.
    for (const auto &row : table)
        if (v.major > row.major || (v.major == row.major && v.minor >= row.minor))
            return QString::fromUtf16(row.name);
    // Reached for versions below 4.0.
    return QStringLiteral("Unknown Version");
}

QString OSDisplayText(const TOSVersion &v)
{
    // Outside Windows the build and service pack fields hold the kernel version and the CPU
    // architecture.
    return GetOSName(v) + QStringLiteral(" 〔Build ") + v.build + QStringLiteral(": ") + v.servicePack
           + QStringLiteral("〕");
}

TOSVersion CurrentOSVersion()
{
    TOSVersion v;
#ifdef Q_OS_WIN
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    v.windows = true;
    v.major = os.majorVersion();
    v.minor = os.minorVersion();
    v.build = QString::number(os.microVersion());
#else
    v.productName = QSysInfo::prettyProductName();
    v.build = QSysInfo::kernelVersion();
    v.servicePack = QSysInfo::currentCpuArchitecture();
#endif
    return v;
}

QString FormatKB(qint64 bytes)
{
    // Negative sizes show as 0; otherwise bytes are divided by 1024 (1536 bytes is 1.5 KB) and
    // rounded by CalcMath::RoundHalfEven.
    const qint64 kb = bytes < 0 ? 0 : CalcMath::RoundHalfEven(double(bytes) / 1024);
    return CalcMath::FormatThousands(kb) + QStringLiteral("KB");
}

QString FormatMB(qint64 bytes)
{
    const qint64 mb = bytes < 0 ? 0 : CalcMath::RoundHalfEven(double(bytes) / 1024 / 1024);
    return CalcMath::FormatThousands(mb) + QStringLiteral("MB");
}

bool PhysicalMemory(qint64 *total, qint64 *available)
{
    // Where /proc/meminfo does not exist or cannot be opened, the result is false.
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    qint64 t = -1;
    qint64 a = -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // simplified() collapses runs of spaces, so "MemTotal:   16384 kB" splits into the name,
        // the number and the unit; the kB value times 1024 gives bytes.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts.at(0) == "MemTotal:")
            t = parts.at(1).toLongLong() * 1024;
        else if (parts.at(0) == "MemAvailable:")
            a = parts.at(1).toLongLong() * 1024;
    }
    // Both values are needed; otherwise the outputs stay untouched.
    if (t < 0 || a < 0)
        return false;
    *total = t;
    *available = a;
    return true;
}

namespace {

// The comparison is exact and case-sensitive.
bool in(const QString &fs, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (fs == QLatin1String(n))
            return true;
    return false;
}

} // namespace

DriveType DriveTypeOf(const TVolume &v)
{
    // The order of checks decides overlaps: a removable device with an iso9660 file system counts
    // as CdRom, and a removable tmpfs counts as RamDisk.
    if (!v.exists)
        return DriveType::NoRoot;
    const QString fs = v.fileSystem;
    if (in(fs, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs", "9p", "afs", "ceph",
                "glusterfs", "davfs", "fuse.rclone"}))
        return DriveType::Remote;
    if (in(fs, {"iso9660", "udf"}) || v.device.startsWith(QLatin1String("/dev/sr")))
        return DriveType::CdRom;
    if (in(fs, {"tmpfs", "ramfs"}))
        return DriveType::RamDisk;
    if (v.removable)
        return DriveType::Removable;
    // Other devices under /dev are Fixed; devices named otherwise, such as "overlay", end as
    // Unknown.
    if (v.device.startsWith(QLatin1String("/dev/")))
        return DriveType::Fixed;
    return DriveType::Unknown;
}

QString DriveTypeText(DriveType type)
{
    switch (type) {
    case DriveType::Unknown: return QStringLiteral("不明");
    case DriveType::NoRoot: return QStringLiteral("ドライブは存在しません");
    case DriveType::Removable: return QStringLiteral("フロッピー,MO");
    case DriveType::Fixed: return QStringLiteral("ハードディスク");
    case DriveType::Remote: return QStringLiteral("ネットワークドライブ");
    case DriveType::CdRom: return QStringLiteral("CD-ROMドライブ");
    case DriveType::RamDisk: return QStringLiteral("RAMディスク");
    }
    return QString();
}

QStringList FileSystemProperties(const QString &fs)
{
    QStringList lines;
    // "msdos" gets none of the three file name lines.
    const bool dosNames = in(fs, {"msdos"});
    if (!dosNames && !in(fs, {"iso9660"}))
        lines << QStringLiteral("大文字、小文字を保持");
    if (!dosNames && !in(fs, {"vfat", "exfat", "hfsplus", "cifs", "smb3", "smbfs", "iso9660"}))
        lines << QStringLiteral("大文字、小文字の区別をする");
    if (!dosNames)
        lines << QStringLiteral("Unicodeファイル名をサポート");
    if (in(fs, {"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "ntfs", "ntfs3", "fuseblk",
                "tmpfs", "nfs4", "zfs", "ocfs2", "gfs2"}))
        lines << QStringLiteral("ACLを維持する");
    if (in(fs, {"btrfs", "ntfs", "ntfs3", "f2fs"}))
        lines << QStringLiteral("ファイルベースの圧縮をサポート");
    if (in(fs, {"squashfs", "erofs", "cramfs"}))
        lines << QStringLiteral("圧縮ドライブ");
    return lines;
}

QStringList VolumeLines(const TVolume &v)
{
    QStringList lines;
    const DriveType type = DriveTypeOf(v);
    lines << DriveTypeText(type);
    // A missing or unready volume gets only its type line.
    if (type == DriveType::NoRoot || !v.ready)
        return lines;
    lines << QStringLiteral("ボリューム名\t") + v.name;
    lines << QStringLiteral("シリアルNo.\t") + QString::number(v.serial);
    lines << QStringLiteral("ファイル名の長さ\t") + QString::number(v.maxNameLength);
    lines << QStringLiteral("ファイルシステム\t") + v.fileSystem;
    lines << FileSystemProperties(v.fileSystem);
    return lines;
}

namespace {

bool removableDevice(const QString &device)
{
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // The canonical path resolves links such as those under /dev/disk/ to the real node, whose
    // name (e.g. "sda1") names the sysfs entry.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    // Entries under /sys/class/block are links; the canonical path is the real sysfs folder, and
    // for a partition its parent folder is the disk.
    const QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return false;
    // A partition's flag sits on its disk, one folder up.
    for (const QString &dir : {block, QFileInfo(block).absolutePath()}) {
        QFile f(dir + QStringLiteral("/removable"));
        // The first flag file that opens decides, with "1" meaning removable.
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
    }
    return false;
}

TVolume fromStorage(const QStorageInfo &s)
{
    TVolume v;
    v.rootPath = s.rootPath();
    v.device = QString::fromLocal8Bit(s.device());
    v.fileSystem = QString::fromLatin1(s.fileSystemType());
    v.name = s.name();
    // Sizes are only read from a volume that is ready.
    v.ready = s.isValid() && s.isReady();
    v.exists = s.isValid();
    if (v.ready) {
        v.total = s.bytesTotal();
        v.free = s.bytesAvailable();
    }
#ifdef Q_OS_UNIX
    struct statvfs st {};
    // When statvfs fails, serial and maxNameLength keep the values TVolume starts with.
    if (::statvfs(QFile::encodeName(v.rootPath).constData(), &st) == 0) {
        v.serial = quint64(st.f_fsid);
        v.maxNameLength = qint64(st.f_namemax);
    }
#endif
    v.removable = removableDevice(v.device);
    return v;
}

bool userVisible(const QStorageInfo &s)
{
    const QString fs = QString::fromLatin1(s.fileSystemType());
    // Kernel and system pseudo file systems are left out, and so is squashfs.
    if (in(fs, {"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "mqueue", "debugfs", "tracefs",
                "securityfs", "pstore", "bpf", "autofs", "hugetlbfs", "configfs", "fusectl", "binfmt_misc",
                "efivarfs", "rpc_pipefs", "nsfs", "fuse.portal", "fuse.gvfsd-fuse", "squashfs"}))
        return false;
    const QString root = s.rootPath();
    for (const char *hidden : {"/proc", "/sys", "/dev", "/snap"})
        if (root == QLatin1String(hidden) || root.startsWith(QLatin1String(hidden) + QLatin1Char('/')))
            return false;
    // Mounts under /run are hidden except those under /run/media/.
    if (root.startsWith(QLatin1String("/run")) && !root.startsWith(QLatin1String("/run/media/")))
        return false;
    return true;
}

} // namespace

QList<TVolume> MountedVolumes()
{
    QList<TVolume> volumes;
    const QList<QStorageInfo> all = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &s : all)
        if (s.isValid() && userVisible(s))
            volumes.append(fromStorage(s));
    // Sorting by root path gives the same order on every call.
    std::sort(volumes.begin(), volumes.end(),
              [](const TVolume &a, const TVolume &b) { return a.rootPath < b.rootPath; });
    return volumes;
}

TVolume VolumeOf(const QString &path)
{
    const QStorageInfo s(path);
    // An invalid path gives a record that DriveTypeOf reports as NoRoot.
    if (!s.isValid()) {
        TVolume v;
        v.exists = false;
        v.ready = false;
        return v;
    }
    return fromStorage(s);
}

QStringList DisplayLines(int width, int height, int dotsPerInch)
{
    // Two lines, each with a tab between label and value, as in VolumeLines.
    return {QStringLiteral("ディスプレイサイズ\t%1×%2").arg(width).arg(height),
            QStringLiteral("ディスプレイ解像度\t%1dpi").arg(dotsPerInch)};
}

} // namespace SystemInfo
