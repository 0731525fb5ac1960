/*
 * Runs the options dialog. FormCreate, called with the main window and the settings path, collects
 * the background bitmaps, reads the options into the form's fields and has the main window apply
 * them. Execute copies the fields into the controls through FormShow and runs the dialog modally.
 * BitBtnOKClick copies the controls back into the fields, applies them and accepts, and
 * FormDestroy writes the fields to the settings file. Between these calls the fields, not the
 * controls, hold the options, so FormShow runs before each showing.
 */
#include "app/optionform.h"

#include "base/inifile.h"
#include "base/messages.h"
#include "app/mainform.h"
#include "app/optionchoices.h"
#include "app/optionwidgets.h"
#include "store/catalogscan.h"
#include "store/recipefiles.h"

#include <QCheckBox>
#include <QCollator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace OptionChoices;

TOptionForm::TOptionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionForm"));
    setWindowTitle(QStringLiteral("各種設定画面"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildPages();
    // The fixed size comes from the built pages, so buildPages must run first.
    setFixedSize(sizeHint());
}

void TOptionForm::FormCreate(TMainForm *mainForm, const QString &programDir, const QString &iniPath)
{
    m_main = mainForm;
    m_iniPath = iniPath;
    m_programDir = programDir;
    PageControl1->setCurrentIndex(0);

    BackgroundNames.clear();
    // The folder is the user's own, often made by hand: any case will do.
    m_backgroundDir = FindFileNoCase(programDir, QStringLiteral("background"));
    QStringList names;
    if (!m_backgroundDir.isEmpty())
        ListRecipeNames(m_backgroundDir, &names);
    for (const QString &name : names) {
        // The length check rejects a bare ".bmp", and only plain files count, not folders with
        // that ending.
        if (name.size() > 4 && name.right(4).compare(QLatin1String(".bmp"), Qt::CaseInsensitive) == 0
            && QFileInfo(JoinPath(m_backgroundDir, name)).isFile()) {
            const QString base = name.left(name.size() - 4);
            // "a.bmp" and "A.BMP" side by side are one name, as on Windows.
            bool twin = false;
            for (const QString &known : std::as_const(BackgroundNames))
                twin = twin || SameNameNoCase(known, base);
            if (!twin)
                BackgroundNames.append(base);
        }
    }
    // Sorted case-insensitively with Japanese collation. The sort is stable, so names that compare
    // equal keep their folder order.
    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(BackgroundNames.begin(), BackgroundNames.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    fillBackgroundList();

    TIniFile ini(iniPath);
    // Options are read after the list is filled. ApplyOptions(true) then also sizes the memo
    // canvas.
    ReadOptions(ini, *this);
    if (m_main)
        m_main->ApplyOptions(true);
    Q_EMIT choicesChanged();
}

void TOptionForm::fillBackgroundList()
{
    m_backgroundPreviews.clear();
    cmbBackground->clear();
    for (const QString &name : std::as_const(BackgroundNames)) {
        const QImage image(BackgroundFile(name));
        if (!image.isNull())
            m_backgroundPreviews.insert(name, QPixmap::fromImage(image.copy(0, 0, 16, 16)));
        cmbBackground->addItem(name);
    }
    // Nothing is selected until FormShow picks the stored name.
    cmbBackground->setCurrentIndex(-1);
}

QString TOptionForm::BackgroundFile(const QString &name) const
{
    if (m_backgroundDir.isEmpty() || name.isEmpty())
        return QString();
    // The name is matched without regard to case. The result is empty unless a plain file is
    // found, and ApplyOptions then skips the background.
    const QString path = FindFileNoCase(m_backgroundDir, name + QStringLiteral(".bmp"));
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void TOptionForm::FormDestroy()
{
    // Before FormCreate has run there is no path, so nothing is written.
    if (m_iniPath.isEmpty())
        return;
    TIniFile ini(m_iniPath);
    if (!WriteOptions(ini, *this))
        Messages::Error(m_main, QStringLiteral("Save Error. Msg=") + ini.LastError());
}

bool TOptionForm::Execute()
{
    FormShow();
    return exec() == QDialog::Accepted;
}

void TOptionForm::FormShow()
{
    // A stored name that is no longer in the folder leaves no selection, and a later OK then
    // stores an empty background.
    cmbBackground->setCurrentIndex(int(BackgroundNames.indexOf(m_BACKGROUND)));

    memGroup->setPlainText(LinesToText(ELEMENT_GROUPLIST));
    memType->setPlainText(LinesToText(ELEMENT_TYPELIST));
    memQuantity->setPlainText(LinesToText(ELEMENT_QUANTITYLIST));
    memEmphasis->setPlainText(LinesToText(m_EMPHASISLIST));
    cbLargeIcon->setChecked(USE_LARGEIMAGE);
    cbGridLine->setChecked(USE_LISTGRIDLINE);
    cbIconSort->setChecked(m_USE_ICONSORT);
    cbNumberColor->setChecked(m_USE_NUMBERCOLOR);
    cbEmphasis->setChecked(m_USE_EMPHASIS);
    cbPrintComment->setChecked(m_PRINT_COMMENT);
    cbPrintPicture->setChecked(m_PRINT_PICTURE);
    cbSameWidthFont->setChecked(m_USE_SAMEWIDTH_FONT);
    cbLinkFunction->setChecked(m_USE_LINK_FUNCTION);
    cbLinkThumbnail->setChecked(m_USE_LINK_THUMBNAIL);
    shpEmphasisColor->setColor(m_EMPHASISCOLOR);

    // An out-of-range print type leaves the style buttons as they were.
    if (m_PRINT_TYPE >= 1 && m_PRINT_TYPE <= 4)
        rbPrintStyle[m_PRINT_TYPE - 1]->setChecked(true);

    // Called directly so that the dependent controls follow the check state just set.
    cbEmphasisClick();

    speFontSize->setValue(m_PRINT_FONTSIZE);
    speTopMargin->setValue(m_PRINT_TOPMARGIN);
    speLeftMargin->setValue(m_PRINT_LEFTMARGIN);
    speRightMargin->setValue(m_PRINT_RIGHTMARGIN);
    speBottomMargin->setValue(m_PRINT_BOTTOMMARGIN);

    const auto selectIndex = [](QComboBox *c, int index) {
        // An out-of-range stored index clears the selection instead of keeping the previous one.
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
    };
    selectIndex(cmbHeader[0], m_PRINT_L_HEADERTYPE);
    selectIndex(cmbHeader[1], m_PRINT_HEADERTYPE);
    selectIndex(cmbHeader[2], m_PRINT_R_HEADERTYPE);
    selectIndex(cmbFooter[0], m_PRINT_L_FOOTERTYPE);
    selectIndex(cmbFooter[1], m_PRINT_FOOTERTYPE);
    selectIndex(cmbFooter[2], m_PRINT_R_FOOTERTYPE);
    cmbPaperSize->setCurrentIndex(int(PaperSizes().indexOf(m_PRINT_PAPERSIZE)));
    selectIndex(cmbContents, m_PRINT_CONTENTS_TYPE);

    cbLinkFunctionClick();

    edtTitle->setText(m_TITLENAME);
    // A size not among the choices shows no selection, which MemoSizeAt turns into 500 on OK.
    cmbMemoWidth->setCurrentIndex(MemoSizeIndex(m_DRAWMEMO_WIDTH));
    cmbMemoHeight->setCurrentIndex(MemoSizeIndex(m_DRAWMEMO_HEIGHT));
}

void TOptionForm::cbEmphasisClick()
{
    const bool on = cbEmphasis->isChecked();
    shpEmphasisColor->setVisible(on);
    memEmphasis->setEnabled(on);
    QPalette field = memEmphasis->palette();
    const QColor base = ToQColor(on ? clWindow : clBtnFace);
    // All three colour groups get the same base, so the field disabled with the box shows the
    // button-face colour.
    field.setColor(QPalette::Active, QPalette::Base, base);
    field.setColor(QPalette::Inactive, QPalette::Base, base);
    field.setColor(QPalette::Disabled, QPalette::Base, base);
    memEmphasis->setPalette(field);
    for (QLabel *l : {lblEmphasisWords, lblEmphasisColor}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ToQColor(on ? clWindowText : clBtnShadow));
        l->setPalette(pal);
    }
}

void TOptionForm::cbLinkFunctionClick()
{
    cbLinkThumbnail->setEnabled(cbLinkFunction->isChecked());
}

void TOptionForm::BitBtnOKClick()
{
    ELEMENT_GROUPLIST = TextToLines(memGroup->toPlainText());
    ELEMENT_TYPELIST = TextToLines(memType->toPlainText());
    ELEMENT_QUANTITYLIST = TextToLines(memQuantity->toPlainText());
    m_EMPHASISCOLOR = shpEmphasisColor->color();
    m_USE_EMPHASIS = cbEmphasis->isChecked();
    m_EMPHASISLIST = TextToLines(memEmphasis->toPlainText());
    // With no selection an empty name is stored, and BackgroundFile turns that into no file.
    m_BACKGROUND = cmbBackground->currentIndex() >= 0 ? cmbBackground->currentText() : QString();
    USE_LARGEIMAGE = cbLargeIcon->isChecked();
    USE_LISTGRIDLINE = cbGridLine->isChecked();
    m_USE_NUMBERCOLOR = cbNumberColor->isChecked();
    m_USE_ICONSORT = cbIconSort->isChecked();
    m_PRINT_FONTSIZE = speFontSize->takeValue();
    m_PRINT_L_HEADERTYPE = cmbHeader[0]->currentIndex();
    m_PRINT_HEADERTYPE = cmbHeader[1]->currentIndex();
    m_PRINT_R_HEADERTYPE = cmbHeader[2]->currentIndex();
    m_PRINT_L_FOOTERTYPE = cmbFooter[0]->currentIndex();
    m_PRINT_FOOTERTYPE = cmbFooter[1]->currentIndex();
    m_PRINT_R_FOOTERTYPE = cmbFooter[2]->currentIndex();
    m_PRINT_LEFTMARGIN = speLeftMargin->takeValue();
    m_PRINT_RIGHTMARGIN = speRightMargin->takeValue();
    m_PRINT_TOPMARGIN = speTopMargin->takeValue();
    m_PRINT_BOTTOMMARGIN = speBottomMargin->takeValue();
    m_PRINT_COMMENT = cbPrintComment->isChecked();
    m_PRINT_PICTURE = cbPrintPicture->isChecked();
    m_USE_SAMEWIDTH_FONT = cbSameWidthFont->isChecked();
    m_PRINT_PAPERSIZE = cmbPaperSize->currentIndex() >= 0 ? cmbPaperSize->currentText() : QString();
    m_PRINT_CONTENTS_TYPE = cmbContents->currentIndex();
    m_USE_LINK_FUNCTION = cbLinkFunction->isChecked();
    m_USE_LINK_THUMBNAIL = cbLinkThumbnail->isChecked();
    m_TITLENAME = edtTitle->text();
    m_DRAWMEMO_HEIGHT = MemoSizeAt(cmbMemoHeight->currentIndex());
    m_DRAWMEMO_WIDTH = MemoSizeAt(cmbMemoWidth->currentIndex());
    // The last checked button wins. With none checked, the previous print type stays.
    for (const TPrintStyleButton *b : rbPrintStyle)
        if (b->isChecked())
            m_PRINT_TYPE = b->printStyle();

    // false keeps the memo canvas at its current size.
    if (m_main)
        m_main->ApplyOptions(false);
    Q_EMIT choicesChanged();
    accept();
}
