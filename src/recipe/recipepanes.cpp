/*
 * Builds and drives the panes of the open recipe: a tab widget for the recipe (ingredients beside
 * the photo, method below), comment, attributes and a handwritten memo, plus a strip with save,
 * word wrap and the change mark. The change mark is the text of PanelStatus itself. IsChanged
 * compares that text with ChangedMark, and SetChanged and ClearChanged emit changeMarkChanged only
 * when the state really flips. Typing counts only while a recipe is selected and nothing is
 * loading. View settings such as wrap, font size and font family put the mark back to what it was
 * before. SetRecipeSelected switches between the grey empty look and the open look, and when
 * nothing is selected it also empties the texts, the photo and the photo list. PaneText and
 * SetPaneText are how other code reads and fills a pane.
 */
#include "recipe/recipepanes.h"

#include "base/colors.h"
#include "store/iconlists.h"
#include "base/options.h"
#include "recipe/memocanvas.h"
#include "recipe/photoview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Since the label's text is the flag, any other text written to PanelStatus would read as
// unchanged.
const QString TRecipePanes::ChangedMark = QStringLiteral("変更有り");

namespace {

QTextEdit *makePane(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *pane = new QTextEdit(parent);
    pane->setObjectName(name);
    pane->setAccessibleName(accessible);
    // Rich text is refused, so pasted formatting never reaches the files.
    pane->setAcceptRichText(false);
    pane->setLineWrapMode(QTextEdit::NoWrap);
    // Tab moves on to the next control, as in the wizard's panes.
    pane->setTabChangesFocus(true);
    return pane;
}

void setBackground(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    // Both Window and Base are set, so the same colour fills a plain widget and a text area.
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::Base, colour);
    // A dark desktop palette keeps its light text only where it reads.
    pal.setColor(QPalette::WindowText, TextColourOn(colour, QApplication::palette().color(QPalette::WindowText)));
    pal.setColor(QPalette::Text, TextColourOn(colour, QApplication::palette().color(QPalette::Text)));
    w->setPalette(pal);
    // Without auto-fill the Window colour set above would not be painted.
    w->setAutoFillBackground(true);
}

} // namespace

TRecipePanes::TRecipePanes(const TOptions &options, const TIconLists &icons, QWidget *parent)
    : QWidget(parent), m_options(options), m_icons(icons)
{
    setObjectName(QStringLiteral("CookPanel"));
    buildLayout();
    // The panes start in the empty, read-only look until a recipe is opened.
    SetRecipeSelected(false);
}

QLabel *TRecipePanes::makeCaption(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("Caption_") + text);
    label->setAutoFillBackground(true);
    label->setContentsMargins(4, 1, 4, 1);
    label->setFixedHeight(18);
    // Each caption is collected so that SetRecipeSelected can recolour it and ChangeFontSize can
    // resize it.
    CaptionBars.append(label);
    return label;
}

void TRecipePanes::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    outer->addWidget(PageControl1, 1);

    // "レシピ": header, ingredients beside the photo, the method below.
    auto *recipeTab = new QWidget;
    auto *recipeLayout = new QVBoxLayout(recipeTab);
    recipeLayout->setContentsMargins(0, 0, 0, 0);
    recipeLayout->setSpacing(0);
    RecipeSplitter = new QSplitter(Qt::Vertical, recipeTab);
    RecipeSplitter->setObjectName(QStringLiteral("RecipeSplitter"));
    // Neither part of the splitter can be dragged down to nothing.
    RecipeSplitter->setChildrenCollapsible(false);
    recipeLayout->addWidget(RecipeSplitter);

    SubPanel = new QWidget;
    SubPanel->setObjectName(QStringLiteral("SubPanel"));
    auto *subLayout = new QVBoxLayout(SubPanel);
    subLayout->setContentsMargins(0, 0, 0, 0);
    subLayout->setSpacing(0);

    pnlRecipeHeader = new QWidget(SubPanel);
    pnlRecipeHeader->setObjectName(QStringLiteral("pnlRecipeHeader"));
    pnlRecipeHeader->setFixedHeight(25);
    pnlRecipeHeader->setAutoFillBackground(true);
    auto *headerLayout = new QHBoxLayout(pnlRecipeHeader);
    headerLayout->setContentsMargins(4, 2, 4, 2);
    headerLayout->setSpacing(6);
    pnlIconFrame = new QWidget(pnlRecipeHeader);
    pnlIconFrame->setObjectName(QStringLiteral("pnlIconFrame"));
    pnlIconFrame->setFixedSize(20, 20);
    pnlIconFrame->setAutoFillBackground(true);
    imbRecipeIcon = new QLabel(pnlIconFrame);
    imbRecipeIcon->setObjectName(QStringLiteral("imbRecipeIcon"));
    imbRecipeIcon->setAccessibleName(QStringLiteral("レシピのアイコン"));
    // A 16×16 icon inside the 20×20 frame leaves a 2-pixel border in the frame's own background,
    // which is white when a recipe is open.
    imbRecipeIcon->setGeometry(2, 2, 16, 16);
    lblRecipeName = new QLabel(QStringLiteral("-----"), pnlRecipeHeader);
    lblRecipeName->setObjectName(QStringLiteral("lblRecipeName"));
    lblRecipeName->setTextFormat(Qt::PlainText);
    QFont headerFont = lblRecipeName->font();
    headerFont.setBold(true);
    lblRecipeName->setFont(headerFont);
    headerLayout->addWidget(pnlIconFrame);
    headerLayout->addWidget(lblRecipeName, 1);
    subLayout->addWidget(pnlRecipeHeader);

    SubSplitter = new QSplitter(Qt::Horizontal, SubPanel);
    SubSplitter->setObjectName(QStringLiteral("SubSplitter"));
    SubSplitter->setChildrenCollapsible(false);
    auto *foodPanel = new QWidget;
    auto *foodLayout = new QVBoxLayout(foodPanel);
    foodLayout->setContentsMargins(0, 0, 0, 0);
    foodLayout->setSpacing(0);
    foodLayout->addWidget(makeCaption(QStringLiteral("材料")));
    memFoodstuff = makePane(QStringLiteral("memFoodstuff"), QStringLiteral("材料"), foodPanel);
    foodLayout->addWidget(memFoodstuff);
    SubSplitter->addWidget(foodPanel);

    PicturePanel = new QWidget;
    PicturePanel->setObjectName(QStringLiteral("PicturePanel"));
    auto *picLayout = new QVBoxLayout(PicturePanel);
    picLayout->setContentsMargins(0, 0, 0, 0);
    picLayout->setSpacing(0);
    picLayout->addWidget(makeCaption(QStringLiteral("画像")));
    Image1 = new TPhotoView(PicturePanel);
    picLayout->addWidget(Image1, 1);
    PanelImageControl = new QWidget(PicturePanel);
    PanelImageControl->setObjectName(QStringLiteral("PanelImageControl"));
    PanelImageControl->setFixedHeight(23);
    auto *stripLayout = new QHBoxLayout(PanelImageControl);
    stripLayout->setContentsMargins(1, 1, 1, 1);
    SpeedButtonPrevPic = new QToolButton(PanelImageControl);
    SpeedButtonPrevPic->setObjectName(QStringLiteral("SpeedButtonPrevPic"));
    SpeedButtonPrevPic->setText(QStringLiteral("▲"));
    SpeedButtonPrevPic->setAccessibleName(QStringLiteral("前の画像"));
    SpeedButtonNextPic = new QToolButton(PanelImageControl);
    SpeedButtonNextPic->setObjectName(QStringLiteral("SpeedButtonNextPic"));
    SpeedButtonNextPic->setText(QStringLiteral("▼"));
    SpeedButtonNextPic->setAccessibleName(QStringLiteral("次の画像"));
    lblPictureCount = new QLabel(PanelImageControl);
    lblPictureCount->setObjectName(QStringLiteral("lblPictureCount"));
    lblPictureCount->setAlignment(Qt::AlignCenter);
    stripLayout->addWidget(SpeedButtonPrevPic);
    stripLayout->addWidget(lblPictureCount, 1);
    stripLayout->addWidget(SpeedButtonNextPic);
    // The photo strip starts hidden.
    PanelImageControl->hide();
    picLayout->addWidget(PanelImageControl);
    SubSplitter->addWidget(PicturePanel);
    // Extra width goes to the ingredients, while the photo keeps its width.
    SubSplitter->setStretchFactor(0, 1);
    SubSplitter->setStretchFactor(1, 0);
    subLayout->addWidget(SubSplitter, 1);
    RecipeSplitter->addWidget(SubPanel);

    auto *howPanel = new QWidget;
    auto *howLayout = new QVBoxLayout(howPanel);
    howLayout->setContentsMargins(0, 0, 0, 0);
    howLayout->setSpacing(0);
    howLayout->addWidget(makeCaption(QStringLiteral("作り方")));
    MemoHow = makePane(QStringLiteral("MemoHow"), QStringLiteral("作り方"), howPanel);
    howLayout->addWidget(MemoHow);
    RecipeSplitter->addWidget(howPanel);
    // Extra height goes to the method, while the header and ingredients part keeps its height.
    RecipeSplitter->setStretchFactor(0, 0);
    RecipeSplitter->setStretchFactor(1, 1);
    PageControl1->addTab(recipeTab, QStringLiteral("レシピ"));

    // "コメント"
    auto *commentTab = new QWidget;
    auto *commentLayout = new QVBoxLayout(commentTab);
    commentLayout->setContentsMargins(0, 0, 0, 0);
    commentLayout->setSpacing(0);
    commentLayout->addWidget(makeCaption(QStringLiteral("コメント")));
    RichEditComment = makePane(QStringLiteral("RichEditComment"), QStringLiteral("コメント"), commentTab);
    commentLayout->addWidget(RichEditComment);
    PageControl1->addTab(commentTab, QStringLiteral("コメント"));

    // "属性"
    auto *attrTab = new QWidget;
    auto *attrLayout = new QVBoxLayout(attrTab);
    attrLayout->setContentsMargins(0, 0, 0, 0);
    attrLayout->setSpacing(0);
    attrLayout->addWidget(makeCaption(QStringLiteral("属性")));
    RichEdit1 = makePane(QStringLiteral("RichEdit1"), QStringLiteral("属性"), attrTab);
    // The attribute summary is read-only and is not connected to textChanged below, so rewriting
    // it never marks a change by itself.
    RichEdit1->setReadOnly(true);
    attrLayout->addWidget(RichEdit1);
    PageControl1->addTab(attrTab, QStringLiteral("属性"));

    // "手書きメモ": tools above a scrollable canvas, the size under it and
    // the colours at the right (the memo tools fill both holders).
    auto *memoTab = new QWidget;
    auto *memoLayout = new QVBoxLayout(memoTab);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->setSpacing(0);
    MemoTools = new QWidget(memoTab);
    MemoTools->setObjectName(QStringLiteral("MemoTools"));
    memoLayout->addWidget(MemoTools);
    auto *memoBody = new QHBoxLayout;
    memoBody->setContentsMargins(0, 0, 0, 0);
    memoBody->setSpacing(2);
    auto *canvasColumn = new QVBoxLayout;
    canvasColumn->setContentsMargins(0, 0, 0, 0);
    canvasColumn->setSpacing(0);
    MemoScroll = new QScrollArea(memoTab);
    MemoScroll->setObjectName(QStringLiteral("MemoScroll"));
    imgDraw = new TMemoCanvas;
    MemoScroll->setWidget(imgDraw);
    // The dark role fills the area around a canvas that is smaller than the scroll area.
    MemoScroll->setBackgroundRole(QPalette::Dark);
    canvasColumn->addWidget(MemoScroll, 1);
    lblCanvasSize = new QLabel(QStringLiteral("幅100×高さ100"), memoTab);
    lblCanvasSize->setObjectName(QStringLiteral("lblCanvasSize"));
    lblCanvasSize->setContentsMargins(4, 1, 4, 1);
    canvasColumn->addWidget(lblCanvasSize);
    memoBody->addLayout(canvasColumn, 1);
    MemoColors = new QWidget(memoTab);
    MemoColors->setObjectName(QStringLiteral("MemoColors"));
    memoBody->addWidget(MemoColors);
    memoLayout->addLayout(memoBody, 1);
    PageControl1->addTab(memoTab, QStringLiteral("手書きメモ"));

    // The strip under the panes: save, word wrap, change mark.
    Panel8 = new QWidget(this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    auto *p8 = new QHBoxLayout(Panel8);
    p8->setContentsMargins(2, 2, 2, 2);
    p8->setSpacing(2);
    tbtnSave = new QToolButton(Panel8);
    tbtnSave->setObjectName(QStringLiteral("tbtnSave"));
    tbtnSave->setIcon(QIcon(QStringLiteral(":/small/save.png")));
    tbtnSave->setToolTip(QStringLiteral("レシピを上書き保存します"));
    tbtnSave->setAccessibleName(QStringLiteral("レシピを上書き保存します"));
    tbtnWordWrap = new QToolButton(Panel8);
    tbtnWordWrap->setObjectName(QStringLiteral("tbtnWordWrap"));
    tbtnWordWrap->setIcon(QIcon(QStringLiteral(":/small/wordwrap.png")));
    tbtnWordWrap->setCheckable(true);
    tbtnWordWrap->setToolTip(QStringLiteral("自動改行のオン/オフ"));
    tbtnWordWrap->setAccessibleName(QStringLiteral("自動改行のオン/オフ"));
    PanelStatus = new QLabel(Panel8);
    PanelStatus->setObjectName(QStringLiteral("PanelStatus"));
    // Named by its text ("変更有り" or nothing), so the mark itself is heard.
    PanelStatus->setAccessibleDescription(QStringLiteral("変更状態"));
    PanelStatus->setTextFormat(Qt::PlainText);
    PanelStatus->setFixedWidth(76);
    PanelStatus->setFrameShape(QFrame::Panel);
    PanelStatus->setFrameShadow(QFrame::Sunken);
    PanelStatus->setAlignment(Qt::AlignCenter);
    p8->addWidget(tbtnSave);
    p8->addWidget(tbtnWordWrap);
    p8->addStretch(1);
    p8->addWidget(PanelStatus);
    outer->addWidget(Panel8);

    pnlLink = new QLabel(QStringLiteral("料理関連グッズ参照"), this);
    pnlLink->setObjectName(QStringLiteral("pnlLink"));
    pnlLink->hide();
    outer->addWidget(pnlLink);

    // Only these three panes count as edits. The attribute pane is changed in code only.
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment})
        connect(pane, &QTextEdit::textChanged, this, &TRecipePanes::onPaneTextChanged);
    connect(tbtnSave, &QToolButton::clicked, this, &TRecipePanes::saveRequested);
    connect(tbtnWordWrap, &QToolButton::toggled, this, &TRecipePanes::wordWrapToggled);
    // The arrows step one place through the photo list. What happens past either end is decided by
    // showPhotoAt.
    connect(SpeedButtonPrevPic, &QToolButton::clicked, this, [this] { showPhotoAt(fMainJpgIndex - 1); });
    connect(SpeedButtonNextPic, &QToolButton::clicked, this, [this] { showPhotoAt(fMainJpgIndex + 1); });

    // All four tabs start with the empty icon.
    for (int i = 0; i < 4; ++i)
        SetTabState(i, 1);
}

void TRecipePanes::SetTabState(int tab, int state)
{
    // Only tabs 0 to 3 exist, so any other index is ignored.
    if (tab < 0 || tab > 3)
        return;
    m_tabState[tab] = state;
    // State 0 shows the content icon, and any other value shows the empty icon.
    PageControl1->setTabIcon(tab, QIcon(state == 0 ? QStringLiteral(":/small/tab_content.png")
                                                   : QStringLiteral(":/small/tab_empty.png")));
}

int TRecipePanes::TabState(int tab) const
{
    // An unknown tab reads as empty (1).
    return tab >= 0 && tab <= 3 ? m_tabState[tab] : 1;
}

bool TRecipePanes::IsChanged() const
{
    return PanelStatus->text() == ChangedMark;
}

void TRecipePanes::SetChanged()
{
    // Loading a recipe never marks it, and a second edit does not emit the signal again.
    if (m_loading || IsChanged())
        return;
    PanelStatus->setText(ChangedMark);
    Q_EMIT changeMarkChanged(true);
}

void TRecipePanes::SetPendingAmount(const QString &amount)
{
    // The amount is kept for the next save, separately from the summary text.
    m_hasPendingAmount = true;
    m_pendingAmount = amount;
    // The attribute summary shows the amount the save will write.
    const QString label = QStringLiteral("【量】") + QString(3, QChar(0x3000));
    QStringList summary = PaneText(RichEdit1).split(QLatin1Char('\n'));
    for (QString &line : summary)
        if (line.startsWith(QStringLiteral("【量】")))
            line = label + amount;
    SetPaneText(RichEdit1, summary.join(QLatin1Char('\n')));
    // The attribute pane is not connected to onPaneTextChanged, so the mark has to be set
    // explicitly.
    SetChanged();
}

void TRecipePanes::ClearChanged()
{
    // An already empty mark emits nothing.
    if (PanelStatus->text().isEmpty())
        return;
    PanelStatus->clear();
    Q_EMIT changeMarkChanged(false);
}

void TRecipePanes::onPaneTextChanged()
{
    // Only edits of an open recipe count; filling or emptying the panes
    // without a selection does not.
    if (m_selected)
        SetChanged();
}

void TRecipePanes::SetRecipeSelected(bool selected)
{
    // m_selected is set before the texts are emptied, so that emptying them does not mark a
    // change.
    m_selected = selected;
    const QList<QTextEdit *> texts = {memFoodstuff, MemoHow, RichEditComment, RichEdit1};
    // Repaints are held back while text, palettes and fonts change, and are all allowed again at
    // the end.
    for (QTextEdit *pane : texts)
        pane->setUpdatesEnabled(false);

    const QPalette app = QApplication::palette();
    const QColor info = app.color(QPalette::ToolTipBase);
    const QColor window = app.color(QPalette::Base);
    if (!selected) {
        // With nothing open, the load failure, the edited photo and the photo waiting to be saved
        // are all forgotten.
        m_loadFailed = false;
        m_photoChanged = false;
        m_newPhoto = {};
        for (QTextEdit *pane : texts)
            SetPaneText(pane, QString());
        Image1->clear();
        setTextPanesEditable(false);
        // The emptied panes are shown as empty, and the photo arrows of the
        // recipe that was open have no folder left to step through.
        for (int tab : {TabRecipe, TabComment, TabAttribute})
            SetTabState(tab, 1);
        fMainJpgList.clear();
        fMainJpgIndex = -1;
        setPhotoStrip();
    } else {
        // An open recipe whose load failed stays read-only.
        setTextPanesEditable(!m_loadFailed);
    }
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment})
        setBackground(pane->viewport(), selected ? window : info), setBackground(pane, selected ? window : info);
    Image1->setBackground(selected ? QColor(71, 145, 197) : info);

    for (QLabel *caption : CaptionBars) {
        QPalette pal = caption->palette();
        pal.setColor(QPalette::Window, selected ? app.color(QPalette::Highlight) : app.color(QPalette::Button));
        // The greyed caption of an empty pane stays legible on a dark palette.
        pal.setColor(QPalette::WindowText, selected ? app.color(QPalette::HighlightedText)
                                                    : ReadableOn(app.color(QPalette::Dark), app.color(QPalette::Button)));
        caption->setPalette(pal);
    }
    QPalette header = pnlRecipeHeader->palette();
    header.setColor(QPalette::Window, selected ? QColor(255, 255, 200) : app.color(QPalette::Button));
    header.setColor(QPalette::WindowText, TextColourOn(header.color(QPalette::Window), app.color(QPalette::WindowText)));
    pnlRecipeHeader->setPalette(header);
    QPalette nameColours = lblRecipeName->palette();
    nameColours.setColor(QPalette::WindowText, selected ? QColor(39, 84, 158)
                                                        : ReadableOn(app.color(QPalette::Dark), app.color(QPalette::Button)));
    lblRecipeName->setPalette(nameColours);
    // Only the empty look resets the name. An opened recipe's name is set elsewhere.
    if (!selected)
        lblRecipeName->setText(QStringLiteral("-----"));
    setBackground(pnlIconFrame, selected ? Qt::white : app.color(QPalette::Button));

    for (QTextEdit *pane : texts)
        pane->setUpdatesEnabled(true);
}

void TRecipePanes::setTextPanesEditable(bool editable)
{
    // The attribute pane is not in this list and stays read-only.
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment})
        pane->setReadOnly(!editable);
}

void TRecipePanes::PhotoEdited()
{
    m_photoChanged = true;
    // A copy of the shown picture, with its JPEG bytes if it has them, becomes the photo to save.
    m_newPhoto = Image1->picture();
    SetChanged();
}

void TRecipePanes::SetWordWrap(bool on)
{
    // If the mark was clear before the change, it is cleared again afterwards, so a view setting
    // never counts as an edit.
    const bool wasChanged = IsChanged();
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment})
        pane->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    if (!wasChanged)
        ClearChanged();
}

void TRecipePanes::ChangeFontSize(int pointSize)
{
    const bool wasChanged = IsChanged();
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment, RichEdit1}) {
        QFont f = pane->font();
        f.setPointSize(pointSize);
        pane->setFont(f);
        // The document's default font is set as well, so text added later uses the new size.
        pane->document()->setDefaultFont(f);
    }
    for (QLabel *caption : CaptionBars) {
        QFont f = caption->font();
        f.setPointSize(pointSize);
        caption->setFont(f);
        // The caption height follows the font, for example 16 pixels of line height give a
        // 20-pixel caption.
        caption->setFixedHeight(QFontMetrics(f).height() + 4);
    }
    QFont hf = lblRecipeName->font();
    // The recipe name is two points larger, for example 12 when the panes use 10.
    hf.setPointSize(pointSize + 2);
    lblRecipeName->setFont(hf);
    if (!wasChanged)
        ClearChanged();
}

void TRecipePanes::SetPaneFont(bool fixedPitch)
{
    const bool wasChanged = IsChanged();
    // fixedPitch chooses the fixed-width family, and otherwise the proportional one is used.
    const QString family = fixedPitch ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ Ｐゴシック");
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment}) {
        QFont f = pane->font();
        f.setFamily(family);
        pane->setFont(f);
        pane->document()->setDefaultFont(f);
    }
    if (!wasChanged)
        ClearChanged();
}

void TRecipePanes::SetContextMenus(QMenu *paneMenu, QMenu *photoMenu)
{
    for (QTextEdit *pane : {memFoodstuff, MemoHow, RichEditComment}) {
        // A null menu switches the context menu off for these panes.
        pane->setContextMenuPolicy(paneMenu ? Qt::CustomContextMenu : Qt::NoContextMenu);
        // Earlier connections are dropped first, so calling this again does not open the menu
        // twice.
        disconnect(pane, &QWidget::customContextMenuRequested, nullptr, nullptr);
        if (paneMenu)
            connect(pane, &QWidget::customContextMenuRequested, paneMenu, [pane, paneMenu](const QPoint &pos) {
                // The menu records which pane it was opened on, so that its actions can find it.
                paneMenu->setProperty("pane", QVariant::fromValue<QObject *>(pane));
                paneMenu->popup(pane->viewport()->mapToGlobal(pos));
            });
    }
    // The photo menu follows the same rules: null turns it off, and any earlier connection is
    // removed.
    Image1->setContextMenuPolicy(photoMenu ? Qt::CustomContextMenu : Qt::NoContextMenu);
    disconnect(Image1, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (photoMenu)
        connect(Image1, &QWidget::customContextMenuRequested, photoMenu,
                [this, photoMenu](const QPoint &pos) { photoMenu->popup(Image1->mapToGlobal(pos)); });
}

void TRecipePanes::SetReferenceMode(bool on)
{
    // Reference mode only hides the strip with save, word wrap and the mark. The panes keep their
    // state.
    Panel8->setVisible(!on);
}

void TRecipePanes::SetPaneText(QTextEdit *pane, const QString &text)
{
    // setPlainText gives the whole text the caret's format, which after
    // colouring is that of the last coloured word.
    pane->setCurrentCharFormat(QTextCharFormat());
    pane->setPlainText(text);
}

QString TRecipePanes::PaneText(const QTextEdit *pane)
{
    // toPlainText() would turn no-break spaces into blanks.
    QString text = pane->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
