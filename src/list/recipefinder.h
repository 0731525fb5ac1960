#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QInputDialog;
class TRecipeHost;
class TRecipeListPanel;
struct TFindCareer;

// Finding recipes in the main window: the step-through searches by recipe
// name (F2) and by ingredient (F3), which select the next matching row, and
// the refinement box under the list, which hides every recipe whose
// ingredients do not match and keeps a history of its queries.
class TRecipeFinder : public QObject {
    Q_OBJECT
public:
    TRecipeFinder(TRecipeHost &host, TRecipeListPanel &list, QComboBox *box, TFindCareer &history);

    void miSearchRecipeNameClick();
    void miSearchRecipeNameNextClick();
    void miSearchMaterialNameClick();
    void miSearchMaterialNameNextClick();
    // The refinement search; false when the user kept a changed recipe
    // open by cancelling the save question.
    bool btnSearchRefinementClick();

    // Search state: the query in progress (empty: none) and the row at
    // which the next step continues.
    QString fCookFindStr;
    int fCookFindIndex = 0;
    QString fMaterialsFindStr;
    int fMaterialsFindIndex = 0;

    // The one input dialog of both searches ("検索").
    QInputDialog *FindBox = nullptr;
    QComboBox *cbSearchRefinement = nullptr;

    // The drop-down offers the history, most recent first.
    void ShowHistory();

Q_SIGNALS:
    // The list was refilled by a refinement: side panels follow it.
    void refined();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString InputQuery(const QString &prompt, const QString &initial);
    void findName(int from, const QString &whenNone);
    void findMaterial(int from, const QString &whenNone);
    void setBoxColour(const QColor &colour);
    void cbSearchRefinementEnter();
    void cbSearchRefinementExit();
    void cbSearchRefinementKeyEnter();

    TRecipeHost &m_host;
    TRecipeListPanel &m_list;
    // The drop-down's window, compared, never called: the filter also sees
    // events of other windows while the box is being destroyed.
    QObject *m_boxPopup = nullptr;
    TFindCareer &m_history;
};
