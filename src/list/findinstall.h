#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class TClassificationPanel;
class TListGestures;
class TRecipeFinder;
class TRecipeHost;
class TRecipeListPanel;
class TThumbnailPanel;
struct TFindCareer;

// The finding tools of the recipe list, made once for the whole run and
// owned by the host window.
class TFindingTools : public QObject {
    Q_OBJECT
public:
    TFindingTools(TRecipeHost &host, TRecipeListPanel &list);

    TRecipeFinder *finder = nullptr;
    TThumbnailPanel *thumbnails = nullptr;
    TClassificationPanel *classification = nullptr;
    TListGestures *gestures = nullptr;

    // The "表示" menu's toggles ("サムネイル表示", "分類表示", and the
    // panels' close boxes).
    void S1Click();
    void A2Click();
    // After a refresh, a group change or a refinement: the panels that are
    // shown are built again from the list.
    void RebuildShownPanels();
    // After the open recipe was saved: a new or removed photo shows in the
    // thumbnail strip (the tree counts nothing a save changes).
    void RecipeSaved(bool photoChanged);

private:
    void showSidePanel(QWidget *panel);

    TRecipeHost &m_host;
    TRecipeListPanel &m_list;
};

// The main window's pieces the finding tools work with.
struct TFindingWidgets {
    QComboBox *refinementBox = nullptr;   // "材料で絞り込み検索"
    QLabel *statusPanel = nullptr;        // panel 1 of the status bar
    QProgressBar *progressBar = nullptr;  // the status bar's progress bar
    std::function<bool()> referenceMode;
};

// Creates the searches, the refinement box's behaviour, the thumbnail and
// classification panels (hidden) beside the list and the list's gestures,
// and registers their commands with the host. Call after the main window's
// set-up, which has read the search history.
TFindingTools *InstallFinding(TRecipeHost &host, TRecipeListPanel &list, TFindCareer &history,
                              const TFindingWidgets &widgets);
