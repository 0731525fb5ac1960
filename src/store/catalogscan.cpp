#include "store/catalogscan.h"

#include "store/recipefiles.h"
#include "store/recipefolderreader.h"
#include "store/recipeicons.h"
#include "store/statusfile.h"
#include "base/textcodec.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString PhotoMark = QStringLiteral("○");
const QString NoPhotoMark = QStringLiteral("×");

// Closes a descriptor when it goes out of scope.
class FdHolder {
public:
    explicit FdHolder(int fd) : m_fd(fd) {}
    ~FdHolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FdHolder(const FdHolder &) = delete;
    FdHolder &operator=(const FdHolder &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

int openFolder(const QString &dir)
{
    return ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The listing itself: readdir gives the type of almost every entry, so
// only links (and file systems that give no type) cost a stat.
bool listNames(int dirFd, QStringList *names, QList<QByteArray> *unreadable)
{
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return false;
    DIR *d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return false;
    }
    // The listing starts at the beginning whoever used the descriptor before.
    ::rewinddir(d);
    QStringList list;
    while (const dirent *de = ::readdir(d)) {
        const char *raw = de->d_name;
        // On Linux a leading "." is what the hidden attribute is elsewhere.
        if (raw[0] == '.')
            continue;
        bool listed = de->d_type == DT_DIR || de->d_type == DT_REG;
        if (de->d_type == DT_LNK || de->d_type == DT_UNKNOWN) {
            struct stat st;
            listed = ::fstatat(dirFd, raw, &st, 0) == 0 && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
        }
        if (!listed)
            continue;
        const QByteArray bytes(raw);
        QString name = QFile::decodeName(bytes);
        // A name that does not come back to the same bytes could never be
        // opened, renamed or deleted through it.
        if (QFile::encodeName(name) != bytes) {
            if (unreadable)
                unreadable->append(bytes);
            continue;
        }
        list.append(std::move(name));
    }
    ::closedir(d);
    SortRecipeNames(list);
    *names = std::move(list);
    if (unreadable)
        std::sort(unreadable->begin(), unreadable->end());
    return true;
}

QString cannotList(const QString &dir)
{
    return QStringLiteral("Cannot read the folder (") + dir + QLatin1Char(')');
}

} // namespace

bool ListRecipeNames(const QString &cookDir, QStringList *names, QString *error,
                     QList<QByteArray> *unreadable)
{
    const FdHolder fd(openFolder(cookDir));
    if (fd.get() < 0 || !listNames(fd.get(), names, unreadable)) {
        if (error)
            *error = cannotList(cookDir);
        names->clear();
        return false;
    }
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

namespace {

// Everything the scan takes from one entry. `bytes` and `values` are the
// caller's scratch space, kept from one entry to the next.
bool scanEntry(TRecipeFolderReader &files, const QString &name, const TIconTables &icons,
               TCookItem &item, QByteArray &bytes, QString *values, QString *error)
{
    item.Caption = name;
    item.Visible = true;
    switch (files.read(RecipeFiles::StatusFile, &bytes, MaxRecipeTextBytes, error)) {
    case RecipeFileRead::Ok:
        TStatusFile::lookUp(TextCodec::decode(bytes).text, statusKeys(), values, SlotCount);
        break;
    case RecipeFileRead::Failed:
        item = TCookItem();
        return false;
    default:
        for (int j = 0; j < SlotCount; ++j)
            values[j].clear();
        break;
    }
    setFromValues(item, values, icons);

    // The program's spelling and the capital extension a camera file
    // renamed by hand keeps ("写真.JPG"), each with one look: most recipes
    // have no photo, and listing every such folder to match any spelling
    // would make the whole scan half as fast again.
    static const QString photoCapitals = RecipeFiles::PhotoBaseName + QStringLiteral(".JPG");
    item.ExistStr = files.hasRegularFile(RecipeFiles::PhotoFile) || files.hasRegularFile(photoCapitals)
                        ? PhotoMark
                        : NoPhotoMark;

    switch (files.read(RecipeFiles::IngredientsFile, &bytes, MaxRecipeTextBytes, error)) {
    case RecipeFileRead::Ok:
        item.Zairyo = ZairyoText(TextCodec::decode(bytes).text);
        // The decoder makes room for one character per byte; the text
        // keeps only what it uses for as long as the catalogue lives.
        item.Zairyo.squeeze();
        break;
    case RecipeFileRead::Failed:
        item = TCookItem();
        return false;
    default:
        item.Zairyo.clear();
        break;
    }
    return true;
}

// The attribute texts repeat across a collection (a few kinds, groups and
// amounts, some hundred calories and dates): equal texts share one copy.
void shareRepeatedTexts(TCookItem &item, QSet<QString> &seen)
{
    for (QString *text : {&item.Kind, &item.Amount, &item.SaveDate, &item.Calorie, &item.Price, &item.WorkTime,
                          &item.Group, &item.Salt}) {
        if (text->isEmpty())
            continue;
        const auto it = seen.constFind(*text);
        if (it != seen.cend())
            *text = *it;
        else
            seen.insert(*text);
    }
}

// Entries are handed out in runs of this many: enough to keep the threads
// apart, few enough for the progress to move.
constexpr qsizetype Chunk = 64;
// Below this the threads would cost more than they save.
constexpr qsizetype MinEntriesForThreads = 256;

int threadCount(const TScanOptions &options, qsizetype entries)
{
    if (options.threads > 0)
        return options.threads;
    if (entries < MinEntriesForThreads)
        return 1;
    // Two per core: a thread that waits for the disk (a cold start) leaves
    // its core to another; on a warm cache they cost next to nothing.
    return std::clamp(2 * QThread::idealThreadCount(), 2, 8);
}

} // namespace

bool ScanCookFolder(const QString &cookDir, const TIconTables &icons, TCookItems &items,
                    QString *error, const TScanOptions &options)
{
    const FdHolder fd(openFolder(cookDir));
    QStringList names;
    if (fd.get() < 0 || !listNames(fd.get(), &names, options.unreadable)) {
        if (error)
            *error = cannotList(cookDir);
        items.clear();
        return false;
    }
    const qsizetype n = names.size();
    // Entries are built into a fresh array so that a failure leaves defaults,
    // never data of an earlier scan, from the failing entry on.
    TCookItems result;
    // Room for the recipes made after the scan, so that the first of them
    // does not move the whole catalogue.
    result.reserve(n + n / 64 + 16);
    result.resize(n);
    TCookItem *out = result.data();
    const QString *in = names.constData();

    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> done{0};
    // The first failing entry in listing order; entries from it on are
    // dropped, so nobody needs to read them.
    std::atomic<qsizetype> failedAt{n};
    std::mutex failureLock;
    QString failure;

    const auto work = [&](bool reportProgress) {
        QByteArray bytes;
        QString values[SlotCount];
        QString entryError;
        QSet<QString> seen; // one per thread: no locking, a copy or two more
        for (;;) {
            const qsizetype begin = next.fetch_add(Chunk);
            if (begin >= n || begin >= failedAt.load())
                break;
            const qsizetype end = std::min(n, begin + Chunk);
            for (qsizetype i = begin; i < end && i < failedAt.load(); ++i) {
                TRecipeFolderReader files(fd.get(), QFile::encodeName(in[i]), cookDir, in[i]);
                if (!scanEntry(files, in[i], icons, out[i], bytes, values, &entryError)) {
                    const std::lock_guard<std::mutex> lock(failureLock);
                    if (i < failedAt.load()) {
                        failedAt.store(i);
                        failure = entryError;
                    }
                    break;
                }
                shareRepeatedTexts(out[i], seen);
            }
            const qsizetype total = done.fetch_add(end - begin) + (end - begin);
            if (reportProgress && options.progress)
                options.progress(std::min(total, n), n);
        }
    };

    std::vector<std::thread> helpers;
    const int threads = threadCount(options, n);
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work, false);
        } catch (const std::system_error &) {
            break; // fewer threads, same result
        }
    }
    work(true);
    for (std::thread &t : helpers)
        t.join();
    if (options.progress)
        options.progress(n, n);

    const qsizetype failed = failedAt.load();
    for (qsizetype i = failed; i < n; ++i)
        out[i] = TCookItem();
    items = std::move(result);
    if (failed < n) {
        if (error)
            *error = failure;
        return false;
    }
    return true;
}

bool ReadCatalogueEntry(const QString &cookDir, const QString &name, const TIconTables &icons,
                        TCookItem *item, QString *error)
{
    TRecipeFolderReader files(AT_FDCWD, QFile::encodeName(JoinPath(cookDir, name)), cookDir, name);
    QByteArray bytes;
    QString values[SlotCount];
    TCookItem entry;
    const bool ok = scanEntry(files, name, icons, entry, bytes, values, error);
    *item = std::move(entry);
    return ok;
}

bool IsListedEntry(const QString &cookDir, const QString &name)
{
    if (name.isEmpty() || IsHiddenEntry(name) || name.contains(QLatin1Char('/')))
        return false;
    struct stat st;
    return ::stat(QFile::encodeName(JoinPath(cookDir, name)).constData(), &st) == 0
           && (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode));
}

QString DescribeUnreadableNames(const QList<QByteArray> &names)
{
    constexpr qsizetype MaxShown = 20;
    QString text = QStringLiteral(
        "次のフォルダは名前が UTF-8 ではないため読み込めず、一覧に表示していません。\n"
        "フォルダには何もしていません。名前を UTF-8 に直すと表示されます。\n");
    for (qsizetype i = 0; i < names.size() && i < MaxShown; ++i) {
        const QByteArray &raw = names.at(i);
        const QString cp932 = TextCodec::decodeCp932(raw);
        bool plain = TextCodec::encodeCp932(cp932) == raw;
        // Control characters and the private-use code points Windows gives
        // stray single bytes say the name was never Shift_JIS text.
        for (const QChar c : cp932)
            plain = plain && c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F)
                    && c.category() != QChar::Other_PrivateUse;
        text += QStringLiteral("\n・");
        if (plain) {
            text += cp932 + QStringLiteral("（Shift_JIS の名前）");
            continue;
        }
        for (const char b : raw) {
            const auto u = static_cast<unsigned char>(b);
            if (u >= 0x20 && u < 0x7F)
                text += QLatin1Char(b);
            else
                text += QStringLiteral("<%1>").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    if (names.size() > MaxShown)
        text += QStringLiteral("\n（ほか %1 件）").arg(names.size() - MaxShown);
    return text;
}
