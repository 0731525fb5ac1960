/*
 * Builds and discards the thumbnail strip of the side panel beside the recipe list.
 * MakeThumbnailStrip walks the catalogue and keeps the entries that Thumbnails::Wanted accepts
 * under the list panel's group filter. For each one it loads the photo and places a picture and a
 * name label at the positions Thumbnails gives for their count k, recording the pair in m_thumbs;
 * FreeThumbnailStrip deletes those pairs. Both run under TBusy and use the optional status label
 * and progress bar from Services, each checked for null. A picture's click carries its caption
 * back to the list panel, which selects the first row of that name.
 */
#include "list/thumbnailpanel.h"

#include "base/messages.h"
#include "base/progressform.h"
#include "list/recipelistpanel.h"
#include "list/thumbnails.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Moves the status bar's progress bar; it repaints at once, but only when
// the picture changes, so a long catalogue costs few repaints.
void SetProgress(QProgressBar *bar, int value)
{
    if (!bar)
        return;
    // The position is measured in half-percent steps (0 to 200). With a maximum of 999, values 0
    // to 4 give 0 and 5 gives 1, so most calls change nothing on screen and skip the repaint.
    const int before = bar->maximum() > 0 ? bar->value() * 200 / bar->maximum() : 0;
    bar->setValue(value);
    const int after = bar->maximum() > 0 ? bar->value() * 200 / bar->maximum() : 0;
    // The immediate repaint shows the bar while the build loop runs without returning to the event
    // loop; a hidden bar needs none.
    if (after != before && bar->isVisible())
        bar->repaint();
}

// The strip's ground: the main window's background tile from the top left.
class TStripGround : public QWidget {
public:
    TStripGround(std::function<QPixmap()> background, QWidget *parent)
        : QWidget(parent), m_background(std::move(background))
    {
        setObjectName(QStringLiteral("PaintBox1"));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        // The tile is fetched on every paint, so a changed background shows at the next repaint;
        // without a tile, the exposed area gets the palette's window colour.
        const QPixmap tile = m_background ? m_background() : QPixmap();
        if (tile.isNull())
            p.fillRect(event->rect(), palette().color(QPalette::Window));
        else
            p.drawTiledPixmap(rect(), tile);
    }

private:
    std::function<QPixmap()> m_background;
};

// Sets the cursor and the busy texts for the length of a build or discard.
class TBusy {
public:
    // The progress scope and the wait cursor last as long as this object; the destructor pops the
    // cursor on every way out of the caller's block.
    TBusy(TProgressForm *progress, QWidget *owner) : m_progress(progress, owner, QStringLiteral("しばらくお待ち下さい"))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusy() { QApplication::restoreOverrideCursor(); }

private:
    TProgressScope m_progress;
};

} // namespace

TThumbnailImage::TThumbnailImage(const QImage &image, const QString &caption, QWidget *parent)
    : QWidget(parent), m_image(image)
{
    setToolTip(caption);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TThumbnailImage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The image is drawn at its own size, centred in the widget; Load has already fitted it, so
    // nothing is scaled here.
    const QRect box(QPoint(0, 0), size());
    QRect target(QPoint(0, 0), m_image.size());
    target.moveCenter(box.center());
    p.drawImage(target, m_image);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = box;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void TThumbnailImage::mouseReleaseEvent(QMouseEvent *event)
{
    // The caption travels as the tooltip text, so changing the tooltip changes which recipe a
    // click asks for.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked(toolTip());
}

void TThumbnailImage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT clicked(toolTip());
        return;
    }
    QWidget::keyPressEvent(event);
}

TThumbnailPanel::TThumbnailPanel(TRecipeListPanel &list, const TCookItems &items, Services services,
                                 QWidget *parent)
    : TSidePanel(QStringLiteral("Panel4"), QStringLiteral("ｻﾑﾈｲﾙ数：XXX"), parent), m_list(list), m_items(items),
      m_services(std::move(services))
{
    setPreferredWidth(110);
    Panel6 = titleBar();
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel5 = closeBox();
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setToolTip(QStringLiteral("サムネイルを閉じます"));
    Panel5->setAccessibleName(QStringLiteral("サムネイルを閉じます"));

    // With no horizontal bar and a resizable widget, the ground always takes the area's width. Its
    // height follows the minimum height that MakeThumbnailStrip sets, and that is what lets the
    // strip scroll.
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAccessibleName(QStringLiteral("サムネイル"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->verticalScrollBar()->setSingleStep(17);
    PaintBox1 = new TStripGround(m_services.background, ScrollBox1);
    ScrollBox1->setWidget(PaintBox1);
    setContent(ScrollBox1);
}

void TThumbnailPanel::setStatus(const QString &text)
{
    if (m_services.statusPanel)
        m_services.statusPanel->setText(text);
}

void TThumbnailPanel::MakeThumbnailStrip()
{
    // This is kept outside the block, so the error box appears only after TBusy has restored the
    // cursor and ended the progress scope.
    QString failure;
    {
        TBusy busy(m_services.progress, window());
        setStatus(QStringLiteral("ｻﾑﾈｲﾙ作成中..."));
        QProgressBar *bar = m_services.progressBar;
        if (bar) {
            bar->setValue(0);
            // A maximum of 0 would turn the bar into a busy indicator that stays.
            bar->setMaximum(qMax(1, int(m_items.size()) - 1));
        }
        // Lets the progress window and the status text paint before the loop starts, without
        // taking clicks or keys in the meantime.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Numbering restarts at 0 and m_thumbs only grows here, so an earlier strip's widgets are
        // removed by FreeThumbnailStrip, not by this call.
        fTotalPictureCount = 0;

        const QString cookDir = m_services.cookDir ? m_services.cookDir() : QString();
        QFont labelFont = font();
        labelFont.setPointSize(qMax(1, labelFont.pointSize() - 1));
        const QString group = m_list.GroupFilter();
        // Updates stay off while the widgets are created, so the strip is painted once at the end
        // rather than once per thumbnail.
        PaintBox1->setUpdatesEnabled(false);
        // The bar's maximum is the last index (size minus 1), and the bar is moved on odd indexes
        // only, which halves the calls.
        for (int i = 0; i < m_items.size(); ++i) {
            if (i % 2 == 1)
                SetProgress(bar, i);
            if (!Thumbnails::Wanted(m_items.at(i), group, TRecipeListPanel::AllGroups))
                continue;
            const TCookItem &item = m_items.at(i);
            const QString path = Thumbnails::PhotoPath(cookDir, item);
            QString error;
            const QImage image = Thumbnails::Load(path, &error);
            // The failure message reads "path : reason"; the thumbnails made before it stay, and
            // the count shows only them.
            if (image.isNull()) {
                failure = path + QStringLiteral(" : ") + error;
                break;
            }
            // k is the position in the strip, not the catalogue index: if entries 0, 3 and 7 are
            // wanted, they become thumbnails 0, 1 and 2.
            const int k = fTotalPictureCount;
            auto *picture = new TThumbnailImage(image, item.Caption, PaintBox1);
            picture->setObjectName(QStringLiteral("MkImg") + QString::number(k));
            picture->setGeometry(Thumbnails::ImageRect(k));
            connect(picture, &TThumbnailImage::clicked, this, &TThumbnailPanel::ThumbnailClick);
            auto *label = new QLabel(PaintBox1);
            label->setObjectName(QStringLiteral("MkLbl") + QString::number(k));
            label->setTextFormat(Qt::PlainText);
            label->setFont(labelFont);
            label->setText(item.Caption);
            label->setGeometry(Thumbnails::LabelRect(k, label->sizeHint().width()));
            picture->show();
            label->show();
            m_thumbs.append({picture, label});
            ++fTotalPictureCount;
        }
        // The strip is sized for the count actually made; for 2 thumbnails that is 170 pixels, and
        // the scroll area scrolls over it.
        PaintBox1->setMinimumHeight(Thumbnails::StripHeight(fTotalPictureCount));
        PaintBox1->setUpdatesEnabled(true);

        setStatus(QString());
        if (bar)
            bar->setValue(0);
        Panel6->setText(QStringLiteral("ｻﾑﾈｲﾙ数：") + QString::number(fTotalPictureCount));
    }
    if (!failure.isEmpty())
        Messages::Error(window(), failure);
}

void TThumbnailPanel::FreeThumbnailStrip()
{
    TBusy busy(m_services.progress, window());
    setStatus(QStringLiteral("ｻﾑﾈｲﾙ破棄中..."));
    QProgressBar *bar = m_services.progressBar;
    // The loop walks from the last thumbnail to the first while the bar counts up as n - k; the
    // size check skips any index that has no pair.
    const int n = fTotalPictureCount;
    if (bar) {
        bar->setValue(0);
        bar->setMaximum(qMax(1, n));
    }
    PaintBox1->setUpdatesEnabled(false);
    for (int k = n; k >= 0; --k) {
        if (k % 2 == 1)
            SetProgress(bar, n - k);
        if (k < m_thumbs.size()) {
            // The entries are QPointers, so a widget already gone reads as null and deleting it
            // does nothing.
            delete m_thumbs.at(k).first;
            delete m_thumbs.at(k).second;
        }
    }
    m_thumbs.clear();
    // A minimum height of 0 lets the empty ground shrink back to the scroll area's height.
    PaintBox1->setMinimumHeight(0);
    PaintBox1->setUpdatesEnabled(true);
    fTotalPictureCount = 0;
    setStatus(QString());
    if (bar)
        bar->setValue(0);
}

void TThumbnailPanel::ThumbnailClick(const QString &caption)
{
    // When two recipes share a name, the first listed row wins; SelectRow may still be refused by
    // the selection guard, which leaves the list as it was.
    const int row = m_list.FindCaption(caption);
    if (row >= 0)
        m_list.SelectRow(row);
}
