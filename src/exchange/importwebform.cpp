/*
 * Fetches a recipe web page whose address the user types, fills the dialog's fields from the
 * parsed page and fetches its photo, for a caller's Register callback to store. The page request
 * runs asynchronously: btnGetWebDataClick starts it with a size cap and the m_pageDeadline timer.
 * stopPage aborts it for a deadline, cancel or close and records why in m_pageStop. pageLoaded
 * then decodes the reply, shows the raw text on the hidden debug tab and passes the lines to
 * ParseRecipePage. The photo is then downloaded inside ParseRecipePage, waiting while
 * m_photoWaiting holds, and kept as its original bytes and detected format, which PhotoJpeg
 * converts on demand.
 */
#include "exchange/importwebform.h"

#include "base/messages.h"
#include "base/plainlabel.h"
#include "base/textcodec.h"
#include "exchange/exchangetext.h"
#include "exchange/importname.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Far beyond any recipe page or photo; a larger answer is not one.
constexpr qint64 MaxPageBytes = 16 * 1024 * 1024;
constexpr qint64 MaxPhotoBytes = 32 * 1024 * 1024;

// A host is required, so an address such as "http:page" fails; this test serves both the typed
// address and the resolved photo address.
bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// autoDefault is off so that Enter in the address field, which is wired to fetching, does not also
// press a dialog button.
QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TImportFromCookPadForm::TImportFromCookPadForm(const QString &programDir, QWidget *parent)
    : QDialog(parent), m_programDir(programDir)
{
    setObjectName(QStringLiteral("ImportFromCookPadForm"));
    setWindowTitle(QStringLiteral("サイトからレシピの取り込み"));
    m_net = new QNetworkAccessManager(this);
    // Redirects are followed except those from https to http.
    m_net->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    buildLayout();

    connect(btnGetWebData, &QPushButton::clicked, this, &TImportFromCookPadForm::btnGetWebDataClick);
    connect(edtURL, &QLineEdit::returnPressed, this, &TImportFromCookPadForm::btnGetWebDataClick);
    connect(Button1, &QPushButton::clicked, this, &TImportFromCookPadForm::Button1Click);
    connect(bbtnOk, &QPushButton::clicked, this, &TImportFromCookPadForm::bbtnOkClick);
    connect(bbtnOKNext, &QPushButton::clicked, this, &TImportFromCookPadForm::bbtnOKNextClick);
    connect(bbtnCancel, &QPushButton::clicked, this, &TImportFromCookPadForm::reject);
    m_pageDeadline.setSingleShot(true);
    // The deadline ends the load through stopPage, so pageLoaded can tell it from an ordinary
    // network error.
    connect(&m_pageDeadline, &QTimer::timeout, this, [this] { stopPage(TWaitEnd::DeadlineReached); });
    auto *debugKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), this);
    connect(debugKey, &QShortcut::activated, this, &TImportFromCookPadForm::ShowDebugTabs);

    // A fresh dialog: both tab buttons hidden, the information page shown.
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentWidget(TabSheet1);
    edtURL->clear();
    edtTitle->clear();
    edtAmount->clear();
    edtWorkTime->clear();
    memMaterial->clear();
    memHow->clear();
    setBusy(false);
    edtURL->setFocus();
}

void TImportFromCookPadForm::buildLayout()
{
    auto *top = new QVBoxLayout(this);
    // The dialog takes the size its contents need and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = PlainLabel(QStringLiteral("1.URLをコピーして[取得]ボタンを押してください。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    Label8 = PlainLabel(QStringLiteral("例）https://cookpad.com/recipe/1234567"), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    top->addWidget(Label8);

    auto *urlRow = new QHBoxLayout;
    edtURL = new QLineEdit(this);
    edtURL->setObjectName(QStringLiteral("edtURL"));
    edtURL->setAccessibleName(QStringLiteral("URL"));
    edtURL->setMinimumWidth(380);
    btnGetWebData = button(QStringLiteral("btnGetWebData"), QStringLiteral("取 得"), this);
    urlRow->addWidget(edtURL, 1);
    urlRow->addWidget(btnGetWebData);
    top->addLayout(urlRow);

    Label6 = PlainLabel(QStringLiteral("2.内容に変更があれば変更後に[登録]ボタンを押して下さい。"), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    top->addWidget(Label6);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QStringLiteral("情報"));
    PageControl1->addTab(TabSheet2, QStringLiteral("デバッグ"));
    top->addWidget(PageControl1);

    // 情報
    auto *grid = new QGridLayout(TabSheet1);
    const auto edit = [this](const QString &name, const QString &caption) {
        auto *e = new QLineEdit(TabSheet1);
        e->setObjectName(name);
        e->setAccessibleName(caption);
        return e;
    };
    const auto memo = [this](const QString &name, const QString &caption) {
        auto *m = new QPlainTextEdit(TabSheet1);
        m->setObjectName(name);
        m->setAccessibleName(caption);
        m->setTabChangesFocus(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        return m;
    };
    const auto caption = [this, grid](const QString &text, QWidget *buddy, int row, int column) {
        grid->addWidget(PlainLabel(text, TabSheet1, buddy), row, column, Qt::AlignLeft | Qt::AlignTop);
    };
    edtTitle = edit(QStringLiteral("edtTitle"), QStringLiteral("タイトル"));
    edtAmount = edit(QStringLiteral("edtAmount"), QStringLiteral("量"));
    edtWorkTime = edit(QStringLiteral("edtWorkTime"), QStringLiteral("時間"));
    memMaterial = memo(QStringLiteral("memMaterial"), QStringLiteral("材料"));
    memMaterial->setFixedSize(300, 161);
    memHow = memo(QStringLiteral("memHow"), QStringLiteral("作り方"));
    memHow->setFixedHeight(150);

    caption(QStringLiteral("タイトル"), edtTitle, 0, 0);
    grid->addWidget(edtTitle, 0, 1, 1, 3);
    caption(QStringLiteral("量"), edtAmount, 1, 0);
    grid->addWidget(edtAmount, 1, 1);
    caption(QStringLiteral("時間"), edtWorkTime, 1, 2);
    grid->addWidget(edtWorkTime, 1, 3);
    caption(QStringLiteral("材料"), memMaterial, 2, 0);
    grid->addWidget(memMaterial, 2, 1);

    ImageBox = new QScrollArea(TabSheet1);
    ImageBox->setObjectName(QStringLiteral("ImageBox"));
    ImageBox->setFixedSize(161, 161);
    // The label keeps the picture's own size and the fixed 161×161 area scrolls over a larger one;
    // setPhoto and clearPhoto resize the label for that.
    ImageBox->setWidgetResizable(false);
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("画像"));
    ImageBox->setWidget(Image1);
    caption(QStringLiteral("画像"), ImageBox, 2, 2);
    grid->addWidget(ImageBox, 2, 3);
    caption(QStringLiteral("作り方"), memHow, 3, 0);
    grid->addWidget(memHow, 3, 1, 1, 3);

    // デバッグ
    auto *debug = new QVBoxLayout(TabSheet2);
    lblSource = PlainLabel(QString(), TabSheet2);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setWordWrap(true);
    debug->addWidget(lblSource);
    Memo1 = new QPlainTextEdit(TabSheet2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("HTML"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    debug->addWidget(Memo1, 1);
    // Parses the debug tab's text again, so an edited page source can be tried without fetching.
    Button1 = button(QStringLiteral("Button1"), QStringLiteral("Button1"), TabSheet2);
    debug->addWidget(Button1, 0, Qt::AlignLeft);

    auto *bottom = new QHBoxLayout;
    Label9 = PlainLabel(QStringLiteral("※次も続けて入力したい場合に使用します"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setStyleSheet(QStringLiteral("color: red;"));
    bbtnOk = button(QStringLiteral("bbtnOk"), QStringLiteral("登 録"), this);
    bbtnOKNext = button(QStringLiteral("bbtnOKNext"), QStringLiteral("連続登録"), this);
    bbtnCancel = button(QStringLiteral("bbtnCancel"), QStringLiteral("キャンセル"), this);
    bottom->addWidget(Label9, 1);
    bottom->addWidget(bbtnOk);
    bottom->addWidget(bbtnOKNext);
    bottom->addWidget(bbtnCancel);
    top->addLayout(bottom);
}

void TImportFromCookPadForm::setBusy(bool busy)
{
    // "連続登録" stays usable while a page loads, and "キャンセル" stops it.
    btnGetWebData->setEnabled(!busy);
    bbtnOk->setEnabled(!busy);
}

void TImportFromCookPadForm::btnGetWebDataClick()
{
    const QString typed = edtURL->text().trimmed();
    // Enter in the address field still arrives while the fetch button is disabled; the enabled
    // check keeps a second request from starting during a load.
    if (typed.isEmpty() || !btnGetWebData->isEnabled())
        return;
    // fromUserInput turns a bare "example.org/r/1" into an http address, so such input passes
    // isWebUrl.
    const QUrl url = QUrl::fromUserInput(typed);
    if (!isWebUrl(url)) {
        Messages::Warning(this, QStringLiteral("http または https で始まるページのアドレスを入力してください。"));
        return;
    }
    setBusy(true);
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeout);
    // Reset before each request; only stopPage changes it, so an error with Finished here is a
    // real network error.
    m_pageStop = TWaitEnd::Finished;
    m_pageReply = m_net->get(request);
    m_pageDeadline.start(PageDeadline);
    QNetworkReply *reply = m_pageReply;
    // The cap aborts an answer past MaxPageBytes; the connection lives on the reply, and the abort
    // surfaces as an error through pageLoaded.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxPageBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { pageLoaded(reply); });
}

void TImportFromCookPadForm::stopPage(TWaitEnd why)
{
    // Without a load in flight there is nothing to stop.
    if (!m_pageReply)
        return;
    m_pageStop = why;
    // Reports the reply finished at once, through pageLoaded.
    m_pageReply->abort();
}

void TImportFromCookPadForm::pageLoaded(QNetworkReply *reply)
{
    // Freed first, so a reply that is no longer the current one is still disposed of before the
    // early return.
    reply->deleteLater();
    if (m_pageReply != reply)
        return;
    m_pageReply = nullptr;
    m_pageDeadline.stop();
    if (reply->error() != QNetworkReply::NoError) {
        setBusy(false);
        // A load stopped by the user or by closing ends silently.
        if (m_pageStop == TWaitEnd::Cancelled || m_pageStop == TWaitEnd::CloseRequested)
            return;
        // PageDeadline is in milliseconds, so, for example, 15000 shows as "15".
        const QString reason = m_pageStop == TWaitEnd::DeadlineReached
                                   ? QStringLiteral("%1 秒以内に読み込めなかったため打ち切りました。")
                                         .arg(QString::number(PageDeadline / 1000.0))
                                   : reply->errorString();
        Messages::Warning(this, QStringLiteral("ページを取得できませんでした。\n") + reason);
        return;
    }
    // The reply's address, after any redirects, becomes the base for a relative photo address.
    m_pageUrl = reply->url();
    // The Content-Type header is passed on so the page's declared character set can be used in
    // decoding.
    const QString text = DecodeWebPage(reply->readAll(), reply->rawHeader("Content-Type"));
    Memo1->setPlainText(text);
    ParseRecipePage(TextCodec::splitLines(text));
}

void TImportFromCookPadForm::ParseRecipePage(const QStringList &Lines)
{
    // The free function does the parsing; this member only shows its result.
    m_page = ::ParseRecipePage(Lines);
    lblSource->setText(m_page.SourceSummary());
    // The texts show while the photo is awaited.
    edtTitle->setText(m_page.title);
    edtAmount->setText(m_page.amount);
    edtWorkTime->setText(m_page.workTime);
    // Lines are joined with CR LF, then converted to the editor's line form.
    memMaterial->setPlainText(TextCodec::toEditorText(m_page.ingredients.join(QStringLiteral("\r\n"))));
    memHow->setPlainText(TextCodec::toEditorText(m_page.steps.join(QStringLiteral("\r\n"))));
    // A page without a photo must not register the previous page's one.
    clearPhoto();
    if (!m_page.photoUrl.isEmpty()) {
        // When no page was fetched (parsing from the debug tab) the typed address serves as base.
        const QUrl base = m_pageUrl.isValid() ? m_pageUrl : QUrl::fromUserInput(edtURL->text().trimmed());
        // A photo address found by the Markers path is page markup and is unescaped, e.g. "&amp;"
        // to "&"; one from any other path is used as it stands.
        const QString address =
            m_page.photoFrom == TRecipePage::Markers ? HtmlUnescape(m_page.photoUrl) : m_page.photoUrl;
        // A relative address such as "/img/a.jpg" resolves against the page; only an http or https
        // result is fetched.
        const QUrl url = base.resolved(QUrl(address.trimmed()));
        if (isWebUrl(url))
            loadPhoto(url);
    }
    // Runs after loadPhoto has finished waiting, so the fetch button stays disabled through the
    // photo download.
    setBusy(false);
}

QString TImportFromCookPadForm::TmpPhotoPath() const
{
    // Plain concatenation: `m_programDir` must end with a separator.
    return m_programDir + QStringLiteral("tmp.jpg");
}

QByteArray TImportFromCookPadForm::download(const QUrl &url, QString *error)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeout);
    // Unlike the page, this reply is waited for in place by WaitForReply, with its own deadline
    // and MaxPhotoBytes cap.
    QNetworkReply *reply = m_net->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxPhotoBytes)
            reply->abort();
    });
    // The photo is waited for; the user's clicks wait with it, except those
    // that stop the wait ("キャンセル", Escape, closing the dialog).
    m_photoWaiting = true;
    // Anything but Finished (cancel, close, deadline) counts as failure, whatever the reply's own
    // error.
    const TWaitEnd end = WaitForReply(reply, PhotoDeadline, bbtnCancel);
    m_photoWaiting = false;
    const bool ok = end == TWaitEnd::Finished && reply->error() == QNetworkReply::NoError;
    QByteArray body;
    if (ok)
        body = reply->readAll();
    else if (error)
        *error = reply->errorString();
    // On failure `error` gets the reply's message and the result is empty, which callers cannot
    // tell from an empty body.
    reply->deleteLater();
    if (!ok)
        return QByteArray();
    return body;
}

void TImportFromCookPadForm::loadPhoto(const QUrl &url)
{
    // An old temporary file is removed first, so a failed download cannot leave a previous photo
    // to be read.
    const QString tmp = TmpPhotoPath();
    QFile::remove(tmp);
    QString error;
    const QByteArray bytes = download(url, &error);
    // A failed or empty download leaves the dialog without a photo, since ParseRecipePage cleared
    // it beforehand.
    if (bytes.isEmpty())
        return;
    {
        QFile file(tmp);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return;
    }
    QFile file(tmp);
    QByteArray stored;
    if (file.open(QIODevice::ReadOnly))
        stored = file.readAll();
    file.close();
    // Whatever the server calls it, the file is only ever read as a picture.
    if (IsReadablePicture(stored, nullptr, &error))
        setPhoto(stored);
    // The temporary file is removed once its bytes are taken.
    QFile::remove(tmp);
}

// Decodes the bytes in the format their content shows, e.g. "png"; an undecodable picture leaves
// the previous state as it was.
void TImportFromCookPadForm::setPhoto(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    QImageReader reader(&buffer, format);
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The original bytes are kept, not the decoded image, so PhotoJpeg can pass a JPEG through
    // unchanged.
    m_photo = bytes;
    m_photoFormat = format;
    Image1->setPixmap(QPixmap::fromImage(image));
    Image1->adjustSize();
}

void TImportFromCookPadForm::clearPhoto()
{
    m_photo.clear();
    m_photoFormat.clear();
    Image1->clear();
    Image1->adjustSize();
}

QByteArray TImportFromCookPadForm::PhotoJpeg() const
{
    // No photo gives empty bytes, and a JPEG is returned as downloaded; anything else is decoded
    // and re-encoded at quality 90, or empty if decoding fails.
    if (m_photo.isEmpty() || m_photoFormat == "jpeg")
        return m_photo;
    QByteArray data = m_photo;
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    QImage image = QImageReader(&in).read();
    if (image.isNull())
        return QByteArray();
    // JPEG has no transparency: lay the picture on white.
    if (image.hasAlphaChannel()) {
        // Pixels are drawn over white, so transparent parts become white rather than black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPEG", 90);
    return jpeg;
}

void TImportFromCookPadForm::Button1Click()
{
    ParseRecipePage(TextCodec::splitLines(Memo1->toPlainText()));
}

void TImportFromCookPadForm::bbtnOkClick()
{
    // A Register callback that returns false keeps the dialog open with its fields; without a
    // callback the dialog just closes.
    if (Register && !Register())
        return;
    done(ResultOk);
}

void TImportFromCookPadForm::bbtnOKNextClick()
{
    // Same as 登録, but ResultYes tells the caller another import should follow.
    if (Register && !Register())
        return;
    done(ResultYes);
}

void TImportFromCookPadForm::ShowDebugTabs()
{
    PageControl1->tabBar()->show();
}

// True once ShowDebugTabs has shown the tab bar.
bool TImportFromCookPadForm::DebugTabsVisible() const
{
    return !PageControl1->tabBar()->isHidden();
}

// Escape, キャンセル and closing all arrive here, checked in order: a photo wait only ends, a page load
// in flight is only stopped, otherwise the dialog closes.
void TImportFromCookPadForm::reject()
{
    // A click on "キャンセル" that ends the wait for the photo does only that.
    if (m_photoWaiting)
        return;
    // While closeEvent runs, m_closing lets a reject reached from the close end the dialog rather
    // than only stop the page.
    if (m_pageReply && !m_closing) {
        stopPage(TWaitEnd::Cancelled);
        return;
    }
    QDialog::reject();
}

void TImportFromCookPadForm::closeEvent(QCloseEvent *event)
{
    // The page is stopped before the base class handles the close, and the flag is cleared
    // afterwards so a later キャンセル again only stops a load.
    m_closing = true;
    stopPage(TWaitEnd::CloseRequested);
    QDialog::closeEvent(event);
    m_closing = false;
}

void TImportFromCookPadForm::mousePressEvent(QMouseEvent *event)
{
    // Both Shift and Control must be held; other modifiers are allowed too, and the click still
    // reaches the base class.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    if ((event->modifiers() & both) == both)
        ShowDebugTabs();
    QDialog::mousePressEvent(event);
}
