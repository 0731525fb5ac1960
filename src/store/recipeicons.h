#pragma once

#include "store/cookitem.h"

#include <QString>

class TStatusFile;

// A recipe names its user icon by file name as well as by index, so the
// icon stays attached when bitmaps are added to or removed from the "Icon"
// folder and the indexes shift.

// Icon index of a recipe: a non-empty "ImageFileName" decides alone (the
// index of that loaded user icon, -1 when it is not loaded or its index is
// no number); otherwise "Icon" as an integer, -1 when missing or no number.
int ResolveIconIndex(const TStatusFile &status, const TIconTables &icons);
// The same from the two values ("ImageFileName", "Icon") already looked up.
int ResolveIconIndex(const QString &imageFileName, const QString &iconText,
                     const TIconTables &icons);

// File name of the user icon whose index text is `indexText`; empty for a
// built-in icon or no icon.
QString UserIconFileName(const QString &indexText, const TIconTables &icons);

// Records the chosen icon: "Icon" = `indexText` (removed when empty), then
// "ImageFileName" = the user icon's file name, removed for any other icon.
void ApplyIconChoice(TStatusFile &status, const QString &indexText, const TIconTables &icons);
