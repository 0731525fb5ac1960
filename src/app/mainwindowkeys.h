#pragma once

#include <QRect>
#include <QSize>

class TIniFile;

enum class WindowShowState { Normal, Maximized, Minimized };

// The main window's own settings keys, read once when the window is set up
// and written once when it closes.
struct TMainWindowKeys {
    bool WordWrap = false;         // RECIPEINFORMATION/WORDWRAP
    int Left = 0;                  // FORM/LEFT
    int Top = 0;                   // FORM/TOP
    int Width = 800;               // FORM/WIDTH
    int Height = 600;              // FORM/HEIGHT
    int WindowState = 2;           // FORM/WINDOWSTATE: 1 normal, 2 maximised, else as designed
    int CookPanelWidth = 361;      // COOKPANEL/WIDTH
    int SubPanelHeight = 225;      // SUBPANEL/HEIGHT
    int PicturePanelWidth = 178;   // PICTUREPANEL/WIDTH
    int ViewStyle = 0;             // LIST/VEIWSTYLE: 0 report, 1 list, 2 large icons, 3 small icons
    int FontSize = 0;              // FONT/SIZE: -2 .. 2
    bool OnlyView = false;         // MODE/ONLYVIEW
};

void ReadMainWindowKeys(TIniFile &ini, TMainWindowKeys &keys);

// The position keys go out only for a window in normal state; a maximised
// window writes only its state, a minimised one nothing under "FORM", so the
// last normal position survives. False when a write failed.
bool WriteMainWindowKeys(TIniFile &ini, const TMainWindowKeys &keys, WindowShowState state);

// Settings that cannot be right are brought back onto the screen: the
// window at least `minimum` and at most the available area (unless that is
// smaller than the minimum), wholly inside it where it fits; the pane sizes
// within the window.
void FitOnScreen(TMainWindowKeys &keys, const QRect &available, const QSize &minimum);
