#pragma once

#include <QDialog>
#include <functional>

class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "分量を変える": the recipe's ingredients for another number of servings,
// shown live beside the original. The dialog itself writes nothing.
class TServingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TServingsForm(QWidget *parent = nullptr);

    // Fills the dialog for one recipe: its name, amount text ("量") and
    // ingredient text. `canApply` false leaves "材料に反映" disabled
    // (reference mode, a recipe that did not load); so does an amount whose
    // servings are not known yet.
    void SetRecipe(const QString &name, const QString &amount, const QString &ingredients, bool canApply);

    double Factor() const;
    QString ScaledText() const;
    // The amount text for the chosen servings ("2人分" becomes "4人分").
    QString ScaledAmount() const;

    // "印刷プレビュー" and "材料に反映" hand the scaled text and amount on.
    std::function<void(const QString &ingredients, const QString &amount)> onPreview;
    std::function<void(const QString &ingredients, const QString &amount)> onApply;

    QLabel *lblAmount = nullptr;
    QDoubleSpinBox *edtFrom = nullptr;
    QSpinBox *edtTo = nullptr;
    QPushButton *btnHalf = nullptr;
    QPushButton *btnDouble = nullptr;
    QPlainTextEdit *memOriginal = nullptr;
    QPlainTextEdit *memScaled = nullptr;
    QLabel *lblHint = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void updateScaled();

    QString m_amount;
    QString m_ingredients;
    bool m_canApply = false;
};
