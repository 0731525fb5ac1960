#pragma once

#include "base/options.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TColorSwatch;
class TMainForm;
class TOwnerDrawCombo;
class TPrintStyleButton;
class TSpinEdit;

// The options dialog "各種設定画面". The object lives for the whole run and
// holds the options: other windows read its public fields. Showing it fills
// the controls from the fields; "O K" takes them back and applies what
// shows at once; "キャンセル" leaves the fields as they were.
class TOptionForm : public QDialog, public TOptions {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget *parent = nullptr);

    // Creation at start-up: background names, the option keys, and what
    // they change in the main window.
    void FormCreate(TMainForm *mainForm, const QString &programDir, const QString &iniPath);
    // The end of the program: every option key goes back to the settings file.
    void FormDestroy();

    // The menu command: fills the controls and runs the dialog modally.
    // True when it was closed with "O K".
    bool Execute();
    void FormShow();
    void BitBtnOKClick();
    void cbEmphasisClick();
    void cbLinkFunctionClick();

    QStringList BackgroundNames;
    // The bitmap of a background name in "background" beside the program,
    // its name and extension matched without case ("Zeta.BMP" is "Zeta");
    // empty when there is no such file.
    QString BackgroundFile(const QString &name) const;

    QTabWidget *PageControl1 = nullptr;
    // "表示Ⅰ"
    QLineEdit *edtTitle = nullptr;
    QCheckBox *cbLargeIcon = nullptr;
    QCheckBox *cbIconSort = nullptr;
    QCheckBox *cbGridLine = nullptr;
    QCheckBox *cbNumberColor = nullptr;
    QCheckBox *cbSameWidthFont = nullptr;
    QCheckBox *cbLinkFunction = nullptr;
    QCheckBox *cbLinkThumbnail = nullptr;
    TOwnerDrawCombo *cmbBackground = nullptr;
    // "表示Ⅱ"
    QComboBox *cmbMemoWidth = nullptr;
    QComboBox *cmbMemoHeight = nullptr;
    // "属性"
    QPlainTextEdit *memGroup = nullptr;
    QPlainTextEdit *memType = nullptr;
    QPlainTextEdit *memQuantity = nullptr;
    // "文字強調"
    QCheckBox *cbEmphasis = nullptr;
    QLabel *lblEmphasisWords = nullptr;
    QPlainTextEdit *memEmphasis = nullptr;
    QLabel *lblEmphasisColor = nullptr;
    TColorSwatch *shpEmphasisColor = nullptr;
    // "印刷設定[基本]"
    TOwnerDrawCombo *cmbPaperSize = nullptr;
    TSpinEdit *speFontSize = nullptr;
    TSpinEdit *speTopMargin = nullptr;
    TSpinEdit *speLeftMargin = nullptr;
    TSpinEdit *speRightMargin = nullptr;
    TSpinEdit *speBottomMargin = nullptr;
    // "印刷設定[レシピ]": left, centre, right
    TOwnerDrawCombo *cmbHeader[3] = {};
    TOwnerDrawCombo *cmbFooter[3] = {};
    QCheckBox *cbPrintComment = nullptr;
    QCheckBox *cbPrintPicture = nullptr;
    TPrintStyleButton *rbPrintStyle[4] = {};
    // "印刷設定[目次]"
    TOwnerDrawCombo *cmbContents = nullptr;

    QPushButton *BitBtnOK = nullptr;
    QPushButton *BitBtnCancel = nullptr;

Q_SIGNALS:
    // The kind, amount and group choices changed (dialogs refill theirs).
    void choicesChanged();

private:
    void buildPages();
    QWidget *buildDisplayPage1();
    QWidget *buildDisplayPage2();
    QWidget *buildAttributePage();
    QWidget *buildEmphasisPage();
    QWidget *buildPrintBasicPage();
    QWidget *buildPrintRecipePage();
    QWidget *buildPrintContentsPage();
    TOwnerDrawCombo *makeItemCombo(const QStringList &items, bool withPaperSizes, QWidget *parent);
    void drawBackgroundItem(QPainter &p, const QRect &rect, const QString &name, bool highlighted) const;
    void fillBackgroundList();

    TMainForm *m_main = nullptr;
    QString m_iniPath;
    QString m_programDir;
    QString m_backgroundDir;
    QHash<QString, QPixmap> m_backgroundPreviews;
};
