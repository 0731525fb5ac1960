#pragma once

#include "store/cookitem.h"

#include <QByteArray>
#include <QString>

class TStatusFile;

// One recipe as the ".ulr" mail-attachment file carries it: an XML
// document in Shift_JIS with the nine attributes, the three texts (coded
// for the data file) and the main photo as Base64.
struct TMailRecipe {
    // The attribute elements, as "Status.txt" holds them.
    QString Icon;
    QString Kind;
    QString Amount;
    QString Calorie;
    QString Price;
    QString WorkTime;
    QString Date;
    QString Group;
    QString Salt;
    // The texts with their CR LF line ends, uncoded.
    QString Material;
    QString Method;
    QString Comment;
    // The Base64 text of the photo as it stands in the file (empty: none).
    QString Picture;
};

namespace MailFile {
inline const QString Extension = QStringLiteral(".ulr");
inline const QString Filter = QStringLiteral("メール添付用レシピファイル (*.ulr)");
inline const QString NameTaken = QStringLiteral("既に存在する料理名ですので取り込めません。");
// A photo of some 45 MB travels in it; a larger file is no mail attachment.
constexpr qint64 MaxBytes = qint64(64) << 20;
} // namespace MailFile

// The attributes of a catalogue entry; the icon is the row's icon index.
void SetMailAttributes(TMailRecipe &recipe, const TCookItem &item);

// The file's bytes: declaration, "root" and its children one per line.
QByteArray BuildMailFile(const TMailRecipe &recipe);
// Reads the document (a byte-order mark or a declared UTF-8 wins, code
// page 932 otherwise). False with the parser's message when it is not
// well-formed XML, or with the reason when it passes what a mail file can
// hold (entities expanded, nesting). Elements are found by name; a missing
// one is empty.
bool ParseMailFile(const QByteArray &bytes, TMailRecipe *recipe, QString *error);

// The file the export writes for a chosen name: ".ulr" is appended unless
// the name's extension is exactly ".ulr".
QString MailExportTarget(const QString &chosenPath);
// The recipe name a file gives: its name without the folder and without a
// final ".ulr" (exact case).
QString MailImportName(const QString &filePath);

// "Status.txt" of an imported recipe: the nine keys in file order, empty
// values left out. A value never spans lines.
TStatusFile MailStatus(const TMailRecipe &recipe);
// The catalogue entry of an imported recipe.
TCookItem MailCatalogueItem(const QString &name, const TMailRecipe &recipe, bool hasPhoto);

enum class MailImportOutcome {
    Imported,        // everything written
    PhotoRefused,    // texts and attributes written; the photo was no picture
    NameRefused,     // nothing written, `message` is the warning
    Failed,          // nothing written, `message` is the error
};

struct TMailImport {
    MailImportOutcome outcome = MailImportOutcome::Failed;
    QString name;
    QString message;
    TCookItem item; // for Imported and PhotoRefused
};

// The whole import of one file into `cookDir`. Nothing is written unless
// the name passes, the file is no larger than MailFile::MaxBytes and
// well-formed XML, and every text fits the file a recipe keeps it in.
TMailImport ImportMailFile(const QString &cookDir, const TCookItems &items, const QString &filePath);
