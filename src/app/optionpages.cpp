// The seven pages of the options dialog and the drawing of its lists.
#include "app/optionform.h"

#include "app/optionchoices.h"
#include "app/optionwidgets.h"
#include "base/formwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Creates a captioned check box and gives it the object name passed in, which in this file is
// always the name of the member it is stored in; the parent takes ownership under Qt's usual
// rules.
QCheckBox *check(const QString &name, const QString &caption, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// Every note label gets the object name "lblNote", so on pages with several notes the name does
// not single one out.
QLabel *note(const QString &text, QWidget *parent)
{
    auto *l = CaptionLabel(text, parent);
    l->setObjectName(QStringLiteral("lblNote"));
    return l;
}

// The caption becomes the accessible name, and buildAttributePage reads it back for the visible
// label, so the caption is written only once. With no wrapping, each entry appears on one visual
// line. Tab moves focus instead of inserting a tab character, so keyboard users can still leave
// the field.
QPlainTextEdit *linesField(const QString &name, const QString &caption, QWidget *parent)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setAccessibleName(caption);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setTabChangesFocus(true);
    return m;
}

// The spin box accepts min..max, enforced by TSpinEdit's own validation. The fixed 52-pixel width
// keeps all number fields the same size.
TSpinEdit *numberField(const QString &name, const QString &caption, int min, int max, QWidget *parent)
{
    auto *s = new TSpinEdit(min, max, parent);
    s->setObjectName(name);
    s->setAccessibleName(caption);
    s->setFixedWidth(52);
    return s;
}

// A field with its caption before it and its unit after it.
QWidget *withUnit(const QString &caption, QWidget *field, const QString &unit, QWidget *parent)
{
    // The returned box contains the caption, the field and the unit. The field is reparented into
    // the box, so the caller should not add it to a layout again.
    auto *box = new QWidget(parent);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    // An empty caption skips the leading label. buildPrintBasicPage relies on this because it
    // places its own fixed-width label before the box.
    if (!caption.isEmpty())
        h->addWidget(CaptionLabel(caption, box, field));
    field->setParent(box);
    h->addWidget(field);
    h->addWidget(CaptionLabel(unit, box));
    h->addStretch(1);
    return box;
}

} // namespace

// The pages are added in this order, so a page's index in PageControl1 is its position here: 0 is
// 表示Ⅰ and 6 is 印刷設定[目次]. Each build function also fills the control pointers in the header, which
// stay null until this runs.
void TOptionForm::buildPages()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedSize(560, 372);
    PageControl1->setUsesScrollButtons(false);
    PageControl1->addTab(buildDisplayPage1(), QStringLiteral("表示Ⅰ"));
    PageControl1->addTab(buildDisplayPage2(), QStringLiteral("表示Ⅱ"));
    PageControl1->addTab(buildAttributePage(), QStringLiteral("属性"));
    PageControl1->addTab(buildEmphasisPage(), QStringLiteral("文字強調"));
    PageControl1->addTab(buildPrintBasicPage(), QStringLiteral("印刷設定[基本]"));
    PageControl1->addTab(buildPrintRecipePage(), QStringLiteral("印刷設定[レシピ]"));
    PageControl1->addTab(buildPrintContentsPage(), QStringLiteral("印刷設定[目次]"));
    layout->addWidget(PageControl1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // OK is the default button, so Enter triggers it. It is wired to BitBtnOKClick rather than
    // accept, while Cancel goes straight to reject, which reads nothing back from the controls.
    BitBtnOK = new QPushButton(QStringLiteral("O K"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnOK->setDefault(true);
    BitBtnOK->setFixedWidth(92);
    BitBtnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setFixedWidth(92);
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons);
    connect(BitBtnOK, &QPushButton::clicked, this, &TOptionForm::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds the title field, the display check boxes and the background list. The page margins are 12
// on each side with 6-pixel spacing between rows.
QWidget *TOptionForm::buildDisplayPage1()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetDisplay1"), {12, 12, 12, 12}, 6);
    QVBoxLayout *v = PageLayout(page);

    auto *titleRow = new QHBoxLayout;
    edtTitle = new QLineEdit(page);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setAccessibleName(QStringLiteral("タイトルの設定"));
    edtTitle->setFixedWidth(200);
    titleRow->addWidget(CaptionLabel(QStringLiteral("タイトルの設定"), page, edtTitle));
    titleRow->addWidget(edtTitle);
    titleRow->addWidget(CaptionLabel(QStringLiteral("(例：ABCのレシピ)"), page));
    titleRow->addStretch(1);
    v->addLayout(titleRow);
    v->addSpacing(6);

    cbLargeIcon = check(QStringLiteral("cbLargeIcon"), QStringLiteral("行のアイコンを大きくする"), page);
    cbIconSort = check(QStringLiteral("cbIconSort"),
                       QStringLiteral("最も左の項目をソートする時にアイコンでソートする[ﾚﾎﾟｰﾄ形式]"), page);
    cbGridLine = check(QStringLiteral("cbGridLine"), QStringLiteral("項目毎に区切り線を描画する[ﾚﾎﾟｰﾄ形式]"), page);
    cbNumberColor = check(QStringLiteral("cbNumberColor"), QStringLiteral("作り方欄の数値[0-9]に色を付ける"), page);
    cbSameWidthFont =
        check(QStringLiteral("cbSameWidthFont"), QStringLiteral("レシピ欄に等幅フォントを使用する"), page);
    cbLinkFunction = check(QStringLiteral("cbLinkFunction"), QStringLiteral("リンク機能を使用する"), page);
    cbLinkThumbnail = check(QStringLiteral("cbLinkThumbnail"),
                            QStringLiteral("マウスオン時のリンク先画像のサムネイル表示"), page);
    // Six check boxes are stacked flush left. cbLinkThumbnail is left out of this loop so it can
    // be added below, indented 20 pixels under cbLinkFunction.
    for (QCheckBox *c : {cbLargeIcon, cbIconSort, cbGridLine, cbNumberColor, cbSameWidthFont, cbLinkFunction})
        v->addWidget(c);
    auto *indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(cbLinkThumbnail);
    v->addLayout(indented);
    // Toggled, not clicked: assistive tools change the state without a click.
    connect(cbLinkFunction, &QCheckBox::toggled, this, &TOptionForm::cbLinkFunctionClick);
    v->addSpacing(8);

    // Rows are 20 pixels high and drawn by drawBackgroundItem. The row index the callback receives
    // is ignored, so each item's text must be the background name used as the key into
    // m_backgroundPreviews.
    cmbBackground = new TOwnerDrawCombo(
        20, [this](QPainter &p, const QRect &r, const QString &name, int, bool hl) {
            drawBackgroundItem(p, r, name, hl);
        },
        page);
    cmbBackground->setObjectName(QStringLiteral("cmbBackground"));
    cmbBackground->setAccessibleName(QStringLiteral("背景設定"));
    cmbBackground->setFixedWidth(220);
    auto *bgRow = new QHBoxLayout;
    bgRow->addWidget(CaptionLabel(QStringLiteral("背景設定"), page, cmbBackground));
    bgRow->addWidget(cmbBackground);
    bgRow->addStretch(1);
    v->addLayout(bgRow);
    v->addStretch(1);
    return page;
}

// Holds the width and height of the handwritten-memo size. Both lists receive the same sizes,
// added as text from OptionChoices::MemoSizes.
QWidget *TOptionForm::buildDisplayPage2()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetDisplay2"), {12, 12, 12, 12});
    QVBoxLayout *v = PageLayout(page);

    auto *group = new QGroupBox(QStringLiteral("手書きメモサイズ"), page);
    group->setObjectName(QStringLiteral("gbMemoSize"));
    auto *g = new QGridLayout(group);
    g->setHorizontalSpacing(6);
    cmbMemoWidth = new QComboBox(group);
    cmbMemoWidth->setObjectName(QStringLiteral("cmbMemoWidth"));
    cmbMemoWidth->setAccessibleName(QStringLiteral("幅"));
    cmbMemoHeight = new QComboBox(group);
    cmbMemoHeight->setObjectName(QStringLiteral("cmbMemoHeight"));
    cmbMemoHeight->setAccessibleName(QStringLiteral("高さ"));
    for (QComboBox *c : {cmbMemoWidth, cmbMemoHeight}) {
        for (int size : OptionChoices::MemoSizes())
            c->addItem(QString::number(size));
        c->setMaxVisibleItems(16);
        c->setFixedWidth(70);
    }
    // Grid layout: row 0 holds the two captions in columns 0 and 2, and row 1 holds the two lists
    // with "×" between them in column 1. The warning spans both rows in column 3, and column 4
    // takes the spare width so the group stays packed to the left.
    g->addWidget(CaptionLabel(QStringLiteral("幅"), group, cmbMemoWidth), 0, 0);
    g->addWidget(CaptionLabel(QStringLiteral("高さ"), group, cmbMemoHeight), 0, 2);
    g->addWidget(cmbMemoWidth, 1, 0);
    g->addWidget(CaptionLabel(QStringLiteral("×"), group), 1, 1);
    g->addWidget(cmbMemoHeight, 1, 2);

    auto *warning = CaptionLabel(QStringLiteral("※メモサイズが大きいほど\nファイルサイズが大きくなり\n"
                                         "大きいディスク容量が必要\nとなります。"),
                          group);
    warning->setObjectName(QStringLiteral("lblMemoNote"));
    QFont small = warning->font();
    // Makes the warning one point smaller, but never below 6: 9 becomes 8, and 6 stays 6. If the
    // font is sized in pixels, pointSize() returns -1, and the result is 6.
    small.setPointSize(qMax(6, small.pointSize() - 1));
    warning->setFont(small);
    // The colour is set through the label's palette as WindowText, which QLabel uses for its text.
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    warning->setPalette(red);
    g->addWidget(warning, 0, 3, 2, 1);
    g->setColumnMinimumWidth(3, 170);
    g->setColumnStretch(4, 1);

    v->addWidget(group);
    v->addStretch(1);
    return page;
}

// The group, kind and amount fields sit side by side in columns 0 to 2, each captioned by its own
// accessible name. The grid is added with stretch 1, so the fields take the height the note below
// does not need.
QWidget *TOptionForm::buildAttributePage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetAttribute"), {12, 12, 12, 12});
    QVBoxLayout *v = PageLayout(page);
    auto *g = new QGridLayout;
    memGroup = linesField(QStringLiteral("memGroup"), QStringLiteral("グループ名"), page);
    memType = linesField(QStringLiteral("memType"), QStringLiteral("種類"), page);
    memQuantity = linesField(QStringLiteral("memQuantity"), QStringLiteral("量"), page);
    const QPlainTextEdit *fields[] = {memGroup, memType, memQuantity};
    for (int i = 0; i < 3; ++i) {
        auto *field = const_cast<QPlainTextEdit *>(fields[i]);
        g->addWidget(CaptionLabel(field->accessibleName(), page, field), 0, i);
        g->addWidget(field, 1, i);
    }
    v->addLayout(g, 1);
    v->addWidget(note(QStringLiteral("※ここに入力された属性はレシピ編集などで選択肢として\n"
                                     "表示され選択することで入力を可能にします。"),
                      page));
    return page;
}

// The controls under the check box go into a grid indented 20 pixels from the left. Labels are in
// column 0, the fields in column 1, and column 2 takes the spare width. The labels and the swatch
// are kept as members so cbEmphasisClick can reach them.
QWidget *TOptionForm::buildEmphasisPage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetEmphasis"), {12, 12, 12, 12});
    QVBoxLayout *v = PageLayout(page);
    cbEmphasis = check(QStringLiteral("cbEmphasis"), QStringLiteral("任意の文字を強調する"), page);
    v->addWidget(cbEmphasis);
    connect(cbEmphasis, &QCheckBox::toggled, this, &TOptionForm::cbEmphasisClick);

    auto *g = new QGridLayout;
    g->setContentsMargins(20, 4, 0, 0);
    memEmphasis = linesField(QStringLiteral("memEmphasis"), QStringLiteral("強調文字列："), page);
    memEmphasis->setFixedSize(200, 220);
    lblEmphasisWords = CaptionLabel(QStringLiteral("強調文字列："), page, memEmphasis);
    shpEmphasisColor = new TColorSwatch(page);
    shpEmphasisColor->setObjectName(QStringLiteral("shpEmphasisColor"));
    shpEmphasisColor->setAccessibleName(QStringLiteral("フォント色："));
    shpEmphasisColor->setToolTip(QStringLiteral("クリックで色を選びます"));
    lblEmphasisColor = CaptionLabel(QStringLiteral("フォント色："), page, shpEmphasisColor);
    g->addWidget(lblEmphasisWords, 0, 0, Qt::AlignTop);
    g->addWidget(memEmphasis, 0, 1);
    g->addWidget(lblEmphasisColor, 1, 0);
    g->addWidget(shpEmphasisColor, 1, 1, Qt::AlignLeft);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

// Paper size, font size and the four margins on this page apply to both recipe printing and
// contents printing, as the note on the page says.
QWidget *TOptionForm::buildPrintBasicPage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetPrintBasic"), {12, 12, 12, 12}, 8);
    QVBoxLayout *v = PageLayout(page);
    v->addWidget(note(QStringLiteral("※このタブの設定はレシピの印刷と目次の印刷の両者に適用されます。"), page));

    // Passing true makes each row show OptionChoices::PaperSizeCaption of its text, while the item
    // text stays the raw entry from PaperSizes.
    cmbPaperSize = makeItemCombo(OptionChoices::PaperSizes(), true, page);
    cmbPaperSize->setObjectName(QStringLiteral("cmbPaperSize"));
    cmbPaperSize->setAccessibleName(QStringLiteral("用紙サイズ"));
    cmbPaperSize->setFixedWidth(200);
    auto *paperRow = new QHBoxLayout;
    auto *paperLabel = CaptionLabel(QStringLiteral("用紙サイズ"), page, cmbPaperSize);
    // The paper and font captions share a fixed 110-pixel width, so their fields start at the same
    // x.
    paperLabel->setFixedWidth(110);
    paperRow->addWidget(paperLabel);
    paperRow->addWidget(cmbPaperSize);
    paperRow->addStretch(1);
    v->addLayout(paperRow);

    speFontSize = numberField(QStringLiteral("speFontSize"), QStringLiteral("印刷フォントサイズ"),
                              OptionChoices::FontSizeMin, OptionChoices::FontSizeMax, page);
    auto *fontRow = new QHBoxLayout;
    auto *fontLabel = CaptionLabel(QStringLiteral("印刷フォントサイズ"), page, speFontSize);
    fontLabel->setFixedWidth(110);
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(withUnit(QString(), speFontSize, QStringLiteral("Pt"), page));
    fontRow->addStretch(1);
    v->addLayout(fontRow);

    auto *margins = new QGroupBox(QStringLiteral("余白"), page);
    margins->setObjectName(QStringLiteral("gbMargin"));
    auto *g = new QGridLayout(margins);
    // All four margin fields share the MarginMin..MarginMax range and are created inside the group
    // box.
    const auto margin = [&](const QString &name, const QString &caption) {
        return numberField(name, caption, OptionChoices::MarginMin, OptionChoices::MarginMax, margins);
    };
    speTopMargin = margin(QStringLiteral("speTopMargin"), QStringLiteral("上余白"));
    speLeftMargin = margin(QStringLiteral("speLeftMargin"), QStringLiteral("左余白"));
    speRightMargin = margin(QStringLiteral("speRightMargin"), QStringLiteral("右余白"));
    speBottomMargin = margin(QStringLiteral("speBottomMargin"), QStringLiteral("下余白"));
    // Tab order: top, left, right, bottom, as they stand around the page.
    g->addWidget(withUnit(QStringLiteral("上余白"), speTopMargin, QStringLiteral("mm"), margins), 0, 1,
                 Qt::AlignHCenter);
    g->addWidget(withUnit(QStringLiteral("左余白"), speLeftMargin, QStringLiteral("mm"), margins), 1, 0,
                 Qt::AlignVCenter);
    // The picture sits in the centre cell (1,1) and the fields go into cells (0,1), (1,0), (1,2)
    // and (2,1). Each field therefore lies on the side of the page whose margin it sets.
    g->addWidget(new TMarginPicture(margins), 1, 1, Qt::AlignCenter);
    g->addWidget(withUnit(QStringLiteral("右余白"), speRightMargin, QStringLiteral("mm"), margins), 1, 2,
                 Qt::AlignVCenter);
    g->addWidget(withUnit(QStringLiteral("下余白"), speBottomMargin, QStringLiteral("mm"), margins), 2, 1,
                 Qt::AlignHCenter);
    v->addWidget(margins);
    v->addStretch(1);
    return page;
}

// Builds the header and footer bands, the comment and picture options, and the four print styles.
QWidget *TOptionForm::buildPrintRecipePage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetPrintRecipe"), {12, 10, 12, 10}, 6);
    QVBoxLayout *v = PageLayout(page);
    v->addWidget(note(QStringLiteral("※このタブの設定はレシピを印刷した時に適用されます。"), page));

    const QString sides[3] = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
    // Fills the three entries of the array passed in, left to right, all from HeaderItems, and
    // that list serves the footer too. The object names come out as "cmbHeader0" through
    // "cmbFooter2", and the accessible names as the caption plus the side, for example "印刷ヘッダー左".
    const auto bandGroup = [&](const QString &caption, const QString &prefix, TOwnerDrawCombo **combos) {
        auto *group = new QGroupBox(caption, page);
        group->setObjectName(QStringLiteral("gb") + prefix);
        auto *h = new QHBoxLayout(group);
        h->setContentsMargins(8, 4, 8, 6);
        for (int i = 0; i < 3; ++i) {
            combos[i] = makeItemCombo(OptionChoices::HeaderItems(), false, group);
            combos[i]->setObjectName(QStringLiteral("cmb%1%2").arg(prefix).arg(i));
            combos[i]->setAccessibleName(caption + sides[i]);
            combos[i]->setFixedWidth(100);
            h->addWidget(CaptionLabel(sides[i], group, combos[i]));
            h->addWidget(combos[i]);
            h->addSpacing(6);
        }
        h->addStretch(1);
        return group;
    };
    v->addWidget(bandGroup(QStringLiteral("印刷ヘッダー"), QStringLiteral("Header"), cmbHeader));
    v->addWidget(bandGroup(QStringLiteral("印刷フッター"), QStringLiteral("Footer"), cmbFooter));

    cbPrintComment = check(QStringLiteral("cbPrintComment"),
                           QStringLiteral("コメントの印刷（作り方の後にコメントが印刷されます）"), page);
    cbPrintPicture = check(QStringLiteral("cbPrintPicture"), QStringLiteral("料理画像の印刷"), page);
    v->addWidget(cbPrintComment);
    v->addWidget(cbPrintPicture);

    auto *styles = new QGroupBox(QStringLiteral("印刷スタイル"), page);
    styles->setObjectName(QStringLiteral("gbPrintStyle"));
    auto *h = new QHBoxLayout(styles);
    h->setContentsMargins(6, 2, 6, 4);
    // Array slot i holds style i + 1, so rbPrintStyle[0] is style 1.
    for (int i = 0; i < 4; ++i) {
        rbPrintStyle[i] = new TPrintStyleButton(i + 1, styles);
        rbPrintStyle[i]->setObjectName(QStringLiteral("rbPrintStyle%1").arg(i + 1));
        rbPrintStyle[i]->setAccessibleName(QStringLiteral("印刷スタイル%1").arg(i + 1));
        h->addWidget(rbPrintStyle[i]);
    }
    // The buttons share one parent and Qt radio buttons are auto-exclusive by default, so checking
    // style 1 here gives the group a checked button from the start.
    rbPrintStyle[0]->setChecked(true);
    v->addWidget(styles);
    v->addStretch(1);
    return page;
}

// A single list of contents styles drawn through makeItemCombo; the page margins are 12 with
// 10-pixel spacing.
QWidget *TOptionForm::buildPrintContentsPage()
{
    QWidget *page = NewTabPage(QStringLiteral("TabSheetPrintContents"), {12, 12, 12, 12}, 10);
    QVBoxLayout *v = PageLayout(page);
    v->addWidget(note(QStringLiteral("※このタブの設定は目次を印刷した時に適用されます。"), page));
    cmbContents = makeItemCombo(OptionChoices::ContentsStyles(), false, page);
    cmbContents->setObjectName(QStringLiteral("cmbContents"));
    cmbContents->setAccessibleName(QStringLiteral("目次のスタイル"));
    cmbContents->setFixedWidth(320);
    auto *row = new QHBoxLayout;
    row->addWidget(CaptionLabel(QStringLiteral("目次のスタイル"), page, cmbContents));
    row->addWidget(cmbContents);
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    return page;
}

// Rows are 16 pixels high. The drawer captures withPaperSizes by value, so it still holds after
// this call returns.
TOwnerDrawCombo *TOptionForm::makeItemCombo(const QStringList &items, bool withPaperSizes, QWidget *parent)
{
    auto *combo = new TOwnerDrawCombo(
        16,
        [withPaperSizes](QPainter &p, const QRect &r, const QString &text, int, bool highlighted) {
            // A default-built QPalette is the application palette, not the combo's own.
            const QPalette pal;
            p.fillRect(r, pal.color(highlighted ? QPalette::Highlight : QPalette::Base));
            const QRect textRect = r.adjusted(5, 1, 0, 0);
            // An empty item is drawn as "(なし)" in the button-shadow colour, so a blank choice is
            // still visible in the list.
            if (text.isEmpty()) {
                p.setPen(ToQColor(clBtnShadow));
                p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("(なし)"));
                return;
            }
            // Highlighted text is always drawn white, whatever the palette's highlighted-text
            // colour is.
            p.setPen(highlighted ? QColor(Qt::white) : pal.color(QPalette::Text));
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop,
                       withPaperSizes ? OptionChoices::PaperSizeCaption(text) : text);
        },
        parent);
    combo->addItems(items);
    return combo;
}

// Each row has an 18-pixel black square 4 pixels from the left, with the preview drawn 1 pixel
// inside it. When a name has no entry in m_backgroundPreviews, value() returns a null pixmap and
// only the black square shows. The name starts 27 pixels in, to the right of the square.
void TOptionForm::drawBackgroundItem(QPainter &p, const QRect &r, const QString &name, bool highlighted) const
{
    const QPalette pal;
    p.fillRect(r, pal.color(highlighted ? QPalette::Highlight : QPalette::Base));
    p.fillRect(QRect(r.left() + 4, r.top() + 1, 18, 18), Qt::black);
    const QPixmap preview = m_backgroundPreviews.value(name);
    if (!preview.isNull())
        p.drawPixmap(QPoint(r.left() + 5, r.top() + 2), preview);
    p.setPen(pal.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(r.adjusted(27, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, name);
}
