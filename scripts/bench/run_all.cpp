// One table of the program's speed on generated collections, each figure
// beside a floor measured in the same run: medians of five or more, warm
// cache, the load average before and after.
//
//   start-up      the built program started as a process on the collection
//                 (--data-dir), until its painted main window answers (it
//                 prints a line when UL_REPORT_READY is set); floor:
//                 run_all_floor, Qt alone reading the same files with plain
//                 calls and showing the names in a list view. Also the
//                 resident memory of both at that moment.
//   refresh       rescan, refill and sort of the list (F5); floor: the
//                 plain reads and a list model reset.
//   refinement    "玉ねぎ 塩" over the ingredients and the refill; floor: two
//                 plain case-insensitive searches per recipe and a reset.
//   sort          the list by calories and by name; floor: a stable sort
//                 of the values (collation keys for names) and a reorder.
//   classification the tree of the listed recipes; floor: the names put
//                 in maps by group, kind and amount.
//   exports       (once, 100 recipes with 1600 x 1200 photos) the handheld
//                 pages; "was": each photo decoded whole and every file
//                 synced, as before; floor: scaled reads, plain writes.
//                 The ".ulr" export of a recipe with a 1.2 MB photo and one
//                 character outside Shift_JIS; "was": the document encoded
//                 character by character; floor: one plain encode and
//                 write. Its import; floor: read, decode, one XML pass,
//                 the photo decoded, four plain writes.
//   long method   (once) a recipe whose method has 6,400 lines like
//                 "1. 砂糖 大さじ2と水200ccを入れて10分煮る" opened into the
//                 recipe panes with the digit and emphasis colouring, laid
//                 out to the end; floor: the file read and decoded into a
//                 QPlainTextEdit with a highlighter colouring the digits.
//   list reply    the sharing server's answer to GET_COOK_LIST; floor: the
//                 names joined and encoded.
//   thumbnails    (once) the strip's pictures of the 100 export photos;
//                 floor: each read scaled to its size by Qt.
//   feed parse    (once) an RSS 2.0 feed of 2,000 articles read into
//                 articles; floor: one QXmlStreamReader pass taking title,
//                 link, date and description.
//   create ...    one recipe created, renamed, given attributes, deleted:
//                 disk, catalogue and list with the sort, repainted; "was"
//                 is the same change with the whole list refilled and
//                 sorted again, as before; floor: the same disk change with
//                 plain calls and one row in, moved or out of a plain model.
//
// Usage: run_all [N ...] [exports] (default 1000 10000 50000; "exports"
// alone runs only the exports). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise. Expects UmamiLedger and run_all_floor
// where the build put them (UL_PROGRAM, UL_FLOOR_PROGRAM override). The
// 50,000 row takes several minutes on two busy cores: give sizes to skip it.

#include "collection.h"
#include "base/base64.h"
#include "base/options.h"
#include "exchange/exchangetext.h"
#include "exchange/htmlexport.h"
#include "exchange/mailfile.h"
#include "feeds/feedparse.h"
#include "list/classtree.h"
#include "list/thumbnails.h"
#include "share/shareprotocol.h"
#include "recipe/recipepanes.h"
#include "list/columnset.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"
#include "list/refinement.h"
#include "store/catalogscan.h"
#include "store/catalogue.h"
#include "store/iconlists.h"
#include "store/recipecreate.h"
#include "store/recipedelete.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"
#include "store/statusfile.h"

#include <QAbstractListModel>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextEdit>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QApplication>
#include <QCollator>
#include <QCollatorSortKey>
#include <QDomDocument>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Rounds per measure; with 5 runs the median is index 2 of the sorted runs.
constexpr int Rounds()
{
    return 5;
}

// Sorts a copy and returns the upper middle value for an even count. With no values it returns 0,
// which measureStart gets when every start in it failed.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Elapsed milliseconds, with the fraction kept from the nanosecond count.
double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Prints one table row. The ratio is program / floor, or 0 when the floor is 0; the was column
// stays blank unless was is 0 or more, so -1 marks a measure with no former path. Program 12.0 and
// floor 4.0 print a ratio of 3.00.
void row(int n, const char *what, double program, double floor, double was = -1, const char *note = "")
{
    std::printf("| %6d | %-16s | %9.1f | %9.1f | %5.2f |", n, what, program, floor, floor > 0 ? program / floor : 0.0);
    if (was >= 0)
        std::printf(" %9.1f |", was);
    else
        std::printf(" %9s |", "");
    std::printf(" %s\n", note);
    // Flushes after every row, so a long run shows each figure as soon as it is measured.
    std::fflush(stdout);
}

// ---- the floors' own pieces ----

class PlainModel : public QAbstractListModel {
public:
    // The rows in display order; every change below goes through the matching begin and end calls,
    // so an attached view follows it.
    QStringList names;
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(names.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(names.at(index.row())) : QVariant();
    }
    // Takes the list by value and moves it in, replacing every row in one reset.
    void reset(QStringList n)
    {
        beginResetModel();
        names = std::move(n);
        endResetModel();
    }
    void insertAt(int at, const QString &name)
    {
        beginInsertRows({}, at, at);
        names.insert(at, name);
        endInsertRows();
    }
    void removeAt(int at)
    {
        beginRemoveRows({}, at, at);
        names.removeAt(at);
        endRemoveRows();
    }
    // beginMoveRows wants the row before which the moved row lands, so a downward move passes to +
    // 1: moving row 2 to 5 passes 6, while QList::move takes the final index 5. The early return
    // on from == to avoids a move that beginMoveRows rejects.
    void moveTo(int from, int to)
    {
        if (from == to || !beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
            return;
        names.move(from, to);
        endMoveRows();
    }
};

// Reads the file to its end in 16 KB chunks, replacing buffer's contents; it returns false only
// when open fails, and a read error just ends the loop.
bool readWhole(const std::string &path, std::string &buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    buffer.clear();
    char chunk[16384];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
        buffer.append(chunk, size_t(n));
    ::close(fd);
    return true;
}

// Names and ingredient texts (decoded) of every recipe, with plain calls.
struct PlainCatalogue {
    QStringList names;
    QStringList ingredients;
};

// Lists cook with readdir, skipping names that start with a dot, and keeps each folder's name and
// decoded ingredient text in readdir's order, unsorted.
PlainCatalogue plainScan(const std::string &cook)
{
    PlainCatalogue out;
    std::string buffer;
    if (DIR *dir = ::opendir(cook.c_str())) {
        while (dirent *e = ::readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string folder = cook + "/" + e->d_name;
            // Status.txt is read only for its cost: the next read replaces the buffer.
            readWhole(folder + "/Status.txt", buffer);
            readWhole(folder + "/材料.txt", buffer);
            // Ingredients and names stay index-aligned, so entry i of each belongs to the same
            // folder.
            out.ingredients.append(TextCodec::decodeCp932(QByteArray::fromStdString(buffer)));
            out.names.append(QString::fromUtf8(e->d_name));
        }
        ::closedir(dir);
    }
    return out;
}

// ---- whole-process start ----

struct Started {
    double ms = 0;
    double rssMb = 0;
    bool ok = false;
};

// Reads the VmRSS line of /proc/<pid>/status, which is in kB, and returns MB: "VmRSS:   51200 kB"
// gives 50.0. Returns 0 when the file or the line is missing.
double residentMb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Starts program with args and times it until its standard output contains the ready line, then
// reads its resident memory, kills it and waits for it. ok stays false if the process never starts
// or the line never comes.
Started startProcess(const QString &program, const QStringList &args, const QString &scratch)
{
    Started s;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Asks the program to print its ready line; the floor program prints it without being asked.
    env.insert(QStringLiteral("UL_REPORT_READY"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A private temp folder: no running copy of the program is found there.
    env.insert(QStringLiteral("TMPDIR"), scratch);
    // Both folder variables point into scratch, which measureStart removes at the end of each
    // round.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch);
    p.setProcessEnvironment(env);
    // Standard error is kept apart, so only standard output is searched for the ready line.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return s;
    QByteArray out;
    // Output can arrive in pieces, so it is accumulated and searched again after each read; two
    // minutes without output ends the loop.
    while (!out.contains("window answering")) {
        if (!p.waitForReadyRead(120000))
            break;
        out += p.readAllStandardOutput();
    }
    // The time is taken either when the line is seen or when the wait fails; ok tells the two
    // apart.
    s.ms = ms(t);
    s.ok = out.contains("window answering");
    // Memory is read while the process still runs, right after it reported ready.
    s.rssMb = residentMb(p.processId());
    p.kill();
    p.waitForFinished(10000);
    return s;
}

struct StartFigures {
    double program = 0, floor = 0, programMb = 0, floorMb = 0;
};

// Starts the program and then the floor in each round, so both meet much the same load and cache.
// A round where either fails is dropped from all four series, which keeps them aligned.
StartFigures measureStart(const QString &program, const QString &floorProgram, const QString &dataDir, int rounds)
{
    std::vector<double> a, b, am, bm;
    for (int r = 0; r < rounds; ++r) {
        QTemporaryDir scratch;
        // The program gets the data folder as an option; the floor takes it as its only argument.
        const Started p = startProcess(program, {QStringLiteral("--data-dir=") + dataDir}, scratch.path());
        const Started f = startProcess(floorProgram, {dataDir}, scratch.path());
        if (!p.ok || !f.ok) {
            std::fprintf(stderr, "a start did not answer (%s)\n", p.ok ? "floor" : "program");
            continue;
        }
        a.push_back(p.ms);
        b.push_back(f.ms);
        am.push_back(p.rssMb);
        bm.push_back(f.rssMb);
    }
    return {median(a), median(b), median(am), median(bm)};
}

// A non-empty environment variable overrides the path compiled into the build.
QString builtOrSet(const char *env, const char *built)
{
    const QString set = qEnvironmentVariable(env);
    return set.isEmpty() ? QString::fromUtf8(built) : set;
}


// ---- exports, once ----

// The page and thumbnail writes as they were: each file through the
// program's safe writer (synced), the photo decoded whole.
QByteArray referencesOneByOne(QStringView text)
{
    QByteArray out;
    // Encodes one code point at a time, taking a surrogate pair as one. The code treats a "?"
    // result for anything but "?" itself as a character with no encoding and writes a numeric
    // reference instead: U+2713 becomes "&#10003;". An unpaired surrogate stays "?".
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QStringView one = text.sliced(i, n);
        const QByteArray bytes = TextCodec::encodeCp932(one);
        if (bytes == "?" && one != u"?") {
            const char32_t code = n == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
            out += QChar::isSurrogate(code) ? QByteArray("?") : "&#" + QByteArray::number(uint(code)) + ';';
        } else {
            out += bytes;
        }
        // Steps past the low surrogate of a pair; the loop's ++i then moves to the next character.
        i += n - 1;
    }
    return out;
}

// Writes through bench::writeFile, with the path in the file system's encoding and no sync.
bool plainWrite(const QString &path, const QByteArray &bytes)
{
    return bench::writeFile(QFile::encodeName(path).toStdString(), bytes);
}

// Builds 100 recipe folders that share one JPEG, then prints rows for the handheld export against
// its former path and a floor, the .ulr export and import, thumbnails and a feed parse. It returns
// 1 at the first failure.
int measureExports()
{
    constexpr int Recipes = 100;
    QTemporaryDir data;
    const QString cook = data.filePath(QStringLiteral("Cook"));
    QDir().mkpath(cook);
    // One camera-sized photo (about 1 MB), the same in every recipe.
    QImage image(1600, 1200, QImage::Format_RGB32);
    // The pattern varies with x and y rather than being one flat colour, so the JPEG is large and
    // costly to decode.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        image.save(&b, "JPEG", 90);
    }
    // Each row carries a name, a kind, an amount and the folder the export reads from.
    QList<THandheldRow> rows;
    const QByteArray ingredients = TextCodec::encodeCp932(QStringLiteral("豚肉　200g\r\n玉ねぎ　1個\r\n"));
    for (int i = 0; i < Recipes; ++i) {
        const QString name = QStringLiteral("料理%1").arg(i, 3, 10, QLatin1Char('0'));
        const QString dir = cook + QLatin1Char('/') + name;
        QDir().mkpath(dir);
        plainWrite(dir + QStringLiteral("/写真.jpg"), jpeg);
        plainWrite(dir + QStringLiteral("/材料.txt"), ingredients);
        // The method file holds the same bytes as the ingredients; its content plays no part in
        // the timings.
        plainWrite(dir + QStringLiteral("/方法.txt"), ingredients);
        rows.append({name, QStringLiteral("主菜"), QStringLiteral("2人前"), dir});
    }
    std::vector<double> program, floor, was;
    for (int r = 0; r < Rounds(); ++r) {
        // A new output folder each round, so no export writes over the previous round's files.
        QTemporaryDir out;
        QString error;
        QElapsedTimer t;
        t.start();
        // On failure the comma expression prints the message and makes the function return 1.
        if (!ExportHandheldHtml(rows, out.path(), QDateTime::currentDateTime(), {}, &error))
            return std::fprintf(stderr, "export failed: %s\n", qPrintable(error)), 1;
        program.push_back(ms(t));

        // Was: whole decode and a synced write per file.
        t.restart();
        const QString wasDir = out.filePath(QStringLiteral("was"));
        QDir().mkpath(wasDir);
        for (int i = 0; i < Recipes; ++i) {
            // Each file goes through TextCodec::writeBytes, the same writer whose cost the .ulr
            // note reports separately.
            const QImage photo = QImage(rows.at(i).recipeDir + QStringLiteral("/写真.jpg"));
            const QImage thumb = photo.scaled(ThumbnailSize(photo.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QByteArray bytes;
            QBuffer b(&bytes);
            b.open(QIODevice::WriteOnly);
            thumb.save(&b, "JPEG", 90);
            TextCodec::writeBytes(wasDir + QStringLiteral("/%1.jpg").arg(i), bytes);
            QFile f(rows.at(i).recipeDir + QStringLiteral("/材料.txt"));
            f.open(QIODevice::ReadOnly);
            TextCodec::writeBytes(wasDir + QStringLiteral("/%1.html").arg(i), f.readAll());
        }
        was.push_back(ms(t));

        // Floor: scaled reads, plain writes, nothing synced.
        t.restart();
        const QString floorDir = out.filePath(QStringLiteral("floor"));
        QDir().mkpath(floorDir);
        for (int i = 0; i < Recipes; ++i) {
            // Asks the reader for the thumbnail size up front, so decoding can skip building the
            // full-size image.
            QImageReader reader(rows.at(i).recipeDir + QStringLiteral("/写真.jpg"));
            reader.setScaledSize(ThumbnailSize(reader.size()));
            const QImage thumb = reader.read();
            QByteArray bytes;
            QBuffer b(&bytes);
            b.open(QIODevice::WriteOnly);
            thumb.save(&b, "JPEG", 90);
            plainWrite(floorDir + QStringLiteral("/%1.jpg").arg(i), bytes);
            QFile f(rows.at(i).recipeDir + QStringLiteral("/材料.txt"));
            f.open(QIODevice::ReadOnly);
            plainWrite(floorDir + QStringLiteral("/%1.html").arg(i), f.readAll());
        }
        floor.push_back(ms(t));
    }
    // Each figure is the median of the five rounds.
    row(Recipes, "handheld export", median(program), median(floor), median(was), "100 pages with thumbnails");

    // ".ulr": a recipe with the photo and one character outside Shift_JIS.
    TMailRecipe recipe;
    recipe.Kind = QStringLiteral("主菜");
    recipe.Material = QStringLiteral("豚肉　200g\r\n玉ねぎ　1個\r\n");
    recipe.Method = QStringLiteral("1. 炒める ✓\r\n2. 煮る\r\n");
    recipe.Picture = Base64Encode(jpeg);
    program.clear();
    floor.clear();
    was.clear();
    // import and importFloor time the import side; writing keeps the write part of the program's
    // export for the note.
    std::vector<double> import, importFloor, writing;
    QTemporaryDir out;
    for (int r = 0; r < Rounds(); ++r) {
        QElapsedTimer t;
        t.start();
        // Each round names its own file, so the import of round r reads the file written just
        // before it.
        const QString file = out.filePath(QStringLiteral("料理%1.ulr").arg(r));
        const QByteArray document = BuildMailFile(recipe);
        // The build time is kept so the write can be separated out: program records build plus
        // write, writing records the write alone.
        const double built = ms(t);
        TextCodec::writeBytes(file, document);
        program.push_back(ms(t));
        writing.push_back(ms(t) - built);

        // The same document text encoded whole, written plainly.
        const QString text = QStringLiteral("<root>") + recipe.Material + recipe.Method + recipe.Picture
                             + QStringLiteral("</root>");
        t.restart();
        // The floor wraps the same fields in one root element and encodes that whole text in one
        // call.
        plainWrite(out.filePath(QStringLiteral("floor.ulr")), TextCodec::encodeCp932(text));
        floor.push_back(ms(t));
        t.restart();
        // The former path: the same text with each character encoded on its own, written by the
        // program's writer.
        TextCodec::writeBytes(out.filePath(QStringLiteral("was.ulr")), referencesOneByOne(text));
        was.push_back(ms(t));

        // Import into the collection, then the floor of it.
        t.restart();
        // Imports the file just written into the collection, with an empty catalogue.
        const TMailImport imported = ImportMailFile(cook, TCookItems(), file);
        import.push_back(ms(t));
        if (imported.outcome != MailImportOutcome::Imported)
            return std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.message)), 1;
        t.restart();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        // Floor import: decode, one pass that takes the Picture element's text, a Base64 decode,
        // and four plain writes into its own folder for the round.
        const QString decoded = TextCodec::decodeCp932(f.readAll());
        QXmlStreamReader xml(decoded);
        QString picture;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Picture")
                picture = xml.readElementText();
        const QByteArray photo = Base64Decode(picture);
        const QString dir = cook + QStringLiteral("/floor%1").arg(r);
        QDir().mkpath(dir);
        plainWrite(dir + QStringLiteral("/写真.jpg"), photo);
        plainWrite(dir + QStringLiteral("/材料.txt"), ingredients);
        plainWrite(dir + QStringLiteral("/方法.txt"), ingredients);
        // Status.txt gets the ingredient bytes; only the cost of the write matters here.
        plainWrite(dir + QStringLiteral("/Status.txt"), ingredients);
        importFloor.push_back(ms(t));
    }
    char note[160];
    std::snprintf(note, sizeof note, "1.2 MB photo, one character outside Shift_JIS; the safe write (synced) %.1f ms of it",
                  median(writing));
    row(1, ".ulr export", median(program), median(floor), median(was), note);
    row(1, ".ulr import", median(import), median(importFloor));

    // Thumbnails of the same photos.
    program.clear();
    floor.clear();
    for (int r = 0; r < Rounds(); ++r) {
        QElapsedTimer t;
        t.start();
        // Thumbnails::Load on each of the 100 photos; a null image ends the run with 1.
        for (const THandheldRow &recipe : std::as_const(rows))
            if (Thumbnails::Load(recipe.recipeDir + QStringLiteral("/写真.jpg")).isNull())
                return std::fprintf(stderr, "thumbnail failed\n"), 1;
        program.push_back(ms(t));
        t.restart();
        for (const THandheldRow &recipe : std::as_const(rows)) {
            QImageReader reader(recipe.recipeDir + QStringLiteral("/写真.jpg"));
            // The floor asks the reader for the same fitted size, so both sides produce pictures
            // of the same dimensions.
            reader.setScaledSize(Thumbnails::FittedSize(reader.size()));
            if (reader.read().isNull())
                return 1;
        }
        floor.push_back(ms(t));
    }
    row(Recipes, "thumbnails", median(program), median(floor), -1, "1600 x 1200 photos");

    // A feed.
    QString feed = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel>"
                                  "<title>料理</title><link>http://127.0.0.1/</link><description>d</description>");
    // 2000 items whose minutes cycle from 00 to 59, each with an HTML description escaped as text.
    for (int i = 0; i < 2000; ++i)
        feed += QStringLiteral("<item><title>今日の献立 %1</title><link>http://127.0.0.1/%1</link>"
                               "<pubDate>Sun, 13 Dec 2026 09:%2:00 +0900</pubDate>"
                               "<description>&lt;p&gt;鶏肉と玉ねぎの煮物 %1&lt;/p&gt;&lt;p&gt;二段落目&lt;/p&gt;</description></item>")
                    .arg(i)
                    .arg(i % 60, 2, 10, QLatin1Char('0'));
    feed += QStringLiteral("</channel></rss>");
    const QByteArray feedBytes = feed.toUtf8();
    program.clear();
    floor.clear();
    for (int r = 0; r < Rounds(); ++r) {
        QElapsedTimer t;
        t.start();
        QDomDocument doc;
        // The program's time includes building the DOM from the bytes, since ReadFeedArticles
        // takes a document.
        doc.setContent(feedBytes);
        const TFeedArticles articles = ReadFeedArticles(doc);
        program.push_back(ms(t));
        t.restart();
        QXmlStreamReader xml(feedBytes);
        QStringList fields;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement
                && (xml.name() == u"title" || xml.name() == u"link" || xml.name() == u"pubDate"
                    || xml.name() == u"description"))
                fields.append(xml.readElementText());
        floor.push_back(ms(t));
        // Four fields per item give at least 8000 for 2000 items; fewer would mean the floor did
        // less than the program.
        if (fields.size() < 8000)
            return std::fprintf(stderr, "the feed floor read too little\n"), 1;
    }
    row(2000, "feed parse", median(program), median(floor), -1, "articles, RSS 2.0");
    return 0;
}

// ---- a long method, once ----

class DigitHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // Colours each run of digits in the block red: for "12. x 200cc" it formats start 0 length 2
    // and start 6 length 3.
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat red;
        red.setForeground(Qt::red);
        for (qsizetype i = 0; i < text.size();) {
            if (!text.at(i).isDigit()) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && text.at(end).isDigit())
                ++end;
            setFormat(int(i), int(end - i), red);
            i = end;
        }
    }
};

// Writes a recipe whose method has 6400 lines, opens it in the recipe panes with number colouring
// and emphasis on, and times that against a plain text edit with DigitHighlighter, over five
// rounds each.
int measureLongMethod()
{
    constexpr int Lines = 6400;
    QTemporaryDir data;
    const QString cook = data.filePath(QStringLiteral("Cook"));
    TCookItem item;
    item.Caption = QStringLiteral("長い作り方");
    const QString dir = cook + QLatin1Char('/') + item.Caption;
    QDir().mkpath(dir);
    QString method;
    // Lines are numbered from 1, so the numbers grow to four digits and every line holds several
    // digit runs.
    for (int i = 1; i <= Lines; ++i)
        method += QStringLiteral("%1. 砂糖 大さじ2と水200ccを入れて10分煮る\r\n").arg(i);
    plainWrite(dir + QStringLiteral("/材料.txt"), TextCodec::encodeCp932(QStringLiteral("砂糖　大さじ2\r\n水　200cc\r\n")));
    plainWrite(dir + QStringLiteral("/方法.txt"), TextCodec::encodeCp932(method));

    TOptions options;
    options.m_USE_NUMBERCOLOR = true;
    options.m_USE_EMPHASIS = true;
    TIconLists icons;
    icons.loadBuiltIn();
    TRecipePanes panes(options, icons);
    panes.resize(420, 700);
    panes.show();
    panes.SetRecipeSelected(true);
    QPlainTextEdit plainEdit;
    plainEdit.resize(420, 700);
    plainEdit.show();
    // The first show and paint of both widgets happen before any timing.
    QApplication::processEvents();
    std::vector<double> program, floor;
    for (int r = 0; r < Rounds(); ++r) {
        QElapsedTimer t;
        t.start();
        panes.Open(item, cook);
        // documentSize() finishes the layout that setPlainText leaves to a timer.
        panes.memFoodstuff->document()->documentLayout()->documentSize();
        panes.MemoHow->document()->documentLayout()->documentSize();
        QApplication::processEvents();
        program.push_back(ms(t));

        // Empties the edit and deletes the previous highlighter before the timer starts, so each
        // round starts from the same state and the document never carries two highlighters.
        plainEdit.setPlainText(QString());
        delete plainEdit.document()->findChild<DigitHighlighter *>();
        QApplication::processEvents();
        t.restart();
        QFile f(dir + QStringLiteral("/方法.txt"));
        f.open(QIODevice::ReadOnly);
        plainEdit.setPlainText(TextCodec::decodeCp932(f.readAll()));
        // The processEvents inside the timed span lets work left pending by the text and the new
        // highlighter run before the time is taken.
        new DigitHighlighter(plainEdit.document());
        plainEdit.document()->documentLayout()->documentSize();
        QApplication::processEvents();
        floor.push_back(ms(t));
    }
    row(Lines, "long method", median(program), median(floor), -1, "lines; opened with its colouring");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    bool exportsOnly = false;
    // Every argument other than "exports" is read as a collection size; one that is not a number
    // becomes 0.
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "exports")
            exportsOnly = true;
        else
            sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    }
    // "exports" alone leaves sizes empty, which skips the per-size rows; the exports and the long
    // method run at the end either way.
    if (sizes.empty() && !exportsOnly)
        sizes = {1000, 10000, 50000};
    // UL_PROGRAM_FILE and UL_FLOOR_FILE are paths fixed when the benchmark is built.
    const QString program = builtOrSet("UL_PROGRAM", UL_PROGRAM_FILE);
    const QString floorProgram = builtOrSet("UL_FLOOR_PROGRAM", UL_FLOOR_FILE);
    const TIconTables icons = bench::collectionIcons();

    std::printf("%s\n\n", bench::loadText().c_str());
    std::printf("| recipes | measure | program ms | floor ms | ratio | was ms | note\n");
    std::printf("|---:|---|---:|---:|---:|---:|---|\n");

    // The program on an empty collection: what the recipes add to its memory.
    double emptyMb = 0;
    // Three starts on an empty collection give the baseline subtracted in the memory note; skipped
    // when only the exports run.
    if (!sizes.empty()) {
        QTemporaryDir data;
        QDir().mkpath(data.filePath(QStringLiteral("Cook")));
        // Only the program's memory is kept from this measure.
        emptyMb = measureStart(program, floorProgram, data.path(), 3).programMb;
    }

    for (int n : sizes) {
        QTemporaryDir data;
        const QString cookDir = data.filePath(QStringLiteral("Cook"));
        // makeCollection fails on an existing folder, and the fresh temporary directory gives it a
        // new Cook path.
        if (!data.isValid() || !bench::makeCollection(cookDir.toStdString(), n)) {
            std::fprintf(stderr, "cannot create the collection of %d recipes\n", n);
            return 1;
        }

        {
            const StartFigures s = measureStart(program, floorProgram, data.path(), Rounds());
            row(n, "start-up", s.program, s.floor);
            char note[160];
            // Memory per recipe over the empty baseline: 120 MB for the program, 80 MB empty and n
            // = 10000 give (120 − 80) × 1024 / 10000 = 4.10 KB.
            std::snprintf(note, sizeof note, "resident MB, program / floor; %.2f KB per recipe over the empty program's %.1f MB",
                          (s.programMb - emptyMb) * 1024.0 / n, emptyMb);
            row(n, "memory (MB)", s.programMb, s.floorMb, -1, note);
        }

        TCookItems items;
        QString error;
        // The scan must find exactly n recipes, or every later figure would count a different
        // collection.
        if (!ScanCookFolder(cookDir, icons, items, &error) || items.size() != n) {
            std::fprintf(stderr, "scan failed: %s\n", qPrintable(error));
            return 1;
        }
        // The list as the main window has it.
        TOptions options;
        TIconLists lists;
        lists.loadBuiltIn();
        TRecipeListPanel panel(items, options, lists);
        panel.fColumnDatas = ColumnSet::Defaults();
        // Turns the calorie column on, then counts the shown columns before it to get its position
        // for the clicks below: with two shown columns ahead of it, calorieColumn is 2.
        for (TColumnData &c : panel.fColumnDatas)
            if (c.Caption == QStringLiteral("カロリー"))
                c.Use = true;
        int calorieColumn = 0;
        for (const TColumnData &c : panel.fColumnDatas) {
            if (c.Caption == QStringLiteral("カロリー"))
                break;
            calorieColumn += c.Use ? 1 : 0;
        }
        panel.BuildListColumns();
        panel.tbtnReportClick(0);
        panel.resize(900, 700);
        panel.show();
        panel.SetCookItems(-1);
        QApplication::processEvents();

        PlainModel plain;
        QTreeView plainView;
        plainView.setUniformRowHeights(true);
        plainView.setRootIsDecorated(false);
        plainView.setModel(&plain);
        plainView.resize(900, 700);
        plainView.show();
        // Repaints at once and drains the event queue, so each timing includes the painting it
        // causes.
        const auto paint = [](QWidget &w) {
            w.repaint();
            QApplication::processEvents();
        };

        // Refresh.
        {
            std::vector<double> a, b;
            for (int r = 0; r < Rounds(); ++r) {
                QElapsedTimer t;
                t.start();
                // The program rescans into the same items, refills and sorts again; the floor
                // rescans with plain calls and resets the model.
                ScanCookFolder(cookDir, icons, items, &error);
                panel.SetCookItems(-1);
                panel.ReapplySort();
                paint(panel);
                a.push_back(ms(t));
                t.restart();
                plain.reset(plainScan(cookDir.toStdString()).names);
                paint(plainView);
                b.push_back(ms(t));
            }
            row(n, "refresh", median(a), median(b));
        }

        // Refinement.
        const PlainCatalogue kept = plainScan(cookDir.toStdString());
        {
            // The kept plain scan, taken outside any timing, feeds the floors of the refinement,
            // the sorts and the changes.
            std::vector<double> a, b;
            const QString onion = QStringLiteral("玉ねぎ"), salt = QStringLiteral("塩");
            for (int r = 0; r < Rounds(); ++r) {
                QElapsedTimer t;
                t.start();
                Refinement::RefineCatalogue(items, QStringLiteral("玉ねぎ 塩"));
                panel.SetCookItems(-1);
                paint(panel);
                a.push_back(ms(t));
                t.restart();
                QStringList shown;
                // A recipe is shown when both words occur in its ingredient text, with case
                // ignored in both searches.
                for (qsizetype i = 0; i < kept.names.size(); ++i)
                    if (kept.ingredients.at(i).contains(onion, Qt::CaseInsensitive)
                        && kept.ingredients.at(i).contains(salt, Qt::CaseInsensitive))
                        shown.append(kept.names.at(i));
                plain.reset(shown);
                paint(plainView);
                b.push_back(ms(t));
            }
            row(n, "refinement", median(a), median(b), -1, "\"玉ねぎ 塩\" (the program also finds 玉葱, タマネギ...)");
            // An empty refinement and the kept names put both lists back to every recipe before
            // the sorts.
            Refinement::RefineCatalogue(items, QString());
            panel.SetCookItems(-1);
            plain.reset(kept.names);
            paint(plainView);
        }

        // Sorts.
        for (const bool byName : {false, true}) {
            std::vector<double> a, b;
            for (int r = 0; r < Rounds(); ++r) {
                // Each round starts from a refilled list with fColumnToSort at -1, so every click
                // meets the same state.
                panel.SetCookItems(-1);
                panel.fColumnToSort = -1;
                QElapsedTimer t;
                t.start();
                panel.CookListViewColumnClick(byName ? 0 : calorieColumn);
                paint(panel);
                a.push_back(ms(t));

                plain.reset(kept.names);
                t.restart();
                // The floor sorts indexes, then builds the reordered names in one pass.
                std::vector<int> order(size_t(plain.names.size()));
                for (size_t i = 0; i < order.size(); ++i)
                    order[i] = int(i);
                if (byName) {
                    // A collation key is made once per name, so the sort compares keys rather than
                    // collating strings at every comparison; stable_sort keeps equal names in scan
                    // order.
                    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
                    std::vector<QCollatorSortKey> keys;
                    keys.reserve(order.size());
                    for (const QString &name : std::as_const(plain.names))
                        keys.push_back(collator.sortKey(name));
                    std::stable_sort(order.begin(), order.end(),
                                     [&](int x, int y) { return keys[size_t(x)].compare(keys[size_t(y)]) < 0; });
                } else {
                    std::vector<double> values(order.size());
                    // Calories are taken from items by position; a value that is not a number
                    // converts to 0.
                    for (size_t i = 0; i < order.size(); ++i)
                        values[i] = items.at(qsizetype(i)).Calorie.toDouble();
                    std::stable_sort(order.begin(), order.end(),
                                     [&](int x, int y) { return values[size_t(x)] < values[size_t(y)]; });
                }
                // The layout signals around the swap let the view follow the new order without a
                // model reset.
                Q_EMIT plain.layoutAboutToBeChanged();
                QStringList sorted;
                sorted.reserve(plain.names.size());
                for (int i : order)
                    sorted.append(plain.names.at(i));
                plain.names = std::move(sorted);
                Q_EMIT plain.layoutChanged();
                paint(plainView);
                b.push_back(ms(t));
            }
            row(n, byName ? "sort by name" : "sort by calories", median(a), median(b));
        }

        // Classification tree.
        {
            panel.SetCookItems(-1);
            // The listed indexes are taken once, outside the timing, so both sides group the same
            // recipes.
            const QList<int> listed = panel.ListedIndexes();
            std::vector<double> a, b;
            for (int r = 0; r < Rounds(); ++r) {
                QElapsedTimer t;
                t.start();
                const TClassTree tree = ClassTree::Build(items, listed);
                a.push_back(ms(t));
                t.restart();
                QMap<QString, QStringList> byGroup, byKind, byAmount;
                for (int i : listed) {
                    const TCookItem &item = items.at(i);
                    byGroup[item.Group].append(item.Caption);
                    byKind[item.Kind].append(item.Caption);
                    byAmount[item.Amount].append(item.Caption);
                }
                b.push_back(ms(t));
                // An empty tree or an empty map ends the run with 1.
                if (tree.isEmpty() || byGroup.isEmpty())
                    return 1;
            }
            row(n, "classification", median(a), median(b), -1, "the tree as data");
        }

        // The sharing list reply.
        {
            std::vector<double> a, b;
            // The request is the list command followed by CRLF, passed to ShareProtocol::Answer as
            // raw bytes.
            const QByteArray request = ShareProtocol::ListCommand.toLatin1() + "\r\n";
            for (int r = 0; r < Rounds(); ++r) {
                QElapsedTimer t;
                t.start();
                const QByteArray answer = ShareProtocol::Answer(request, items, cookDir);
                a.push_back(ms(t));
                t.restart();
                QStringList names;
                names.reserve(items.size());
                for (const TCookItem &item : std::as_const(items))
                    names.append(item.Caption);
                // The floor's reply is the names joined with commas and encoded in one call.
                const QByteArray plainAnswer = TextCodec::encodeCp932(names.join(u','));
                b.push_back(ms(t));
                if (answer.isEmpty() || plainAnswer.isEmpty())
                    return 1;
            }
            row(n, "list reply", median(a), median(b));
        }

        // One-recipe changes, sorted by calories, with the "was" path beside.
        {
            // Sorted by calories before the changes, so each create, rename and attribute change
            // has to place its row by its calorie value.
            panel.fColumnToSort = -1;
            panel.SetCookItems(-1);
            panel.CookListViewColumnClick(calorieColumn);
            plain.reset(kept.names);
            paint(panel);
            paint(plainView);
            // Index 0 holds the new path, 1 the former path and 2 the floor, matching old's value
            // when used as an index.
            std::vector<double> create[3], rename[3], attrs[3], remove[3];
            // The time in the list alone (rows followed or refilled, repainted).
            std::vector<double> listPart[4][2];
            int kind = 0;
            for (int r = 0; r < 2 * Rounds(); ++r) {
                const bool old = r % 2 == 1; // the way before, taking turns
                // Times only the list part of a change: the former path refills every row and
                // sorts again, the new one calls RefillAfterChange. Each round calls this four
                // times, so kind % 4 is 0 for create, 1 for rename, 2 for attributes and 3 for
                // delete.
                const auto list = [&](int select) {
                    QElapsedTimer l;
                    l.start();
                    if (old) {
                        panel.SetCookItems(select);
                        panel.ReapplySort();
                    } else {
                        panel.RefillAfterChange(select);
                    }
                    paint(panel);
                    listPart[kind++ % 4][old].push_back(ms(l));
                };
                // Names change every round, so no folder left by an earlier round is met again.
                const QString name = QStringLiteral("新しい料理%1").arg(r);
                const QString renamed = QStringLiteral("Renamed %1").arg(r);
                int index = -1;
                QElapsedTimer t;

                t.start();
                TStatusFile status;
                status.setValue(TStatusFile::DateKey, TodayShortDate());
                status.setValue(TStatusFile::CalorieKey, QStringLiteral("450"));
                TNewRecipeFiles files;
                files.ingredients = QStringLiteral("卵\n牛乳");
                // Creates the folder and its files with today's date and 450 calories, then syncs
                // the catalogue entry, which returns the new row's index for the list to select.
                if (RecipeNameTaken(cookDir, items, name) || !CreateRecipeFolder(cookDir, name, files, status, &error)
                    || !SyncCatalogueEntry(items, cookDir, name, icons, &index, &error))
                    return std::fprintf(stderr, "create failed: %s\n", qPrintable(error)), 1;
                list(index);
                create[old].push_back(ms(t));

                t.restart();
                if (!RenameRecipeFolder(cookDir, items, name, renamed)
                    || !RenameCatalogueEntry(items, cookDir, name, renamed, icons, &index, &error))
                    return std::fprintf(stderr, "rename failed\n"), 1;
                list(index);
                rename[old].push_back(ms(t));

                t.restart();
                const QString dir = cookDir + QLatin1Char('/') + renamed;
                QString path;
                // Loads the renamed recipe's status, sets its calories to 1200 and saves it to the
                // path found; the sync then gives the row its new place in the calorie sort.
                LoadRecipeStatus(dir, &status, &path);
                status.setValue(TStatusFile::CalorieKey, QStringLiteral("1200"));
                if (!status.save(path, &error) || !SyncCatalogueEntry(items, cookDir, renamed, icons, &index, &error))
                    return std::fprintf(stderr, "attributes failed: %s\n", qPrintable(error)), 1;
                list(index);
                attrs[old].push_back(ms(t));

                t.restart();
                QString failed;
                // After the delete, the sync must leave the catalogue at n recipes again, which
                // the size check confirms.
                if (DeleteRecipeFolder(dir, &failed, RemoveFolderTree) != RecipeDeleteResult::Done
                    || !SyncCatalogueEntry(items, cookDir, renamed, icons, &index, &error) || items.size() != n)
                    return std::fprintf(stderr, "delete failed\n"), 1;
                // -1 selects no row, since the recipe is gone.
                list(-1);
                remove[old].push_back(ms(t));
            }
            // Floor: the same on disk with plain calls, one row of a plain model.
            for (int r = 0; r < Rounds(); ++r) {
                const std::string dir = QString(cookDir + QStringLiteral("/新しい床%1").arg(r)).toStdString();
                const std::string moved = QString(cookDir + QStringLiteral("/Floor %1").arg(r)).toStdString();
                const QByteArray statusBytes = TextCodec::encodeCp932(QStringLiteral("Calorie=450\r\n"));
                // The plain row goes one third of the way down and the rename moves it to half
                // that position: with 10000 names, row 3333 moves to 1666 and back again.
                const int at = int(plain.names.size()) / 3;
                QElapsedTimer t;
                t.start();
                ::mkdir(dir.c_str(), 0755);
                bench::writeFile(dir + "/材料.txt", TextCodec::encodeCp932(QStringLiteral("卵\r\n牛乳")));
                bench::writeFile(dir + "/方法.txt", QByteArray());
                bench::writeFile(dir + "/Status.txt", statusBytes);
                plain.insertAt(at, QStringLiteral("新しい床"));
                paint(plainView);
                create[2].push_back(ms(t));
                t.restart();
                ::rename(dir.c_str(), moved.c_str());
                plain.names[at] = QStringLiteral("Floor");
                plain.moveTo(at, at / 2);
                paint(plainView);
                rename[2].push_back(ms(t));
                t.restart();
                bench::writeFile(moved + "/Status.txt", TextCodec::encodeCp932(QStringLiteral("Calorie=1200\r\n")));
                plain.moveTo(at / 2, at);
                // The attribute change moves the row back and signals that its data changed,
                // standing in for a new calorie value.
                Q_EMIT plain.dataChanged(plain.index(at), plain.index(at));
                paint(plainView);
                attrs[2].push_back(ms(t));
                t.restart();
                // Removes the three files, then the empty folder.
                for (const char *f : {"/材料.txt", "/方法.txt", "/Status.txt"})
                    ::unlink((moved + f).c_str());
                ::rmdir(moved.c_str());
                plain.removeAt(at);
                paint(plainView);
                remove[2].push_back(ms(t));
            }
            const char *names[] = {"create", "rename", "attributes", "delete"};
            std::vector<double> *all[] = {create, rename, attrs, remove};
            for (int k = 0; k < 4; ++k) {
                char note[120];
                std::snprintf(note, sizeof note, "list alone %.1f ms (was %.1f ms)", median(listPart[k][0]),
                              median(listPart[k][1]));
                // The program column is the new path, floor the plain calls and was the former
                // path; the note gives the list part alone for the new and former paths.
                row(n, names[k], median(all[k][0]), median(all[k][2]), median(all[k][1]), note);
            }
        }
    }
    // The exports and the long method run once, after all sizes; a failure's 1 becomes the exit
    // code.
    if (const int failed = measureExports())
        return failed;
    if (const int failed = measureLongMethod())
        return failed;
    // The load average again, to set against the one printed at the start.
    std::printf("\n%s\n", bench::loadText().c_str());
    return 0;
}
