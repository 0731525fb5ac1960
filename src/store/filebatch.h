#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes several files so that a failure while writing leaves all of them
// as they were: every new content goes to a temporary file (".ul-save-XXXXXX")
// beside its target first, and only when all of them are on disk are they
// renamed over the targets, one after the other. Each file is always whole,
// but a run killed between two renames leaves some files of the new and some
// of the old contents.
class TFileBatch {
public:
    TFileBatch() = default;
    ~TFileBatch();
    TFileBatch(const TFileBatch &) = delete;
    TFileBatch &operator=(const TFileBatch &) = delete;

    bool stage(const QString &path, const QByteArray &bytes, QString *error);
    bool commit(QString *error);

private:
    struct Entry {
        QString target;
        QString temporary;
    };
    void discard();
    QList<Entry> m_entries;
};

// Removes the temporary files an interrupted write left in the recipe
// folder `dir` and its "LinkPic" folder (hidden ".ul-save-XXXXXX" files;
// nothing else is touched).
void RemoveStaleSaveFiles(const QString &dir);
