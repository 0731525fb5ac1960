// The ".ulr" mail-attachment file: names, reading, writing and the import
// into a recipe folder.
#include "base/base64.h"
#include "base/textcodec.h"
#include "exchange/exchangetext.h"
#include "exchange/mailfile.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const QString &name)
{
    // Path of a shared fixture under the test data folder, in exchange.
    return QStringLiteral(UL_TEST_DATA "/exchange/") + name;
}

} // namespace

// The *_data slots feed the slots of the same name; QtTest runs them in declaration order.
class TestMailFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exportTarget_data();
    void exportTarget();
    void importName_data();
    void importName();
    void windowsFileImports();
    void otherLayoutImports();
    void roundTrip();
    void refusals_data();
    void refusals();
    void referencesAsCharacterByCharacter_data();
    void referencesAsCharacterByCharacter();
    void undecodablePhotoLeavesTheTexts_data();
    void undecodablePhotoLeavesTheTexts();
};

void TestMailFile::exportTarget_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("target");
    QTest::newRow("no extension") << u"/d/Curry"_qs << u"/d/Curry.ulr"_qs;
    // Any other extension is kept, and ".ulr" is appended after it.
    QTest::newRow("other extension") << u"/d/Curry.txt"_qs << u"/d/Curry.txt.ulr"_qs;
    // The check is case-sensitive: ".ULR" is not accepted as the extension, so ".ulr" is appended
    // after it.
    QTest::newRow("capital extension") << u"/d/Curry.ULR"_qs << u"/d/Curry.ULR.ulr"_qs;
    QTest::newRow("exact extension") << u"/d/Curry.ulr"_qs << u"/d/Curry.ulr"_qs;
    // Only the file name counts; a ".ulr" in a folder name does not stop the suffix being added.
    QTest::newRow("dot in the folder only") << u"/d.ulr/Curry"_qs << u"/d.ulr/Curry.ulr"_qs;
}

void TestMailFile::exportTarget()
{
    QFETCH(QString, chosen);
    QFETCH(QString, target);
    QCOMPARE(MailExportTarget(chosen), target);
}

void TestMailFile::importName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"/mail/Curry.ulr"_qs << u"Curry"_qs;
    // Only one final ".ulr" is removed, so a doubled one leaves "Curry.ulr".
    QTest::newRow("twice") << u"/mail/Curry.ulr.ulr"_qs << u"Curry.ulr"_qs;
    // Only the final one goes: the name is not cut in the middle.
    QTest::newRow("inside and at the end") << u"/mail/a.ulrb.ulr"_qs << u"a.ulrb"_qs;
    QTest::newRow("inside only") << u"/mail/a.ulr.txt"_qs << u"a.ulr.txt"_qs;
    QTest::newRow("no extension") << u"/mail/Curry"_qs << u"Curry"_qs;
    // Removal is case-sensitive: an uppercase ".ULR" stays in the recipe name.
    QTest::newRow("case kept") << u"/mail/Curry.ULR"_qs << u"Curry.ULR"_qs;
    QTest::newRow("Japanese") << u"/メール/肉じゃが.ulr"_qs << u"肉じゃが"_qs;
}

void TestMailFile::importName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(MailImportName(path), name);
}

// A file as the Windows program writes it, made byte by byte in code page
// 932: every file of the new folder is exactly what that program makes.
void TestMailFile::windowsFileImports()
{
    QTemporaryDir dir;
    const QString cook = dir.filePath(u"Cook"_qs);
    QVERIFY(QDir().mkpath(cook));
    const QString file = dir.filePath(u"肉じゃが.ulr"_qs);
    QVERIFY(QFile::copy(fixture(u"windows.ulr"_qs), file));

    // The recipe name comes from the file name through the same rule as MailImportName, and the
    // new recipe folder is made inside cook.
    const TMailImport result = ImportMailFile(cook, TCookItems(), file);
    QCOMPARE(int(result.outcome), int(MailImportOutcome::Imported));
    QCOMPARE(result.name, u"肉じゃが"_qs);
    const QString recipe = cook + u"/肉じゃが/"_qs;
    // The full-width space after 豚肉 is kept. Expected bytes are made by encoding the text to code
    // page 932 with CR LF line ends.
    QCOMPARE(readAll(recipe + u"材料.txt"_qs), cp932(u"豚肉　200g\r\n醤油 大さじ1\r\n～お好みで～\r\n"_qs));
    // "～" as the Windows code page writes it.
    QVERIFY(readAll(recipe + u"材料.txt"_qs).endsWith("\x81\x60\r\n"));
    QCOMPARE(readAll(recipe + u"方法.txt"_qs),
             cp932(u"1.切る\t(5分)\r\n2.焼く <強火> & 蒸す\r\n[注] 100% *\r\n"_qs));
    QCOMPARE(readAll(recipe + u"コメント.txt"_qs), cp932(u"美味しい！\r\n"_qs));
    // Status.txt is written as key=value lines with CR LF, in this order: Icon, Kind, Amount,
    // Calorie, Price, WorkTime, Date, Group, Salt.
    QCOMPARE(readAll(recipe + u"Status.txt"_qs),
             cp932(u"Icon=5\r\nKind=和食\r\nAmount=2人前\r\nCalorie=350\r\nPrice=500\r\nWorkTime=30分\r\n"
                   u"Date=2007/04/01\r\nGroup=おかず\r\nSalt=2.5\r\n"_qs));
    QCOMPARE(readAll(recipe + u"写真.jpg"_qs), readAll(fixture(u"photo.jpg"_qs)));
    // Exactly five files, hidden ones included, so the import writes nothing else into the folder.
    QCOMPARE(QDir(recipe).entryList(QDir::Files | QDir::Hidden).size(), 5);

    const TCookItem &item = result.item;
    QCOMPARE(item.Caption, u"肉じゃが"_qs);
    // ImageIndex is read from the Icon value, 5.
    QCOMPARE(item.ImageIndex, 5);
    QCOMPARE(item.Kind, u"和食"_qs);
    QCOMPARE(item.Amount, u"2人前"_qs);
    QCOMPARE(item.Calorie, u"350"_qs);
    QCOMPARE(item.Price, u"500"_qs);
    QCOMPARE(item.WorkTime, u"30分"_qs);
    QCOMPARE(item.SaveDate, u"2007/04/01"_qs);
    QCOMPARE(item.Group, u"おかず"_qs);
    QCOMPARE(item.Salt, u"2.5"_qs);
    // ExistStr is ○ here because a photo was written; without a photo it is ×.
    QCOMPARE(item.ExistStr, u"○"_qs);
    // NiceValue and DifficultValue are absent from the file and stay -1.
    QCOMPARE(item.NiceValue, -1);
    QCOMPARE(item.DifficultValue, -1);
    QCOMPARE(item.Zairyo, u"豚肉　200g\r\n醤油 大さじ1\r\n～お好みで～\r\n"_qs);
    QVERIFY(item.Visible);
}

// Elements are found by name wherever they stand; missing ones are empty
// and their keys are left out; attribute values are taken over as they are.
void TestMailFile::otherLayoutImports()
{
    QTemporaryDir dir;
    const QString cook = dir.filePath(u"Cook"_qs);
    QVERIFY(QDir().mkpath(cook));
    const QString file = dir.filePath(u"オムレツ.ulr"_qs);
    QVERIFY(QFile::copy(fixture(u"sparse.ulr"_qs), file));

    const TMailImport result = ImportMailFile(cook, TCookItems(), file);
    QCOMPARE(int(result.outcome), int(MailImportOutcome::Imported));
    const QString recipe = cook + u"/オムレツ/"_qs;
    // A non-numeric Icon is written as it stands into Status.txt, while ImageIndex becomes -1.
    // Keys with no element are left out rather than written empty.
    QCOMPARE(readAll(recipe + u"Status.txt"_qs), cp932(u"Icon=abc\r\nKind=洋食\r\nDate=2020/01/02\r\n"_qs));
    QCOMPARE(readAll(recipe + u"材料.txt"_qs), cp932(u"卵\r\n牛乳\r\n"_qs));
    QCOMPARE(readAll(recipe + u"方法.txt"_qs), cp932(u"混ぜる\r\n"_qs));
    // The comment file is still created when empty.
    QCOMPARE(readAll(recipe + u"コメント.txt"_qs), QByteArray());
    QVERIFY(!QFile::exists(recipe + u"写真.jpg"_qs));
    QCOMPARE(result.item.ImageIndex, -1);
    QCOMPARE(result.item.Group, QString());
    QCOMPARE(result.item.ExistStr, u"×"_qs);
}

void TestMailFile::roundTrip()
{
    TMailRecipe r;
    r.Icon = u"-1"_qs;
    r.Kind = u"A<B&C>"_qs;
    r.Date = u"2024/01/02"_qs;
    // Tabs, XML special characters, brackets, percent, asterisk, a lone LF and a lone CR must all
    // come back unchanged, so line ends are not normalised.
    r.Material = u"tab\there\r\n& < > [ ] % *\r\nlone\nfeed and lone\rreturn"_qs;
    // A code typed by the user comes back as its character.
    r.Method = u"x@#60;y 𠮷野家 한국 ～"_qs;
    r.Comment = QString();
    r.Picture = Base64Encode(readAll(fixture(u"photo.jpg"_qs)));

    const QByteArray bytes = BuildMailFile(r);
    // The file opens with an XML declaration naming Shift_JIS, then <root>, each ended by CR LF.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<root>\r\n"));
    // Characters the code page lacks travel as character references.
    QVERIFY(bytes.contains("&#134071;"));
    QVERIFY(bytes.contains("&#54620;"));

    TMailRecipe back;
    QString error;
    QVERIFY2(ParseMailFile(bytes, &back, &error), qPrintable(error));
    QCOMPARE(back.Icon, r.Icon);
    QCOMPARE(back.Kind, r.Kind);
    QCOMPARE(back.Date, r.Date);
    QCOMPARE(back.Amount, QString());
    QCOMPARE(back.Material, r.Material);
    // The "@#60;" typed in the method comes back as '<', while the characters written as
    // references come back as themselves.
    QCOMPARE(back.Method, u"x<y 𠮷野家 한국 ～"_qs);
    // An empty comment, and an Amount that was never set, both come back empty.
    QCOMPARE(back.Comment, QString());
    // The picture is Base64 text and survives the round trip byte for byte.
    QCOMPARE(Base64Decode(back.Picture), readAll(fixture(u"photo.jpg"_qs)));
}

void TestMailFile::refusals_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("size"); // the file made this large (a hole after the content)
    const QByteArray good = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><root><Material>a</Material></root>";
    const int refused = int(MailImportOutcome::NameRefused);
    const int failed = int(MailImportOutcome::Failed);
    QTest::newRow("name taken") << u"Curry.ulr"_qs << good << u"Curry"_qs << refused
                                << u"既に存在する料理名ですので取り込めません。"_qs << qint64(0);
    // The name check against the catalogue ignores case: "curry" is refused when "Curry" exists.
    QTest::newRow("name taken in other case") << u"curry.ulr"_qs << good << u"Curry"_qs << refused
                                              << u"既に存在する料理名ですので取り込めません。"_qs << qint64(0);
    // ".ulr" alone leaves an empty name, which is refused with its own message.
    QTest::newRow("nothing left of the name") << u".ulr"_qs << good << QString() << refused
                                              << u"料理名称を入力してください。"_qs << qint64(0);
    // Removing ".ulr" from "...ulr" leaves "..", which is refused as a forbidden name.
    QTest::newRow("dot dot") << u"...ulr"_qs << good << QString() << refused
                             << u"料理名に使用できない文字が含まれています。"_qs << qint64(0);
    QTest::newRow("backslash") << u"a\\..\\b.ulr"_qs << good << QString() << refused
                               << u"料理名に使用できない文字が含まれています。"_qs << qint64(0);
    // Mail programs save attachments under any name the sender chose.
    QTest::newRow("line feed in the name") << u"Cur\nry.ulr"_qs << good << QString() << refused
                                           << u"料理名に使用できない文字が含まれています。"_qs << qint64(0);
    QTest::newRow("tab in the name") << u"Cur\try.ulr"_qs << good << QString() << refused
                                     << u"料理名に使用できない文字が含まれています。"_qs << qint64(0);
    QTest::newRow("not XML") << u"Curry.ulr"_qs << QByteArray("this is no recipe") << QString() << failed
                             << QString() << qint64(0);
    // The last four bytes are dropped, cutting off the closing root tag.
    QTest::newRow("cut short") << u"Curry.ulr"_qs << good.left(good.size() - 4) << QString() << failed
                               << QString() << qint64(0);
    // Beyond what a mail file holds, refused before it is read; texts beyond
    // what a recipe file may hold, refused before the folder is made.
    QTest::newRow("file too large") << u"Curry.ulr"_qs << good << QString() << failed
                                    << u"メール添付用レシピファイルが大きすぎるため取り込めません（64 MB まで）。"_qs
                                    << (qint64(64) << 20) + 1;
    // 16 << 20 = 16,777,216 'a' bytes; with the added "b" the ingredients are one byte over that
    // size.
    const QByteArray big(16 << 20, 'a');
    QTest::newRow("ingredients too large")
        << u"Curry.ulr"_qs << QByteArray("<root><Material>" + big + "b</Material></root>") << QString() << failed
        << u"「材料」が大きすぎるため取り込めません（16 MB まで）。"_qs << qint64(0);
    const QByteArray half = big.left(big.size() / 2);
    QTest::newRow("comment too large")
        << u"Curry.ulr"_qs << QByteArray("<root><Comment>" + half + "@#13;@#10;" + half + "</Comment></root>")
        << QString() << failed << u"「コメント」が大きすぎるため取り込めません（16 MB まで）。"_qs << qint64(0);
    // An attribute inside Status is checked against the same 16 MiB limit and reported as the
    // attributes part.
    QTest::newRow("attributes too large")
        << u"Curry.ulr"_qs << QByteArray("<root><Status><Kind>" + big + "</Kind></Status></root>") << QString()
        << failed << u"「属性」が大きすぎるため取り込めません（16 MB まで）。"_qs << qint64(0);
}

// Refused files write nothing at all.
void TestMailFile::refusals()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, existing);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(qint64, size);
    QTemporaryDir dir;
    const QString cook = dir.filePath(u"Cook"_qs);
    QVERIFY(QDir().mkpath(cook));
    // The collection as the program knows it: its catalogue and the disk.
    TCookItems items;
    if (!existing.isEmpty()) {
        // An existing name gets both a folder on disk and a catalogue entry with that caption.
        put(cook + u'/' + existing + u"/材料.txt"_qs, "x");
        items.append(TCookItem());
        items.last().Caption = existing;
    }
    const QString file = dir.filePath(u"mail/"_qs) + fileName;
    put(file, content);
    // Growing the file past its content leaves a hole, so it is large without writing data.
    if (size)
        QVERIFY(QFile::resize(file, size));

    const TMailImport result = ImportMailFile(cook, items, file);
    QCOMPARE(int(result.outcome), outcome);
    if (!message.isEmpty())
        QCOMPARE(result.message, message);
    else
        QVERIFY(!result.message.isEmpty());
    const QStringList expected = existing.isEmpty() ? QStringList() : QStringList{existing};
    // After a refusal, Cook holds only the folder that was already there.
    QCOMPARE(QDir(cook).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), expected);
    // Nothing is written beside Cook and mail either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"Cook"_qs, u"mail"_qs}));
    if (!existing.isEmpty())
        QCOMPARE(QDir(cook + u'/' + existing).entryList(QDir::Files), QStringList{u"材料.txt"_qs});
}

void TestMailFile::undecodablePhotoLeavesTheTexts_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("garbage") << u"!!!!not base64 at all"_qs;
    QTest::newRow("a PNG is no JPEG") << u"iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="_qs;
    // The real photo cut to its first 40 bytes, then Base64-encoded.
    QTest::newRow("a JPEG cut short") << Base64Encode(readAll(fixture(u"photo.jpg"_qs)).left(40));
}

void TestMailFile::undecodablePhotoLeavesTheTexts()
{
    QFETCH(QString, picture);
    QTemporaryDir dir;
    const QString cook = dir.filePath(u"Cook"_qs);
    QVERIFY(QDir().mkpath(cook));
    const QString file = dir.filePath(u"Curry.ulr"_qs);
    // Picture stands between Method and Comment, yet the comment file is still written, so a bad
    // photo does not stop the rest of the import.
    put(file, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><root><Status><Kind>k</Kind></Status>"
              "<Material>m</Material><Method>h</Method><Picture>" + picture.toLatin1() +
              "</Picture><Comment>c</Comment></root>");

    const TMailImport result = ImportMailFile(cook, TCookItems(), file);
    // The texts and Status.txt are written; only the photo file is missing, and the item is marked
    // ×.
    QCOMPARE(int(result.outcome), int(MailImportOutcome::PhotoRefused));
    QVERIFY(!result.message.isEmpty());
    QCOMPARE(QDir(cook + u"/Curry"_qs).entryList(QDir::Files),
             (QStringList{u"Status.txt"_qs, u"コメント.txt"_qs, u"方法.txt"_qs, u"材料.txt"_qs}));
    // Status.txt holds only the Kind key, the one attribute the file gave.
    QCOMPARE(readAll(cook + u"/Curry/Status.txt"_qs), QByteArray("Kind=k\r\n"));
    QCOMPARE(result.item.Caption, u"Curry"_qs);
    QCOMPARE(result.item.ExistStr, u"×"_qs);
}

// The whole text taken one character at a time, as the export always did:
// the bytes the file must keep.
static QByteArray referencesOneByOne(QStringView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A valid surrogate pair is taken as one character; a lone surrogate is taken alone.
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QStringView one = text.sliced(i, n);
        const QByteArray bytes = TextCodec::encodeCp932(one);
        // A real "?" keeps its byte; only other characters that encode to "?" become "&#" decimal
        // ";". Lone surrogates stay "?".
        if (bytes == "?" && one != u"?") {
            const char32_t code = n == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
            out += QChar::isSurrogate(code) ? QByteArray("?") : "&#" + QByteArray::number(uint(code)) + ';';
        } else {
            out += bytes;
        }
        // Together with the loop's ++i, this moves past both units of a pair.
        i += n - 1;
    }
    return out;
}

void TestMailFile::referencesAsCharacterByCharacter_data()
{
    QTest::addColumn<QString>("text");
    // 100,000 'Q' characters, long like the Base64 text of a photo.
    const QString base64(100000, u'Q');
    const QString pair = QString::fromUcs4(U"\U0001F363"); // sushi, outside the code page
    QTest::newRow("Japanese only") << u"肉じゃが　材料?\r\n玉ねぎ"_qs;
    QTest::newRow("one character outside, long photo") << u"鯛の✓塩焼き\r\n"_qs + base64;
    // The row lengths put the pair at indices 511–512 in this row, and at 510–511 in the next.
    QTest::newRow("pair across a piece boundary") << QString(511, u'a') + pair + u"鮭"_qs;
    QTest::newRow("pair at a piece end") << QString(510, u'a') + pair + base64;
    // The high surrogate at index 511 is followed by 'x', not a low surrogate, so it must come out
    // as "?".
    QTest::newRow("lone high surrogate at a piece end") << QString(511, u'b') + QChar(0xD83C) + u"x"_qs;
    QTest::newRow("lone low surrogate") << u"a"_qs + QChar(0xDF63) + u"?b"_qs;
    QTest::newRow("question marks and others") << u"??"_qs + QString(600, u'あ') + u"€ñ?"_qs + pair;
    QTest::newRow("empty") << QString();
}

void TestMailFile::referencesAsCharacterByCharacter()
{
    QFETCH(QString, text);
    // The encoder must give exactly the bytes of the one-character-at-a-time model.
    QCOMPARE(EncodeCp932WithReferences(text), referencesOneByOne(text));
}

QTEST_GUILESS_MAIN(TestMailFile)
#include "tst_mailfile.moc"
