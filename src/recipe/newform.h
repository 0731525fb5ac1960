#pragma once

#include "store/cookitem.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "料理名入力": asks the name of a new recipe. "O K" checks the name and,
// when it can be used, hands it over to `Create` (with the wizard box's
// state) and closes; otherwise it warns and stays open.
class TNewForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewForm(QWidget *parent = nullptr);

    // The recipe folder and its catalogue, for the duplicate check.
    QString CookDir;
    const TCookItems *Items = nullptr;
    // Makes the recipe; with the wizard it may end without one.
    std::function<void(const QString &name, bool useWizard)> Create;

    void Button1Click();

    QLineEdit *EditRecipeName = nullptr;
    QCheckBox *CheckBoxWizard = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
