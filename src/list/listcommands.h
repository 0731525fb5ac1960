#pragma once

class TListColumnSelectForm;
class TCommandHost;
class TRecipeListPanel;

// The column dialog's command: fills the dialog from the panel's column
// set, shows it modally and, on OK, takes its rows as the new column set,
// rebuilds the columns and refills the list with nothing selected. True
// when OK was chosen.
bool miDisplayDetailConfigClick(TRecipeListPanel &panel, TListColumnSelectForm &dialog);

// Creates the list's dialogs once and registers their menu commands with
// the host. Called after the main window's set-up.
void InstallListCommands(TCommandHost &host, TRecipeListPanel &panel);
