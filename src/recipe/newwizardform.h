#pragma once

#include "store/recipeattributes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TIconBox;
class TIconForm;
class TIconLists;
class TPhotoView;
class TStarRow;
struct TOptions;

// "新規作成ウィザード": four pages that collect the ingredients, the method,
// a photo and the attributes of a new recipe. It ends with OK on "完了";
// the caller then makes the recipe from what it holds. Every showing starts
// empty on the first page; only the recipe name is set from outside.
class TNewWizardForm : public QDialog {
    Q_OBJECT
public:
    TNewWizardForm(const TIconLists &icons, TIconForm *iconForm, QWidget *parent = nullptr);

    void SetRecipeName(const QString &name);
    void SetChoices(const TOptions &options);

    // Empties everything and goes to the first page.
    void FormShow();
    void NextClick();
    void BackClick();
    int m_Index = 0; // current page, 0 to 3

    // Photo page.
    void LoadPictureClick();                 // file chooser
    bool LoadPictureFile(const QString &path); // by the extension, without case
    void PastePictureClick();
    void DeletePictureClick();
    // Attribute page: opens the icon picker above the icon box.
    void IconBoxClick();

    // What the wizard holds.
    QString IngredientsText() const;
    QString MethodText() const;
    TRecipeAttributes Attributes() const;
    QByteArray PhotoJpeg() const;

    static const QString PictureFilter;

    QLabel *lblStepTitle = nullptr;
    QLabel *lblStepPrompt = nullptr;
    QLabel *lblRecipeName = nullptr;
    QStackedWidget *Pages = nullptr;
    QPlainTextEdit *memFoodstuff = nullptr;
    QPlainTextEdit *MemoHow = nullptr;
    TPhotoView *Image1 = nullptr;
    QPushButton *btnLoadPicture = nullptr;
    QPushButton *btnPastePicture = nullptr;
    QPushButton *btnDeletePicture = nullptr;
    QMenu *PicturePopupMenu = nullptr;
    TIconBox *IconBox = nullptr;
    QComboBox *cmbGroup = nullptr;
    QComboBox *cmbKind = nullptr;
    QComboBox *cmbAmount = nullptr;
    QLineEdit *edtCalorie = nullptr;
    QLineEdit *edtSalt = nullptr;
    QLineEdit *edtPrice = nullptr;
    QLineEdit *edtWorkTime = nullptr;
    TStarRow *NiceRow = nullptr;
    TStarRow *DifficultRow = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPage(int index);
    QWidget *buildTextPage(const QString &caption, QPlainTextEdit **edit, const QString &name);
    QWidget *buildPhotoPage();
    QWidget *buildAttributePage();

    const TIconLists &m_icons;
    TIconForm *m_iconForm;
};
