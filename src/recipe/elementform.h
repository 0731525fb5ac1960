#pragma once

#include "store/recipeattributes.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TIconBox;
class TIconForm;
class TRecipeHost;
class TStarRow;
struct TOptions;

// "属性変更画面": the attributes of the selected recipe that live in its
// "Status.txt". Shown modally; every showing reloads the fields from the
// file, and only "O K" writes anything.
class TElementForm : public QDialog {
    Q_OBJECT
public:
    TElementForm(TRecipeHost &main, TIconForm *iconForm, QWidget *parent = nullptr);

    // Loads the fields from the selected recipe's "Status.txt".
    void FormShow();
    // Writes "Status.txt", updates the catalogue entry, refills the list and
    // closes. False, with the error shown and the dialog left open, when the
    // file could not be read or written.
    bool Button1Click();
    // Opens the icon picker beside the icon frame.
    void Image1Click();
    // The drop-down entries of the three choice fields.
    void SetChoices(const TOptions &options);

    // What the fields hold now.
    TRecipeAttributes Attributes() const;

    TIconBox *Panel1 = nullptr;
    QComboBox *ComboBox3 = nullptr; // group
    QComboBox *ComboBox1 = nullptr; // kind
    QComboBox *ComboBox2 = nullptr; // amount
    QLineEdit *Edit1 = nullptr;     // calories
    QLineEdit *Edit4 = nullptr;     // salt
    QLineEdit *Edit2 = nullptr;     // cost
    QLineEdit *Edit3 = nullptr;     // cooking time
    TStarRow *NiceRow = nullptr;      // Image5 ... Image9
    TStarRow *DifficultRow = nullptr; // Image2, Image3, Image4, Image10, Image11
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TRecipeHost &m_main;
    TIconForm *m_iconForm;
};

// Shared by the attribute dialog and the wizard: an editable choice field
// and how a text is put into one.
QComboBox *MakeChoiceField(const QString &objectName, const QString &accessibleName, int dropDownLines,
                           QWidget *parent);
void SetChoiceText(QComboBox *box, const QString &text);
void SetChoiceItems(QComboBox *box, const QStringList &items);
