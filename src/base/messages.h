#pragma once

#include <QString>

class QWidget;

// The program's message boxes, with the captions and buttons a Japanese
// user of the reference program knows.
namespace Messages {

enum Answer { Ok, Yes, No, Cancel, Abort, Reload };

void Error(QWidget *parent, const QString &text);          // OK
void ErrorAbort(QWidget *parent, const QString &text);     // 中止
void Warning(QWidget *parent, const QString &text);        // OK
void Information(QWidget *parent, const QString &text);    // OK
Answer ConfirmYesNo(QWidget *parent, const QString &text);
// A failure or a notice that offers a way on, with Yes and No.
Answer ErrorYesNo(QWidget *parent, const QString &text);
Answer InformationYesNo(QWidget *parent, const QString &text);
Answer ConfirmYesNoCancel(QWidget *parent, const QString &text);
// "上書き" (Yes), "読み直す" (Reload), "キャンセル" (Cancel; also Escape).
Answer ConfirmOverwrite(QWidget *parent, const QString &text);
// Two answers of the caller's wording: Yes or No (also Escape).
Answer ConfirmChoice(QWidget *parent, const QString &text, const QString &yesText, const QString &noText);

} // namespace Messages
