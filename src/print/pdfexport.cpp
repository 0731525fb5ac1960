/*
 * Writes recipes into one PDF with an outline. TPdfDocument lays out each added report and paints
 * its pages, through one QPdfWriter and QPainter, into a temporary file, noting the first page of
 * each report under its bookmark. commit ends the painter, hands the finished bytes and the
 * bookmarks to PdfOutlineUpdate, and writes both through a QSaveFile to the target.
 * ReadRecipePrintContent gathers a recipe's three texts and its photo. SaveRecipesPdf runs the
 * listed recipes through both, with a progress callback that can cancel.
 */
#include "print/pdfexport.h"

#include "base/options.h"
#include "base/textcodec.h"
#include "print/pdfoutline.h"
#include "store/recipefiles.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtMath>

using namespace Report;

namespace {

// As recipeprint's photos: nothing finer than this reaches the paper.
constexpr double PhotoDpi = 300;

// An unreadable file gives an empty text, so a missing part prints blank instead of failing the
// recipe.
QString recipeText(const QString &dir, const QString &name)
{
    QByteArray bytes;
    if (ReadRecipeFile(dir, name, &bytes) != RecipeFileRead::Ok)
        return QString();
    return TextCodec::toEditorText(TextCodec::decode(bytes).text);
}

} // namespace

struct TPdfDocument::Private {
    QString path;
    QString title;
    // Pages go to this temporary file first, and only commit writes the target path;
    // QTemporaryFile removes the file when the document goes.
    QTemporaryFile pages{QDir::tempPath() + QStringLiteral("/ul-pdf-XXXXXX")};
    std::unique_ptr<QPdfWriter> writer;
    // One painter stays active on the writer from the first add to commit, so every report lands
    // in the same PDF.
    QPainter painter;
    int pageCount = 0;
    QList<TPdfBookmark> marks;
};

TPdfDocument::TPdfDocument(const QString &path, const QString &title) : d(std::make_unique<Private>())
{
    d->path = path;
    d->title = title;
}

TPdfDocument::~TPdfDocument()
{
    // A document dropped without commit still ends its painter before the writer is destroyed.
    if (d->painter.isActive())
        d->painter.end();
}

int TPdfDocument::pageCount() const
{
    return d->pageCount;
}

bool TPdfDocument::add(const TReport &report, const QString &bookmark, QString *error)
{
    const QList<TReportPage> pages = LayOutReport(report);
    // A report with no pages adds neither a page nor a bookmark.
    if (pages.isEmpty())
        return true;
    if (!d->writer) {
        if (!d->pages.open()) {
            if (error)
                *error = d->pages.errorString();
            return false;
        }
        // The first report's page layout is set before the painter begins, since the first page
        // takes it then; later reports set theirs before newPage.
        d->writer = std::make_unique<QPdfWriter>(&d->pages);
        SetUpPdfWriter(*d->writer, d->title);
        SetUpPage(*d->writer, report);
        if (!d->painter.begin(d->writer.get())) {
            if (error)
                *error = QStringLiteral("PDFを作成できませんでした。");
            return false;
        }
    } else {
        SetUpPage(*d->writer, report);
        d->writer->newPage();
    }
    // The bookmark points at the report's first page, counted from 0: after a 3-page first report,
    // the next report's mark is page 3.
    d->marks.append({bookmark, d->pageCount});
    PaintPages(d->painter, *d->writer, pages);
    d->pageCount += pages.size();
    return true;
}

bool TPdfDocument::commit(QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = why + QLatin1Char(' ') + d->path;
        return false;
    };
    // If nothing was ever added, there is no PDF to write.
    if (!d->writer)
        return failed(QStringLiteral("PDFに書くページがありません。"));
    if (!d->painter.end())
        return failed(QStringLiteral("PDFを作成できませんでした。"));
    // The writer goes once the painter has ended; the temporary file is then flushed and mapped
    // whole, so the outline update reads the finished PDF from memory.
    d->writer.reset();
    if (!d->pages.flush())
        return failed(d->pages.errorString());
    const qint64 size = d->pages.size();
    const uchar *bytes = d->pages.map(0, size);
    if (!bytes)
        return failed(d->pages.errorString());
    const QByteArrayView pdf(reinterpret_cast<const char *>(bytes), size);
    QByteArray outline;
    QString why;
    // outline receives the bytes that are written after the PDF's own bytes in the target.
    if (!PdfOutlineUpdate(pdf, d->marks, &outline, &why))
        return failed(why);

    // QSaveFile replaces the target only at commit, so a failure at any point leaves an existing
    // file unchanged.
    QSaveFile file(d->path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(file.errorString());
    // The PDF is written in 4 MiB chunks: a 10 MiB PDF goes out as 4, 4 and 2.
    constexpr qint64 Chunk = qint64(4) << 20;
    for (qint64 at = 0; at < size; at += Chunk) {
        const qint64 n = std::min(Chunk, size - at);
        if (file.write(pdf.data() + at, n) != n)
            return failed(file.errorString());
    }
    // A full disk shows only when the last bytes are flushed.
    if (file.write(outline) != outline.size() || !file.flush() || !file.commit())
        return failed(file.errorString());
    return true;
}

TRecipePrintContent ReadRecipePrintContent(const QString &recipeDir, const QSize &photoBox)
{
    TRecipePrintContent content;
    content.ingredients = recipeText(recipeDir, RecipeFiles::IngredientsFile);
    content.method = recipeText(recipeDir, RecipeFiles::MethodFile);
    content.comment = recipeText(recipeDir, RecipeFiles::CommentFile);
    // An empty box means no photo is wanted, so only the texts are returned.
    if (photoBox.isEmpty())
        return content;
    QByteArray bytes;
    if (ReadRecipeFile(recipeDir, RecipeFiles::PhotoFile, &bytes, nullptr, MaxRecipePictureBytes)
        != RecipeFileRead::Ok)
        return content;
    QBuffer buffer(&bytes);
    // The format is fixed as JPEG rather than guessed from the bytes.
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    if (size.isValid()) {
        // Decoding a camera's photo at a fraction of its size is many times
        // faster than decoding it whole and scaling it down.
        const QSize fitted = FitPhotoSize(size, photoBox);
        // This takes 96 units per inch, as the division shows. A photo fitted to 240x180 needs at
        // most 750x563 pixels at PhotoDpi, so a 4000x3000 photo is decoded at 750x562.
        const QSize most(qCeil(fitted.width() * PhotoDpi / 96.0), qCeil(fitted.height() * PhotoDpi / 96.0));
        if (!most.isEmpty() && (size.width() > most.width() || size.height() > most.height()))
            reader.setScaledSize(size.scaled(most, Qt::KeepAspectRatio));
    }
    const QImage image = reader.read();
    // An unreadable photo leaves the content without a photo, with the texts still set.
    if (!image.isNull()) {
        // The page fits the photo by its own size, not the decoded one.
        content.photo = image;
        content.photoSize = size;
    }
    return content;
}

bool SaveRecipesPdf(const TCookItems &items, const QList<int> &listed, const QString &cookDir,
                    const TOptions &options, const QString &path, const QString &title,
                    const TPdfProgress &progress, QString *error, bool *cancelled)
{
    if (cancelled)
        *cancelled = false;
    TPrintForms forms;
    // A form for an empty recipe is made only to learn the size of the QRImage1 box; if it cannot
    // be made, the function returns false with the error untouched.
    TPrintForm *probe = PrepareRecipePrint(forms, options, TCookItem(), TRecipePrintContent());
    if (!probe)
        return false;
    const QSize photoBox = PhotoBoxUnits(*probe->report.box(QStringLiteral("QRImage1")));

    TPdfDocument document(path, title);
    const int total = int(listed.size());
    int done = 0;
    for (int index : listed) {
        // Progress is asked before each recipe with the count done so far, and once more after the
        // last with done equal to total. A false answer cancels, and the temporary pages go with
        // the document while the target stays untouched.
        if (progress && !progress(done, total)) {
            if (cancelled)
                *cancelled = true;
            return false;
        }
        ++done;
        // An index outside the catalogue gets no page but still counts toward done.
        if (index < 0 || index >= items.size())
            continue;
        const TCookItem &item = items.at(index);
        // A listed recipe whose folder has gone still gets its page, with its name.
        const TRecipePrintContent content = ReadRecipePrintContent(
            JoinPath(cookDir, item.Caption), options.m_PRINT_PICTURE ? photoBox : QSize());
        TPrintForm *form = PrepareRecipePrint(forms, options, item, content);
        if (!document.add(form->report, item.Caption, error))
            return false;
    }
    if (progress && !progress(done, total)) {
        if (cancelled)
            *cancelled = true;
        return false;
    }
    // Only here is the target file written.
    return document.commit(error);
}
