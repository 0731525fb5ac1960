#include "base/numerickey.h"
#include "base/numerickeyfilter.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

// The decimal fields judged key by key through a real line edit.
class TestNumericKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data();
    void typing();
    void dialogKeysPass();
    void inputMethodCommits_data();
    void inputMethodCommits();
};

namespace {

// Sends what a keyboard sends for one character.
void typeChar(QLineEdit *edit, QChar c)
{
    int key = Qt::Key_unknown;
    if (c == u'\b')
        key = Qt::Key_Backspace;
    else if (c >= u'0' && c <= u'9')
        key = Qt::Key_0 + (c.unicode() - u'0');
    else if (c == u'.')
        key = Qt::Key_Period;
    else if (c.unicode() < 0x80 && c.isLetter())
        key = Qt::Key_A + (c.toUpper().unicode() - u'A');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &release);
}

} // namespace

void TestNumericKey::typing_data()
{
    // `keys`: characters typed in order; "^" selects the whole text first.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("digits and one point") << "" << "12.5." << "12.5";
    QTest::newRow("leading point refused") << "" << "." << "";
    QTest::newRow("point after digits") << "" << "12." << "12.";
    QTest::newRow("second point anywhere") << "" << "1..2" << "1.2";
    QTest::newRow("point first then digit") << "" << ".5" << "5";
    QTest::newRow("letters and signs refused") << "" << "a1-+2e" << "12";
    QTest::newRow("full-width digit refused") << "" << u"1２3"_qs << "13";
    QTest::newRow("backspace always") << "12." << "\b\b" << "1";
    QTest::newRow("backspace on empty") << "" << "\b5" << "5";
    QTest::newRow("selected text, digit replaces") << "12" << "^3" << "3";
    QTest::newRow("selected text, point refused") << "12" << "^." << "12";
    // The candidate is the text with the key at its end, so a point that
    // would be valid where the caret is can still be refused.
    QTest::newRow("text set from outside stays but judges later keys") << "ab" << "1" << "ab";
    QTest::newRow("zero start") << "" << "0.05" << "0.05";
}

void TestNumericKey::typing()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QLineEdit edit;
    InstallNumericKeyFilter(&edit);
    edit.setText(start);
    for (const QChar c : keys) {
        if (c == u'^')
            edit.selectAll();
        else
            typeChar(&edit, c);
    }
    QCOMPARE(edit.text(), result);
}

void TestNumericKey::dialogKeysPass()
{
    // Enter and Escape belong to the dialog; control characters that would
    // edit the text (Ctrl+V pastes) are refused like any other character.
    QLineEdit edit;
    InstallNumericKeyFilter(&edit);
    bool returned = false;
    connect(&edit, &QLineEdit::returnPressed, this, [&] { returned = true; });
    edit.setText(u"12"_qs);
    QTest::keyClick(&edit, Qt::Key_Return);
    QVERIFY(returned);
    QApplication::clipboard()->setText(u"999"_qs);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), u"12"_qs);
    // Keys that type nothing move the caret as usual.
    QTest::keyClick(&edit, Qt::Key_Home);
    QCOMPARE(edit.cursorPosition(), 0);
    QVERIFY(AcceptNumericKey(u"1", false, QChar(u'\b')));
    QVERIFY(!AcceptNumericKey(u"1", false, QChar(0x16)));
}

void TestNumericKey::inputMethodCommits_data()
{
    // A Japanese input method in its usual mode composes digits full-width
    // and commits them on Enter; the field takes them as the digits they are.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("result");
    QTest::newRow("full-width digits and point") << "" << QStringList{u"１２．５"_qs} << "12.5";
    QTest::newRow("half-width digits") << "1" << QStringList{u"20"_qs} << "120";
    QTest::newRow("one commit per digit") << "" << QStringList{u"３"_qs, u"０"_qs} << "30";
    QTest::newRow("kana refused whole") << "7" << QStringList{u"なな"_qs} << "7";
    QTest::newRow("digits with a kanji refused whole") << "" << QStringList{u"１２個"_qs} << "";
    QTest::newRow("second point refused") << "1.5" << QStringList{u"．"_qs} << "1.5";
    QTest::newRow("kanji numerals are not digits") << "" << QStringList{u"一二"_qs} << "";
}

void TestNumericKey::inputMethodCommits()
{
    QFETCH(QString, start);
    QFETCH(QStringList, commits);
    QFETCH(QString, result);
    QLineEdit edit;
    InstallNumericKeyFilter(&edit);
    QVERIFY(edit.testAttribute(Qt::WA_InputMethodEnabled));
    edit.setText(start);
    for (const QString &commit : commits) {
        // The composition shows in the field first, then is committed.
        QInputMethodEvent preedit(commit, {});
        QApplication::sendEvent(&edit, &preedit);
        QInputMethodEvent done;
        done.setCommitString(commit);
        QApplication::sendEvent(&edit, &done);
    }
    QCOMPARE(edit.text(), result);
}

QTEST_MAIN(TestNumericKey)
#include "tst_numerickey.moc"
