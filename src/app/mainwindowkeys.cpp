/*
 * Reads and writes the main window's keys of the settings file, and pulls stored values back onto
 * a screen. ReadMainWindowKeys takes each missing key from a default-built TMainWindowKeys.
 * WriteMainWindowKeys combines the result of every write, so one failure makes the whole call
 * report false while the later keys are still written. FitOnScreen works on keys already read and
 * is run before they are applied to the window.
 */
#include "app/mainwindowkeys.h"

#include "base/inifile.h"

void ReadMainWindowKeys(TIniFile &ini, TMainWindowKeys &k)
{
    // A default-built set supplies the fallback for every key absent from the file.
    const TMainWindowKeys d;
    k.WordWrap = ini.ReadBool(u"RECIPEINFORMATION"_qs, u"WORDWRAP"_qs, d.WordWrap);
    k.Left = ini.ReadInteger(u"FORM"_qs, u"LEFT"_qs, d.Left);
    k.Top = ini.ReadInteger(u"FORM"_qs, u"TOP"_qs, d.Top);
    k.Width = ini.ReadInteger(u"FORM"_qs, u"WIDTH"_qs, d.Width);
    k.Height = ini.ReadInteger(u"FORM"_qs, u"HEIGHT"_qs, d.Height);
    k.WindowState = ini.ReadInteger(u"FORM"_qs, u"WINDOWSTATE"_qs, d.WindowState);
    k.CookPanelWidth = ini.ReadInteger(u"COOKPANEL"_qs, u"WIDTH"_qs, d.CookPanelWidth);
    k.SubPanelHeight = ini.ReadInteger(u"SUBPANEL"_qs, u"HEIGHT"_qs, d.SubPanelHeight);
    k.PicturePanelWidth = ini.ReadInteger(u"PICTUREPANEL"_qs, u"WIDTH"_qs, d.PicturePanelWidth);
    // The key is spelled the same way in WriteMainWindowKeys; changing only one of them would lose
    // the stored style.
    k.ViewStyle = ini.ReadInteger(u"LIST"_qs, u"VEIWSTYLE"_qs, d.ViewStyle);
    k.FontSize = ini.ReadInteger(u"FONT"_qs, u"SIZE"_qs, d.FontSize);
    k.OnlyView = ini.ReadBool(u"MODE"_qs, u"ONLYVIEW"_qs, d.OnlyView);
}

bool WriteMainWindowKeys(TIniFile &ini, const TMainWindowKeys &k, WindowShowState state)
{
    bool ok = ini.WriteBool(u"RECIPEINFORMATION"_qs, u"WORDWRAP"_qs, k.WordWrap);
    if (state == WindowShowState::Normal) {
        // The write comes before `&& ok`, so it still runs after an earlier failure; only the
        // result is combined.
        ok = ini.WriteInteger(u"FORM"_qs, u"WINDOWSTATE"_qs, 1) && ok;
        ok = ini.WriteInteger(u"FORM"_qs, u"LEFT"_qs, k.Left) && ok;
        ok = ini.WriteInteger(u"FORM"_qs, u"TOP"_qs, k.Top) && ok;
        ok = ini.WriteInteger(u"FORM"_qs, u"WIDTH"_qs, k.Width) && ok;
        ok = ini.WriteInteger(u"FORM"_qs, u"HEIGHT"_qs, k.Height) && ok;
    } else if (state == WindowShowState::Maximized) {
        ok = ini.WriteInteger(u"FORM"_qs, u"WINDOWSTATE"_qs, 2) && ok;
    }
    ok = ini.WriteInteger(u"COOKPANEL"_qs, u"WIDTH"_qs, k.CookPanelWidth) && ok;
    ok = ini.WriteInteger(u"SUBPANEL"_qs, u"HEIGHT"_qs, k.SubPanelHeight) && ok;
    ok = ini.WriteInteger(u"PICTUREPANEL"_qs, u"WIDTH"_qs, k.PicturePanelWidth) && ok;
    ok = ini.WriteInteger(u"LIST"_qs, u"VEIWSTYLE"_qs, k.ViewStyle) && ok;
    ok = ini.WriteInteger(u"FONT"_qs, u"SIZE"_qs, k.FontSize) && ok;
    ok = ini.WriteBool(u"MODE"_qs, u"ONLYVIEW"_qs, k.OnlyView) && ok;
    return ok;
}

void FitOnScreen(TMainWindowKeys &k, const QRect &available, const QSize &minimum)
{
    // The upper bound is applied first and the lower bound last, so the minimum wins when the area
    // is smaller. With a minimum of 400: a width of 3000 in 1920 becomes 1920, and a width of 3000
    // in 300 becomes 400.
    const auto fit = [](int value, int least, int most) { return qMax(least, qMin(value, most)); };
    k.Width = fit(k.Width, minimum.width(), available.width());
    k.Height = fit(k.Height, minimum.height(), available.height());
    // 64-bit sums: the stored values may be anything an int holds.
    const auto place = [](int value, int start, int length, int size) {
        // The last allowed start is start + length - size. With start 0, length 1920 and size 800
        // it is 1120, so 1500 becomes 1120 and -50 becomes 0. If size exceeds length, last falls
        // below start and start wins.
        const qint64 last = qint64(start) + length - size;
        return int(qMax<qint64>(start, qMin<qint64>(value, last)));
    };
    k.Left = place(k.Left, available.left(), available.width(), k.Width);
    k.Top = place(k.Top, available.top(), available.height(), k.Height);
    // The panes are clamped to the window size just fitted, not to the stored one.
    k.CookPanelWidth = fit(k.CookPanelWidth, 0, k.Width);
    k.SubPanelHeight = fit(k.SubPanelHeight, 0, k.Height);
    k.PicturePanelWidth = fit(k.PicturePanelWidth, 0, k.Width);
}
