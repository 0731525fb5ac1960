#include "store/recipefiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

inline char16_t upperUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
    return QChar::toUpper(c);
}

QString upperUnits(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < s.size(); ++i)
        d[i] = upperUnit(s[i].unicode());
    return out;
}

// QString compares UTF-16 code units, which is the order wanted for ties.
int compareUnits(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseSensitive);
}

QStringList listAllNames(const QString &dir)
{
    // Hidden and special entries too: a fixed name is matched whatever its
    // attributes. Broken links are left out, they name no existing file.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::NoSort);
}

// The case-blind half of FindFileNoCase, for callers that already know the
// exact name is missing. Several spellings can live side by side on Linux;
// the one a case-blind listing shows first is taken, so the choice does not
// depend on the order of the directory.
QString findInListing(const QString &dir, const QString &name)
{
    QString best;
    for (const QString &entry : listAllNames(dir)) {
        if (SameNameNoCase(entry, name) && (best.isEmpty() || RecipeNameLess(entry, best)))
            best = entry;
    }
    return best.isEmpty() ? QString() : JoinPath(dir, best);
}

} // namespace

QString JoinPath(const QString &dir, const QString &name)
{
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

int MoveEntryNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the check and the move are then two
    // steps, which only another program writing into "Cook" could notice.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0)
        return EEXIST;
    return std::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

bool SameNameNoCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && upperUnit(x) != upperUnit(y))
            return false;
    }
    return true;
}

QString FindFileNoCase(const QString &dir, const QString &name)
{
    const QString exact = JoinPath(dir, name);
    if (QFileInfo::exists(exact))
        return exact;
    return findInListing(dir, name);
}

bool IsHiddenEntry(QStringView name)
{
    return name.startsWith(QLatin1Char('.'));
}

bool RecipeNameLess(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = upperUnit(a[i].unicode());
        const char16_t y = upperUnit(b[i].unicode());
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return compareUnits(a, b) < 0;
}

void SortRecipeNames(QStringList &names)
{
    // Upper-case each name once instead of in every comparison.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (QString &n : names)
        keyed.emplace_back(upperUnits(n), std::move(n));
    std::sort(keyed.begin(), keyed.end(), [](const auto &x, const auto &y) {
        const int c = compareUnits(x.first, y.first);
        if (c != 0)
            return c < 0;
        return compareUnits(x.second, y.second) < 0;
    });
    for (qsizetype i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[size_t(i)].second);
}

QStringList PhotoNames(const QString &recipeDir)
{
    static const QLatin1String jpg(".jpg");
    QStringList files;
    for (const QString &entry : listAllNames(recipeDir)) {
        if (entry.endsWith(jpg, Qt::CaseInsensitive))
            files.append(entry);
    }
    SortRecipeNames(files);
    QStringList names;
    names.reserve(files.size());
    for (const QString &f : files)
        names.append(f.left(f.size() - jpg.size()));
    const qsizetype main = names.indexOf(RecipeFiles::PhotoBaseName);
    if (main > 0)
        names.move(main, 0);
    return names;
}

QString PhotoPath(const QString &recipeDir, const QString &baseName)
{
    const QString file = baseName + QStringLiteral(".jpg");
    const QString found = FindFileNoCase(recipeDir, file);
    return found.isEmpty() ? JoinPath(recipeDir, file) : found;
}

QString TodayShortDate()
{
    return QLocale::c().toString(QDate::currentDate(), QStringLiteral("yyyy/MM/dd"));
}

RecipeFileRead ReadRecipeFile(const QString &recipeDir, const QString &fileName,
                              QByteArray *bytes, QString *error, qint64 maxBytes)
{
    return TRecipeFolderReader(recipeDir).read(fileName, bytes, maxBytes, error);
}

QString TrimControl(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin).toString();
}
