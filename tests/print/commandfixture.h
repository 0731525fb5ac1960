/*
 * Starts the whole program over a recipe folder with three recipes and takes over its print
 * commands: the printer check answers from hasPrinter, and every report sent to print lands in
 * printed, failing with the text in failure when that is set. The destructor deletes any open
 * print previews, clears change marks and then shuts the program down.
 */
#pragma once

// The program with three recipes and its print commands, whose printer is
// a list of reports unless a test says otherwise.
#include "app/mainform.h"
#include "app/optionform.h"
#include "print/printcommands.h"
#include "recipe/recipepanes.h"
#include "tests/print/fixture.h"
#include "tests/support/program.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QPointer>
#include <QPrintPreviewDialog>

inline const QString NoPrinter = QStringLiteral("プリンタが設定されていません。\nプリンタの設定を行って下さい。");
inline const QString PdfOffer = QStringLiteral("\n\nPDFとして保存しますか？");

// Encodes the image as JPEG into memory, so it can be written as a recipe photo file.
inline QByteArray jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A program with three recipes, the first with a photo, the first selected;
// its printer is a list of reports unless a test says otherwise.
struct PrintFixture {
    PrintFixture()
    {
        // Only the first recipe gets ingredients, method and settings, the settings as key=value
        // lines with CRLF line ends.
        folder.addRecipe(u"肉じゃが"_qs, u"牛肉\r\nじゃがいも\r\n"_qs, u"煮る。\r\n"_qs,
                         u"Kind=煮物\r\nAmount=4人前\r\nCalorie=420\r\nPrice=600\r\nGroup=夕食\r\n"_qs);
        // The photo goes into that recipe's own folder.
        TProgramFolder::writeBytes(folder.cookDir() + u"/肉じゃが/写真.jpg"_qs, jpeg(TestPhoto(400, 300)));
        folder.addRecipe(u"カレー"_qs);
        folder.addRecipe(u"豚汁"_qs);
        program = std::make_unique<TRunningProgram>(folder);
        main = program->main();
        commands = main->findChild<TPrintCommands *>(u"PrintCommands"_qs);
        // The lambdas read the fields at call time, so a test can change hasPrinter or failure
        // after construction.
        commands->SetPrinterCheck([this] { return hasPrinter; });
        // Every report is recorded, even a failing one; a non-empty failure becomes the error text
        // and the result false.
        commands->SetPrintSink([this](const Report::TReport &report, QString *error) {
            printed.append(report);
            if (!failure.isEmpty())
                *error = failure;
            return failure.isEmpty();
        });
        // Starts with 肉じゃが selected by its catalogue index.
        main->SetCookItems(indexOf(u"肉じゃが"_qs));
    }
    ~PrintFixture()
    {
        // A QPointer turns null if its preview is deleted along with another, so no dialog is
        // deleted twice.
        QList<QPointer<QPrintPreviewDialog>> previews;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<QPrintPreviewDialog *>(w))
                previews.append(p);
        for (const auto &p : previews)
            delete p.data();
        // Change marks are cleared before the program is closed.
        main->panes()->ClearChanged();
        program->closeAndFinish();
    }
    int indexOf(const QString &name) const
    {
        const TCookItems &items = main->cookItems();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].Caption == name)
                return i;
        // -1 when no recipe has that name.
        return -1;
    }
    // Triggers the main form's action of that name.
    void run(const QString &command) { main->action(command)->trigger(); }

    TProgramFolder folder;
    std::unique_ptr<TRunningProgram> program;
    TMainForm *main = nullptr;
    TPrintCommands *commands = nullptr;
    bool hasPrinter = true;
    QString failure;
    QList<Report::TReport> printed;
};
