/*
 * Builds a non-modal calculator dialog with two tabs and a tiled button strip at the bottom. On
 * the body page, BitBtn6Click checks the three inputs, passes them to CalcMath::BodyFigures and
 * writes each figure it gets into its read-only box. On the unit page, each of the three rows has
 * a value box, two unit combos and a button; ConvertRow hands them to ConvertUnit. RowChanged
 * records the row edited last, and followPage keeps the current page's button as the dialog
 * default so that Enter runs it. Closing only hides the dialog, so its fields keep their values
 * between uses.
 */
#include "tools/calcform.h"

#include "base/backgroundbar.h"
#include "base/commandhost.h"
#include "base/formwidgets.h"
#include "base/messages.h"
#include "base/numerickeyfilter.h"
#include "tools/calcmath.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace CalcMath;

namespace {

// The strip at the bottom, tiled with the main window's background picture.
class TTiledStrip : public QWidget {
public:
    // Holds the host by reference, so the host must outlive the strip.
    TTiledStrip(TCommandHost &host, QWidget *parent) : QWidget(parent), m_host(host) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The picture is fetched from the host at each paint, so a changed background shows at the
        // next repaint.
        TileBackground(p, rect(), m_host.backImage());
    }

private:
    TCommandHost &m_host;
};

// The caption goes into the accessible name; on the body page that name is later reused as the
// text of the box's label.
QLineEdit *edit(const QString &name, const QString &caption, bool readOnly, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setReadOnly(readOnly);
    if (readOnly) {
        // Read-only boxes take focus by Tab but not by click, and get the window colour as their
        // background so they read as output.
        e->setFocusPolicy(Qt::TabFocus);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        e->setPalette(pal);
    }
    return e;
}

// A result box wide enough for the longest text the number formats write:
// fifteen significant digits behind "0.0000" (or as mantissa and
// exponent), then the longest unit, so no value is ever cut.
void fitResultWidth(QLineEdit *e)
{
    const QString longest = QStringLiteral("0.0000888888888888888ｶｯﾌﾟ");
    QStyleOptionFrame opt;
    opt.initFrom(e);
    // The style adds a frame width only when the box actually draws a frame.
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins margins = e->textMargins();
    // The box's own text margin (2 on each side) and the caret's pixel.
    const int text = e->fontMetrics().horizontalAdvance(longest) + 2 * 2 + 1 + margins.left() + margins.right();
    // The style turns the text area into the full box width, including frame and padding, and the
    // box is fixed at that width.
    e->setFixedWidth(e->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, e->fontMetrics().height()), e).width());
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *l = CaptionLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TCalcForm::TCalcForm(TCommandHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("CalcForm"));
    setWindowTitle(QStringLiteral("計算"));
    // Removes the title-bar help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Non-modal, so the main window stays usable while the calculator is open.
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->addTab(buildBodyPage(), QStringLiteral("BMI・基礎代謝"));
    PageControl1->addTab(buildUnitPage(), QStringLiteral("単位変換"));
    layout->addWidget(PageControl1, 1);

    m_strip = new TTiledStrip(host, this);
    m_strip->setObjectName(QStringLiteral("PaintBox1"));
    auto *strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(8, 6, 8, 6);
    strip->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("閉じる"), m_strip);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Without auto-default, focusing Close does not make it the default button, so Enter keeps
    // running the button chosen by followPage.
    BitBtn1->setAutoDefault(false);
    BitBtn1->setFixedWidth(90);
    strip->addWidget(BitBtn1);
    layout->addWidget(m_strip);
    // Hides instead of closing, so the inputs and results survive until the dialog is shown again.
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::hide);
    // Switching tabs re-chooses the default button.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { followPage(); });

    // Wider where the result boxes ask for it (they hold whole values).
    setFixedSize(qMax(500, sizeHint().width()), qMax(370, sizeHint().height()));
    // The first tab is current at this point, so BitBtn6 starts as the default button.
    followPage();
}

QWidget *TCalcForm::buildBodyPage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetBody"), {14, 10, 14, 8}, 6);
    QVBoxLayout *v = PageLayout(page);

    v->addWidget(heading(QStringLiteral("【入 力】"), page));
    auto *in = new QGridLayout;
    in->setContentsMargins(12, 0, 0, 0);
    Edit19 = edit(QStringLiteral("Edit19"), QStringLiteral("年齢"), false, page);
    // Accepts digits only, including an empty text; an empty age is caught later in BitBtn6Click.
    Edit19->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit19));
    Edit20 = edit(QStringLiteral("Edit20"), QStringLiteral("身長"), false, page);
    Edit21 = edit(QStringLiteral("Edit21"), QStringLiteral("体重"), false, page);
    InstallNumericKeyFilter(Edit20);
    InstallNumericKeyFilter(Edit21);
    const struct {
        QLineEdit *field;
        const char16_t *caption;
        const char16_t *unit;
    } inputs[] = {{Edit19, u"年齢", u"才"}, {Edit20, u"身長", u"cm"}, {Edit21, u"体重", u"kg"}};
    for (int i = 0; i < 3; ++i) {
        inputs[i].field->setFixedWidth(80);
        in->addWidget(CaptionLabel(QString::fromUtf16(inputs[i].caption), page, inputs[i].field), i, 0);
        in->addWidget(inputs[i].field, i, 1);
        in->addWidget(CaptionLabel(QString::fromUtf16(inputs[i].unit), page), i, 2);
    }
    auto *sex = new QGroupBox(QStringLiteral("性別"), page);
    sex->setObjectName(QStringLiteral("RadioGroup1"));
    auto *sexLayout = new QHBoxLayout(sex);
    rbMale = new QRadioButton(QStringLiteral("男"), sex);
    rbMale->setObjectName(QStringLiteral("rbMale"));
    rbFemale = new QRadioButton(QStringLiteral("女"), sex);
    rbFemale->setObjectName(QStringLiteral("rbFemale"));
    // Female is preselected; BodyFigures only reads whether rbMale is checked.
    rbFemale->setChecked(true);
    sexLayout->addWidget(rbMale);
    sexLayout->addWidget(rbFemale);
    // The sex box spans the three input rows in column 4. Column 3 serves as a gap, and the
    // stretch in column 6 keeps everything to the left.
    in->addWidget(sex, 0, 4, 3, 1);
    in->setColumnMinimumWidth(3, 20);
    BitBtn6 = new QPushButton(QStringLiteral("計 算"), page);
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    BitBtn6->setFixedWidth(90);
    // Placed in the last input row and aligned to its bottom, in line with the weight field.
    in->addWidget(BitBtn6, 2, 5, Qt::AlignBottom);
    in->setColumnStretch(6, 1);
    v->addLayout(in);
    connect(BitBtn6, &QPushButton::clicked, this, &TCalcForm::BitBtn6Click);

    v->addSpacing(4);
    v->addWidget(heading(QStringLiteral("【結 果】"), page));
    auto *out = new QGridLayout;
    out->setContentsMargins(12, 0, 0, 0);
    Edit22 = edit(QStringLiteral("Edit22"), QStringLiteral("【理想体重】"), true, page);
    Edit34 = edit(QStringLiteral("Edit34"), QStringLiteral("【BMI】"), true, page);
    Edit35 = edit(QStringLiteral("Edit35"), QStringLiteral("BMIの判定"), true, page);
    Edit36 = edit(QStringLiteral("Edit36"), QStringLiteral("【基礎代謝量】"), true, page);
    Edit23 = edit(QStringLiteral("Edit23"), QStringLiteral("【一日あたりの推奨摂取カロリー】"), true, page);
    // Every result box is widened to hold the longest value text, so no result is cut off.
    for (QLineEdit *e : {Edit22, Edit34, Edit35, Edit36, Edit23})
        fitResultWidth(e);
    // The caption labels reuse the accessible names given above, so each caption is written once.
    out->addWidget(CaptionLabel(Edit22->accessibleName(), page, Edit22), 0, 0);
    out->addWidget(Edit22, 0, 1);
    out->addWidget(CaptionLabel(Edit34->accessibleName(), page, Edit34), 1, 0);
    out->addWidget(Edit34, 1, 1);
    // The BMI class sits beside the BMI value and has no caption of its own.
    out->addWidget(Edit35, 1, 2);
    out->addWidget(CaptionLabel(Edit36->accessibleName(), page, Edit36), 2, 0);
    out->addWidget(Edit36, 2, 1);
    out->addWidget(CaptionLabel(Edit23->accessibleName(), page, Edit23), 3, 0);
    out->addWidget(Edit23, 3, 1);
    out->setColumnStretch(3, 1);
    v->addLayout(out);
    v->addStretch(1);
    auto *note = CaptionLabel(QStringLiteral("※計算結果はあくまで目安としてお使い下さい"), page);
    note->setObjectName(QStringLiteral("lblNote"));
    v->addWidget(note);
    return page;
}

QWidget *TCalcForm::buildUnitPage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetUnit"), {14, 14, 14, 8});
    QVBoxLayout *v = PageLayout(page);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(14);
    g->addWidget(CaptionLabel(QStringLiteral("変換前の値"), page), 0, 1);
    g->addWidget(CaptionLabel(QStringLiteral("変換前の単位"), page), 0, 2);
    g->addWidget(CaptionLabel(QStringLiteral("変換後の単位"), page), 0, 4);
    g->addWidget(CaptionLabel(QStringLiteral("結果"), page), 0, 6);
    const struct {
        const char16_t *caption;
        QStringList units;
        int from;
        int to;
        // Object names derive from it: for the weight row, n = 3 gives Edit3, ComboBox3, ComboBox4
        // and Edit4, and the button becomes BitBtn3 from r + 2.
        int number;  // the reference numbering of the row's controls
    } rows[] = {
        {u"長さ", {u"mm"_qs, u"cm"_qs, u"m"_qs}, 0, 1, 1},
        {u"重さ", {u"μg"_qs, u"mg"_qs, u"g"_qs, u"kg"_qs}, 1, 2, 3},
        {u"容量", {u"ml"_qs, u"dl"_qs, u"l"_qs, u"ｶｯﾌﾟ"_qs}, 0, 1, 5},
    };
    for (int r = 0; r < 3; ++r) {
        const QString caption = QString::fromUtf16(rows[r].caption);
        Row &row = Rows[r];
        const int n = rows[r].number;
        row.value = edit(QStringLiteral("Edit%1").arg(n), caption + QStringLiteral(" 変換前の値"), false, page);
        // Starts at "0", which ConvertRow rejects, so converting before a value is typed gives a
        // warning.
        row.value->setText(QStringLiteral("0"));
        row.value->setFixedWidth(90);
        InstallNumericKeyFilter(row.value);
        row.from = new QComboBox(page);
        row.from->setObjectName(QStringLiteral("ComboBox%1").arg(n));
        row.from->setAccessibleName(caption + QStringLiteral(" 変換前の単位"));
        row.to = new QComboBox(page);
        row.to->setObjectName(QStringLiteral("ComboBox%1").arg(n + 1));
        row.to->setAccessibleName(caption + QStringLiteral(" 変換後の単位"));
        // Both combos get the same unit list; the starting pairs are mm → cm, mg → g and ml → dl.
        for (QComboBox *c : {row.from, row.to}) {
            c->addItems(rows[r].units);
            c->setFixedWidth(70);
        }
        row.from->setCurrentIndex(rows[r].from);
        row.to->setCurrentIndex(rows[r].to);
        row.button = new QPushButton(QStringLiteral("変 換"), page);
        row.button->setObjectName(QStringLiteral("BitBtn%1").arg(r + 2));
        row.button->setAccessibleName(caption + QStringLiteral(" 変換"));
        row.button->setFixedWidth(64);
        row.result = edit(QStringLiteral("Edit%1").arg(n + 1), caption + QStringLiteral(" 結果"), true, page);
        fitResultWidth(row.result);

        g->addWidget(CaptionLabel(caption, page, row.value), r + 1, 0);
        g->addWidget(row.value, r + 1, 1);
        g->addWidget(row.from, r + 1, 2);
        g->addWidget(CaptionLabel(QStringLiteral("→"), page), r + 1, 3);
        g->addWidget(row.to, r + 1, 4);
        g->addWidget(row.button, r + 1, 5);
        g->addWidget(row.result, r + 1, 6);

        // r is captured by value, so each lambda keeps its own row.
        connect(row.button, &QPushButton::clicked, this, [this, r] { ConvertRow(r); });
        // Any edit of a row's value or units makes that row's button the default.
        connect(row.value, &QLineEdit::textChanged, this, [this, r] { RowChanged(r); });
        connect(row.from, &QComboBox::currentIndexChanged, this, [this, r] { RowChanged(r); });
        connect(row.to, &QComboBox::currentIndexChanged, this, [this, r] { RowChanged(r); });
    }
    g->setColumnStretch(7, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

void TCalcForm::miCalcClick()
{
    // The dialog is hidden rather than destroyed, so showing it again restores the earlier inputs;
    // if it is already visible, it is brought to the front instead.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    show();
}

void TCalcForm::RowChanged(int row)
{
    m_rowDefault = row;
    followPage();
}

// Enter runs the page's own button: "計 算" on the first page, the "変 換"
// of the row changed last on the second.
void TCalcForm::followPage()
{
    QPushButton *wanted = nullptr;
    // On the unit page, before any row has been edited, no button is wanted, so the loop below
    // leaves none as default.
    if (PageControl1->currentIndex() == 0)
        wanted = BitBtn6;
    else if (m_rowDefault >= 0)
        wanted = Rows[m_rowDefault].button;
    // Clears every other button first, so at most one of the four is default at any time.
    for (QPushButton *b : {BitBtn6, Rows[0].button, Rows[1].button, Rows[2].button})
        if (b != wanted)
            b->setDefault(false);
    if (wanted)
        wanted->setDefault(true);
}

void TCalcForm::BitBtn6Click()
{
    const struct {
        QLineEdit *field;
        const char16_t *message;
    } required[] = {
        {Edit19, u"年齢が入力されていません."},
        {Edit20, u"身長が入力されていません."},
        {Edit21, u"体重が入力されていません."},
    };
    // Checks age, height and weight in that order; only the first empty field is reported.
    for (const auto &r : required) {
        if (r.field->text().isEmpty()) {
            Messages::Warning(this, QString::fromUtf16(r.message));
            return;
        }
    }
    const TBodyFigures f = BodyFigures(Edit19->text(), Edit20->text(), Edit21->text(), rbMale->isChecked());
    // Only figures that BodyFigures produced are written. After a failure partway through, later
    // boxes keep their earlier text: a height of 0 shows "0kg" and "0kcal", while BMI and
    // metabolism stay as they were.
    if (f.idealWeight)
        Edit22->setText(QString::number(*f.idealWeight) + QStringLiteral("kg"));
    if (f.intake)
        Edit23->setText(FormatGeneral(double(*f.intake)) + QStringLiteral("kcal"));
    if (f.bmi) {
        Edit34->setText(FormatNumber2(*f.bmi));
        Edit35->setText(f.bmiClass);
    }
    if (f.basalMetabolism)
        Edit36->setText(FormatGeneral(*f.basalMetabolism) + QStringLiteral("kcal"));
    // BadHeight and ZeroHeight share one message.
    switch (f.failure) {
    case TBodyFigures::None:
        break;
    case TBodyFigures::BadAge:
        Messages::Warning(this, QStringLiteral("年齢の値が正しくありません."));
        break;
    case TBodyFigures::BadHeight:
    case TBodyFigures::ZeroHeight:
        Messages::Warning(this, QStringLiteral("身長の値が正しくありません."));
        break;
    case TBodyFigures::BadWeight:
        Messages::Warning(this, QStringLiteral("体重の値が正しくありません."));
        break;
    }
}

void TCalcForm::ConvertRow(int r)
{
    const Row &row = Rows[r];
    // Text that does not parse becomes 0, so bad input and a real zero both get the same warning.
    const double v = ParseDecimal(row.value->text()).value_or(0);
    if (v == 0) {
        Messages::Warning(this, QStringLiteral("入力された値が不正か、値が入力されていません."));
        return;
    }
    const double result = ConvertUnit(row.from->currentText(), row.to->currentText(), v);
    // A zero result leaves the box unchanged. Equal units give the value back, so 5 mm → mm shows
    // "5mm"; 1 mm → cm shows "0.1cm".
    if (result != 0)
        row.result->setText(FormatGeneral(result) + row.to->currentText());
}
