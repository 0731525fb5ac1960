#pragma once

#include "store/conflictcopies.h"

#include <QDialog>

class QPushButton;

// A sync tool left a conflict copy beside one of the recipe's files: both
// versions side by side, and the user keeps one. The other goes to the
// trash (ResolveConflictCopy).
class TConflictForm : public QDialog {
    Q_OBJECT
public:
    enum Choice { Later, KeepFixed, KeepCopy };

    TConflictForm(const QString &recipeDir, const TConflictCopy &copy, QWidget *parent = nullptr);
    Choice choice() const { return m_choice; }

    QPushButton *btnKeepFixed = nullptr;
    QPushButton *btnKeepCopy = nullptr;
    QPushButton *btnLater = nullptr;

private:
    QWidget *makeSide(const QString &caption, const QString &path);
    Choice m_choice = Later;
};
