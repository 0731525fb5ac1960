#pragma once

#include <QObject>

class QInputDialog;
class TElementForm;
class TStatusFile;
struct TNewRecipeFiles;
class TIconForm;
class TRecipeHost;
class TNewForm;
class TNewWizardForm;

// The life of a recipe as the main window's commands see it: creating one
// (with or without the wizard), renaming, deleting, and its attribute
// dialog with the icon picker. Owns those windows for the whole run.
class TRecipeLifeCycle : public QObject {
    Q_OBJECT
public:
    explicit TRecipeLifeCycle(TRecipeHost &main);

    // The commands behind "miRecipeAdd", "miRecipeRename", "miRecipeDelete"
    // and "miRecipeAttrEdit".
    void miRecipeAddClick();
    void miRecipeRenameClick();
    void miRecipeDeleteClick();
    void E2Click();

    // Making the recipe once its name has passed the checks. False (after
    // the error box) when the folder or a file could not be written; the
    // catalogue is then unchanged.
    bool CreateFromWizard(const QString &name);
    bool CreateEmpty(const QString &name);

    TNewForm *NewForm = nullptr;
    TNewWizardForm *NewWizardForm = nullptr;
    TElementForm *ElementForm = nullptr;
    TIconForm *IconForm = nullptr;
    QInputDialog *RenameBox = nullptr;

    // The kind, amount and group choices of the dialogs follow the options.
    void refillChoices();

private:
    void runCreate(const QString &name, bool useWizard);
    bool finishCreate(const QString &name, const TNewRecipeFiles &files, const TStatusFile &status);
    // Asks to save a changed open recipe before a command refills the list
    // and reloads it; false when the user cancels.
    bool keepEdits();

    TRecipeHost &m_main;
};

// Creates the windows (parented to the host window) and registers the four
// commands. Call after the main window has loaded its icons and before the
// options are read, so that the choice lists reach the dialogs.
TRecipeLifeCycle *InstallRecipeLifeCycle(TRecipeHost &main);
