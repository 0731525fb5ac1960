/*
 * Client-side dialogs for recipe sharing: a list of servers to choose from, a small form that
 * edits one server's name and address, and a window that asks the chosen server for its recipe
 * list or one recipe and shows the reply. TClientStartForm reloads the server list from its file
 * each time the program shows it, and writes the list back once when it closes. Its OK hands the
 * selected name and address to the TClientForm, shows that form and starts a list request.
 * TClientForm opens a new TCP connection for each request and sends the command text as CP932. It
 * gathers the reply for 200 ms after the first bytes, then parses it and closes the connection.
 * FWaiting stays true from sending until the reply or a failure, and turns away any new request
 * meanwhile.
 */
#include "share/clientforms.h"

#include "base/colors.h"
#include "base/base64.h"
#include "base/messages.h"
#include "base/textcodec.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTcpSocket>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using ShareProtocol::TServerEntry;
using ShareProtocol::TServerList;

namespace {

// Buttons made here are never auto-default, so Enter goes to the dialog's default button rather
// than to whichever of these last had focus; the caption doubles as the accessible name.
QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setAutoDefault(false);
    return b;
}

// The buddy may be null (the photo's caption), and then only the label is made; a buddy that
// already has an accessible name keeps it.
QLabel *makeLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    if (buddy && buddy->accessibleName().isEmpty())
        buddy->setAccessibleName(text);
    return l;
}

// Centres on the owner's frame while the owner is visible, else on the available area of the
// widget's own screen; when neither gives a valid rectangle the widget is left where it is.
void centreOn(QWidget *w, QWidget *owner)
{
    const QRect area = owner && owner->isVisible()
                           ? owner->frameGeometry()
                           : (w->screen() ? w->screen()->availableGeometry() : QRect());
    if (area.isValid())
        w->move(area.center() - w->rect().center());
}

// The recipe list: moving to another name by keyboard counts as choosing
// it, as a click does, so the list serves without a mouse too.
class TRecipeNameList : public QListWidget {
public:
    using QListWidget::QListWidget;
    // Called after a key press that moved the current row to a valid one; when unset, key moves do
    // nothing extra.
    std::function<void()> movedByKey;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The row is compared before and after the base handling, so keys that do not move the
        // row, or that leave no current row (-1), trigger nothing.
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        if (currentRow() != before && currentRow() >= 0 && movedByKey)
            movedByKey();
    }
};

// A JPEG the peer cut short still decodes partly; it counts as broken.
bool loadWholeJpeg(const QByteArray &bytes, QImage *image)
{
    // The end-of-image marker FF D9 must appear after the first byte before decoding is tried;
    // lastIndexOf gives -1 when it is absent, so such data is rejected without being decoded.
    return bytes.lastIndexOf("\xff\xd9") > 0 && image->loadFromData(bytes, "JPEG");
}

} // namespace

// ---------------------------------------------------------------- TIPEditForm

TIPEditForm::TIPEditForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IPEditForm"));
    setModal(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    BitBtn1 = new QPushButton(QStringLiteral("O K"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter runs the OK handler, whose checks keep the dialog open on empty fields.
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(makeLabel(QStringLiteral("接続先名称"), Edit1, this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("IPアドレス"), Edit2, this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    Edit1->setMinimumWidth(220);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog's size follows its layout, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TIPEditForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// The entry is filled in only when the dialog is accepted, so after Cancel the caller's entry is
// exactly as it was passed in; with no owner given, the form is centred on its screen.
bool TIPEditForm::Edit(const QString &caption, TServerEntry *entry)
{
    setWindowTitle(caption);
    Edit1->setText(entry->name);
    Edit2->setText(entry->address);
    Edit1->setFocus();
    centreOn(this, nullptr);
    if (exec() != QDialog::Accepted)
        return false;
    *entry = {Edit1->text(), Edit2->text()};
    return true;
}

// Only emptiness is checked; the address text is taken as typed, whatever its form.
void TIPEditForm::BitBtn1Click()
{
    if (Edit1->text().isEmpty()) {
        Messages::Error(this, QStringLiteral("接続先名称が入力されていません"));
        return;
    }
    if (Edit2->text().isEmpty()) {
        Messages::Error(this, QStringLiteral("IPアドレスが入力されていません"));
        return;
    }
    accept();
}

// ----------------------------------------------------------- TClientStartForm

TClientStartForm::TClientStartForm(QString serverListPath, TClientForm *client, QWidget *parent)
    : QDialog(parent), m_path(std::move(serverListPath)), m_client(client)
{
    setObjectName(QStringLiteral("ClientStartForm"));
    setWindowTitle(QStringLiteral("接続先選択画面"));
    setModal(false);

    Label1 = new QLabel(QStringLiteral("接続先を選択して、[OK]ボタンを押してください"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    auto *label2 = new QLabel(QStringLiteral("※接続先がない場合は[新規接続先の追加...]ボタンを"), this);
    auto *label3 = new QLabel(QStringLiteral("押して接続先を追加してください"), this);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("接続先"));
    ListView1->setRootIsDecorated(false);
    ListView1->setColumnCount(2);
    ListView1->setHeaderLabels({QStringLiteral("接続先名称"), QStringLiteral("IPアドレス")});
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->header()->setStretchLastSection(false);
    ListView1->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView1->header()->setSectionResizeMode(1, QHeaderView::Interactive);
    // Wide enough for a whole IPv4 address in the fonts Linux has.
    ListView1->header()->resizeSection(
        1, qMax(70, ListView1->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255")) + 12));
    ListView1->setMinimumSize(330, 160);

    SpeedButton1 = makeButton(QStringLiteral("新規接続先の追加..."), QStringLiteral("SpeedButton1"), this);
    SpeedButton2 = makeButton(QStringLiteral("接続先の編集..."), QStringLiteral("SpeedButton2"), this);
    SpeedButton3 = makeButton(QStringLiteral("接続先の削除..."), QStringLiteral("SpeedButton3"), this);
    BitBtn1 = new QPushButton(QStringLiteral("O K"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = makeButton(QStringLiteral("Cancel"), QStringLiteral("BitBtn2"), this);
    // One editor, owned by this dialog, serves both adding and editing.
    IPEditForm = new TIPEditForm(this);

    auto *side = new QVBoxLayout;
    side->addWidget(SpeedButton1);
    side->addWidget(SpeedButton2);
    side->addWidget(SpeedButton3);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(ListView1, 1);
    middle->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(label2);
    layout->addWidget(label3);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &TClientStartForm::updateButtons);
    // A double-click on a row is the same as pressing OK.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { BitBtn1Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, &TClientStartForm::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TClientStartForm::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TClientStartForm::SpeedButton3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TClientStartForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Spontaneous show events come from the window system (such as restoring a minimised window); only
// a show requested by the program reloads the list, so the rows are not replaced while the dialog
// is open.
void TClientStartForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Resetting m_saved lets the next close write the list again. When the read fails the error is
// shown, and rows are still added from whatever the list holds afterwards.
void TClientStartForm::FormShow()
{
    m_saved = false;
    ListView1->clear();
    TServerList list;
    QString error;
    if (!ShareProtocol::ReadServerList(m_path, &list, &error))
        Messages::Error(this, QStringLiteral("ServerList.dat を読み込めませんでした。") + error);
    for (const TServerEntry &e : list)
        addRow(e);
    updateButtons();
}

// OK (through close), Cancel and closing the window all end here, so the list is written before
// the base class finishes closing.
void TClientStartForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// The m_saved guard makes the write happen once per showing even when done runs more than once. A
// failed write is only reported, and the dialog closes anyway.
void TClientStartForm::FormClose()
{
    if (m_saved)
        return;
    m_saved = true;
    QString error;
    if (!ShareProtocol::WriteServerList(m_path, servers(), &error))
        Messages::Error(this, QStringLiteral("Save Error. Msg=") + error);
}

// Rows in display order; column 0 is the name, column 1 the address.
TServerList TClientStartForm::servers() const
{
    TServerList list;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListView1->topLevelItem(i);
        list.append({item->text(0), item->text(1)});
    }
    return list;
}

void TClientStartForm::addRow(const TServerEntry &entry)
{
    ListView1->addTopLevelItem(new QTreeWidgetItem({entry.name, entry.address}));
}

// A current item can exist while nothing is selected, so both are tested before the edit, delete
// and OK buttons are enabled.
void TClientStartForm::updateButtons()
{
    const bool selected = ListView1->currentItem() && ListView1->currentItem()->isSelected();
    SpeedButton2->setEnabled(selected);
    SpeedButton3->setEnabled(selected);
    BitBtn1->setEnabled(selected);
}

void TClientStartForm::SpeedButton1Click()
{
    TServerEntry entry;
    if (IPEditForm->Edit(QStringLiteral("新規接続先登録画面"), &entry))
        addRow(entry);
}

void TClientStartForm::SpeedButton2Click()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    TServerEntry entry{item->text(0), item->text(1)};
    if (IPEditForm->Edit(QStringLiteral("接続先編集画面"), &entry)) {
        item->setText(0, entry.name);
        item->setText(1, entry.address);
    }
}

void TClientStartForm::SpeedButton3Click()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    if (!item)
        return;
    // Deleting the item also removes it from the tree; the buttons are updated afterwards because
    // the current item changes.
    if (Messages::ConfirmYesNo(this, QStringLiteral("選択された接続先を削除してもよろしいですか？"))
        == Messages::Yes)
        delete item;
    updateButtons();
}

void TClientStartForm::BitBtn1Click()
{
    QTreeWidgetItem *item = ListView1->currentItem();
    // A double-click can reach this even when the row is no longer selected, so the same test as
    // updateButtons is repeated.
    if (!item || !item->isSelected())
        return;
    // The server is set while the client form may still be hidden, so SetServer centres it first;
    // the list request then starts at once, and close() saves the server list through done.
    m_client->SetServer(item->text(0), item->text(1));
    m_client->show();
    m_client->raise();
    m_client->BitBtn1Click();
    close();
}

// ---------------------------------------------------------------- TClientForm

TClientForm::TClientForm(quint16 port, QWidget *parent) : QDialog(parent), m_port(port)
{
    setObjectName(QStringLiteral("ClientForm"));
    setWindowTitle(QStringLiteral("通信画面"));
    setModal(false);

    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAccessibleName(QStringLiteral("IPアドレス"));
    auto *names = new TRecipeNameList(this);
    // Moving through the list by keyboard requests the recipe just as a click does.
    names->movedByKey = [this] { ListBox1Click(); };
    ListBox1 = names;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    BitBtn1 = makeButton(QStringLiteral("リスト更新"), QStringLiteral("BitBtn1"), this);
    PanelRecipeName = new QLabel(this);
    PanelRecipeName->setObjectName(QStringLiteral("PanelRecipeName"));
    PanelRecipeName->setTextFormat(Qt::PlainText);
    PanelRecipeName->setAccessibleName(QStringLiteral("料理名"));
    PanelRecipeName->setAutoFillBackground(true);
    PanelRecipeName->setFrameShape(QFrame::Panel);
    PanelRecipeName->setFrameShadow(QFrame::Sunken);
    PanelRecipeName->setMinimumHeight(22);
    QPalette cream = PanelRecipeName->palette();
    cream.setColor(QPalette::Window, QColor(255, 255, 200));
    // The text colour is chosen for the cream background, starting from the palette's current text
    // colour.
    cream.setColor(QPalette::WindowText, TextColourOn(QColor(255, 255, 200), cream.color(QPalette::WindowText)));
    PanelRecipeName->setPalette(cream);
    const auto makeMemo = [this](const char *name) {
        auto *m = new QTextEdit(this);
        m->setObjectName(QString::fromLatin1(name));
        m->setAcceptRichText(false);
        m->setLineWrapMode(QTextEdit::NoWrap);
        m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m->setTabChangesFocus(true);
        return m;
    };
    Memo1 = makeMemo("Memo1");
    Memo2 = makeMemo("Memo2");
    Memo3 = makeMemo("Memo3");
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(160, 120);
    // With Ignored size policy the pixmap does not dictate the label's size: the layout sizes the
    // label, and showPhoto fits the photo to it.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(100);
    StatusBar1->addWidget(StatusPanel0);
    ClientSocket1 = new QTcpSocket(this);

    auto *left = new QGridLayout;
    left->addWidget(makeLabel(QStringLiteral("接続先"), Edit2, this), 0, 0);
    left->addWidget(Edit2, 0, 1);
    left->addWidget(Edit1, 1, 1);
    left->addWidget(makeLabel(QStringLiteral("リスト"), ListBox1, this), 2, 0, 1, 2);
    left->addWidget(ListBox1, 3, 0, 1, 2);
    left->addWidget(BitBtn1, 4, 0, 1, 2);
    auto *right = new QGridLayout;
    right->addWidget(PanelRecipeName, 0, 0, 1, 2);
    right->addWidget(makeLabel(QStringLiteral("材料"), Memo1, this), 1, 0);
    right->addWidget(Memo1, 2, 0);
    right->addWidget(makeLabel(QStringLiteral("画像"), nullptr, this), 1, 1);
    Image1->setAccessibleName(QStringLiteral("画像"));
    right->addWidget(Image1, 2, 1);
    right->addWidget(makeLabel(QStringLiteral("作り方"), Memo2, this), 3, 0);
    right->addWidget(Memo2, 4, 0);
    right->addWidget(makeLabel(QStringLiteral("コメント"), Memo3, this), 3, 1);
    right->addWidget(Memo3, 4, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(StatusBar1);
    resize(760, 520);

    m_readDelay.setSingleShot(true);
    m_readDelay.setInterval(200);
    m_timeout.setSingleShot(true);
    connect(&m_readDelay, &QTimer::timeout, this, &TClientForm::readReply);
    // One timer covers both phases: first the connection wait, then the reply wait. The message
    // chosen depends on whether the socket got connected.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (ClientSocket1->state() == QAbstractSocket::ConnectedState)
            fail(QStringLiteral("サーバーから応答がありませんでした。"), false);
        else
            fail(QStringLiteral("接続先が見つかりません"), false);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TClientForm::BitBtn1Click);
    connect(ListBox1, &QListWidget::itemClicked, this, &TClientForm::ListBox1Click);
    // A double-click can emit both click and activation, but the second call finds FWaiting set
    // and is ignored.
    connect(ListBox1, &QListWidget::itemActivated, this, &TClientForm::ListBox1Click);
    connect(ClientSocket1, &QTcpSocket::connected, this, &TClientForm::ClientSocket1Connect);
    connect(ClientSocket1, &QTcpSocket::readyRead, this, &TClientForm::ClientSocket1Read);
    connect(ClientSocket1, &QTcpSocket::errorOccurred, this, &TClientForm::ClientSocket1Error);
    connect(ClientSocket1, &QTcpSocket::disconnected, this, &TClientForm::ClientSocket1Disconnect);
}

void TClientForm::SetServer(const QString &name, const QString &address)
{
    Edit2->setText(name);
    Edit1->setText(address);
    // An already open window is not moved when the server changes.
    if (!isVisible())
        centreOn(this, parentWidget());
}

void TClientForm::BitBtn1Click()
{
    // While a request is under way the button is ignored rather than queued.
    if (FWaiting)
        return;
    COMMAND = ShareProtocol::ListCommand;
    sendRequest();
}

void TClientForm::ListBox1Click()
{
    if (FWaiting)
        return;
    QListWidgetItem *item = ListBox1->currentItem();
    if (!item)
        return;
    // The item command is the fixed prefix followed by the recipe name; the name is shown at once,
    // before any reply arrives.
    COMMAND = ShareProtocol::ItemCommand + item->text();
    PanelRecipeName->setText(item->text());
    sendRequest();
}

void TClientForm::sendRequest()
{
    FWaiting = true;
    // Any earlier connection is dropped without waiting, and the timer started next bounds the
    // connection phase by connectTimeoutMs.
    ClientSocket1->abort();
    m_timeout.start(connectTimeoutMs);
    ClientSocket1->connectToHost(Edit1->text(), m_port);
}

void TClientForm::ClientSocket1Connect()
{
    // Once connected, the same timer is restarted for the reply phase.
    m_timeout.start(replyTimeoutMs);
    StatusPanel0->setText(QStringLiteral("通信中..."));
    // The flag makes sure the override cursor is pushed only once per connection;
    // ClientSocket1Disconnect pops it.
    if (!m_busyCursor) {
        m_busyCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ClientSocket1->write(TextCodec::encodeCp932(COMMAND));
}

void TClientForm::ClientSocket1Read()
{
    // Data that arrives with no request pending is discarded by dropping the connection.
    if (!FWaiting) {
        ClientSocket1->abort();
        return;
    }
    // Whatever arrives within 200 ms of the first bytes is the reply.
    if (!m_readPending) {
        m_readPending = true;
        m_readDelay.start();
    }
}

// Kinds other than the three below fall through to endRequest and leave the panes unchanged. An
// item reply carries ingredients, method, base64 JPEG and comment as fields 0 to 3; missing fields
// read as empty.
void TClientForm::readReply()
{
    m_readPending = false;
    m_timeout.stop();
    const QByteArray bytes = ClientSocket1->readAll();
    FWaiting = false;
    const ShareProtocol::TReply reply = ShareProtocol::ParseReply(bytes);
    if (reply.kind == QLatin1String("LST:")) {
        ListBox1->clear();
        ListBox1->addItems(reply.fields);
    } else if (reply.kind == QLatin1String("ITM:")) {
        const auto field = [&](int i) { return i < reply.fields.size() ? reply.fields.at(i) : QString(); };
        Memo1->setPlainText(field(0));
        Memo2->setPlainText(field(1));
        // The old photo is cleared before decoding, so a broken photo leaves none on screen while
        // the new texts stay.
        m_photo = QPixmap();
        Image1->clear();
        Memo3->setPlainText(field(3));
        if (!field(2).isEmpty()) {
            QImage image;
            if (!loadWholeJpeg(Base64Decode(field(2)), &image)) {
                fail(QStringLiteral("Error ClientSocketRead"), true);
                return;
            }
            m_photo = QPixmap::fromImage(image);
            showPhoto();
        }
    } else if (reply.kind == QLatin1String("ERR:")) {
        fail(QStringLiteral("Error SeverReply"), true);
        return;
    }
    endRequest();
}

void TClientForm::ClientSocket1Error()
{
    // Errors during the 200 ms gathering are ignored, because the reply already received is still
    // used.
    if (!FWaiting || m_readPending)
        return; // the reply is in; the server closing now does not matter
    // A connection the server closed counts as reached but silent, the same as a connection still
    // open.
    if (ClientSocket1->state() == QAbstractSocket::ConnectedState
        || ClientSocket1->error() == QAbstractSocket::RemoteHostClosedError)
        fail(QStringLiteral("サーバーから応答がありませんでした。"), false);
    else
        fail(QStringLiteral("接続先が見つかりません"), false);
}

void TClientForm::ClientSocket1Disconnect()
{
    // closeConnection also calls this directly, so the status text and cursor are reset even when
    // no disconnected signal comes; the flag keeps the cursor from being restored twice.
    StatusPanel0->clear();
    if (m_busyCursor) {
        m_busyCursor = false;
        QApplication::restoreOverrideCursor();
    }
}

void TClientForm::closeConnection()
{
    // Every piece of request state is reset here, so the next button press or list choice starts a
    // fresh connection.
    FWaiting = false;
    m_readPending = false;
    m_readDelay.stop();
    m_timeout.stop();
    ClientSocket1->abort();
    ClientSocket1Disconnect();
}

void TClientForm::endRequest()
{
    closeConnection();
    Q_EMIT requestFinished();
}

void TClientForm::fail(const QString &message, bool abortButton)
{
    // The wait ends before the box shows, so the window never stays deaf.
    closeConnection();
    // abortButton picks the error box that has the abort choice; requestFinished is emitted only
    // after the box closes.
    if (abortButton)
        Messages::ErrorAbort(this, message);
    else
        Messages::Error(this, message);
    Q_EMIT requestFinished();
}

// A photo that fits is shown at its natural size; a larger one is scaled down to fit, keeping its
// aspect ratio, and is never scaled up. For example, 640×480 in a 320×300 box becomes 320×240.
void TClientForm::showPhoto()
{
    if (m_photo.isNull())
        return;
    const QSize box = Image1->contentsRect().size();
    if (m_photo.width() <= box.width() && m_photo.height() <= box.height())
        Image1->setPixmap(m_photo);
    else
        Image1->setPixmap(m_photo.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TClientForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Each resize scales again from the original m_photo, so repeated resizing does not lower the
    // picture quality.
    showPhoto();
}
