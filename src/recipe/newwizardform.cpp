/*
 * Builds a four-page QStackedWidget dialog under a white header and a Back/Next/Cancel row, and
 * walks it by the page index m_Index. showPage sets the page, the header texts, Back's visibility
 * and Next's caption together; NextClick and BackClick move one step at a time. Each
 * non-spontaneous show runs FormShow, which empties every field and returns to page 0. So the
 * caller sets the name and choice lists, shows the dialog, and afterwards reads IngredientsText,
 * MethodText, Attributes and PhotoJpeg. The constructor registers IconBox as the shared picker's
 * mode-1 target.
 */
#include "recipe/newwizardform.h"

#include "store/iconlists.h"
#include "base/messages.h"
#include "base/options.h"
#include "recipe/photoview.h"
#include "recipe/attributewidgets.h"
#include "recipe/elementform.h"
#include "recipe/iconform.h"
#include "base/numerickeyfilter.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct PageText {
    const char16_t *title;
    const char16_t *prompt;
};

// Indexed by page number in the same order the pages are added to Pages; showPage indexes it
// directly, so its index must stay within 0 to 3.
const PageText pageTexts[4] = {
    {u"1．材料登録", u"料理に使用する材料を入力してください"},
    {u"2．作り方登録", u"料理作り方を入力してください"},
    {u"3．料理画像登録", u"料理完成画像を登録してください"},
    {u"4．属性登録", u"料理属性を登録してください"},
};

// NextClick recognises the last page by comparing btnNext's text with FinishCaption, so the two
// captions must stay different.
const QString NextCaption = QStringLiteral("次へ(&N) >");
const QString FinishCaption = QStringLiteral("完了");

} // namespace

// Every pattern here names a suffix that LoadPictureFile handles (bmp, jpg, jpeg); a file with any
// other suffix would be refused without a message.
const QString TNewWizardForm::PictureFilter = QStringLiteral(
    "すべてのファイル (*.jpg *.jpeg *.bmp);;JPEG イメージファイル (*.jpg);;"
    "JPEG イメージファイル (*.jpeg);;ビットマップ (*.bmp)");

TNewWizardForm::TNewWizardForm(const TIconLists &icons, TIconForm *iconForm, QWidget *parent)
    : QDialog(parent), m_icons(icons), m_iconForm(iconForm)
{
    setObjectName(QStringLiteral("NewWizardForm"));
    setWindowTitle(QStringLiteral("新規作成ウィザード"));

    // Header: step title, prompt and the recipe name on white.
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    // Without autofill the Window colour set below would not be painted, and the header would show
    // the dialog's own ground.
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(white);
    lblStepTitle = new QLabel(header);
    lblStepTitle->setObjectName(QStringLiteral("lblStepTitle"));
    QFont bold = lblStepTitle->font();
    bold.setBold(true);
    lblStepTitle->setFont(bold);
    lblStepPrompt = new QLabel(header);
    lblStepPrompt->setObjectName(QStringLiteral("lblStepPrompt"));
    lblRecipeName = new QLabel(header);
    lblRecipeName->setObjectName(QStringLiteral("lblRecipeName"));
    // Plain text, so a recipe name containing markup characters such as '<' is shown as typed.
    lblRecipeName->setTextFormat(Qt::PlainText);
    auto *h = new QGridLayout(header);
    h->setContentsMargins(12, 8, 12, 8);
    h->addWidget(lblStepTitle, 0, 0);
    h->addWidget(lblRecipeName, 0, 1, Qt::AlignRight);
    h->addWidget(lblStepPrompt, 1, 0, 1, 2);
    h->setColumnStretch(0, 1);
    lblStepPrompt->setIndent(16);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // The order of these pages fixes the indexes used everywhere else: 0 ingredients, 1 method, 2
    // photo, 3 attributes. It matches pageTexts and the focus choices in NextClick and BackClick.
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addWidget(buildTextPage(QStringLiteral("材料"), &memFoodstuff, QStringLiteral("memFoodstuff")));
    Pages->addWidget(buildTextPage(QStringLiteral("作り方"), &MemoHow, QStringLiteral("MemoHow")));
    Pages->addWidget(buildPhotoPage());
    Pages->addWidget(buildAttributePage());

    auto *line2 = new QFrame(this);
    line2->setFrameShape(QFrame::HLine);
    line2->setFrameShadow(QFrame::Sunken);

    btnBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    // With autoDefault off, focus on Back or Cancel does not take the default role from btnNext,
    // so Enter keeps meaning Next.
    btnBack->setAutoDefault(false);
    btnNext = new QPushButton(NextCaption, this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 10);
    buttons->addStretch(1);
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addSpacing(8);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(header);
    layout->addWidget(line);
    layout->addWidget(Pages, 1);
    layout->addWidget(line2);
    layout->addLayout(buttons);
    resize(500, 420);

    connect(btnNext, &QPushButton::clicked, this, &TNewWizardForm::NextClick);
    connect(btnBack, &QPushButton::clicked, this, &TNewWizardForm::BackClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // IconBox exists only after buildAttributePage has run above, so this call must follow the
    // pages. Mode 1 is the mode IconBoxClick passes to PopupAt, so a pick made then lands in this
    // IconBox.
    if (m_iconForm)
        m_iconForm->SetTarget(1, IconBox);
    // Sets the title, header texts and buttons for page 0 before the first show.
    showPage(0);
}

// Builds one text page and returns its QPlainTextEdit through edit, so the caller's member pointer
// is set at once. The page gets its parent when added to Pages.
QWidget *TNewWizardForm::buildTextPage(const QString &caption, QPlainTextEdit **edit, const QString &name)
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(12, 0, 12, 0);
    auto *label = new QLabel(caption, page);
    *edit = new QPlainTextEdit(page);
    (*edit)->setObjectName(name);
    (*edit)->setAccessibleName(caption);
    // Tab leaves the text, as everywhere else in the dialog.
    (*edit)->setTabChangesFocus(true);
    label->setBuddy(*edit);
    v->addWidget(label);
    v->addWidget(*edit, 1);
    return page;
}

QWidget *TNewWizardForm::buildPhotoPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(12, 0, 12, 0);
    auto *label = new QLabel(QStringLiteral("画像"), page);
    Image1 = new TPhotoView(page);
    Image1->setObjectName(QStringLiteral("imgPhoto"));
    // The custom policy makes a right-click or the menu key emit customContextMenuRequested, which
    // pops up the same three actions as the buttons.
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    btnLoadPicture = new QPushButton(QStringLiteral("画像読込み(&L)..."), page);
    btnLoadPicture->setObjectName(QStringLiteral("btnLoadPicture"));
    btnPastePicture = new QPushButton(QStringLiteral("貼り付け(&P)"), page);
    btnPastePicture->setObjectName(QStringLiteral("btnPastePicture"));
    btnDeletePicture = new QPushButton(QStringLiteral("画像削除(&D)..."), page);
    btnDeletePicture->setObjectName(QStringLiteral("btnDeletePicture"));
    // As with Back and Cancel, Enter stays with btnNext while these buttons have the focus.
    for (QPushButton *b : {btnLoadPicture, btnPastePicture, btnDeletePicture})
        b->setAutoDefault(false);
    auto *h = new QHBoxLayout;
    h->addWidget(btnLoadPicture);
    h->addWidget(btnPastePicture);
    h->addWidget(btnDeletePicture);
    h->addStretch(1);
    v->addWidget(label);
    v->addWidget(Image1, 1);
    v->addLayout(h);

    PicturePopupMenu = new QMenu(this);
    PicturePopupMenu->setObjectName(QStringLiteral("WizardPicturePopupMenu"));
    PicturePopupMenu->addAction(QStringLiteral("画像読込み(&L)..."), this, &TNewWizardForm::LoadPictureClick);
    PicturePopupMenu->addAction(QStringLiteral("貼り付け(&P)"), this, &TNewWizardForm::PastePictureClick);
    PicturePopupMenu->addAction(QStringLiteral("画像削除(&D)..."), this, &TNewWizardForm::DeletePictureClick);
    connect(Image1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PicturePopupMenu->popup(Image1->mapToGlobal(pos)); });
    connect(btnLoadPicture, &QPushButton::clicked, this, &TNewWizardForm::LoadPictureClick);
    connect(btnPastePicture, &QPushButton::clicked, this, &TNewWizardForm::PastePictureClick);
    connect(btnDeletePicture, &QPushButton::clicked, this, &TNewWizardForm::DeletePictureClick);
    return page;
}

// Lays the fields out in grid rows counted by row, which both lambdas capture by reference. label
// places a caption in column 0 of the current row without moving on. numeric adds caption, field
// and unit, then moves to the next row. Every other field advances row itself with row++.
QWidget *TNewWizardForm::buildAttributePage()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(12, 0, 12, 0);
    grid->setHorizontalSpacing(8);
    int row = 0;
    const auto label = [&](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, page);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
    };
    const auto numeric = [&](const QString &name, const QString &caption, const QString &unit) {
        auto *edit = new QLineEdit(page);
        edit->setObjectName(name);
        edit->setAccessibleName(caption);
        edit->setFixedWidth(90);
        InstallNumericKeyFilter(edit);
        label(caption, edit);
        grid->addWidget(edit, row, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(unit, page), row, 2);
        ++row;
        return edit;
    };

    IconBox = new TIconBox(page);
    IconBox->setObjectName(QStringLiteral("IconBox"));
    label(QStringLiteral("アイコン"), IconBox);
    grid->addWidget(IconBox, row++, 1, Qt::AlignLeft);
    cmbGroup = MakeChoiceField(QStringLiteral("cmbGroup"), QStringLiteral("グループ名"), 15, page);
    label(QStringLiteral("グループ名"), cmbGroup);
    grid->addWidget(cmbGroup, row++, 1, 1, 2);
    cmbKind = MakeChoiceField(QStringLiteral("cmbKind"), QStringLiteral("種類"), 15, page);
    label(QStringLiteral("種類"), cmbKind);
    grid->addWidget(cmbKind, row++, 1, 1, 2);
    cmbAmount = MakeChoiceField(QStringLiteral("cmbAmount"), QStringLiteral("量"), 8, page);
    label(QStringLiteral("量"), cmbAmount);
    grid->addWidget(cmbAmount, row++, 1, 1, 2);
    edtCalorie = numeric(QStringLiteral("edtCalorie"), QStringLiteral("カロリー"), QStringLiteral("kcal"));
    edtSalt = numeric(QStringLiteral("edtSalt"), QStringLiteral("塩分"), QStringLiteral("g"));
    edtPrice = numeric(QStringLiteral("edtPrice"), QStringLiteral("費用"), QStringLiteral("円"));
    edtWorkTime = new QLineEdit(page);
    edtWorkTime->setObjectName(QStringLiteral("edtWorkTime"));
    edtWorkTime->setAccessibleName(QStringLiteral("作業時間"));
    label(QStringLiteral("作業時間"), edtWorkTime);
    grid->addWidget(edtWorkTime, row++, 1, 1, 2);
    NiceRow = new TStarRow(QStringLiteral("おいしさ"),
                           {u"imgNice1"_qs, u"imgNice2"_qs, u"imgNice3"_qs, u"imgNice4"_qs, u"imgNice5"_qs}, page);
    NiceRow->setObjectName(QStringLiteral("NiceStars"));
    label(QStringLiteral("おいしさ"), NiceRow->star(1));
    grid->addWidget(NiceRow, row++, 1, 1, 2, Qt::AlignLeft);
    DifficultRow = new TStarRow(QStringLiteral("むずかしさ"),
                                {u"imgDifficult1"_qs, u"imgDifficult2"_qs, u"imgDifficult3"_qs,
                                 u"imgDifficult4"_qs, u"imgDifficult5"_qs},
                                page);
    DifficultRow->setObjectName(QStringLiteral("DifficultStars"));
    label(QStringLiteral("むずかしさ"), DifficultRow->star(1));
    grid->addWidget(DifficultRow, row++, 1, 1, 2, Qt::AlignLeft);
    // The stretch row below the last field and the stretch on the empty column 3 keep the fields
    // packed at the top left.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    connect(IconBox, &TIconBox::activated, this, &TNewWizardForm::IconBoxClick);
    return page;
}

void TNewWizardForm::SetRecipeName(const QString &name)
{
    lblRecipeName->setText(name);
}

void TNewWizardForm::SetChoices(const TOptions &o)
{
    SetChoiceItems(cmbGroup, o.ELEMENT_GROUPLIST);
    SetChoiceItems(cmbKind, o.ELEMENT_TYPELIST);
    SetChoiceItems(cmbAmount, o.ELEMENT_QUANTITYLIST);
}

// A spontaneous show comes from the window system, for example when the minimised dialog is
// restored. Only a show requested by the program resets the entries, so a restore keeps what was
// typed.
void TNewWizardForm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// lblRecipeName is left alone, so a name set by SetRecipeName before showing survives this reset.
void TNewWizardForm::FormShow()
{
    memFoodstuff->clear();
    MemoHow->clear();
    Image1->clear();
    IconBox->clearIcon();
    for (QComboBox *box : {cmbGroup, cmbKind, cmbAmount})
        SetChoiceText(box, QString());
    for (QLineEdit *edit : {edtCalorie, edtSalt, edtPrice, edtWorkTime})
        edit->clear();
    NiceRow->SetRating(0);
    DifficultRow->SetRating(0);
    showPage(0);
    memFoodstuff->setFocus();
}

void TNewWizardForm::showPage(int index)
{
    m_Index = index;
    Pages->setCurrentIndex(index);
    // The title counts from 1: index 2 gives "(3/4)".
    setWindowTitle(QStringLiteral("新規作成ウィザード(%1/4)").arg(index + 1));
    lblStepTitle->setText(QString::fromUtf16(pageTexts[index].title));
    lblStepPrompt->setText(QString::fromUtf16(pageTexts[index].prompt));
    btnBack->setVisible(index > 0);
    // Page 3 shows FinishCaption, which NextClick takes as the signal to accept.
    btnNext->setText(index == 3 ? FinishCaption : NextCaption);
}

void TNewWizardForm::NextClick()
{
    // On page 3 the caption is FinishCaption, so Next accepts instead of advancing. From page 0 it
    // goes to page 1 and puts the focus in MemoHow; page 2 keeps whatever focus it had.
    if (btnNext->text() == FinishCaption) {
        accept();
        return;
    }
    showPage(m_Index + 1);
    if (m_Index == 1)
        MemoHow->setFocus();
    else if (m_Index == 3)
        // The first field, never a star left with the focus last time:
        // Space there would set a rating unseen.
        cmbGroup->setFocus();
}

void TNewWizardForm::BackClick()
{
    if (m_Index <= 0)
        return;
    // From page 3 it returns to page 2, which gets no focus change here.
    showPage(m_Index - 1);
    if (m_Index == 0)
        memFoodstuff->setFocus();
    else if (m_Index == 1)
        MemoHow->setFocus();
    btnNext->setText(NextCaption);
}

void TNewWizardForm::LoadPictureClick()
{
    // An empty path means the chooser was cancelled, and nothing changes.
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), PictureFilter);
    if (!path.isEmpty())
        LoadPictureFile(path);
}

bool TNewWizardForm::LoadPictureFile(const QString &path)
{
    // The suffix is lower-cased, so "DISH.JPG" takes the JPEG branch.
    const QString ext = QFileInfo(path).suffix().toLower();
    QString error;
    // A bitmap is decoded here and passed to setImage, which drops any JPEG bytes. A JPEG goes
    // through loadJpegFile, which keeps its file bytes. A failure in either branch shows an error
    // and returns false, leaving the current picture unchanged.
    if (ext == QLatin1String("bmp")) {
        QImageReader reader(path, "bmp");
        const QImage image = reader.read();
        if (image.isNull()) {
            Messages::Error(this, reader.errorString() + QLatin1String(" (") + path + QLatin1Char(')'));
            return false;
        }
        // Kept as a picture; it becomes a JPEG when the recipe is written.
        Image1->setImage(image);
        return true;
    }
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) {
        if (!Image1->loadJpegFile(path, &error)) {
            Messages::Error(this, error);
            return false;
        }
        return true;
    }
    // Any other suffix returns false with no message.
    return false;
}

void TNewWizardForm::PastePictureClick()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // With no image on the clipboard the paste does nothing, and a null image leaves the current
    // picture in place.
    if (!data || !data->hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (!image.isNull())
        Image1->setImage(image);
}

void TNewWizardForm::DeletePictureClick()
{
    Image1->clear();
}

void TNewWizardForm::IconBoxClick()
{
    if (!m_iconForm)
        return;
    // The picker opens in mode 1, which sends the picked icon to this IconBox, offset up and to
    // the left of the computed point. Without a picker the click does nothing.
    const QPoint corner = IconBox->mapToGlobal(IconBox->pos());
    m_iconForm->PopupAt(this, corner + QPoint(-10, -12), 1);
}

QString TNewWizardForm::IngredientsText() const
{
    return memFoodstuff->toPlainText();
}

QString TNewWizardForm::MethodText() const
{
    return MemoHow->toPlainText();
}

// Collects the attribute page as shown: the icon as IconBox's index text, the combo boxes' current
// text, the raw text of the four line edits and the two ratings.
TRecipeAttributes TNewWizardForm::Attributes() const
{
    TRecipeAttributes a;
    a.Icon = IconBox->IndexText();
    a.Group = cmbGroup->currentText();
    a.Kind = cmbKind->currentText();
    a.Amount = cmbAmount->currentText();
    a.Calorie = edtCalorie->text();
    a.Salt = edtSalt->text();
    a.Price = edtPrice->text();
    a.WorkTime = edtWorkTime->text();
    a.NiceValue = NiceRow->Rating();
    a.DifficultValue = DifficultRow->Rating();
    return a;
}

QByteArray TNewWizardForm::PhotoJpeg() const
{
    // An empty QByteArray means the recipe has no photo.
    return Image1->isEmpty() ? QByteArray() : Image1->toJpeg();
}
