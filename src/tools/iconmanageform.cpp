/*
 * A modal dialog that lists the user's icon files as 50x50 cells in a scroll box, with buttons to
 * add a picture as an icon and to delete the selected icon. MakeThumbnails rebuilds every cell
 * from the icon folder. Each cell passes mouse clicks and Space back to ImgClick, which records
 * SelectedIndex, colours the cells and enables deleting. Adding and deleting both change the
 * folder, set ChangeFlag and rebuild the list, and done() turns a set flag into a notice before
 * closing. Cells are found again by their object names "MkPnl<k>" and "MkImg<k>", so k must equal
 * ThumbnailsCnt at creation.
 */
#include "tools/iconmanageform.h"

#include "base/backgroundbar.h"
#include "base/colors.h"
#include "base/commandhost.h"
#include "base/messages.h"
#include "store/iconlists.h"
#include "tools/iconfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QColor SelectedColour(192, 220, 192);

// A bitmap shown transparent: the colour of its bottom-left pixel is the
// see-through one.
QPixmap transparentBitmap(const QImage &source)
{
    if (source.isNull())
        return {};
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // OR-ing in a full alpha byte compares colours only, so a partly transparent key pixel still
    // matches.
    const QRgb key = image.pixel(0, image.height() - 1) | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

// One cell: a 50x50 panel with the picture and the name under it.
class TIconCell : public QFrame {
public:
    TIconCell(TIconManageForm *form, int k, const QString &fileName, const QImage &picture, QWidget *parent)
        : QFrame(parent), m_form(form), m_k(k)
    {
        setObjectName(QStringLiteral("MkPnl%1").arg(k));
        setProperty("Tag", k);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        setFixedSize(50, 50);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(fileName);
        // The cell starts in the unselected colour that ImgClick restores.
        setColour(ToQColor(clInfoBk));

        const QString base = QFileInfo(fileName).completeBaseName();
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("MkImg%1").arg(k));
        image->setProperty("Tag", k);
        image->setProperty("FileName", fileName);
        image->setGeometry(8, 0, 32, 32);
        image->setAlignment(Qt::AlignCenter);
        image->setCursor(Qt::PointingHandCursor);
        image->setToolTip(fileName);
        // A null picture leaves the label empty, giving a blank cell that can still be selected
        // and deleted.
        if (!picture.isNull()) {
            // Only pictures that are not 32x32 are rescaled, keeping their aspect ratio, so a
            // 64x32 picture becomes 32x16 centred in the label.
            const QImage fitted = picture.size() == QSize(32, 32)
                                      ? picture
                                      : picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            image->setPixmap(transparentBitmap(fitted));
        }
        auto *name = new QLabel(this);
        name->setGeometry(1, 37, 47, 12);
        name->setTextFormat(Qt::PlainText);
        name->setText(base);
        name->setToolTip(base);
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
        f.setPointSize(8);
        name->setFont(f);
    }

    void setColour(const QColor &colour)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, colour);
        setPalette(pal);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a press on the picture's 32x32 area selects the cell, not a press on the name or
        // the border; the event position is in cell coordinates, the same frame as the child's
        // geometry.
        QWidget *picture = findChild<QWidget *>(QStringLiteral("MkImg%1").arg(m_k));
        if (event->button() == Qt::LeftButton && picture && picture->geometry().contains(event->position().toPoint()))
            m_form->ImgClick(m_k);
        QFrame::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Space on a focused cell is the keyboard path to ImgClick.
        if (event->key() == Qt::Key_Space) {
            m_form->ImgClick(m_k);
            return;
        }
        QFrame::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        if (hasFocus()) {
            QPainter p(this);
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // The dotted focus rectangle is drawn inside the 1-pixel box frame.
            p.drawRect(rect().adjusted(2, 2, -3, -3));
        }
    }

private:
    TIconManageForm *m_form;
    int m_k;
};

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With autoDefault off, a focused button does not become the dialog's default button for
    // Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TIconManageForm::TIconManageForm(TCommandHost &host, const QString &iconDir, QWidget *parent)
    : QDialog(parent), m_host(host), m_iconDir(iconDir)
{
    setObjectName(QStringLiteral("IconManageForm"));
    setWindowTitle(QStringLiteral("アイコン設定"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(362, 268);

    auto *title = new QLabel(QStringLiteral("追加アイコン一覧"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(8, 8, ScrollBoxWidth, 20);
    title->setIndent(6);
    title->setAutoFillBackground(true);
    QPalette bar = title->palette();
    bar.setColor(QPalette::Window, QColor(39, 84, 158));
    bar.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(bar);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAccessibleName(QStringLiteral("追加アイコン一覧"));
    // ScrollBoxWidth is also the width CellPosition wraps against, so rows of cells fit the box.
    ScrollBox1->setGeometry(8, 28, ScrollBoxWidth, 228);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bar always shown, the inside width that MakeThumbnails works out stays right
    // whatever the number of cells.
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The canvas is not resized by the scroll area; MakeThumbnails sizes it to fit the cells.
    ScrollBox1->setWidgetResizable(false);
    QPalette white = ScrollBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ScrollBox1->viewport()->setPalette(white);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("IconCanvas"));
    m_canvas->setPalette(white);
    m_canvas->setAutoFillBackground(true);
    ScrollBox1->setWidget(m_canvas);

    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("追加..."), this);
    BitBtn1->setGeometry(260, 28, 94, 28);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("削除..."), this);
    BitBtn2->setGeometry(260, 62, 94, 28);
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("閉じる"), this);
    Button1->setGeometry(260, 228, 94, 28);
    // Deleting stays disabled until a cell is selected.
    BitBtn2->setEnabled(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TIconManageForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TIconManageForm::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    // The first filter entry also offers PNG and GIF, which LoadPictureAsBitmap reads through
    // format detection.
    pickPictureFile = [](QWidget *owner) {
        return QFileDialog::getOpenFileName(
            owner, QString(), QString(),
            QStringLiteral("すべての画像 (*.bmp *.ico *.jpg *.jpeg *.png *.gif);;"
                           "ビットマップ (*.bmp);;アイコン (*.ico);;JPEG イメージファイル (*.jpg *.jpeg);;"
                           "PNG イメージファイル (*.png);;すべてのファイル (*)"));
    };
}

void TIconManageForm::miIconManageClick()
{
    // The cells are rebuilt before exec(), so each run of the command shows the folder as it is
    // now.
    MakeThumbnails();
    exec();
}

void TIconManageForm::showEvent(QShowEvent *event)
{
    // Clearing the flag on each show means only changes made during this showing lead to the
    // notice in done().
    ChangeFlag = false;
    QDialog::showEvent(event);
}

void TIconManageForm::FreeThumbnails()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Index ThumbnailsCnt never has a cell, since cells run from 0 to ThumbnailsCnt - 1; findChild
    // then gives null, and deleting null does nothing.
    for (int k = ThumbnailsCnt; k >= 0; --k)
        delete m_canvas->findChild<QWidget *>(QStringLiteral("MkPnl%1").arg(k), Qt::FindDirectChildrenOnly);
    // Reset so that the next cells are numbered from 0 again.
    ThumbnailsCnt = 0;
    QApplication::restoreOverrideCursor();
}

void TIconManageForm::MakeThumbnails()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BitBtn2->setEnabled(false);
    // The selection is dropped because the rebuilt cells may carry different files at the same
    // index.
    SelectedIndex = -1;
    // FreeThumbnails pushes its own wait cursor; override cursors stack, and each restore pops
    // one.
    FreeThumbnails();
    const QStringList names = UserIconFileNames(m_iconDir);
    int bottom = 0;
    for (const QString &name : names) {
        QImageReader reader(QDir(m_iconDir).filePath(name));
        // The format is read from the contents, so a file whose extension does not match its data
        // still shows.
        reader.setDecideFormatFromContent(true);
        // A file that does not read shows an empty cell, so that it can
        // still be deleted here.
        const QImage picture = reader.read();
        auto *cell = new TIconCell(this, ThumbnailsCnt, name, picture, m_canvas);
        const QPoint pos = IconFiles::CellPosition(ThumbnailsCnt, ScrollBoxWidth);
        cell->move(pos);
        cell->show();
        // Later cells are never higher, so bottom ends as the lower edge of the last cell.
        bottom = pos.y() + 50;
        ++ThumbnailsCnt;
    }
    // The scroll box's inside, whether or not it was laid out yet.
    const int inside = ScrollBox1->width() - 2 * ScrollBox1->frameWidth()
                       - ScrollBox1->verticalScrollBar()->sizeHint().width();
    const int height = ScrollBox1->height() - 2 * ScrollBox1->frameWidth();
    // The canvas is at least as tall as the visible area so the white fill covers it; e.g. with 21
    // cells in rows of four, the last row is at y 280, bottom is 330 and the canvas is 335 high.
    m_canvas->resize(inside, qMax(height, bottom + 5));
    QApplication::restoreOverrideCursor();
}

void TIconManageForm::ImgClick(int tag)
{
    SelectedIndex = tag;
    // All direct QFrame children of the canvas are TIconCell widgets, which is what the
    // static_cast relies on.
    const QList<QFrame *> cells = m_canvas->findChildren<QFrame *>(Qt::FindDirectChildrenOnly);
    for (QFrame *cell : cells)
        static_cast<TIconCell *>(cell)->setColour(cell->property("Tag").toInt() == tag ? SelectedColour
                                                                                      : ToQColor(clInfoBk));
    BitBtn2->setEnabled(true);
}

void TIconManageForm::BitBtn1Click()
{
    // A missing picker counts as a cancel.
    const QString picked = pickPictureFile ? pickPictureFile(this) : QString();
    if (picked.isEmpty())
        return;
    QString error;
    const QImage source = IconFiles::LoadPictureAsBitmap(picked, &error);
    if (source.isNull()) {
        // A general message stands in when the loader gave no text.
        Messages::Error(this, error.isEmpty() ? QStringLiteral("画像を読み込めません。") : error);
        return;
    }
    const QImage icon = IconFiles::MakeIconImage(source);
    // The icon folder is created on first use; if that fails, the write below reports the error.
    QDir().mkpath(m_iconDir);
    const QString target = IconFiles::IconTargetPath(m_iconDir, picked);
    // The question is only asked when the target exists, and any answer but Yes leaves the old
    // file.
    if (QFileInfo::exists(target)
        && Messages::ConfirmYesNo(this, QStringLiteral("同じファイル名が存在します。上書きしてもよろしいですか？"))
               != Messages::Yes)
        return;
    if (!IconFiles::WriteIconBitmap(icon, target, &error)) {
        Messages::Error(this, error);
        return;
    }
    // The flag is only set once the file has been written.
    ChangeFlag = true;
    MakeThumbnails();
}

void TIconManageForm::BitBtn2Click()
{
    // SelectedIndex -1 matches no label, which makes the button a no-op.
    auto *picture = m_canvas->findChild<QLabel *>(QStringLiteral("MkImg%1").arg(SelectedIndex));
    if (!picture)
        return;
    const QString fileName = picture->property("FileName").toString();
    const QString base = QFileInfo(fileName).completeBaseName();
    if (Messages::ConfirmYesNo(this, QStringLiteral("「") + base + QStringLiteral("」を削除してもよろしいですか？"))
        != Messages::Yes)
        return;
    QFile::remove(QDir(m_iconDir).filePath(fileName));
    ChangeFlag = true;
    // Rebuilding from the folder makes the list show what the folder actually holds after the
    // removal.
    MakeThumbnails();
}

void TIconManageForm::done(int result)
{
    if (ChangeFlag) {
        // The flag is cleared before the message so that a second call to done() does not repeat
        // it.
        ChangeFlag = false;
        Messages::Information(this, QStringLiteral("UmamiLedgerの再起動後にアイコン設定が有効になります。"));
    }
    QDialog::done(result);
}

void TIconManageForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The host's background picture is tiled over the whole dialog;
    // TKitchenTools::backgroundChanged requests this repaint.
    TileBackground(p, rect(), m_host.backImage());
}
