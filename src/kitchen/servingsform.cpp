/*
 * Scales a recipe's ingredient text from the servings its amount names to a chosen number, and
 * shows the original and the result side by side. SetRecipe stores the amount and ingredient text
 * and fills both spin boxes with their signals blocked, then calls updateScaled once. After that,
 * each change to either spin box reruns updateScaled, which rebuilds the right pane and the hint.
 * Copy, preview and apply do not read the pane: each builds its text again through ScaledText and
 * ScaledAmount. Apply closes the dialog with accept after handing the result on.
 */
#include "kitchen/servingsform.h"

#include "kitchen/quantity.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// "2", "1.5": no trailing ".0" on whole servings.
class TServingsSpin : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    // QString::number gives the shortest form, so 2.0 shows as "2" and 1.5 as "1.5".
    QString textFromValue(double value) const override { return QString::number(value); }
};

} // namespace

TServingsForm::TServingsForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ServingsForm"));
    setWindowTitle(QStringLiteral("分量を変える"));
    resize(640, 420);

    lblAmount = new QLabel(this);
    edtFrom = new TServingsSpin(this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    // The minimum 0 means the original servings are unknown; the special value text shows it as
    // "?" instead of a number. One decimal allows values such as 1.5人分.
    edtFrom->setRange(0, 99);
    edtFrom->setDecimals(1);
    edtFrom->setSingleStep(1);
    edtFrom->setSpecialValueText(QStringLiteral("?"));
    edtFrom->setSuffix(QStringLiteral(" 人分"));
    edtFrom->setAccessibleName(QStringLiteral("元の人数"));
    edtTo = new QSpinBox(this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    // The target starts at 1, so a factor of zero never comes from this box.
    edtTo->setRange(1, 99);
    edtTo->setSuffix(QStringLiteral(" 人分"));
    edtTo->setAccessibleName(QStringLiteral("変更後の人数"));
    btnHalf = new QPushButton(QStringLiteral("×½"), this);
    btnHalf->setAccessibleName(QStringLiteral("半分にする"));
    btnDouble = new QPushButton(QStringLiteral("×2"), this);
    btnDouble->setAccessibleName(QStringLiteral("倍にする"));

    auto *fromLabel = new QLabel(QStringLiteral("元の量(&F):"), this);
    fromLabel->setBuddy(edtFrom);
    auto *toLabel = new QLabel(QStringLiteral("変更後(&T):"), this);
    toLabel->setBuddy(edtTo);
    auto *top = new QHBoxLayout;
    top->addWidget(lblAmount);
    top->addSpacing(12);
    top->addWidget(fromLabel);
    top->addWidget(edtFrom);
    top->addSpacing(12);
    top->addWidget(toLabel);
    top->addWidget(edtTo);
    top->addWidget(btnHalf);
    top->addWidget(btnDouble);
    top->addStretch();

    memOriginal = new QPlainTextEdit(this);
    memOriginal->setObjectName(QStringLiteral("memOriginal"));
    memOriginal->setReadOnly(true);
    memOriginal->setAccessibleName(QStringLiteral("元の材料"));
    memScaled = new QPlainTextEdit(this);
    memScaled->setObjectName(QStringLiteral("memScaled"));
    memScaled->setReadOnly(true);
    memScaled->setAccessibleName(QStringLiteral("変更後の材料"));
    auto *panes = new QGridLayout;
    panes->addWidget(new QLabel(QStringLiteral("元の材料"), this), 0, 0);
    panes->addWidget(new QLabel(QStringLiteral("変更後の材料"), this), 0, 1);
    panes->addWidget(memOriginal, 1, 0);
    panes->addWidget(memScaled, 1, 1);

    lblHint = new QLabel(this);
    lblHint->setWordWrap(true);

    btnCopy = new QPushButton(QStringLiteral("コピー"), this);
    btnPreview = new QPushButton(QStringLiteral("印刷プレビュー"), this);
    btnApply = new QPushButton(QStringLiteral("材料に反映"), this);
    btnClose = new QPushButton(QStringLiteral("閉じる"), this);
    // Enter in a number field changes the number, never the recipe.
    for (QPushButton *b : {btnHalf, btnDouble, btnCopy, btnPreview, btnApply, btnClose})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCopy);
    buttons->addWidget(btnPreview);
    buttons->addStretch();
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(panes, 1);
    layout->addWidget(lblHint);
    layout->addLayout(buttons);

    connect(edtFrom, &QDoubleSpinBox::valueChanged, this, &TServingsForm::updateScaled);
    connect(edtTo, &QSpinBox::valueChanged, this, &TServingsForm::updateScaled);
    // Halving rounds up: 3 becomes (3+1)/2 = 2, and 1 stays 1 through the max. Doubling stops at
    // the box maximum, so 60 becomes 99. setValue fires valueChanged and so updateScaled, but only
    // when the value actually changes.
    connect(btnHalf, &QPushButton::clicked, this, [this] { edtTo->setValue(std::max(1, (edtTo->value() + 1) / 2)); });
    connect(btnDouble, &QPushButton::clicked, this, [this] { edtTo->setValue(std::min(99, edtTo->value() * 2)); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(ScaledText()); });
    // The preview and apply callbacks are optional; when unset, preview does nothing.
    connect(btnPreview, &QPushButton::clicked, this, [this] {
        if (onPreview)
            onPreview(ScaledText(), ScaledAmount());
    });
    connect(btnApply, &QPushButton::clicked, this, [this] {
        // accept() runs even without an onApply handler. The button is only enabled when
        // m_canApply is set and the original servings are known.
        if (onApply)
            onApply(ScaledText(), ScaledAmount());
        accept();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TServingsForm::SetRecipe(const QString &name, const QString &amount, const QString &ingredients, bool canApply)
{
    setWindowTitle(QStringLiteral("分量を変える - ") + name);
    m_amount = amount;
    m_ingredients = ingredients;
    // ServingsOf gives the first number in the amount, e.g. "3〜4人分" gives 3, and gives 0 when
    // there is none.
    const double servings = ServingsOf(amount);
    lblAmount->setText(QStringLiteral("量: ") + (amount.isEmpty() ? QStringLiteral("(なし)") : amount));
    // Only an amount without a number lets the user say what it means.
    edtFrom->setReadOnly(servings > 0);
    // A read-only box is also taken out of the tab order, so Tab goes straight to the target box.
    edtFrom->setFocusPolicy(servings > 0 ? Qt::NoFocus : Qt::StrongFocus);
    {
        // The blockers stop each setValue from calling updateScaled with only one box filled. The
        // single explicit call below runs once both values are set.
        const QSignalBlocker a(edtFrom), b(edtTo);
        edtFrom->setValue(servings);
        // The target starts at the original rounded to a whole number (2.5 gives 3, clamped to
        // 1..99), or 2 when the original is unknown.
        edtTo->setValue(servings > 0 ? std::clamp(int(std::lround(servings)), 1, 99) : 2);
    }
    memOriginal->setPlainText(ingredients);
    // m_canApply must be set before updateScaled, which reads it to enable the apply button.
    m_canApply = canApply;
    updateScaled();
    (servings > 0 ? static_cast<QWidget *>(edtTo) : edtFrom)->setFocus();
}

double TServingsForm::Factor() const
{
    const double from = edtFrom->value();
    // For example, from 2 to 5 gives 2.5. An unknown original (0) gives 1, so lines come out as
    // written.
    return from > 0 ? edtTo->value() / from : 1.0;
}

QString TServingsForm::ScaledText() const
{
    return ScaleIngredientText(m_ingredients, Factor());
}

QString TServingsForm::ScaledAmount() const
{
    // Nothing is scaled while the original servings are unknown.
    return edtFrom->value() > 0 ? AmountWithServings(m_amount, edtTo->value()) : m_amount;
}

// Runs on every spin box change. The apply button and the hint both depend on whether the original
// servings are known.
void TServingsForm::updateScaled()
{
    memScaled->setPlainText(ScaledText());
    btnApply->setEnabled(m_canApply && edtFrom->value() > 0);
    lblHint->setText(edtFrom->value() > 0
                         ? QStringLiteral("丸めで10%以上変わった量には「約」が付きます。")
                         : QStringLiteral("元の量が何人分かを入力して下さい。"));
}
