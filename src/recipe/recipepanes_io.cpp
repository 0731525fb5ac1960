// Opening the selected recipe into the panes and saving them back.
#include "recipe/recipepanes.h"

#include "base/colors.h"
#include "store/iconlists.h"
#include "base/messages.h"
#include "base/options.h"
#include "recipe/memocanvas.h"
#include "recipe/photoview.h"
#include "base/highlightword.h"
#include "store/filebatch.h"
#include "store/recipefiles.h"
#include "store/statusfile.h"
#include "base/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <utility>

namespace {

// The base name of "写真.jpg" in the photo list.
const QString MainPhotoName = QStringLiteral("写真");

struct LoadError {
    QString message;
};

QString paneText(const QByteArray &bytes)
{
    return TextCodec::toEditorText(TextCodec::decode(bytes).text);
}

// Keeps the four text panes from repainting while they are refilled.
class PaneFreeze {
public:
    explicit PaneFreeze(const QList<QTextEdit *> &panes) : m_panes(panes)
    {
        for (QTextEdit *p : m_panes)
            p->setUpdatesEnabled(false);
    }
    ~PaneFreeze()
    {
        for (QTextEdit *p : m_panes)
            p->setUpdatesEnabled(true);
    }

private:
    QList<QTextEdit *> m_panes;
};

} // namespace

bool TRecipePanes::Open(const TCookItem &item, const QString &cookDir)
{
    bool result = false;
    {
        const QScopedValueRollback loading(m_loading, true);
        PaneFreeze freeze({memFoodstuff, MemoHow, RichEditComment, RichEdit1});
        try {
            PageControl1->setEnabled(true);
            fOrAnythingWrite = false;
            m_loadFailed = false;
            m_loadError.clear();
            m_photoChanged = false;
            m_newPhoto = {};
            m_hasPendingAmount = false;
            m_pendingAmount.clear();
            setTextPanesEditable(m_selected);
            imgDraw->reset(m_options.m_DRAWMEMO_WIDTH, m_options.m_DRAWMEMO_HEIGHT);
            fPicLink1.clear();
            fPicLink2.clear();

            lblRecipeName->setText(item.Caption);
            // Nothing of the recipe shown before may stay: a comment or an
            // attribute summary left here would be taken for this recipe's
            // (and saved into it).
            for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment, RichEdit1})
                SetPaneText(pane, QString());
            for (int tab : {TabComment, TabAttribute, TabMemo})
                SetTabState(tab, 1);
            Image1->clear();
            pSelectedFolderPath = cookDir + QLatin1Char('/') + item.Caption + QLatin1Char('/');
            const QString dir = pSelectedFolderPath;
            RemoveStaleSaveFiles(dir);
            // Before anything is read: a change made while the recipe loads
            // counts as a change from outside.
            m_stamps = TakeRecipeStamps(dir);
            m_statusBytes.clear();

            imbRecipeIcon->setPixmap(m_icons.icon16(item.ImageIndex));
            SetTabState(TabRecipe, 0);

            TRecipeFolderReader files(dir);
            QByteArray bytes;
            // A FIFO or a huge file under a fixed name is never read (it
            // would block or fill the memory). Optional ones are skipped
            // with one warning once the rest is loaded.
            QStringList skipped;
            // Ok: the text is in `bytes` (or the file at `path`); false: absent.
            const auto take = [&](const QString &name, qint64 maxBytes, bool readIt, bool required,
                                  QString *path) {
                QString error;
                const RecipeFileRead r = readIt ? files.read(name, &bytes, maxBytes, &error, path)
                                                : files.find(name, maxBytes, path, &error);
                switch (r) {
                case RecipeFileRead::Ok:
                    return true;
                case RecipeFileRead::Missing:
                    if (required)
                        throw LoadError{QStringLiteral("ファイルが見つかりません。 (%1)").arg(QDir(dir).filePath(name))};
                    return false;
                case RecipeFileRead::Failed:
                    throw LoadError{error};
                case RecipeFileRead::NotRegular:
                case RecipeFileRead::TooLarge:
                    if (required)
                        throw LoadError{RecipeFileProblemText(r, *path, maxBytes)};
                    skipped.append(RecipeFileProblemText(r, *path, maxBytes));
                    return false;
                }
                return false;
            };
            QString path;
            take(RecipeFiles::IngredientsFile, MaxRecipeTextBytes, true, true, &path);
            SetPaneText(memFoodstuff, paneText(bytes));
            take(RecipeFiles::MethodFile, MaxRecipeTextBytes, true, true, &path);
            SetPaneText(MemoHow, paneText(bytes));

            if (take(RecipeFiles::PhotoFile, MaxRecipePictureBytes, false, false, &path)) {
                QString error;
                if (!Image1->loadJpegFile(path, &error))
                    throw LoadError{error};
            }

            if (take(RecipeFiles::CommentFile, MaxRecipeTextBytes, true, false, &path)) {
                const QString text = paneText(bytes);
                SetPaneText(RichEditComment, text);
                SetTabState(TabComment, TrimControl(text).isEmpty() ? 1 : 0);
            } else {
                SetTabState(TabComment, 1);
            }

            if (take(RecipeFiles::MemoFile, MaxRecipePictureBytes, false, false, &path)) {
                QString error;
                if (!imgDraw->loadBitmap(path, &error))
                    throw LoadError{error};
                SetTabState(TabMemo, 0);
            } else {
                SetTabState(TabMemo, 1);
            }
            lblCanvasSize->setText(QStringLiteral("幅%1×高さ%2")
                                       .arg(imgDraw->image().width())
                                       .arg(imgDraw->image().height()));

            fMainJpgList = PhotoNames(dir);
            fMainJpgIndex = fMainJpgList.size() > 1 ? 0 : -1;
            setPhotoStrip();

            // All words of a pane in one pass. The colours are no edit of
            // the user's: they stay out of the undo history.
            QList<THighlight> food;
            QList<THighlight> how;
            if (m_options.m_USE_NUMBERCOLOR) {
                for (char16_t digit = u'0'; digit <= u'9'; ++digit)
                    how.append({QString(QChar(digit)), QColor(Qt::red), true, false});
            }
            if (m_options.m_USE_EMPHASIS) {
                const QColor colour = ToQColor(m_options.m_EMPHASISCOLOR);
                for (const QString &word : m_options.m_EMPHASISLIST) {
                    food.append({word, colour, false, false});
                    how.append({word, colour, false, false});
                }
            }
            for (const auto &[pane, words] : {std::pair{memFoodstuff, food}, std::pair{MemoHow, how}}) {
                pane->document()->setUndoRedoEnabled(false);
                HighlightWords(pane, words);
                pane->document()->setUndoRedoEnabled(true);
            }
            Q_EMIT panesLoaded(dir);

            if (take(RecipeFiles::StatusFile, MaxRecipeTextBytes, true, false, &path)) {
                TStatusFile file;
                file.setBytes(bytes);
                m_statusBytes = bytes;
                const QString full = QStringLiteral("\u3000");
                const QStringList summary = {
                    QStringLiteral("【登録日】") + full + file.value(QStringLiteral("Date")),
                    QStringLiteral("【グループ】") + file.value(QStringLiteral("Group")),
                    QStringLiteral("【種類】") + full + full + file.value(QStringLiteral("Kind")),
                    QStringLiteral("【量】") + full + full + full + file.value(QStringLiteral("Amount")),
                    QStringLiteral("【カロリー】") + file.value(QStringLiteral("Calorie")),
                    QStringLiteral("【費用】") + full + full + file.value(QStringLiteral("Price")),
                    QStringLiteral("【調理時間】") + file.value(QStringLiteral("WorkTime")),
                    QStringLiteral("【塩分】") + QStringLiteral("    ") + file.value(QStringLiteral("Salt")),
                };
                SetPaneText(RichEdit1, summary.join(QLatin1Char('\n')));
                SetTabState(TabAttribute, 0);
            } else {
                SetTabState(TabAttribute, 1);
            }
            if (!skipped.isEmpty())
                Messages::Warning(this, skipped.join(QLatin1Char('\n')));
            result = true;
        } catch (const LoadError &e) {
            // What was not loaded must not be replaced by the empty panes.
            m_loadFailed = true;
            m_loadError = e.message;
            setTextPanesEditable(false);
            Messages::Error(this, QStringLiteral("Load File Error. Msg=") + e.message);
        }
    }
    ClearChanged();
    return result;
}

void TRecipePanes::setPhotoStrip()
{
    PanelImageControl->setVisible(fMainJpgList.size() > 1);
    lblPictureCount->setText(QStringLiteral("%1/%2").arg(fMainJpgIndex + 1).arg(fMainJpgList.size()));
    SpeedButtonPrevPic->setEnabled(fMainJpgIndex != 0);
    SpeedButtonNextPic->setEnabled(fMainJpgList.size() != fMainJpgIndex + 1);
}

void TRecipePanes::showPhotoAt(int index)
{
    if (fMainJpgList.isEmpty())
        return;
    fMainJpgIndex = qBound(0, index, int(fMainJpgList.size()) - 1);
    // The main photo the user changed is shown, not the file it replaces.
    if (m_photoChanged && fMainJpgList.at(fMainJpgIndex) == MainPhotoName) {
        Image1->setPicture(m_newPhoto);
    } else {
        const QString path = PhotoPath(pSelectedFolderPath, fMainJpgList.at(fMainJpgIndex));
        QString error;
        if (!Image1->loadJpegFile(path, &error))
            Messages::Error(this, error);
    }
    setPhotoStrip();
}

bool TRecipePanes::Save()
{
    const QString dir = pSelectedFolderPath;
    QString error;
    const auto fail = [&] {
        Messages::Error(this, QStringLiteral("Save Error. Msg=") + error);
        return false;
    };
    if (m_loadFailed && !dir.isEmpty()) {
        error = QStringLiteral("読み込めなかったレシピは保存できません。\n") + m_loadError;
        return fail();
    }
    // Another program may have written the recipe (a second machine through
    // a synced folder) or removed it since it was opened.
    bool recreate = false;
    if (!dir.isEmpty() && m_stamps.isValid()) {
        const bool gone = !QFileInfo(dir).isDir();
        if (gone || !ChangedRecipeFiles(m_stamps).isEmpty()) {
            switch (Messages::ConfirmOverwrite(this, gone ? DeletedOutsideQuestion : ChangedOutsideQuestion)) {
            case Messages::Yes:
                recreate = gone;
                break;
            case Messages::Reload:
                Q_EMIT reloadRequested();
                return false;
            default:
                return false;
            }
        }
    }
    if (recreate && !QDir().mkdir(QDir::cleanPath(dir))) {
        error = QStringLiteral("フォルダを作成できません。 (%1)").arg(dir);
        return fail();
    }
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        error = QStringLiteral("フォルダが見つかりません。 (%1)").arg(dir);
        return fail();
    }
    const struct {
        QTextEdit *pane;
        const QString &name;
    } texts[] = {
        {memFoodstuff, RecipeFiles::IngredientsFile},
        {MemoHow, RecipeFiles::MethodFile},
        {RichEditComment, RecipeFiles::CommentFile},
    };
    // Where each file goes: an existing file keeps its spelling of the
    // name; one that is no regular file or too large to have been read is
    // never written over, and then nothing is saved.
    TRecipeFolderReader files(dir);
    const auto target = [&](const QString &name, qint64 maxBytes, QString *path) {
        const RecipeFileRead r = files.find(name, maxBytes, path, &error);
        if (r == RecipeFileRead::Missing)
            *path = dir + name;
        else if (r == RecipeFileRead::NotRegular || r == RecipeFileRead::TooLarge)
            error = RecipeFileProblemText(r, *path, maxBytes);
        return r == RecipeFileRead::Ok || r == RecipeFileRead::Missing;
    };
    QString textPaths[3];
    for (int i = 0; i < 3; ++i)
        if (!target(texts[i].name, MaxRecipeTextBytes, &textPaths[i]))
            return fail();
    // The photo is written (or removed) only when the user changed it, or
    // when the recipe is made again as the panes show it.
    if (recreate && !m_photoChanged && !Image1->picture().image.isNull()) {
        m_photoChanged = true;
        m_newPhoto = Image1->picture();
    }
    const bool writePhoto = m_photoChanged && !m_newPhoto.image.isNull();
    const bool removePhoto = m_photoChanged && m_newPhoto.image.isNull();
    QString oldPhoto;
    if (removePhoto) {
        const RecipeFileRead photo = files.find(RecipeFiles::PhotoFile, MaxRecipePictureBytes, &oldPhoto);
        if (photo != RecipeFileRead::Ok)
            oldPhoto.clear();
    }
    QString photoPath;
    if (writePhoto && !target(RecipeFiles::PhotoFile, MaxRecipePictureBytes, &photoPath))
        return fail();
    QString memoPath;
    if (fOrAnythingWrite && !target(RecipeFiles::MemoFile, MaxRecipePictureBytes, &memoPath))
        return fail();
    // A changed amount goes into "Status.txt", every other key kept.
    QString statusPath;
    TStatusFile status;
    if (m_hasPendingAmount) {
        if (!target(RecipeFiles::StatusFile, MaxRecipeTextBytes, &statusPath))
            return fail();
        if (QFileInfo::exists(statusPath)) {
            if (!status.load(statusPath, &error))
                return fail();
        } else if (recreate) {
            status.setBytes(m_statusBytes);
        }
        status.setValue(TStatusFile::AmountKey, m_pendingAmount);
    }
    // A failure while writing changes no file. The files are then renamed
    // one by one: a run killed in between leaves some of them new and some
    // old, each one whole.
    RemoveStaleSaveFiles(dir);
    TFileBatch batch;
    for (int i = 0; i < 3; ++i) {
        if (!batch.stage(textPaths[i], TextCodec::encodeCp932(TextCodec::toFileText(PaneText(texts[i].pane))),
                         &error))
            return fail();
    }
    if (writePhoto) {
        if (!batch.stage(photoPath, TPhotoView::JpegOf(m_newPhoto), &error))
            return fail();
    }
    if (fOrAnythingWrite) {
        QByteArray bmp;
        if (!imgDraw->toBitmap(&bmp, &error) || !batch.stage(memoPath, bmp, &error))
            return fail();
    }
    if (m_hasPendingAmount) {
        if (!batch.stage(statusPath, status.toBytes(), &error))
            return fail();
    } else if (recreate && !m_statusBytes.isEmpty()
               && !batch.stage(JoinPath(dir, RecipeFiles::StatusFile), m_statusBytes, &error))
        return fail();
    if (!batch.commit(&error))
        return fail();
    if (m_hasPendingAmount)
        m_statusBytes = status.toBytes();
    m_hasPendingAmount = false;
    // A removed photo takes "写真.jpg" with it.
    if (!oldPhoto.isEmpty()) {
        QFile f(oldPhoto);
        if (!f.remove()) {
            error = f.errorString() + QLatin1String(" (") + oldPhoto + QLatin1Char(')');
            return fail();
        }
    }
    const bool photoChanged = m_photoChanged;
    if (photoChanged) {
        // "写真" came or went: the pane and the strip show the folder as
        // opening it now would.
        Image1->setPicture(m_newPhoto);
        fMainJpgList = PhotoNames(dir);
        fMainJpgIndex = fMainJpgList.size() > 1 ? 0 : -1;
        setPhotoStrip();
    }
    m_photoChanged = false;
    m_newPhoto = {};
    m_stamps = TakeRecipeStamps(dir);
    ClearChanged();
    Q_EMIT saved(photoChanged);
    return true;
}

const QString TRecipePanes::ChangedOutsideQuestion =
    QStringLiteral("他のプログラムがこのレシピを変更しました。上書きしますか？");
const QString TRecipePanes::DeletedOutsideQuestion =
    QStringLiteral("他のプログラムがこのレシピを削除しました。保存すると作り直します。");

QStringList TRecipePanes::ChangedOnDisk() const
{
    if (pSelectedFolderPath.isEmpty() || !m_stamps.isValid())
        return {};
    return ChangedRecipeFiles(m_stamps);
}

void TRecipePanes::FolderRenamed(const QString &cookDir, const QString &newName)
{
    pSelectedFolderPath = cookDir + QLatin1Char('/') + newName + QLatin1Char('/');
    m_stamps.dir = pSelectedFolderPath;
    lblRecipeName->setText(newName);
}
