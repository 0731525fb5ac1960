/*
 * Lays out the name dialog and, in Button1Click, checks the trimmed name twice: CheckRecipeName
 * for its form, and, only if that passes, RecipeNameTaken against CookDir and Items. Any warning
 * is shown, the focus goes back to the name field and the dialog stays open. Otherwise Create gets
 * the name and the wizard flag, and accept then closes the dialog.
 */
#include "recipe/newform.h"

#include "base/messages.h"
#include "store/recipefiles.h"
#include "store/recipenames.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNewForm::TNewForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewForm"));
    setWindowTitle(QStringLiteral("料理名入力"));

    auto *prompt = new QLabel(QStringLiteral("料理の名称を入力してください"), this);
    EditRecipeName = new QLineEdit(this);
    EditRecipeName->setObjectName(QStringLiteral("EditRecipeName"));
    EditRecipeName->setAccessibleName(QStringLiteral("料理の名称"));
    EditRecipeName->setMinimumWidth(280);
    prompt->setBuddy(EditRecipeName);
    CheckBoxWizard = new QCheckBox(QStringLiteral("新規作成ウィザードを使用する"), this);
    CheckBoxWizard->setObjectName(QStringLiteral("CheckBoxWizard"));
    CheckBoxWizard->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("O K"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // As the default button, Enter in the name field runs Button1Click.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("キャンセル"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(prompt);
    layout->addWidget(EditRecipeName);
    layout->addWidget(CheckBoxWizard);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Button1, &QPushButton::clicked, this, &TNewForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewForm::Button1Click()
{
    const QString name = TrimControl(EditRecipeName->text());
    QString warning;
    const RecipeNameProblem problem = CheckRecipeName(name);
    if (problem != RecipeNameProblem::None)
        warning = RecipeNameWarning(problem);
    else if (RecipeNameTaken(CookDir, Items ? *Items : TCookItems(), name))
        warning = RecipeNameTakenWarning();
    if (!warning.isEmpty()) {
        Messages::Warning(this, warning);
        EditRecipeName->setFocus();
        return;
    }
    const bool useWizard = CheckBoxWizard->isChecked();
    // With the wizard, the dialog is hidden before Create runs, so it is off screen during that
    // call. accept still follows whether or not a recipe was made.
    if (useWizard)
        hide();
    if (Create)
        Create(name, useWizard);
    accept();
}
