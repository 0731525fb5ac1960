/*
 * Stages several files as temporaries beside their targets and renames them into place only once
 * all are written. stage writes one temporary and records its target and temporary. commit renames
 * the temporaries in staging order. discard, also run by the destructor, deletes whatever
 * temporaries are still recorded. A failed stage or commit discards the whole batch, so the object
 * is empty afterwards and can stage again.
 */
#include "store/filebatch.h"

#include "base/textcodec.h"
#include "store/recipefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

void RemoveStaleSaveFiles(const QString &dir)
{
    TextCodec::removeOwnTemporaries(dir);
    // The link folder is found without regard to case, and skipped when it is absent.
    const QString links = FindFileNoCase(dir, RecipeFiles::LinkPicFolder);
    if (!links.isEmpty())
        TextCodec::removeOwnTemporaries(links);
}

TFileBatch::~TFileBatch()
{
    discard();
}

void TFileBatch::discard()
{
    // Only the recorded temporaries are removed; targets are never touched here.
    for (const Entry &e : m_entries)
        QFile::remove(e.temporary);
    m_entries.clear();
}

bool TFileBatch::stage(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    // A folder in the file's place would only fail at the rename, after
    // other files of the batch were replaced already.
    if (info.isDir() && !info.isSymLink()) {
        if (error)
            *error = QStringLiteral("同じ名前のフォルダがあります。 (%1)").arg(path);
        discard();
        return false;
    }
    // The temporary sits in the target's own folder, so the later rename stays on one file system
    // and replaces the target in one step.
    QTemporaryFile tmp(info.absolutePath() + QLatin1Char('/') + TextCodec::TemporaryPrefix + QStringLiteral("XXXXXX"));
    // The temporary must outlive the QTemporaryFile; from here on the batch owns it through
    // m_entries.
    tmp.setAutoRemove(false);
    if (!tmp.open() || tmp.write(bytes) != bytes.size() || !tmp.flush()) {
        if (error)
            *error = tmp.errorString() + QLatin1String(" (") + path + QLatin1Char(')');
        // A temporary that was made but not fully written is removed here, since it is not yet
        // recorded for discard.
        if (!tmp.fileName().isEmpty())
            QFile::remove(tmp.fileName());
        discard();
        return false;
    }
    // Keep the permissions the old file had (a new file gets the usual ones).
    if (info.exists())
        tmp.setPermissions(QFile(path).permissions());
    else
        tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::ReadOther);
    m_entries.append({path, tmp.fileName()});
    return true;
}

bool TFileBatch::commit(QString *error)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        if (std::rename(QFile::encodeName(e.temporary).constData(),
                        QFile::encodeName(e.target).constData()) != 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno)) + QLatin1String(" (")
                         + e.target + QLatin1Char(')');
            // Entries before i are already renamed onto their targets, which keep their new
            // content. Dropping them leaves discard only the temporaries not yet moved.
            m_entries.remove(0, i);
            discard();
            return false;
        }
    }
    m_entries.clear();
    return true;
}
