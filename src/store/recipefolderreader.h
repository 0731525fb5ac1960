#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The largest text file of a recipe that is read ("材料.txt", "Status.txt"
// and the like) and the largest picture; anything bigger is left alone.
constexpr qint64 MaxRecipeTextBytes = qint64(16) << 20;
constexpr qint64 MaxRecipePictureBytes = qint64(256) << 20;

enum class RecipeFileRead {
    Ok,
    Missing,
    Failed,     // exists but cannot be read (the error says why)
    NotRegular, // a folder, a FIFO, a device... under the fixed name: never opened for reading
    TooLarge,   // a regular file above the limit: not read
};

// Why a fixed-name file is neither read nor written over (NotRegular or
// TooLarge), for a message: names the file and gives its path.
QString RecipeFileProblemText(RecipeFileRead result, const QString &path, qint64 maxBytes);

// The fixed-name files of one recipe folder, read with plain system calls:
// one open, fstat and read per file, no stat beforehand, and the folder is
// listed at most once, only when a name is not there in its exact spelling
// (recipe folders come from Windows, where names match without case).
// Only regular files count (links are followed): a FIFO or a device under a
// fixed name is never read, so nothing can block or fill the memory.
// Not thread-safe; one reader per thread.
class TRecipeFolderReader {
public:
    // The recipe folder `entry` inside the folder open as `baseFd`, as the
    // scan walks "Cook"; errors name the files under `shownBase`/`shownEntry`.
    TRecipeFolderReader(int baseFd, QByteArray entry, QString shownBase, QString shownEntry);
    // A recipe folder by its path.
    explicit TRecipeFolderReader(const QString &recipeDir);

    // Reads `name`: the exact spelling when it is a regular file, else the
    // regular file whose name matches without case (the first in listing
    // order when there are several). `bytes` keeps its capacity from one
    // call to the next. `foundPath` receives the path of the file that was
    // (or would have been) read, also for NotRegular and TooLarge.
    RecipeFileRead read(const QString &name, QByteArray *bytes, qint64 maxBytes,
                        QString *error = nullptr, QString *foundPath = nullptr);
    // Finds `name` as read() would, without reading it: Ok with its path,
    // or why it cannot be read.
    RecipeFileRead find(const QString &name, qint64 maxBytes, QString *foundPath,
                        QString *error = nullptr);
    // Whether exactly `name` (no other spelling) is a regular file.
    bool hasRegularFile(const QString &name);

private:
    struct Entry {
        QByteArray name;
        unsigned char type;
        signed char regular; // -1 not known yet
    };
    // The path of `name` for the *at() calls; valid until the next call.
    const char *pathOf(const QByteArray &name) const;
    QString shownPath(const QByteArray &name) const;
    bool isRegular(Entry &e);
    bool exists(Entry &e);
    void list();
    // The case-blind choice from the listing; null when nothing matches.
    // `other` receives a non-regular entry of that name, if any.
    Entry *pick(const QString &name, Entry **other);
    RecipeFileRead readAt(const QByteArray &name, QByteArray *bytes, qint64 maxBytes, bool readIt,
                          int *err);
    RecipeFileRead lookUp(const QString &name, QByteArray *bytes, qint64 maxBytes, bool readIt,
                          QString *error, QString *foundPath);

    int m_base;
    QByteArray m_entry;
    QString m_shownBase;
    QString m_shownEntry;
    bool m_listed = false;
    std::vector<Entry> m_listing;
};
