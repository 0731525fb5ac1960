/*
 * Implements the attribute dialog for the selected recipe, along with helpers for editable choice
 * fields that the wizard also uses. The constructor builds a grid of labelled fields and wires the
 * icon frame to the shared icon picker. The grid holds an icon frame, three choice fields, four
 * text fields and two star rows. Each show started by code runs FormShow, which clears every field
 * and then fills them from the recipe's status file. Button1Click collects the fields with
 * Attributes and writes them through WriteDialogAttributes and save. It then syncs the catalogue
 * entry, asks the host to refill its list and closes.
 */
#include "recipe/elementform.h"

#include "base/backgroundbar.h"
#include "base/messages.h"
#include "base/options.h"
#include "recipe/recipehost.h"
#include "store/iconlists.h"
#include "recipe/attributewidgets.h"
#include "recipe/iconform.h"
#include "base/numerickeyfilter.h"
#include "store/catalogue.h"
#include "store/recipefiles.h"
#include "recipe/recipepanes.h"
#include "store/statusfile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QComboBox *MakeChoiceField(const QString &objectName, const QString &accessibleName, int dropDownLines,
                           QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(accessibleName);
    // Editable, so any text can be entered and not only list entries.
    box->setEditable(true);
    // On Linux a combo box is named by its value; the field inside it,
    // which holds the focus, carries the label's text instead.
    box->lineEdit()->setAccessibleName(accessibleName);
    // Typed texts are values of this recipe, not new choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(dropDownLines);
    box->setMinimumWidth(160);
    return box;
}

void SetChoiceText(QComboBox *box, const QString &text)
{
    // Clearing the index first leaves no list entry selected under a text that may differ from it.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void SetChoiceItems(QComboBox *box, const QStringList &items)
{
    // clear() also empties the edit text, so the typed text is saved here and put back after the
    // new items are added.
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    SetChoiceText(box, text);
}

namespace {

QLineEdit *makeEdit(const QString &objectName, const QString &accessibleName, bool numeric, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    if (numeric) {
        // Numeric fields get the key filter and a fixed width of 90 pixels; their contents are
        // still read and stored as text.
        InstallNumericKeyFilter(edit);
        edit->setFixedWidth(90);
    }
    return edit;
}

} // namespace

TElementForm::TElementForm(TRecipeHost &main, TIconForm *iconForm, QWidget *parent)
    : QDialog(parent), m_main(main), m_iconForm(iconForm)
{
    setObjectName(QStringLiteral("ElementForm"));
    setWindowTitle(QStringLiteral("属性変更画面"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Both lambdas capture row by reference and place their widget on the current row, so each
    // call must come before that field's row++.
    const auto label = [&](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    };
    const auto unit = [&](const QString &text) {
        grid->addWidget(new QLabel(text, this), row, 2, Qt::AlignLeft | Qt::AlignVCenter);
    };

    Panel1 = new TIconBox(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->picture()->setObjectName(QStringLiteral("Image1"));
    label(QStringLiteral("アイコン"), Panel1);
    grid->addWidget(Panel1, row++, 1, Qt::AlignLeft);

    ComboBox3 = MakeChoiceField(QStringLiteral("ComboBox3"), QStringLiteral("グループ名"), 15, this);
    label(QStringLiteral("グループ名"), ComboBox3);
    grid->addWidget(ComboBox3, row++, 1, 1, 2);
    ComboBox1 = MakeChoiceField(QStringLiteral("ComboBox1"), QStringLiteral("種類"), 15, this);
    label(QStringLiteral("種類"), ComboBox1);
    grid->addWidget(ComboBox1, row++, 1, 1, 2);
    ComboBox2 = MakeChoiceField(QStringLiteral("ComboBox2"), QStringLiteral("量"), 8, this);
    label(QStringLiteral("量"), ComboBox2);
    grid->addWidget(ComboBox2, row++, 1, 1, 2);

    Edit1 = makeEdit(QStringLiteral("Edit1"), QStringLiteral("カロリー"), true, this);
    label(QStringLiteral("カロリー"), Edit1);
    grid->addWidget(Edit1, row, 1, Qt::AlignLeft);
    unit(QStringLiteral("kcal"));
    ++row;
    Edit4 = makeEdit(QStringLiteral("Edit4"), QStringLiteral("塩分"), true, this);
    label(QStringLiteral("塩分"), Edit4);
    grid->addWidget(Edit4, row, 1, Qt::AlignLeft);
    unit(QStringLiteral("g"));
    ++row;
    Edit2 = makeEdit(QStringLiteral("Edit2"), QStringLiteral("費用"), true, this);
    label(QStringLiteral("費用"), Edit2);
    grid->addWidget(Edit2, row, 1, Qt::AlignLeft);
    unit(QStringLiteral("円"));
    ++row;
    Edit3 = makeEdit(QStringLiteral("Edit3"), QStringLiteral("調理時間"), false, this);
    label(QStringLiteral("調理時間"), Edit3);
    grid->addWidget(Edit3, row++, 1, 1, 2);

    NiceRow = new TStarRow(QStringLiteral("おいしさ"),
                           {u"Image5"_qs, u"Image6"_qs, u"Image7"_qs, u"Image8"_qs, u"Image9"_qs}, this);
    NiceRow->setObjectName(QStringLiteral("NiceStars"));
    // A frame takes no focus, so the label's buddy is the row's first star.
    label(QStringLiteral("おいしさ"), NiceRow->star(1));
    grid->addWidget(NiceRow, row++, 1, 1, 2, Qt::AlignLeft);
    DifficultRow = new TStarRow(QStringLiteral("むずかしさ"),
                                {u"Image2"_qs, u"Image3"_qs, u"Image4"_qs, u"Image10"_qs, u"Image11"_qs}, this);
    DifficultRow->setObjectName(QStringLiteral("DifficultStars"));
    label(QStringLiteral("むずかしさ"), DifficultRow->star(1));
    grid->addWidget(DifficultRow, row++, 1, 1, 2, Qt::AlignLeft);

    Button1 = new QPushButton(QStringLiteral("O K"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(12);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Panel1, &TIconBox::activated, this, &TElementForm::Image1Click);
    connect(Button1, &QPushButton::clicked, this, &TElementForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Mode 0 is the mode Image1Click opens the picker with, so an icon picked there lands in
    // Panel1.
    if (m_iconForm)
        m_iconForm->SetTarget(0, Panel1);
}

void TElementForm::SetChoices(const TOptions &o)
{
    SetChoiceItems(ComboBox3, o.ELEMENT_GROUPLIST);
    SetChoiceItems(ComboBox1, o.ELEMENT_TYPELIST);
    SetChoiceItems(ComboBox2, o.ELEMENT_QUANTITYLIST);
}

TRecipeAttributes TElementForm::Attributes() const
{
    TRecipeAttributes a;
    a.Icon = Panel1->IndexText();
    a.Group = ComboBox3->currentText();
    a.Kind = ComboBox1->currentText();
    a.Amount = ComboBox2->currentText();
    a.Calorie = Edit1->text();
    a.Salt = Edit4->text();
    a.Price = Edit2->text();
    a.WorkTime = Edit3->text();
    a.NiceValue = NiceRow->Rating();
    a.DifficultValue = DifficultRow->Rating();
    return a;
}

void TElementForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Reloading then would discard edits in progress, so only a show started by code
    // reloads.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TElementForm::FormShow()
{
    // Clearing comes first so that when the file is missing or cannot be read, the dialog shows
    // empty fields and no stars rather than the values left from the last recipe.
    Panel1->clearIcon();
    for (QComboBox *box : {ComboBox3, ComboBox1, ComboBox2})
        SetChoiceText(box, QString());
    for (QLineEdit *edit : {Edit1, Edit4, Edit2, Edit3})
        edit->clear();
    NiceRow->SetRating(0);
    DifficultRow->SetRating(0);
    // Each showing starts on the first field, not where the last one ended
    // (a star there would take Space as a rating).
    ComboBox3->setFocus();

    TStatusFile status;
    QString path;
    QString error;
    const RecipeFileRead read = LoadRecipeStatus(m_main.panes()->pSelectedFolderPath, &status, &path, &error);
    // A missing file is not an error and leaves the fields empty. Failed shows the loader's own
    // message. NotRegular and TooLarge show a text built from the path and the size limit.
    switch (read) {
    case RecipeFileRead::Ok:
        break;
    case RecipeFileRead::Missing:
        return;
    case RecipeFileRead::Failed:
        Messages::Error(this, error);
        return;
    case RecipeFileRead::NotRegular:
    case RecipeFileRead::TooLarge:
        Messages::Warning(this, RecipeFileProblemText(read, path, MaxRecipeTextBytes));
        return;
    }
    const TRecipeAttributes a = ReadRecipeAttributes(status, m_main.icons().tables);
    // "-1" means no icon and leaves the frame cleared; otherwise the index text is converted to a
    // number for the icon lookup and also stored unchanged.
    if (a.Icon != QLatin1String("-1"))
        Panel1->setIcon(m_main.icons().icon32(a.Icon.toInt()), a.Icon);
    SetChoiceText(ComboBox3, a.Group);
    SetChoiceText(ComboBox1, a.Kind);
    SetChoiceText(ComboBox2, a.Amount);
    Edit1->setText(a.Calorie);
    Edit4->setText(a.Salt);
    Edit2->setText(a.Price);
    Edit3->setText(a.WorkTime);
    NiceRow->SetRating(a.NiceValue);
    DifficultRow->SetRating(a.DifficultValue);
}

bool TElementForm::Button1Click()
{
    const QString dir = m_main.panes()->pSelectedFolderPath;
    // Taken before the write, because it is passed to SyncCatalogueEntry and RefillAfterChange
    // afterwards.
    const int index = m_main.SelectedCatalogueIndex();
    const TRecipeAttributes a = Attributes();

    TStatusFile status;
    QString error;
    QString path;
    const RecipeFileRead read = LoadRecipeStatus(dir, &status, &path, &error);
    // The loader leaves no message for these two outcomes, so one is built here.
    if (read == RecipeFileRead::NotRegular || read == RecipeFileRead::TooLarge)
        error = RecipeFileProblemText(read, path, MaxRecipeTextBytes);
    // Missing goes on like Ok, so O K writes a status file even for a recipe that had none.
    if (read != RecipeFileRead::Ok && read != RecipeFileRead::Missing) {
        Messages::Error(this, error);
        return false;
    }
    WriteDialogAttributes(status, a, m_main.icons().tables, TodayShortDate());
    if (!status.save(path, &error)) {
        Messages::Error(this, QStringLiteral("Save Error. Msg=") + error);
        return false;
    }
    // The entry is read back as a scan would read it (a "Date" set just
    // now shows at once); the list keeps the user's sort.
    int updated = index;
    // An index that is negative or past the end of the list skips the catalogue sync, but the list
    // is still refilled with it.
    if (index >= 0 && index < m_main.cookItems().size()) {
        const QString name = m_main.cookItems().at(index).Caption;
        // updated starts as index and is passed by pointer, so the refill below uses whatever
        // position SyncCatalogueEntry leaves there. A failed sync is reported but stops neither
        // the refill nor the close, because the file is already saved.
        if (!SyncCatalogueEntry(m_main.cookItems(), m_main.paths().cookDir(), name, m_main.icons().tables,
                                &updated, &error))
            Messages::Error(this, QStringLiteral("SearchCookFld Error. Msg=") + error);
    }
    m_main.RefillAfterChange(updated);
    accept();
    return true;
}

void TElementForm::Image1Click()
{
    // Without a picker, the click does nothing.
    if (!m_iconForm)
        return;
    const QPoint corner = Panel1->mapToGlobal(Panel1->pos());
    // The picker opens 10 pixels to the left of and 12 pixels below the computed point, in mode 0;
    // PopupAt moves it back onto the screen if needed.
    m_iconForm->PopupAt(this, corner + QPoint(-10, 12), 0);
}

void TElementForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The host's background picture is tiled over the whole dialog.
    TileBackground(p, rect(), m_main.backImage());
}
