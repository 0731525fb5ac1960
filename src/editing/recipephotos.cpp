/*
 * Connects the photo pane's commands and drag and drop to loading, copying and clearing its
 * picture. The constructor registers four host commands and filters the pane's events. The file
 * command and a dropped file go through LoadPhotoFile, which picks the decoder by the file's
 * suffix. LoadPhotoFile, the clipboard paste and the delete command each end by telling the panes
 * of the change.
 */
#include "editing/recipephotos.h"

#include "base/messages.h"
#include "recipe/photoview.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>

// Dialog filter for L1Click; its entries match the three suffixes LoadPhotoFile decodes.
const QString TRecipePhotos::PictureFilter =
    QStringLiteral("すべてのファイル (*.jpg *.jpeg *.bmp);;JPEG イメージファイル (*.jpg);;"
                   "JPEG イメージファイル (*.jpeg);;ビットマップ (*.bmp)");

namespace {

// Gives the first URL that names a local file and skips remote ones. It is empty when there is
// none, so drags of anything else are never accepted.
QString firstLocalFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

} // namespace

TRecipePhotos::TRecipePhotos(TRecipeHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_panes(host.panes()), m_picturePanel(m_panes->PicturePanel)
{
    // The pane takes dropped files from the start.
    m_panes->PicturePanel->setAcceptDrops(true);
    m_panes->PicturePanel->installEventFilter(this);

    host.SetCommand(QStringLiteral("L1"), [this] { L1Click(); });
    host.SetCommand(QStringLiteral("C2"), [this] { C2Click(); });
    host.SetCommand(QStringLiteral("Paste2"), [this] { Paste2Click(); });
    host.SetCommand(QStringLiteral("D1"), [this] { D1Click(); });
}

void TRecipePhotos::LoadPhotoFile(const QString &Path)
{
    // The suffix is compared in lower case, so "PHOTO.JPG" loads as JPEG. A file with any other
    // suffix sets neither loaded nor error, so it only reaches SetChanged and no message shows.
    const QString extension = QFileInfo(Path).suffix().toLower();
    QString error;
    bool loaded = false;
    if (extension == QLatin1String("bmp")) {
        QImageReader reader(Path, "bmp");
        const QImage image = reader.read();
        if (image.isNull())
            error = reader.errorString() + QLatin1String(" (") + Path + QLatin1Char(')');
        else
            m_panes->Image1->setImage(image);
        loaded = !image.isNull();
    } else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        loaded = m_panes->Image1->loadJpegFile(Path, &error);
    }
    if (loaded)
        m_panes->PhotoEdited();
    else
        m_panes->SetChanged();
    if (!error.isEmpty())
        Messages::Error(m_host.hostWindow(), error);
}

void TRecipePhotos::L1Click()
{
    const QString path = QFileDialog::getOpenFileName(m_host.hostWindow(), QString(), QString(), PictureFilter);
    if (!path.isEmpty())
        LoadPhotoFile(path);
}

void TRecipePhotos::C2Click()
{
    // With no photo in the pane, the clipboard keeps what it held.
    if (!m_panes->Image1->isEmpty())
        QApplication::clipboard()->setImage(m_panes->Image1->image());
}

void TRecipePhotos::Paste2Click()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Returns without touching the pane when the clipboard has no image or the image cannot be
    // converted.
    if (!data || !data->hasImage())
        return;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    m_panes->Image1->setImage(image);
    m_panes->PhotoEdited();
}

void TRecipePhotos::D1Click()
{
    m_panes->Image1->clear();
    m_panes->PhotoEdited();
}

bool TRecipePhotos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picturePanel) {
        // Accepting DragMove as well as DragEnter keeps the drop allowed while the drag moves over
        // the pane. Returning true keeps the event from the pane's own handling.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (!firstLocalFile(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString path = firstLocalFile(drop->mimeData());
            // Returning false leaves a drop without a local file to the pane's own handling.
            if (path.isEmpty())
                return false;
            drop->acceptProposedAction();
            // Without an open recipe a drop does nothing.
            if (!m_panes->pSelectedFolderPath.isEmpty())
                LoadPhotoFile(path);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
