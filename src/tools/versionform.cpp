/*
 * Builds the version dialog: the program's version, date and links, the computer's system facts
 * and the folder where its data is kept. Every non-spontaneous show runs FormShow, which adjusts
 * label colours to the background tile, lists the mounted volumes in ComboBox1 with the program's
 * own volume chosen, and fills the facts through FillSystemInfo. Choosing another volume refills
 * the facts the same way. Two link labels and a mail picture are clickable through the dialog's
 * event filter, which opens them with the desktop services and reports a refused mail link.
 */
#include "tools/versionform.h"

#include "base/backgroundbar.h"
#include "base/colors.h"
#include "base/commandhost.h"
#include "base/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace VersionInfo {

// The fixed version text, shown in Label1 and put in the subject of the mail link.
QString Version()
{
    return QStringLiteral("3.0.0.0");
}

QString Date()
{
    return QStringLiteral("2017/03/31");
}

QString HomePageAddress()
{
    return QStringLiteral("https://umamiledger.example.org/");
}

QString MailAddress()
{
    return QStringLiteral("author@umamiledger.example.org");
}

QUrl MailLink()
{
    // Subject and body go into the mailto query; %0D%0A ends the body's first line. Tolerant
    // parsing lets the raw space and Japanese text stand in the string.
    return QUrl(QStringLiteral("mailto:") + MailAddress() + QStringLiteral("?subject=UmamiLedger ") + Version()
                    + QStringLiteral("&body=【内 容】%0D%0A"),
                QUrl::TolerantMode);
}

QString ShellErrorText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("メモリまたはリソースが不足しています。 (0)");
    case 2: return QStringLiteral("指定されたファイルが見つかりません。 (2)");
    case 3: return QStringLiteral("指定されたパスが見つかりません。 (3)");
    case 11: return QStringLiteral("指定されたExeファイルが無効です。 (11)");
    // Codes without a text of their own fall through to the number; NoAssociation, 31, gives "Exec
    // Error 31".
    default: return QStringLiteral("Exec Error ") + QString::number(code);
    }
}

} // namespace VersionInfo

namespace {

// The shell's "no program is associated" code: what a refused open means here.
constexpr int NoAssociation = 31;

QLabel *label(const QString &name, const QString &text, QWidget *parent, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLabel *link(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = label(name, text, parent);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 200));
    l->setPalette(pal);
    l->setCursor(Qt::PointingHandCursor);
    // Strong focus lets Tab reach the link, so the event filter's Space and Return handling can
    // open it from the keyboard.
    l->setFocusPolicy(Qt::StrongFocus);
    l->setAccessibleName(text);
    return l;
}

QPixmap mailPicture()
{
    // A 16x16 envelope on a transparent ground: a 13x10 box with two lines meeting near its middle
    // as the flap.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Without antialiasing the one-pixel lines stay sharp at this size.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(60, 60, 90));
    p.setBrush(QColor(255, 252, 235));
    p.drawRect(1, 3, 13, 10);
    p.drawLine(1, 3, 8, 9);
    p.drawLine(14, 3, 7, 9);
    return QPixmap::fromImage(image);
}

QPlainTextEdit *memo(const QString &name, const QString &caption, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setAccessibleName(caption);
    m->setReadOnly(true);
    // Tab moves the focus on instead of being typed into the read-only text.
    m->setTabChangesFocus(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// Lines of a caption, a tab and a value: the values line up just after the
// widest caption, so they show without scrolling.
void setFacts(QPlainTextEdit *memo, const QStringList &lines)
{
    const QFontMetricsF metrics(memo->font());
    qreal widest = 0;
    // Only lines that hold a tab count, and only their text before the first tab.
    for (const QString &line : lines)
        if (line.contains(QLatin1Char('\t')))
            widest = std::max(widest, metrics.horizontalAdvance(line.section(QLatin1Char('\t'), 0, 0)));
    // Captions of 20 and 50 pixels put the tab stop at 50 plus two space widths. With no tabbed
    // lines the stop is just the two spaces.
    memo->setTabStopDistance(widest + metrics.horizontalAdvance(QLatin1Char(' ')) * 2);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace

TVersionForm::TVersionForm(TCommandHost &host, const TProgramPaths &paths, QWidget *parent)
    : QDialog(parent), m_host(host), m_programDir(paths.programDir)
{
    setObjectName(QStringLiteral("VersionForm"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Fixed at 456x424; the children below are placed by absolute coordinates.
    setFixedSize(456, 424);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image2"));
    logo->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    logo->setGeometry(78, 10, 300, 75);
    logo->setAccessibleName(QStringLiteral("UmamiLedger"));

    Label3 = link(QStringLiteral("Label3"), QStringLiteral("料理をレシピする～UmamiLedger～"), this);
    Label3->setGeometry(16, 94, 280, 18);
    // Label1 and Label2 stay empty until FormShow writes the version and date.
    Label1 = label(QStringLiteral("Label1"), QString(), this);
    Label1->setGeometry(16, 116, 200, 16);
    Label2 = label(QStringLiteral("Label2"), QString(), this);
    Label2->setGeometry(16, 134, 200, 16);
    auto *label4 = label(QStringLiteral("Label4"), QStringLiteral("毎日のレシピを、ひとつの台帳に。"), this);
    label4->setGeometry(16, 154, 280, 16);

    Label5 = link(QStringLiteral("Label5"), QStringLiteral("作者ﾎｰﾑﾍﾟｰｼﾞへ"), this);
    Label5->setToolTip(VersionInfo::HomePageAddress());
    Label5->setGeometry(320, 116, 120, 16);
    auto *shape = new QFrame(this);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setGeometry(320, 136, 22, 22);
    Image4 = new QLabel(shape);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setPixmap(mailPicture());
    Image4->setGeometry(3, 3, 16, 16);
    Image4->setCursor(Qt::PointingHandCursor);
    Image4->setToolTip(VersionInfo::MailAddress());
    Image4->setAccessibleName(QStringLiteral("作者へメール"));
    Image4->setFocusPolicy(Qt::StrongFocus);
    // All three widgets go through eventFilter, which opens the mail link for Image4 and the home
    // page for any other, so Label3 opens the home page too.
    for (QWidget *w : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label5),
                       static_cast<QWidget *>(Image4)})
        w->installEventFilter(this);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setGeometry(12, 174, 432, 204);
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(8, 6, 8, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    Label9 = label(QStringLiteral("Label9"), QString(), panel);
    Label9->setWordWrap(true);
    Label7 = label(QStringLiteral("Label7"), QString(), panel);
    Label8 = label(QStringLiteral("Label8"), QString(), panel);
    Label14 = label(QStringLiteral("Label14"), QString(), panel);
    Label15 = label(QStringLiteral("Label15"), QString(), panel);
    Label16 = label(QStringLiteral("Label16"), QString(), panel);
    // Caption and value pairs: row, column, caption.
    const struct {
        QLabel *value;
        int row;
        int column;
        const char16_t *caption;
    } facts[] = {
        {Label9, 0, 0, u"使用OS　　："},   {Label7, 1, 0, u"全メモリ　："},
        {Label8, 1, 2, u"空きメモリ　："}, {Label14, 2, 0, u"IE-Version："},
        {Label15, 4, 0, u"全容量　："},    {Label16, 4, 2, u"空き容量　："},
    };
    // Each caption sits in column 0 or 2 and its value just to the right of it; the OS and browser
    // values span three columns and take the whole row.
    for (const auto &f : facts) {
        const QString caption = QString::fromUtf16(f.caption);
        g->addWidget(label(QString(), caption, panel), f.row, f.column);
        f.value->setAccessibleName(caption);
        f.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Ignored width keeps a long value from widening the grid; it is cut to the space its
        // column gets.
        f.value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        g->addWidget(f.value, f.row, f.column + 1, 1, f.value == Label9 || f.value == Label14 ? 3 : 1);
    }
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setAccessibleName(QStringLiteral("のボリューム情報"));
    ComboBox1->setMinimumWidth(160);
    ComboBox1->setMaximumWidth(240);
    auto *drive = new QHBoxLayout;
    drive->addWidget(ComboBox1);
    drive->addWidget(label(QString(), QStringLiteral("のボリューム情報"), panel, ComboBox1));
    drive->addStretch(1);
    // Row 3 holds the volume picker across all four columns, between the browser row and the
    // capacity row.
    g->addLayout(drive, 3, 0, 1, 4);
    Memo1 = memo(QStringLiteral("Memo1"), QStringLiteral("ボリューム情報"), panel);
    Memo2 = memo(QStringLiteral("Memo2"), QStringLiteral("ディスプレイ情報"), panel);
    g->addWidget(Memo1, 5, 0, 2, 2);
    g->addWidget(label(QString(), QStringLiteral("ディスプレイ情報"), panel), 5, 2, 1, 2);
    g->addWidget(Memo2, 6, 2, 1, 2);
    // Which folder this run keeps its recipes in, and why that one.
    const QString dataCaption = QStringLiteral("データの場所：");
    lblDataFolder = label(QStringLiteral("lblDataFolder"), QDir::toNativeSeparators(paths.programDir), panel);
    lblDataFolder->setToolTip(paths.placeText() + QStringLiteral("\n") + QDir::toNativeSeparators(paths.programDir));
    lblDataFolder->setAccessibleName(dataCaption);
    lblDataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDataFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    g->addWidget(label(QString(), dataCaption, panel), 7, 0);
    g->addWidget(lblDataFolder, 7, 1, 1, 3);
    auto *placeLabel = label(QStringLiteral("lblDataPlace"), QStringLiteral("（") + paths.placeText() + QStringLiteral("）"), panel);
    g->addWidget(placeLabel, 8, 1, 1, 3);
    // Extra height goes to the memo row, and extra width to the two value columns.
    g->setRowStretch(6, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Button1 = new QPushButton(QStringLiteral("O K"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button1->setGeometry(183, 386, 90, 28);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // activated is emitted only for a user's choice, not for setCurrentIndex, which is why
    // FormShow calls ComboBox1Change itself.
    connect(ComboBox1, &QComboBox::activated, this, &TVersionForm::ComboBox1Change);
}

void TVersionForm::About1Click()
{
    // Modal: returns once the dialog is closed.
    exec();
}

void TVersionForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TVersionForm::FormShow()
{
    // The plain labels stand on the picture tile: their text keeps a colour
    // that reads on it when the desktop's palette is dark.
    const QPixmap &tile = m_host.backImage();
    // Scaling the tile to one pixel with smooth filtering gives its average colour. With no tile,
    // the window colour stands in.
    const QColor ground = tile.isNull() ? palette().color(QPalette::Window)
                                        : tile.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    // Label4 has no member of its own, so it is found by its object name.
    for (QLabel *l : {Label1, Label2, findChild<QLabel *>(QStringLiteral("Label4"))}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, TextColourOn(ground, QApplication::palette().color(QPalette::WindowText)));
        l->setPalette(pal);
    }

    Label1->setText(QStringLiteral("Version：") + VersionInfo::Version());
    Label2->setText(QStringLiteral("Date：") + VersionInfo::Date());

    // The drives of this system are its mounted file systems; the one that
    // holds the program is chosen first.
    Volumes = SystemInfo::MountedVolumes();
    const SystemInfo::TVolume own = SystemInfo::VolumeOf(m_programDir);
    int chosen = -1;
    // The loop does not stop at a match, so the last volume with the same root wins.
    for (int i = 0; i < Volumes.size(); ++i)
        if (Volumes.at(i).rootPath == own.rootPath)
            chosen = i;
    // A program volume missing from the list is appended and chosen. If its root is empty, nothing
    // is chosen and FillSystemInfo falls back to the volume of the current directory.
    if (chosen < 0 && !own.rootPath.isEmpty()) {
        Volumes.append(own);
        chosen = int(Volumes.size()) - 1;
    }
    ComboBox1->clear();
    for (const SystemInfo::TVolume &v : std::as_const(Volumes))
        ComboBox1->addItem(v.rootPath);
    ComboBox1->setCurrentIndex(chosen);
    ComboBox1Change();
    // Enter closes the dialog; the links come next with Tab.
    Button1->setFocus();
}

void TVersionForm::ComboBox1Change()
{
    if (!FillSystemInfo())
        Messages::Error(this, QStringLiteral("システム情報読み込みエラー. Msg=SystemInformation Error."));
}

bool TVersionForm::FillSystemInfo()
{
    qint64 total = 0;
    qint64 available = 0;
    // Failing here returns before any label changes, so the dialog keeps its earlier values and
    // the caller shows an error.
    if (!SystemInfo::PhysicalMemory(&total, &available))
        return false;
    Label7->setText(SystemInfo::FormatKB(total));
    Label8->setText(SystemInfo::FormatKB(available));
    Label9->setText(SystemInfo::OSDisplayText(SystemInfo::CurrentOSVersion()));
    // There is no browser component to ask; its version reads as empty.
    Label14->clear();

    const int index = ComboBox1->currentIndex();
    // The chosen volume is asked for again so its sizes are current, not those from when the list
    // was built.
    SystemInfo::TVolume volume = index >= 0 && index < Volumes.size()
                                     ? SystemInfo::VolumeOf(Volumes.at(index).rootPath)
                                     : SystemInfo::VolumeOf(QDir::currentPath());
    if (index >= 0 && index < Volumes.size() && volume.rootPath != Volumes.at(index).rootPath) {
        // Unmounted since the list was made: nothing is behind it now.
        volume = Volumes.at(index);
        volume.exists = false;
        volume.ready = false;
    }
    // A volume that is not ready passes -1, which the formatter shows as 0.
    Label15->setText(SystemInfo::FormatMB(volume.ready ? volume.total : -1));
    Label16->setText(SystemInfo::FormatMB(volume.ready ? volume.free : -1));
    setFacts(Memo1, SystemInfo::VolumeLines(volume));

    // The dialog's own screen first, then the primary one; with neither, the memory and volume
    // facts are already shown but the call still reports failure.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    setFacts(Memo2, SystemInfo::DisplayLines(screen->size().width(), screen->size().height(),
                                             qRound(screen->logicalDotsPerInchX())));
    return true;
}

void TVersionForm::openLink(const QUrl &url, bool reportFailure)
{
    // Only a refused open with reportFailure set shows a message, built from the no-association
    // code.
    if (!QDesktopServices::openUrl(url) && reportFailure)
        Messages::Error(this, VersionInfo::ShellErrorText(NoAssociation));
}

void TVersionForm::Label5Click()
{
    // A home page that cannot be opened fails silently.
    openLink(QUrl(VersionInfo::HomePageAddress()), false);
}

void TVersionForm::Image4Click()
{
    openLink(VersionInfo::MailLink(), true);
}

bool TVersionForm::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release counts as the click, so pressing and releasing on the link opens it
    // once.
    const bool clicked = event->type() == QEvent::MouseButtonRelease
                         && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    const bool key = event->type() == QEvent::KeyPress
                     && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                         || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return);
    if (clicked || key) {
        if (watched == Image4)
            Image4Click();
        else
            Label5Click();
        // The event is consumed, so the watched widget does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TVersionForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The dialog's whole rectangle is tiled with the host's background picture on each paint.
    TileBackground(p, rect(), m_host.backImage());
}
