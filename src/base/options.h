#pragma once

#include "base/colors.h"

#include <QString>
#include <QStringList>

class TIniFile;

// The user's options, held in memory for the whole run. The options dialog
// derives from this, so the rest of the program reads them as
// OptionForm->m_PRINT_TYPE and so on; none of it reads the settings file.
struct TOptions {
    TOptions();

    QStringList ELEMENT_GROUPLIST;     // group choices of a recipe
    QStringList ELEMENT_TYPELIST;      // kind choices
    QStringList ELEMENT_QUANTITYLIST;  // amount choices
    TColor m_EMPHASISCOLOR = clBlue;
    bool m_USE_EMPHASIS = true;
    QStringList m_EMPHASISLIST;
    bool USE_LARGEIMAGE = true;        // 32-pixel icons in the recipe list rows
    bool USE_LISTGRIDLINE = false;
    bool m_USE_ICONSORT = false;       // first column sorts by icon
    int m_PRINT_TYPE = 1;              // recipe print layout 1 to 4
    bool m_USE_NUMBERCOLOR = true;     // colour the digits of the method pane
    QString m_BACKGROUND;              // bar background bitmap name, no extension
    bool m_USE_DIGITALCLOCK = false;   // kept only to be written back
    int m_PRINT_FONTSIZE = 9;
    // Header and footer items: 0 nothing, 1 group, 2 kind, 3 amount,
    // 4 calories, 5 cost, 6 cooking time, 7 salt.
    int m_PRINT_HEADERTYPE = 0;
    int m_PRINT_FOOTERTYPE = 0;
    int m_PRINT_L_HEADERTYPE = 0;
    int m_PRINT_R_HEADERTYPE = 0;
    int m_PRINT_L_FOOTERTYPE = 0;
    int m_PRINT_R_FOOTERTYPE = 0;
    int m_PRINT_LEFTMARGIN = 10;       // millimetres
    int m_PRINT_RIGHTMARGIN = 10;
    int m_PRINT_TOPMARGIN = 10;
    int m_PRINT_BOTTOMMARGIN = 10;
    bool m_PRINT_COMMENT = false;
    bool m_PRINT_PICTURE = true;
    QString m_PRINT_PAPERSIZE;         // "A4", "A5", "B5" or "ハガキ"
    int m_PRINT_CONTENTS_TYPE = 0;     // index print contents style 0 to 3
    bool m_USE_SAMEWIDTH_FONT = false;
    bool m_USE_LINK_FUNCTION = true;
    bool m_USE_LINK_THUMBNAIL = true;
    QString m_TITLENAME;
    int m_DRAWMEMO_HEIGHT = 500;       // new hand-drawn memo canvas, pixels
    int m_DRAWMEMO_WIDTH = 500;
    // The smallest and largest memo size the options dialog offers.
    static constexpr int MemoSizeMin = 50;
    static constexpr int MemoSizeMax = 1500;
};

// Reads every option key; a missing key or a value that does not parse keeps
// the default. A list read from the file carries the empty last entry its
// stored form implies.
void ReadOptions(TIniFile &ini, TOptions &options);
// Writes every option key in its fixed order. False when a write failed
// (the remaining keys are still tried).
bool WriteOptions(TIniFile &ini, const TOptions &options);
