#pragma once

#include <QObject>

class QMenu;
class TDrawMemo;
class TMaterialCompletion;
class TPaneTools;
class TPictureLinks;
class TRecipeHost;
class TRecipePhotos;

// The context menus of the main window that the editing aids fill and draw.
struct TEditingMenus {
    QMenu *ListPopupMenu = nullptr;
    QMenu *PicturePopupMenu = nullptr;
    QMenu *PanePopupMenu = nullptr;
};

// Everything that helps the user fill the recipe panes: ingredient
// completion, the pane tools, picture links, the photo pane and the
// hand-drawn memo, and the look of the context menus.
class TEditing : public QObject {
    Q_OBJECT
public:
    TEditing(TRecipeHost &host, const TEditingMenus &menus);

    TMaterialCompletion *Completion = nullptr;
    TPaneTools *PaneTools = nullptr;
    TPictureLinks *PictureLinks = nullptr;
    TRecipePhotos *Photos = nullptr;
    TDrawMemo *DrawMemo = nullptr;

    // Connected to the panes' signal that a recipe's texts are in place.
    void panesLoaded(const QString &recipeDir);
};

// Reads "Material.dat" beside the program, gives the context menus their
// look and pictures and registers the editing commands. Called once at
// start-up, after the main window's set-up.
TEditing *InstallEditing(TRecipeHost &host, const TEditingMenus &menus);
