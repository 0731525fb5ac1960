#include "print/printpreview.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

using namespace Report;

namespace {

// Owns the preview's printer; made the dialog's last child, so it goes
// after everything of the dialog that may still refer to the printer.
class PrinterHolder : public QObject {
public:
    QPrinter printer{QPrinter::HighResolution};
};

// The customised preview's tool bar replaces Qt's: the buttons a reader of
// one recipe needs, with the captions the program has always used.
void customise(QPrintPreviewDialog *dialog, const std::function<bool(QPrintPreviewDialog *)> &print,
               const std::function<void(QPrintPreviewDialog *)> &savePdf)
{
    auto *preview = dialog->findChild<QPrintPreviewWidget *>();
    auto *frame = dialog->findChild<QMainWindow *>();
    if (!preview || !frame)
        return;
    for (QToolBar *bar : frame->findChildren<QToolBar *>())
        bar->hide();

    dialog->setWindowTitle(QStringLiteral("プレビュー "));
    auto *bar = new QToolBar(frame);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    frame->addToolBar(bar);

    const auto add = [bar, dialog](const QString &caption, auto slot) {
        auto *a = new QAction(caption, dialog);
        // As written: a tool button would drop a trailing "...".
        a->setIconText(caption);
        a->setToolTip(caption);
        QObject::connect(a, &QAction::triggered, dialog, slot);
        bar->addAction(a);
        if (QWidget *w = bar->widgetForAction(a)) {
            w->setAccessibleName(caption);
            // Tool bars keep their buttons out of the Tab order; these are
            // the window's only commands, so the keyboard must reach them.
            w->setFocusPolicy(Qt::TabFocus);
        }
        return a;
    };
    add(QStringLiteral("ページ全体を表示"), [preview] { preview->fitInView(); });
    add(QStringLiteral("幅を基準に表示"), [preview] { preview->fitToWidth(); });
    add(QStringLiteral("実寸表示"), [preview] {
        const int page = preview->currentPage();
        preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview->setZoomFactor(1.0);
        ShowPageTop(preview, page);
    });
    bar->addSeparator();
    add(QStringLiteral("前のページ"), [preview] { preview->setCurrentPage(preview->currentPage() - 1); });
    add(QStringLiteral("次のページ"), [preview] { preview->setCurrentPage(preview->currentPage() + 1); });
    bar->addSeparator();
    add(QStringLiteral("印刷"), [dialog, print] {
        QAction *self = PreviewAction(dialog, QStringLiteral("印刷"));
        if (!print || !self)
            return;
        // Off at once, so a second click cannot print twice.
        self->setEnabled(false);
        if (print(dialog))
            dialog->close();
        else
            self->setEnabled(true);
    });
    add(QStringLiteral("PDF保存..."), [dialog, savePdf] {
        if (savePdf)
            savePdf(dialog);
    });
    bar->addSeparator();
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("PreviewCloseButton"));
    close->setText(QStringLiteral("閉じる"));
    close->setAccessibleName(close->text());
    close->setFixedWidth(100);
    QObject::connect(close, &QToolButton::clicked, dialog, &QWidget::close);
    bar->addWidget(close);

    dialog->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint);
}

} // namespace

void ShowPageTop(QPrintPreviewWidget *preview, int page)
{
    // Zooming keeps the middle of the view, which at full size is the middle
    // of the page; a reader starts at its top, as Qt's own page turning shows it.
    auto *view = preview->findChild<QGraphicsView *>();
    if (!view || !view->scene())
        return;
    QList<QGraphicsItem *> pages;
    for (QGraphicsItem *item : view->scene()->items())
        if (!item->parentItem())
            pages.append(item);
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem *a, const QGraphicsItem *b) {
        return a->pos().y() < b->pos().y() || (a->pos().y() == b->pos().y() && a->pos().x() < b->pos().x());
    });
    if (page < 1 || page > pages.size())
        return;
    const QPoint corner = view->mapFromScene(pages.at(page - 1)->sceneBoundingRect().topLeft());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + corner.y() - 10);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + corner.x() - 10);
}

void SetUpPrinter(QPrinter &printer, const TReport &report)
{
    printer.setFullPage(true);
    printer.setDocName(DocumentTitle(report));
    SetUpPage(printer, report);
}

namespace {

// The pages a printer gets: all of them for the preview's own drawing,
// else the range and copies of the print dialog.
QList<int> pagesFor(const QPrinter &printer, int count, bool previewing)
{
    if (previewing)
        return PrintedPages(count, 0, 0);
    const bool range = printer.printRange() == QPrinter::PageRange;
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    QList<int> order = PrintedPages(count, range ? printer.fromPage() : 0, range ? printer.toPage() : 0, copies,
                                    printer.collateCopies());
    // "1,3" in the dialog's page list: from 1 to 3, but only those two.
    const QPageRanges ranges = printer.pageRanges();
    if (range && !ranges.isEmpty())
        order.removeIf([&ranges](int page) { return !ranges.contains(page + 1); });
    return order;
}

} // namespace

bool PrintOnChosenPrinter(const TReport &report, QPrinter &printer, QString *error)
{
    // Qt's print dialog puts its own paper into the printer (Letter for a
    // PDF file); the layout is drawn for its paper alone.
    SetUpPage(printer, report);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("印刷を開始できませんでした。");
        return false;
    }
    // The preview records its pages through a picture engine of its own.
    const bool previewing = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    const QList<TReportPage> pages = LayOutReport(report);
    PaintPages(painter, printer, pages, pagesFor(printer, int(pages.size()), previewing));
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("印刷を終了できませんでした。");
        return false;
    }
    return true;
}

QPrintPreviewDialog *ShowReportPreview(const TReport &report, bool customised, QWidget *parent,
                                       const std::function<bool(QPrintPreviewDialog *)> &print,
                                       const std::function<void(QPrintPreviewDialog *)> &savePdf,
                                       const std::function<void(const QString &)> &failed)
{
    // The dialog keeps its own copy: a later print rewrites the layout.
    auto *holder = new PrinterHolder;
    SetUpPrinter(holder->printer, report);
    auto *dialog = new QPrintPreviewDialog(&holder->printer, parent);
    holder->setParent(dialog);
    dialog->setObjectName(QStringLiteral("PreviewForm"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [report, failed](QPrinter *target) {
        QString why;
        if (!PrintOnChosenPrinter(report, *target, &why) && failed)
            failed(why);
    });
    dialog->setModal(false);
    if (customised) {
        customise(dialog, print, savePdf);
        // The size it comes back to when restored, or keeps where nothing
        // maximises windows: Qt's own is a strip of tool bar.
        if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            dialog->resize(screen->availableSize() * 3 / 4);
        dialog->showMaximized();
    } else {
        dialog->show();
    }
    return dialog;
}

QAction *PreviewAction(QPrintPreviewDialog *dialog, const QString &caption)
{
    if (auto *bar = dialog->findChild<QToolBar *>(QStringLiteral("PreviewToolBar")))
        for (QAction *a : bar->actions())
            if (a->text() == caption)
                return a;
    return nullptr;
}
