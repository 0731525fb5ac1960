/*
 * Builds the two small modal input dialogs for bookmarks on one base, TTiledDialog, which tiles a
 * background picture when it is given a source for one. A caller drives each form through Ask,
 * which sets the caption and fields, runs exec and tells whether the dialog was accepted. The
 * caller then reads the entered values with name(), or with title() and url(). OK does not accept
 * directly. It is wired to BitBtn1Click, which calls accept only when every check passes;
 * otherwise it shows a message and leaves the dialog open. Cancel goes straight to reject.
 */
#include "feeds/bookmarkdialogs.h"

#include "base/backgroundbar.h"
#include "base/datachars.h"
#include "base/messages.h"
#include "feeds/feedparse.h"
#include "store/recipefiles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every button gets a minimum width of 88, so "O K" and "キャンセル" come out the same width.
QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumWidth(88);
    return b;
}

// Ties the label to its edit as buddy and gives the edit the same caption as its accessible name.
QLabel *makeLabel(const QString &caption, QLineEdit *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(caption);
    return label;
}

// The stretch in front pushes both buttons to the right edge, with OK left of Cancel.
QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

TTiledDialog::TTiledDialog(TBackImageSource backImage, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_backImage(std::move(backImage))
{
    setModal(true);
}

void TTiledDialog::paintEvent(QPaintEvent *)
{
    // An empty source function means nothing is painted here, so the dialog keeps its plain
    // background.
    if (!m_backImage)
        return;
    QPainter p(this);
    // The source is called on every paint, so a changed picture shows at the next repaint.
    TileBackground(p, rect(), m_backImage());
}

TBookMarkFolderForm::TBookMarkFolderForm(TBackImageSource backImage, QWidget *parent)
    : TTiledDialog(std::move(backImage), parent)
{
    setObjectName(QStringLiteral("BookMarkFolderForm"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    QLabel *label = makeLabel(QStringLiteral("フォルダ名"), Edit1, this);
    BitBtn1 = makeButton(QStringLiteral("O K"), QStringLiteral("BitBtn1"), this);
    // Enter presses OK, which still goes through BitBtn1Click's checks.
    BitBtn1->setDefault(true);
    BitBtn2 = makeButton(QStringLiteral("キャンセル"), QStringLiteral("BitBtn2"), this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(label);
    layout->addWidget(Edit1);
    layout->addSpacing(8);
    layout->addLayout(buttonRow(BitBtn1, BitBtn2));
    // Pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TBookMarkFolderForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TBookMarkFolderForm::Ask(const QString &caption, const QString &name)
{
    setWindowTitle(caption);
    Edit1->setText(name);
    // Selecting the whole text lets typing replace the old name at once.
    Edit1->selectAll();
    Edit1->setFocus();
    // Blocks until the dialog closes. The text stays in Edit1, so name() can read it afterwards.
    return exec() == QDialog::Accepted;
}

QString TBookMarkFolderForm::name() const
{
    return Edit1->text();
}

void TBookMarkFolderForm::BitBtn1Click()
{
    // Only the emptiness test uses the trimmed text; name() returns the text as typed.
    if (TrimControl(Edit1->text()).isEmpty()) {
        Messages::Error(this, QStringLiteral("タイトルが入力されていません"));
        return;
    }
    // When CheckDataChars refuses the text, focus goes back to the edit and the dialog stays open.
    if (!CheckDataChars(Edit1->text(), this)) {
        Edit1->setFocus();
        return;
    }
    accept();
}

TBookMarkItemForm::TBookMarkItemForm(TBackImageSource backImage, QWidget *parent)
    : TTiledDialog(std::move(backImage), parent)
{
    setObjectName(QStringLiteral("BookMarkItemForm"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1->setMinimumWidth(340);
    Edit2->setMinimumWidth(340);
    BitBtn1 = makeButton(QStringLiteral("O K"), QStringLiteral("BitBtn1"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = makeButton(QStringLiteral("キャンセル"), QStringLiteral("BitBtn2"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(makeLabel(QStringLiteral("タイトル"), Edit1, this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(makeLabel(QStringLiteral("URL"), Edit2, this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttonRow(BitBtn1, BitBtn2));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TBookMarkItemForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TBookMarkItemForm::Ask(const QString &caption, const QString &title, const QString &url)
{
    setWindowTitle(caption);
    Edit1->setText(title);
    Edit2->setText(url);
    return exec() == QDialog::Accepted;
}

QString TBookMarkItemForm::title() const
{
    return Edit1->text();
}

QString TBookMarkItemForm::url() const
{
    return Edit2->text();
}

// Focus is set each time the dialog is shown, because Ask sets no focus in this form. It is set
// only while the title edit is enabled.
void TBookMarkItemForm::showEvent(QShowEvent *event)
{
    TTiledDialog::showEvent(event);
    if (Edit1->isEnabled())
        Edit1->setFocus();
}

void TBookMarkItemForm::BitBtn1Click()
{
    // One message serves a double quote in either field.
    static const QString quote = QStringLiteral("「\"」は使用できません.");
    if (TrimControl(Edit1->text()).isEmpty()) {
        Messages::Error(this, QStringLiteral("タイトルが入力されていません"));
        return;
    }
    // The title is checked before the address, so focus lands on the first field that fails.
    if (Edit1->text().contains(QLatin1Char('"'))) {
        Messages::Error(this, quote);
        Edit1->setFocus();
        return;
    }
    if (Edit2->text().contains(QLatin1Char('"'))) {
        Messages::Error(this, quote);
        Edit2->setFocus();
        return;
    }
    // The address check comes after the quote checks, so an address holding a quote gets the quote
    // message.
    if (!ContainsURL(Edit2->text())) {
        Messages::Error(this, QStringLiteral("入力されたURLは無効です"));
        Edit2->setFocus();
        return;
    }
    accept();
}
