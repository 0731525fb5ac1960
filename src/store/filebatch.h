#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes several files so that a failure leaves all of them as they were:
// every new content goes to a temporary file beside its target first, and
// only when all of them are on disk are they renamed over the targets.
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
