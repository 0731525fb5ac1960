#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QProgressBar;
class TRecipeHost;
class TImportFromCookPadForm;

// The recipe exchange commands of the main window: the ".ulr" mail
// attachment (export and import), the single-recipe HTML page, the
// handheld HTML pages of the listed recipes and the web recipe import.
class TRecipeExchange : public QObject {
    Q_OBJECT
public:
    // `listedRows` gives the catalogue indexes of the list's rows in their
    // order; `progressBar` is the main window's bar under the status line.
    TRecipeExchange(TRecipeHost &host, std::function<QList<int>()> listedRows, QProgressBar *progressBar);

    void miMailExportClick();
    void miMailImportClick();
    // The import of miMailImportClick for a file already chosen (a file
    // opened from the file manager or handed over by a second start).
    void importMailFile(const QString &path);
    void miHTMLExportClick();
    void miPSPHtmlExportClick();
    // "JSON (schema.org Recipe)...": the selected recipe, the listed ones
    // (a folder each in the chosen folder), and back in (a "recipe.json",
    // a recipe folder or a folder of them).
    void miJsonExportClick();
    void miJsonListExportClick();
    void miJsonImportClick();
    void importJson(const QString &path);
    // Runs the web import dialog again after "連続登録"; after "登 録" the
    // list shows and selects the new recipe.
    void N4Click();
    // One dialog; its result (TImportFromCookPadForm::ResultOk, ResultYes
    // or Rejected).
    int ImportWebRecipe();

    // The file and folder choosers (standard dialogs); replaceable by tests.
    std::function<QString(const QString &presetName)> ChooseExportFile;
    std::function<QString()> ChooseImportFile;
    std::function<QString()> ChooseExportFolder;
    std::function<QString()> ChooseJsonImport;

private:
    bool registerWebRecipe(TImportFromCookPadForm &form);
    // Puts new recipe folders into the catalogue and the list and selects
    // the last one.
    void showNewRecipes(const QStringList &names);
    QString selectedRecipeDir(int index) const;
    void exportJson(const QList<int> &indexes);

    TRecipeHost &m_host;
    std::function<QList<int>()> m_listedRows;
    QProgressBar *m_progressBar;
    QStringList m_registered; // by the web import command now running
};

TRecipeExchange *InstallRecipeExchange(TRecipeHost &host, std::function<QList<int>()> listedRows,
                                       QProgressBar *progressBar);
