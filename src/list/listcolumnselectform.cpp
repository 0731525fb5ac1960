/*
 * Shows the report columns as check-box rows, one per column, and lets the user reorder them, show
 * or hide them and set the width of the selected one. Each row carries its width as item data
 * under its own role. SetColumns fills the rows, and Columns reads them back in the order they now
 * stand. In between, every selection change sets which buttons are enabled and whether the width
 * field can be edited. An event filter lets only digits into the width field, and the typed width
 * is written to the selected row when the field loses focus or when OK is pressed while it has
 * focus.
 */
#include "list/listcolumnselectform.h"

#include "base/inttext.h"
#include "base/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The role that holds each row's width. It is kept apart from the text and check-state roles, so
// the width moves with its row and is never drawn.
constexpr int WidthRole = Qt::UserRole + 1;

// True for an empty string as well. Only ASCII 0–9 count, so full-width digits are refused.
bool onlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Auto-default is off so that Enter never presses whichever button has focus; only the OK button
// is made the default. The accessible name drops the mnemonic marker: "上へ(&U)" gives "上へ(U)".
QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(QString(text).remove(u'&'));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TListColumnSelectForm::TListColumnSelectForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ListColumnSelectForm"));
    setWindowTitle(QStringLiteral("詳細表示の設定[ﾚﾎﾟｰﾄ形式]"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("表示する詳細を選択してください。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("詳細:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("詳細"));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setMinimumSize(200, 200);
    Label2->setBuddy(ListView1);

    Button1 = makeButton(QStringLiteral("上へ(&U)"), QStringLiteral("Button1"), this);
    Button2 = makeButton(QStringLiteral("下へ(&D)"), QStringLiteral("Button2"), this);
    Button3 = makeButton(QStringLiteral("表示(&S)"), QStringLiteral("Button3"), this);
    Button4 = makeButton(QStringLiteral("非表示(&H)"), QStringLiteral("Button4"), this);
    Button5 = makeButton(QStringLiteral("初期設定"), QStringLiteral("Button5"), this);

    Label3 = new QLabel(QStringLiteral("選択した列の幅(ピクセルで):"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("選択した列の幅(ピクセルで)"));
    // This is only a hint to input methods; the actual filtering is done in eventFilter.
    Edit1->setInputMethodHints(Qt::ImhDigitsOnly);
    Edit1->setMaximumWidth(80);
    Edit1->installEventFilter(this);
    Label3->setBuddy(Edit1);

    Label4 = new QLabel(QStringLiteral("※ここでの設定は表示形式がレポート形式の場合のみ有効です"), this);
    Label4->setObjectName(QStringLiteral("Label4"));

    // The visible caption is spaced out, so the accessible name set by makeButton is replaced with
    // a plain one.
    BitBtn1 = makeButton(QStringLiteral("O K"), QStringLiteral("BitBtn1"), this);
    BitBtn1->setAccessibleName(QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = makeButton(QStringLiteral("キャンセル"), QStringLiteral("BitBtn2"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto *middle = new QHBoxLayout;
    middle->addWidget(ListView1, 1);
    auto *side = new QVBoxLayout;
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button5})
        side->addWidget(b);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(Label3);
    widthRow->addWidget(Edit1);
    widthRow->addStretch(1);
    layout->addLayout(widthRow);
    layout->addWidget(Label4);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    layout->addLayout(bottom);

    // Keyboard order follows the layout: list, its buttons, width, OK, cancel.
    QWidget *order[] = {ListView1, Button1, Button2, Button3, Button4, Button5, Edit1, BitBtn1, BitBtn2};
    // Chains each widget to the next, so Tab visits them in the array's order.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ListView1, &QListWidget::itemSelectionChanged, this, &TListColumnSelectForm::ListView1SelectItem);
    connect(Button1, &QPushButton::clicked, this, &TListColumnSelectForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TListColumnSelectForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TListColumnSelectForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TListColumnSelectForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TListColumnSelectForm::Button5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TListColumnSelectForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    resize(400, 360);
    // Starts with the row buttons disabled and the width field read-only, before any rows exist.
    FormShow();
}

void TListColumnSelectForm::SetColumns(const TColumnDatas &columns)
{
    ListView1->clear();
    for (const TColumnData &c : columns) {
        auto *item = new QListWidgetItem(c.Caption);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(c.Use ? Qt::Checked : Qt::Unchecked);
        // Not shown in the list. Columns hands it back, and Edit1Exit changes it.
        item->setData(WidthRole, c.Width);
        ListView1->addItem(item);
    }
    // Clearing drops the selection without telling; the buttons follow it.
    ListView1SelectItem();
}

// The width is read back with toInt from the stored role, so rows keep their width through moves
// and show/hide changes.
TColumnDatas TListColumnSelectForm::Columns() const
{
    TColumnDatas columns;
    columns.reserve(ListView1->count());
    for (int i = 0; i < ListView1->count(); ++i) {
        const QListWidgetItem *item = ListView1->item(i);
        columns.append({item->text(), item->data(WidthRole).toInt(), item->checkState() == Qt::Checked});
    }
    return columns;
}

// Resets the buttons and the width field on every opening, not only the first, and then gives the
// list the keyboard focus.
void TListColumnSelectForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
    ListView1->setFocus();
}

// Button5 (初期設定) stays enabled because it needs no selected row. The other four act on the
// selection and start disabled.
void TListColumnSelectForm::FormShow()
{
    clearWidthField();
    for (QPushButton *b : {Button1, Button2, Button3, Button4})
        b->setEnabled(false);
}

// Read-only so that nothing can be typed while no row is selected to receive it.
void TListColumnSelectForm::clearWidthField()
{
    Edit1->clear();
    Edit1->setReadOnly(true);
}

// Returns -1 when nothing is selected. Single selection means the first selected item is the only
// one.
int TListColumnSelectForm::selectedRow() const
{
    const QList<QListWidgetItem *> selected = ListView1->selectedItems();
    return selected.isEmpty() ? -1 : ListView1->row(selected.first());
}

// Example with 5 rows and row 0 selected: 上へ is disabled and 下へ enabled; with row 4 the reverse. A
// checked row enables only 非表示, an unchecked one only 表示.
void TListColumnSelectForm::ListView1SelectItem()
{
    const int row = selectedRow();
    if (row < 0) {
        FormShow();
        return;
    }
    const QListWidgetItem *item = ListView1->item(row);
    const bool checked = item->checkState() == Qt::Checked;
    Button1->setEnabled(row > 0);
    Button2->setEnabled(row < ListView1->count() - 1);
    Button3->setEnabled(!checked);
    Button4->setEnabled(checked);
    Edit1->setReadOnly(false);
    Edit1->setText(QString::number(item->data(WidthRole).toInt()));
}

void TListColumnSelectForm::Edit1Exit()
{
    // A read-only field holds no typed value, so there is nothing to store.
    const int row = selectedRow();
    if (row < 0 || Edit1->isReadOnly())
        return;
    // An empty or out-of-range value leaves the row's width as it was.
    int width = 0;
    if (TryStrToInt(Edit1->text(), &width))
        ListView1->item(row)->setData(WidthRole, width);
}

// Returning true swallows the event, so the line edit never sees it.
bool TListColumnSelectForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // Digits and backspace only; keys without text (arrows, Delete)
            // and the dialog's keys (Enter, Esc, Tab) pass.
            auto *key = static_cast<QKeyEvent *>(event);
            // Paste is refused outright, so the clipboard cannot bring in non-digits.
            if (key->matches(QKeySequence::Paste))
                return true;
            const QString text = key->text();
            if (text.isEmpty() || key->key() == Qt::Key_Backspace)
                return false;
            // Control characters such as Enter (\r), Esc and Tab carry text, but they must still
            // reach the dialog.
            if (text.size() == 1 && text.at(0).unicode() < 0x20)
                return false;
            // Text of several characters is refused unless every one of them is a digit.
            return !onlyDigits(text);
        }
        case QEvent::InputMethod:
            // An empty commit string passes, because onlyDigits treats it as digits.
            return !onlyDigits(static_cast<QInputMethodEvent *>(event)->commitString());
        case QEvent::FocusOut:
            // Stores the width, then falls through so the line edit still gets its own focus-out
            // handling.
            Edit1Exit();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Example: 5 rows, row 2 moved by -1, lands at 1. takeItem and insertItem move the same item, so
// its check state and width go with it. Selecting it again changes the selection, which runs
// ListView1SelectItem for the new position.
void TListColumnSelectForm::moveSelected(int by)
{
    const int row = selectedRow();
    const int to = row + by;
    // Moving the first row up or the last row down changes nothing.
    if (row < 0 || to < 0 || to >= ListView1->count())
        return;
    QListWidgetItem *item = ListView1->takeItem(row);
    ListView1->insertItem(to, item);
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item);
}

void TListColumnSelectForm::Button1Click()
{
    moveSelected(-1);
}

void TListColumnSelectForm::Button2Click()
{
    moveSelected(+1);
}

// Changing the check state does not change the selection, so the show and hide buttons are set
// here directly.
void TListColumnSelectForm::setSelectedChecked(bool on)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    ListView1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    Button3->setEnabled(!on);
    Button4->setEnabled(on);
}

void TListColumnSelectForm::Button3Click()
{
    setSelectedChecked(true);
}

void TListColumnSelectForm::Button4Click()
{
    setSelectedChecked(false);
}

// Replaces every row, its order, check state and width. SetColumns then resets the buttons for the
// emptied selection.
void TListColumnSelectForm::Button5Click()
{
    SetColumns(ColumnSet::Defaults());
}

// The dialog closes only when at least one row is checked.
void TListColumnSelectForm::BitBtn1Click()
{
    // Enter confirms without leaving the width field; keep what was typed.
    if (Edit1->hasFocus())
        Edit1Exit();
    for (int i = 0; i < ListView1->count(); ++i)
        if (ListView1->item(i)->checkState() == Qt::Checked) {
            accept();
            return;
        }
    // With no row checked, the dialog stays open after the message.
    Messages::Error(this, QStringLiteral("表示する項目は一つ以上選択して下さい。"));
}
