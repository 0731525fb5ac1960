/*
 * Shows modal message boxes through one helper. The helper sets plain-text display and the default
 * and escape buttons, puts the program's captions on the buttons, runs the box and maps the
 * pressed standard button to an Answer. ConfirmOverwrite and ConfirmChoice build their own boxes,
 * because their captions and default buttons differ from the shared ones.
 */
#include "base/messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace Messages {

namespace {

Answer run(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
           QMessageBox::StandardButton escapeButton = QMessageBox::NoButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    if (escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(escapeButton);
    // Names and file texts are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    const struct {
        QMessageBox::StandardButton button;
        const char16_t *text;
    } captions[] = {
        {QMessageBox::Yes, u"はい(&Y)"},      {QMessageBox::No, u"いいえ(&N)"},
        {QMessageBox::Cancel, u"キャンセル"}, {QMessageBox::Ok, u"OK"},
        {QMessageBox::Abort, u"中止(&A)"},   {QMessageBox::Retry, u"読み直す(&R)"},
    };
    // box.button returns null for a button the box was not given, so only the box's own buttons
    // are renamed.
    for (const auto &c : captions)
        if (QAbstractButton *b = box.button(c.button))
            b->setText(QString::fromUtf16(c.text));
    // Retry is shown as the reload caption and comes back as Reload; any result not listed here
    // maps to Cancel.
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::No: return No;
    case QMessageBox::Abort: return Abort;
    case QMessageBox::Ok: return Ok;
    case QMessageBox::Retry: return Reload;
    default: return Cancel;
    }
}

} // namespace

void Error(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Critical, QStringLiteral("エラー"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void ErrorAbort(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Critical, QStringLiteral("エラー"), text, QMessageBox::Abort, QMessageBox::Abort);
}

void Warning(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void Information(QWidget *parent, const QString &text)
{
    run(parent, QMessageBox::Information, QStringLiteral("情報"), text, QMessageBox::Ok, QMessageBox::Ok);
}

Answer ConfirmYesNo(QWidget *parent, const QString &text)
{
    return run(parent, QMessageBox::Question, QStringLiteral("確認"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}

Answer ErrorYesNo(QWidget *parent, const QString &text)
{
    // Enter picks Yes, and Escape gives No, since these boxes have no Cancel button.
    return run(parent, QMessageBox::Critical, QStringLiteral("エラー"), text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes, QMessageBox::No);
}

Answer InformationYesNo(QWidget *parent, const QString &text)
{
    return run(parent, QMessageBox::Information, QStringLiteral("情報"), text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes, QMessageBox::No);
}

Answer ConfirmYesNoCancel(QWidget *parent, const QString &text)
{
    // No escape button is set here, so QMessageBox itself chooses what Escape presses, which with
    // these buttons is Cancel.
    const Answer a = run(parent, QMessageBox::Question, QStringLiteral("確認"), text,
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    return a;
}

Answer ConfirmOverwrite(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("確認"), text,
                    QMessageBox::Yes | QMessageBox::Retry | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    // These three buttons were just added to the box, so button() cannot return null here.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("上書き(&O)"));
    box.button(QMessageBox::Retry)->setText(QStringLiteral("読み直す(&R)"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // Nothing is written over by a stray Enter.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return Yes;
    case QMessageBox::Retry: return Reload;
    default: return Cancel;
    }
}

Answer ConfirmChoice(QWidget *parent, const QString &text, const QString &yesText, const QString &noText)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    // The caller's texts go on the buttons as given, so any "&" mnemonic is the caller's to
    // include.
    box.button(QMessageBox::Yes)->setText(yesText);
    box.button(QMessageBox::No)->setText(noText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    // Escape presses No through the escape button; any result other than Yes is No.
    return box.exec() == QMessageBox::Yes ? Yes : No;
}

} // namespace Messages
