// Every picture the program ships, drawn from code.
#pragma once

#include "ink.h"

#include <QImage>
#include <vector>

namespace art {

struct Named {
    const char *name;   // file name without ".png"
    SquareFn draw;
};

// The 33 recipe icons in their fixed order (recipe folders store the index),
// drawn in a 32-unit design space for both the 32 and the 16 pixel sizes.
std::vector<SquareFn> recipeIcons();
std::vector<SquareFn> recipeIconsFirstHalf();    // 00..16
std::vector<SquareFn> recipeIconsSecondHalf();   // 17..32

// Shortcut tool bar pictures, 32-unit design space.
std::vector<Named> toolbarIcons();
// 16x16 button and state pictures, drawn in pixels.
std::vector<Named> smallIcons();
// 16x16 pictures of the editing aids (menu items, memo tools), in pixels.
std::vector<Named> editingIcons();

QImage starOn();
QImage starOff();
QImage backTile();
QImage splash();
QImage progressFrame(int frame);   // 0..7
QImage appIcon(int px);            // any size; fine detail from 48 up

}  // namespace art
