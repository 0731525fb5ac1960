/*
 * Writes recipes out as web pages: recipe texts are read from the recipe folder, HTML-escaped and
 * turned into cell markup, then laid into pages built as lists of indented lines, joined and
 * encoded as code page 932 with numeric references. ExportRecipeHtml puts one recipe's
 * "index.html" and "Image.jpg" into a time-stamped folder, and removes that folder on failure when
 * it made it. ExportHandheldHtml writes one "NNNN.html" page and optional "NNNN.jpg" thumbnail per
 * row plus a linked index. It writes these files with plain open and write and syncs the folder
 * once at the end.
 */
#include "exchange/htmlexport.h"

#include "base/textcodec.h"
#include "exchange/exchangetext.h"
#include "store/recipefiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Prefix of the save errors, with the cause after it; a folder that cannot be made instead gets
// FolderFailed after its path.
const QString SaveFailed = QStringLiteral("HTMLでの保存に失敗しました。msg=");
const QString FolderFailed = QStringLiteral("フォルダの作成に失敗しました。");

// Indents one page line by `blanks` spaces; the pages' nesting shows only through these fixed
// counts, e.g. pad(9, "<head>") is nine spaces and the tag.
QString pad(int blanks, const QString &text)
{
    return QString(blanks, QLatin1Char(' ')) + text;
}

// Browsers that assume UTF-8 would show the page as garbage without it.
QString charsetLine(int blanks)
{
    return pad(blanks, QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"));
}

// Joins the lines, encodes them as code page 932 with references for what it lacks, and writes
// through TextCodec::writeBytes; only on failure does `error` get SaveFailed and the writer's
// reason.
bool writePage(const QString &path, const QStringList &lines, QString *error)
{
    QString reason;
    if (TextCodec::writeBytes(path, EncodeCp932WithReferences(TextCodec::joinLines(lines)), &reason))
        return true;
    *error = SaveFailed + reason;
    return false;
}

// The folder of an export; an existing one is used again.
bool makeFolder(const QString &path, QString *error)
{
    // QDir::mkdir makes one level only, so `targetDir` must already exist; the message names the
    // folder in native separators.
    if (QFileInfo(path).isDir() || QDir().mkdir(path))
        return true;
    *error = QDir::toNativeSeparators(path) + FolderFailed;
    return false;
}

// The three recipe texts as ready cell markup; each stays empty when its file is missing or when
// readTexts stopped before reaching it.
struct TRecipeTexts {
    QString ingredients;
    QString method;
    QString comment;
};

bool readTexts(const QString &recipeDir, TRecipeTexts *texts, QString *error)
{
    // One list serves all three reads; ReadRecipeLines clears it first, so a missing later file
    // cannot inherit an earlier file's lines.
    QStringList lines;
    QString reason;
    // Read in the order method, ingredients, comment; the first failure stops with SaveFailed and
    // the reason, leaving the later texts empty.
    if (!ReadRecipeLines(recipeDir, RecipeFiles::MethodFile, &lines, &reason))
        return *error = SaveFailed + reason, false;
    // Only the method gets its digits in red.
    texts->method = PrepareHtmlText(lines, true);
    if (!ReadRecipeLines(recipeDir, RecipeFiles::IngredientsFile, &lines, &reason))
        return *error = SaveFailed + reason, false;
    texts->ingredients = PrepareHtmlText(lines, false);
    if (!ReadRecipeLines(recipeDir, RecipeFiles::CommentFile, &lines, &reason))
        return *error = SaveFailed + reason, false;
    texts->comment = PrepareHtmlText(lines, false);
    return true;
}

// A page or picture of a fresh export folder: written plainly, the folder
// is synced once at the end (nothing older is there to protect).
bool writeExportFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    const QByteArray name = QFile::encodeName(path);
    // O_TRUNC lets a file left by an export in the same second start over; the 0644 mode is
    // further narrowed by the process umask.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto fail = [&](int code) {
        *reason = qt_error_string(code) + QLatin1String(" (") + path + QLatin1Char(')');
        return false;
    };
    if (fd < 0)
        return fail(errno);
    // write may take fewer bytes than asked, so the loop continues from `done`; a call interrupted
    // by a signal (EINTR) is simply repeated.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that reports zero bytes would loop for ever, so it is reported as a full
            // disk (ENOSPC); the descriptor is closed before returning.
            const int code = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(code);
        }
        done += n;
    }
    // close can report a write error still pending, so its result counts as well.
    if (::close(fd) != 0)
        return fail(errno);
    return true;
}

// As writePage, but through writeExportFile, whose data is made durable only by syncFolder.
bool writeExportPage(const QString &path, const QStringList &lines, QString *error)
{
    QString reason;
    if (writeExportFile(path, EncodeCp932WithReferences(TextCodec::joinLines(lines)), &reason))
        return true;
    *error = SaveFailed + reason;
    return false;
}

// Everything written into the folder reaches the disk, with the folder's
// own entries.
bool syncFolder(const QString &folder, QString *error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs flushes the whole file system that holds the folder, pages and thumbnails included,
    // and fsync on the folder itself records its entries; errno is read into the message before
    // close could change it.
    if (fd < 0 || ::syncfs(fd) != 0 || ::fsync(fd) != 0) {
        *error = SaveFailed + qt_error_string(errno) + QLatin1String(" (") + QDir::toNativeSeparators(folder)
                 + QLatin1Char(')');
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Builds the thumbnail of `photoPath` and writes it to `target` as a quality-90 JPEG; a photo that
// cannot be decoded or encoded fails with its own path in the message.
bool writeThumbnail(const QString &photoPath, const QString &target, QString *error)
{
    QString reason;
    const QImage thumbnail = ReadHandheldThumbnail(photoPath, &reason);
    if (thumbnail.isNull()) {
        *error = SaveFailed + reason + QLatin1String(" (") + QDir::toNativeSeparators(photoPath) + QLatin1Char(')');
        return false;
    }
    QByteArray jpeg;
    // The JPEG is built in memory so writeExportFile gets it in one piece.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!thumbnail.save(&buffer, "JPEG", 90)) {
        *error = SaveFailed + QStringLiteral("JPEG に変換できません。(") + QDir::toNativeSeparators(photoPath)
                 + QLatin1Char(')');
        return false;
    }
    if (!writeExportFile(target, jpeg, &reason)) {
        *error = SaveFailed + reason;
        return false;
    }
    return true;
}

} // namespace

// Fourteen zero-padded digits in 24-hour time, so folder names sort by time; two exports within
// one second get the same name.
QString ExportFolderStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// Each line is escaped before "<br>" is added, so the added markup is never escaped. Example:
// lines "卵 2個" and "塩" give "卵 2個<br>塩<br>" and one CR LF; with `wrapDigits` the "2" becomes
// "<font color=\"#FF0000\">2</font>".
QString PrepareHtmlText(const QStringList &lines, bool wrapDigits)
{
    // An empty list gives an empty string, without the trailing CR LF.
    if (lines.isEmpty())
        return QString();
    QString s;
    for (const QString &line : lines)
        s += HtmlEscape(line) + QLatin1String("<br>");
    if (wrapDigits) {
        // Digit by digit from 0: the zeros of the colour inserted by the
        // first pass are never met again, since no later digit occurs in it.
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            const QString digit(QChar{d});
            s.replace(digit, QStringLiteral("<font color=\"#FF0000\">") + digit + QStringLiteral("</font>"));
        }
    }
    return s + QLatin1String("\r\n");
}

bool ReadRecipeLines(const QString &recipeDir, const QString &fileName, QStringList *lines, QString *error)
{
    QByteArray bytes;
    lines->clear();
    const RecipeFileRead read = ReadRecipeFile(recipeDir, fileName, &bytes, error);
    // Failed relies on ReadRecipeFile having filled `error`; only TooLarge builds its text here,
    // and only when `error` is given.
    switch (read) {
    case RecipeFileRead::Missing:
    case RecipeFileRead::NotRegular: // no file of the recipe, as the scan sees it
        return true;
    case RecipeFileRead::Failed:
        return false;
    case RecipeFileRead::TooLarge:
        if (error)
            *error = RecipeFileProblemText(read, JoinPath(recipeDir, fileName), MaxRecipeTextBytes);
        return false;
    case RecipeFileRead::Ok:
        break;
    }
    *lines = TextCodec::splitLines(TextCodec::decode(bytes).text);
    return true;
}

// `name` and `imageName` are escaped here, while `ingredients`, `method` and `comment` go in as
// they are, so they must already be cell markup such as PrepareHtmlText gives.
QStringList RecipeHtmlLines(const QString &name, const QString &ingredients, const QString &method,
                            const QString &comment, const QString &imageName)
{
    const QString n = HtmlEscape(name);
    QStringList l;
    l << QStringLiteral("<html>") << pad(9, QStringLiteral("<head>")) << charsetLine(18)
      << pad(18, QStringLiteral("<title>") + n + QStringLiteral("</title>")) << pad(9, QStringLiteral("</head>"))
      << pad(9, QStringLiteral("<body>")) << pad(18, QStringLiteral("<table>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<th colspan=2 bgcolor=\"#BBEEFF\"><font size=\"+2\">") + n
                     + QStringLiteral("</font></th>"))
      << pad(28, QStringLiteral("</tr>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<th align=\"left\" bgcolor=\"#EEEEEE\">") + ingredients + QStringLiteral("</th>"));
    // Without a photo the ingredients row has one cell only; the image name is escaped with quotes
    // because it sits inside a double-quoted attribute.
    if (!imageName.isEmpty())
        l << pad(35, QStringLiteral("<th align=\"center\" bgcolor=\"#EEEEEE\" width=\"10\"><img src=\"")
                         + HtmlEscape(imageName, true) + QStringLiteral("\" width=\"%1\"></th>").arg(PhotoWidth));
    l << pad(28, QStringLiteral("</tr>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<th colspan=2  align=\"left\" bgcolor=\"#EEEEFF\">") + method
                     + QStringLiteral("</th>"))
      << pad(28, QStringLiteral("</tr>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<th colspan=2  align=\"left\" bgcolor=\"#EEEEFF\">") + comment
                     + QStringLiteral("</th>"))
      << pad(28, QStringLiteral("</tr>")) << pad(18, QStringLiteral("</table>")) << pad(9, QStringLiteral("</body>"))
      << QStringLiteral("</html>");
    return l;
}

bool ExportRecipeHtml(const QString &recipeDir, const QString &name, const QString &targetDir,
                      const QDateTime &time, QString *error)
{
    TRecipeTexts texts;
    if (!readTexts(recipeDir, &texts, error))
        return false;
    QByteArray photo;
    QString reason;
    // The photo is read, with MaxRecipePictureBytes as its limit, before any folder exists, so a
    // failed read leaves nothing on disk.
    switch (ReadRecipeFile(recipeDir, RecipeFiles::PhotoFile, &photo, &reason, MaxRecipePictureBytes)) {
    case RecipeFileRead::Failed:
        *error = SaveFailed + reason;
        return false;
    case RecipeFileRead::TooLarge:
        *error = SaveFailed
                 + RecipeFileProblemText(RecipeFileRead::TooLarge, JoinPath(recipeDir, RecipeFiles::PhotoFile),
                                         MaxRecipePictureBytes);
        return false;
    case RecipeFileRead::Ok:
        break;
    case RecipeFileRead::Missing:
    case RecipeFileRead::NotRegular: // no photo, as the list shows it
        photo.clear();
        break;
    }

    const QString folder = JoinPath(targetDir, ExportFolderStamp(time));
    // A second export in the same second writes into the first one's folder;
    // only a folder made here is taken away again.
    const bool existed = QFileInfo(folder).isDir();
    if (!makeFolder(folder, error))
        return false;
    // Every failure after the folder exists ends here: a folder this call made is removed with its
    // contents, and one that was already there is left.
    const auto fail = [&] {
        if (!existed)
            QDir(folder).removeRecursively();
        return false;
    };
    // The photo is always stored as "Image.jpg" and the page points at that name; with no photo
    // bytes the page has no picture cell.
    const QString imageName = photo.isEmpty() ? QString() : QStringLiteral("Image.jpg");
    if (!imageName.isEmpty() && !TextCodec::writeBytes(JoinPath(folder, imageName), photo, &reason)) {
        *error = SaveFailed + reason;
        return fail();
    }
    // The page is written only after the photo succeeded.
    if (!writePage(JoinPath(folder, QStringLiteral("index.html")),
                   RecipeHtmlLines(name, texts.ingredients, texts.method, texts.comment, imageName), error))
        return fail();
    return true;
}

QImage ReadHandheldThumbnail(const QString &photoPath, QString *error)
{
    QImageReader reader(photoPath);
    // Auto-transform is off, so the thumbnail keeps the pixels as stored, any orientation tag left
    // unapplied.
    reader.setAutoTransform(false);
    // A JPEG is decoded at a half, a quarter or an eighth of its size on the
    // way, to twice the thumbnail at least, and the smooth scaling below
    // does the rest. Not for a sliver of a picture: the decoder's last,
    // partly empty block would weigh as much as a whole one.
    const QSize full = reader.size();
    if (full.isValid()) {
        // Example: a 4000×3000 JPEG has a 100×75 thumbnail, so it is decoded at 200×150 and
        // smoothed down. A 5000×40 strip has a 100×1 thumbnail, twice that is 2 high, under 32, so
        // it is read whole.
        const QSize twice = ThumbnailSize(full) * 2;
        if (twice.width() < full.width() && twice.height() < full.height() && twice.width() >= 32
            && twice.height() >= 32)
            reader.setScaledSize(twice);
    }
    const QImage photo = reader.read();
    if (photo.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    // A reader that cannot scale gives the whole picture.
    const QSize size = full.isValid() ? ThumbnailSize(full) : ThumbnailSize(photo.size());
    // The target comes from the full size when the reader knew it, since `photo` may be the
    // reduced decode; a picture already at that size is returned unscaled.
    if (photo.size() == size)
        return photo;
    return photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString HandheldPageName(int row)
{
    // Four zero-padded digits: row 7 gives "0007"; a row's page and thumbnail share this name.
    return QString::asprintf("%.4d", row);
}

// Integer division rounds down and no side falls below 1. Example: 640×480 gives 100×75, 480×640
// gives 75×100, 1000×5 gives 100×1, a square gives 100×100, and a size without area 1×1.
QSize ThumbnailSize(QSize photo)
{
    const int w = photo.width();
    const int h = photo.height();
    if (w <= 0 || h <= 0)
        return QSize(1, 1);
    if (w > h)
        return QSize(100, qMax(1, h * 100 / w));
    return QSize(qMax(1, w * 100 / h), 100);
}

// Opens the index up to its header row; HandheldIndexRow lines follow, then HandheldIndexTail
// closes the table and page.
QStringList HandheldIndexHead()
{
    QStringList l;
    l << QStringLiteral("<html>") << pad(3, QStringLiteral("<head>")) << charsetLine(11)
      << pad(11, QStringLiteral("<title>料理一覧</title>")) << pad(3, QStringLiteral("</head>"))
      << pad(3, QStringLiteral("<style>")) << pad(3, QStringLiteral("div{")) << pad(7, QStringLiteral("align:left;"))
      << pad(7, QStringLiteral("font-size : 11px;"))
      << pad(7, QStringLiteral("font-family : verdana, Helvetica, Arial;")) << pad(6, QStringLiteral("}"))
      << pad(3, QStringLiteral("</style>")) << pad(3, QStringLiteral("<body>"))
      << pad(11, QStringLiteral("<table width=\"450\" border=\"0\" cellspacing=\"1\" bgcolor=\"#999999\">"))
      << pad(23, QStringLiteral("<tr bgcolor=\"#EEEEEE\">")) << pad(31, QStringLiteral("<th><div>No</div></th>"))
      << pad(31, QStringLiteral("<th><div>料理名</div></th>")) << pad(31, QStringLiteral("<th><div>種類</div></th>"))
      << pad(31, QStringLiteral("<th><div>量</div></th>")) << pad(23, QStringLiteral("</tr>"));
    return l;
}

QStringList HandheldIndexRow(int row, const THandheldRow &recipe)
{
    QStringList l;
    // Row colours alternate by parity, the number column shows the 0-based row, and the name links
    // to that row's page, e.g. row 3 to "0003.html".
    l << pad(23, row % 2 == 0 ? QStringLiteral("<tr bgcolor=\"#FCFFE3\">") : QStringLiteral("<tr bgcolor=\"#FFFFEE\">"))
      << pad(31, QStringLiteral("<td align=\"right\"><div>") + QString::number(row) + QStringLiteral("</div></td>"))
      << pad(31, QStringLiteral("<td><div><A HREF=\"") + HandheldPageName(row) + QStringLiteral(".html\">")
                     + HtmlEscape(recipe.Caption) + QStringLiteral("</A></div></td>"))
      << pad(31, QStringLiteral("<td><div>") + HtmlEscape(recipe.Kind) + QStringLiteral("</div></td>"))
      << pad(31, QStringLiteral("<td><div>") + HtmlEscape(recipe.Amount) + QStringLiteral("</div></td>"))
      << pad(23, QStringLiteral("</tr>"));
    return l;
}

QStringList HandheldIndexTail()
{
    return {pad(11, QStringLiteral("</table>")), pad(3, QStringLiteral("</body>")), QStringLiteral("</html>")};
}

// `ingredients`, `method` and `comment` go in unescaped, as prepared markup; the thumbnail cell
// points at the row's "NNNN.jpg", the name ExportHandheldHtml writes it under.
QStringList HandheldRecipeLines(int row, int rowCount, const QString &name, const QString &ingredients,
                                const QString &method, const QString &comment, bool hasThumbnail)
{
    const QString n = HtmlEscape(name);
    const QString k = HandheldPageName(row);
    QStringList l;
    l << QStringLiteral("<html>") << pad(9, QStringLiteral("<head>")) << charsetLine(18)
      << pad(18, QStringLiteral("<title>") + n + QStringLiteral("</title>")) << pad(9, QStringLiteral("</head>"))
      << pad(9, QStringLiteral("<body>"))
      << pad(18, QStringLiteral("<font size=\"-1\"><A HREF=\"index.html\">戻る</A></font>"))
      << pad(18, QStringLiteral("<table width=\"450\">")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<th colspan=2 bgcolor=\"#BBEEFF\"><font size=\"-1\">") + n
                     + QStringLiteral("</font></th>"))
      << pad(28, QStringLiteral("</tr>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<td align=\"left\" bgcolor=\"#EEEEEE\"><font size=\"-1\">") + ingredients
                     + QStringLiteral("</font></td>"));
    if (hasThumbnail)
        l << pad(35, QStringLiteral("<td align=\"center\" bgcolor=\"#EEEEEE\" width=\"80\"><img width=\"80\" src=\"")
                         + k + QStringLiteral(".jpg\"></td>"));
    l << pad(28, QStringLiteral("</tr>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<td colspan=2  align=\"left\" bgcolor=\"#EEEEFF\"><font size=\"-1\">") + method
                     + QStringLiteral("</font></td>"))
      << pad(28, QStringLiteral("</tr>")) << pad(28, QStringLiteral("<tr>"))
      << pad(35, QStringLiteral("<td colspan=2  align=\"left\" bgcolor=\"#EEEEFF\"><font size=\"-1\">") + comment
                     + QStringLiteral("</font></td>"))
      << pad(28, QStringLiteral("</tr>")) << pad(18, QStringLiteral("</table>"));
    // Links appear only with more than one row: the first page gets only 次へ, the last only 前へ, the
    // others both joined by "/".
    if (rowCount > 1) {
        const QString open = QStringLiteral("<font size=\"-1\"><A HREF=\"");
        const QString previous = open + HandheldPageName(row - 1) + QStringLiteral(".html\">前へ</A></font>");
        const QString next = open + HandheldPageName(row + 1) + QStringLiteral(".html\">次へ</A></font>");
        if (row == 0)
            l << pad(18, next);
        else if (row == rowCount - 1)
            l << pad(18, previous);
        else
            l << pad(18, previous + QLatin1Char('/') + next);
    }
    l << pad(9, QStringLiteral("</body>")) << QStringLiteral("</html>");
    return l;
}

bool ExportHandheldHtml(const QList<THandheldRow> &rows, const QString &targetDir, const QDateTime &time,
                        const std::function<void(int)> &progress, QString *error)
{
    // An empty list fails before any folder is made.
    if (rows.isEmpty()) {
        *error = QStringLiteral("表示されているレシピがありません。");
        return false;
    }
    const QString folder = JoinPath(targetDir, QStringLiteral("PSP_COOK_") + ExportFolderStamp(time));
    // An existing folder with the same stamp is reused and its files overwritten.
    if (!makeFolder(folder, error))
        return false;
    QStringList index = HandheldIndexHead();
    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        // Progress is reported on odd rows only, before that row is written: rows 1, 3, 5 and so
        // on.
        if (i % 2 == 1 && progress)
            progress(i);
        const THandheldRow &row = rows.at(i);
        const QString k = HandheldPageName(i);
        TRecipeTexts texts;
        bool thumbnail = false;
        // A recipe whose folder has gone keeps its row and number; its page
        // shows the name alone.
        if (QFileInfo(row.recipeDir).isDir()) {
            // The photo file is looked up in any letter case; a match that is not a regular file
            // gives no thumbnail.
            const QString photo = FindFileNoCase(row.recipeDir, RecipeFiles::PhotoFile);
            if (!photo.isEmpty() && QFileInfo(photo).isFile()) {
                // Any failure returns at once: files already written stay, and the folder is not
                // synced.
                if (!writeThumbnail(photo, JoinPath(folder, k + QStringLiteral(".jpg")), error))
                    return false;
                thumbnail = true;
            }
            if (!readTexts(row.recipeDir, &texts, error))
                return false;
        }
        if (!writeExportPage(JoinPath(folder, k + QStringLiteral(".html")),
                       HandheldRecipeLines(i, n, row.Caption, texts.ingredients, texts.method, texts.comment,
                                           thumbnail),
                       error))
            return false;
        // A row joins the index only after its page is written, so the index never links a page
        // that failed.
        index += HandheldIndexRow(i, row);
    }
    index += HandheldIndexTail();
    // The folder is synced only after the index is written; a failed index write skips the sync.
    return writeExportPage(JoinPath(folder, QStringLiteral("index.html")), index, error) && syncFolder(folder, error);
}
