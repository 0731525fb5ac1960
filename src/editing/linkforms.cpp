/*
 * Shows linked pictures in two windows that share one reading routine and one scaling widget.
 * TFitPicture draws its image centred and scaled to the largest size that keeps its proportions,
 * and it reports every mouse move. The thumbnail is a frameless tool-tip window that hides as soon
 * as the mouse reaches its picture, the focus window changes or the application stops being
 * active. The picture window stacks a fitted view and a full-size scrolled view and switches
 * between them through two exclusive toolbar actions. loadPicture fills both views at once.
 */
#include "editing/linkforms.h"
#include "base/colors.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QWindow>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QImage readPicture(const QString &path)
{
    // The format is taken from the file's bytes rather than its suffix, and auto-transform applies
    // any orientation stored in the file. A failed read yields a null image.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

TFitPicture::TFitPicture(QWidget *parent) : QWidget(parent)
{
    // With tracking on, move events arrive without a pressed button, so hovering alone emits
    // hovered.
    setMouseTracking(true);
}

void TFitPicture::setImage(const QImage &image)
{
    m_image = image;
    update();
}

QRect TFitPicture::pictureRect() const
{
    if (m_image.isNull())
        return QRect();
    // Example: a 400x200 image in a 100x80 widget scales to 100x50 and is placed at (0,15). A
    // smaller image is scaled up in the same way.
    QSize size = m_image.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TFitPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_image.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

void TFitPicture::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT hovered();
    QWidget::mouseMoveEvent(event);
}

TLinkThumbnailForm::TLinkThumbnailForm(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("LinkThumbnailForm"));
    setAccessibleName(QStringLiteral("リンク画像"));
    setFixedSize(115, 100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Box);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(128, 128, 128));
    panel->setPalette(pal);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(2, 2, 2, 2);
    Image1 = new TFitPicture(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("リンク画像"));
    inner->addWidget(Image1);
    layout->addWidget(panel);

    // Moving onto the thumbnail hides it, so it never stays under the pointer.
    connect(Image1, &TFitPicture::hovered, this, &QWidget::hide);
    // It never takes the focus itself, so any change of the active window
    // is what losing the activation is elsewhere.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (isVisible())
            hide();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible())
            hide();
    });
}

bool TLinkThumbnailForm::loadPicture(const QString &path)
{
    const QImage image = readPicture(path);
    // A null image is set as well, so a failed read clears the previous picture.
    Image1->setImage(image);
    return !image.isNull();
}

TLinkPictureForm::TLinkPictureForm(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                              | Qt::WindowCloseButtonHint),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("LinkPictureForm"));
    setWindowTitle(QStringLiteral("参照画像"));
    resize(420, 340);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, TextColourOn(Qt::white, pal.color(QPalette::WindowText)));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The group is exclusive, so exactly one view action is checked at a time. Fit starts checked,
    // which matches FitImage being the first page of the stack.
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    tbtnFit = bar->addAction(QStringLiteral("フォームのサイズで表示する"));
    tbtnFit->setObjectName(QStringLiteral("tbtnFit"));
    tbtnActual = bar->addAction(QStringLiteral("実際の大きさで表示する"));
    tbtnActual->setObjectName(QStringLiteral("tbtnActual"));
    for (QAction *a : {tbtnFit, tbtnActual}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    tbtnFit->setChecked(true);
    for (QAction *a : {tbtnFit, tbtnActual})
        if (QWidget *button = bar->widgetForAction(a)) {
            // Toolbar buttons take the focus by Tab only and use the action text as their
            // accessible name.
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(a->text());
        }
    layout->addWidget(bar);

    Views = new QStackedWidget(this);
    FitImage = new TFitPicture(Views);
    FitImage->setObjectName(QStringLiteral("FitImage"));
    FitImage->setAccessibleName(QStringLiteral("参照画像"));
    ActualScroll = new QScrollArea(Views);
    ActualScroll->setObjectName(QStringLiteral("ActualScroll"));
    ActualScroll->setAlignment(Qt::AlignCenter);
    ActualScroll->setFrameShape(QFrame::NoFrame);
    ActualScroll->horizontalScrollBar()->setTracking(true);
    ActualScroll->verticalScrollBar()->setTracking(true);
    ActualScroll->viewport()->setAutoFillBackground(true);
    ActualScroll->viewport()->setPalette(pal);
    ActualImage = new QLabel;
    ActualImage->setObjectName(QStringLiteral("ActualImage"));
    ActualImage->setAccessibleName(QStringLiteral("参照画像"));
    // The scroll area takes ownership of the label, which has no parent.
    ActualScroll->setWidget(ActualImage);
    Views->addWidget(FitImage);
    Views->addWidget(ActualScroll);
    layout->addWidget(Views, 1);

    // The state, not the click: assistive tools toggle a button without
    // triggering its action.
    // A tool window has no Escape of its own as a dialog has.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // With the window context, Escape closes the form only while it is the active window.
    escape->setContext(Qt::WindowShortcut);

    // Only the toggle that turns an action on switches the page. The matching off toggle is
    // ignored.
    connect(tbtnFit, &QAction::toggled, this, [this](bool on) {
        if (on)
            Views->setCurrentWidget(FitImage);
    });
    connect(tbtnActual, &QAction::toggled, this, [this](bool on) {
        if (on)
            Views->setCurrentWidget(ActualScroll);
    });
}

bool TLinkPictureForm::loadPicture(const QString &path)
{
    const QImage image = readPicture(path);
    FitImage->setImage(image);
    ActualImage->setPixmap(QPixmap::fromImage(image));
    // adjustSize makes the label the size of the pixmap, so the scroll bars cover the whole
    // picture.
    ActualImage->adjustSize();
    return !image.isNull();
}

void TLinkPictureForm::showPicture()
{
    // The window is centred on the main window's frame only on its first show, and later shows
    // keep it wherever the user moved it. Without a main window it is never placed.
    if (!m_placed && m_mainWindow) {
        m_placed = true;
        const QRect main = m_mainWindow->frameGeometry();
        move(main.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
}
