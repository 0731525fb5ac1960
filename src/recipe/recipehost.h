#pragma once

#include "base/commandhost.h"
#include "base/programpaths.h"
#include "store/cookitem.h"

class TIconLists;
class TRecipePanes;
struct TOptions;

// What the subsystems above the open recipe ask of the main window: the
// catalogue and its list, the open recipe, the options and the icons.
class TRecipeHost : public TCommandHost {
public:
    virtual TCookItems &cookItems() = 0;
    virtual TIconLists &icons() = 0;
    virtual TOptions &options() = 0;
    virtual const TProgramPaths &paths() const = 0;
    virtual TRecipePanes *panes() const = 0;

    // The catalogue index of the selected recipe, or -1.
    virtual int SelectedCatalogueIndex() const = 0;
    // Refills the list from the catalogue and selects that entry (-1: none).
    virtual void SetCookItems(int SelectIndex) = 0;
    // The same after one recipe was added, renamed, deleted or given new
    // attributes: the list keeps the user's sort. Without `reopen` (changes
    // another program made) the open recipe, its panes and its change mark
    // stay as they are, and the entry is only selected again.
    virtual void RefillAfterChange(int SelectIndex, bool reopen = true) = 0;
    // Rescans the recipe folder into the catalogue (with the error box).
    virtual void ScanCatalogue() = 0;
    // Recipe commands follow the selection; false also empties the panes.
    virtual void ButtonEnable(bool Flag) = 0;
    // Asks to save a changed recipe; false when the user cancels.
    virtual bool ConfirmLeaveRecipe() = 0;

protected:
    ~TRecipeHost() = default;
};
