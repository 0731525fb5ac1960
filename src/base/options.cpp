/*
 * Loads and saves the user's options in an INI file. A default-constructed TOptions supplies every
 * fallback value. The list defaults come from the function-local static lists below, and the
 * scalar defaults come from the header's member initialisers. ReadOptions reads each key with that
 * fallback, parses lists through comma text and colours through StringToColor, and bounds only the
 * memo size. WriteOptions writes the same keys into the same sections and folds every write's
 * result into one flag, so a failed write does not stop the rest.
 */
#include "base/options.h"

#include "base/commatext.h"
#include "base/inifile.h"

namespace {

// Built once on the first call and returned by reference, so every TOptions copies from the same
// list. The other three default lists work the same way.
const QStringList &defaultGroupList()
{
    static const QStringList l{u"1-1"_qs, u"1-2"_qs, u"1-3"_qs, u"2-1"_qs, u"2-2"_qs, u"2-3"_qs};
    return l;
}

const QStringList &defaultTypeList()
{
    static const QStringList l{u"肉料理"_qs, u"魚料理"_qs, u"丼物"_qs, u"カレー"_qs,
                               u"パスタ"_qs, u"炒め飯"_qs, u"飲み物"_qs, u"スープ"_qs,
                               u"サラダ"_qs, u"和食"_qs, u"洋食"_qs, u"中華"_qs};
    return l;
}

const QStringList &defaultQuantityList()
{
    static const QStringList l{u"1人前"_qs, u"2人前"_qs, u"3人前"_qs, u"4人前"_qs, u"5人前"_qs};
    return l;
}

const QStringList &defaultEmphasisList()
{
    static const QStringList l{u"グラム"_qs, u"リットル"_qs, u"枚"_qs, u"個"_qs,
                               u"カップ"_qs, u"大さじ"_qs, u"小さじ"_qs};
    return l;
}

// The default list is joined with commas and passed as ReadString's fallback. A missing key is
// therefore parsed by ReadCommaText exactly like a stored value, so the result depends on how
// ReadCommaText splits that joined text.
QStringList readList(const TIniFile &ini, const QString &section, const QString &key,
                     const QStringList &def)
{
    return ReadCommaText(ini.ReadString(section, key, def.join(u',')));
}

// c starts at the default so StringToColor always has a defined value to work on. When the stored
// text does not parse, def is returned explicitly rather than whatever c was left holding.
TColor readColor(const TIniFile &ini, const QString &section, const QString &key, TColor def)
{
    TColor c = def;
    if (!StringToColor(ini.ReadString(section, key, ColorToString(def)), &c))
        return def;
    return c;
}

} // namespace

// Only the lists and the two strings need constructor work. Every other field takes its in-class
// default from the header.
TOptions::TOptions()
    : ELEMENT_GROUPLIST(defaultGroupList()),
      ELEMENT_TYPELIST(defaultTypeList()),
      ELEMENT_QUANTITYLIST(defaultQuantityList()),
      m_EMPHASISLIST(defaultEmphasisList()),
      m_PRINT_PAPERSIZE(u"A4"_qs),
      m_TITLENAME(u"UmamiLedger"_qs)
{
}

// d is a fresh default object, so each missing key falls back to the built-in value, not to what o
// held before the call. Every field of o is assigned here.
void ReadOptions(TIniFile &ini, TOptions &o)
{
    const TOptions d;
    o.ELEMENT_GROUPLIST = readList(ini, u"COOKELEMENT"_qs, u"GROUP"_qs, d.ELEMENT_GROUPLIST);
    o.ELEMENT_TYPELIST = readList(ini, u"COOKELEMENT"_qs, u"TYPE"_qs, d.ELEMENT_TYPELIST);
    o.ELEMENT_QUANTITYLIST =
        readList(ini, u"COOKELEMENT"_qs, u"QUANTITY"_qs, d.ELEMENT_QUANTITYLIST);
    o.m_EMPHASISCOLOR = readColor(ini, u"EMPHASIS"_qs, u"COLOR"_qs, d.m_EMPHASISCOLOR);
    o.m_USE_EMPHASIS = ini.ReadBool(u"EMPHASIS"_qs, u"USE"_qs, d.m_USE_EMPHASIS);
    o.m_EMPHASISLIST = readList(ini, u"EMPHASIS"_qs, u"TEXT"_qs, d.m_EMPHASISLIST);
    o.USE_LARGEIMAGE = ini.ReadBool(u"REPORT"_qs, u"LARGEICON"_qs, d.USE_LARGEIMAGE);
    o.USE_LISTGRIDLINE = ini.ReadBool(u"REPORT"_qs, u"GRIDLINE"_qs, d.USE_LISTGRIDLINE);
    o.m_USE_ICONSORT = ini.ReadBool(u"REPORT"_qs, u"ICONSORT"_qs, d.m_USE_ICONSORT);
    // Integers are kept as read. A stored print type, header item or margin outside its usual
    // range is not corrected; only the memo size below is bounded.
    o.m_PRINT_TYPE = ini.ReadInteger(u"PRINT"_qs, u"TYPE"_qs, d.m_PRINT_TYPE);
    o.m_USE_NUMBERCOLOR = ini.ReadBool(u"NUMBERCOLOR"_qs, u"USE"_qs, d.m_USE_NUMBERCOLOR);
    o.m_BACKGROUND = ini.ReadString(u"BACKGROUND"_qs, u"FILENAME"_qs, d.m_BACKGROUND);
    o.m_USE_DIGITALCLOCK = ini.ReadBool(u"DIGITALCLOCK"_qs, u"USE"_qs, d.m_USE_DIGITALCLOCK);
    o.m_PRINT_FONTSIZE = ini.ReadInteger(u"PRINT"_qs, u"FONTSIZE"_qs, d.m_PRINT_FONTSIZE);
    o.m_PRINT_HEADERTYPE = ini.ReadInteger(u"PRINT"_qs, u"HEADERTYPE"_qs, d.m_PRINT_HEADERTYPE);
    o.m_PRINT_FOOTERTYPE = ini.ReadInteger(u"PRINT"_qs, u"FOOTERTYPE"_qs, d.m_PRINT_FOOTERTYPE);
    o.m_PRINT_L_HEADERTYPE =
        ini.ReadInteger(u"PRINT"_qs, u"LEFT_HEADERTYPE"_qs, d.m_PRINT_L_HEADERTYPE);
    o.m_PRINT_R_HEADERTYPE =
        ini.ReadInteger(u"PRINT"_qs, u"RIGHT_HEADERTYPE"_qs, d.m_PRINT_R_HEADERTYPE);
    o.m_PRINT_L_FOOTERTYPE =
        ini.ReadInteger(u"PRINT"_qs, u"LEFT_FOOTERTYPE"_qs, d.m_PRINT_L_FOOTERTYPE);
    o.m_PRINT_R_FOOTERTYPE =
        ini.ReadInteger(u"PRINT"_qs, u"RIGHT_FOOTERTYPE"_qs, d.m_PRINT_R_FOOTERTYPE);
    o.m_PRINT_LEFTMARGIN = ini.ReadInteger(u"PRINT"_qs, u"LEFTMARGIN"_qs, d.m_PRINT_LEFTMARGIN);
    o.m_PRINT_RIGHTMARGIN =
        ini.ReadInteger(u"PRINT"_qs, u"RIGHTMARGIN"_qs, d.m_PRINT_RIGHTMARGIN);
    o.m_PRINT_TOPMARGIN = ini.ReadInteger(u"PRINT"_qs, u"TOPMARGIN"_qs, d.m_PRINT_TOPMARGIN);
    o.m_PRINT_BOTTOMMARGIN =
        ini.ReadInteger(u"PRINT"_qs, u"BOTTOMMARGIN"_qs, d.m_PRINT_BOTTOMMARGIN);
    o.m_PRINT_COMMENT = ini.ReadBool(u"PRINT"_qs, u"PRINTCOMMENT"_qs, d.m_PRINT_COMMENT);
    o.m_PRINT_PICTURE = ini.ReadBool(u"PRINT"_qs, u"PRINTPICTURE"_qs, d.m_PRINT_PICTURE);
    o.m_PRINT_PAPERSIZE = ini.ReadString(u"PRINT"_qs, u"PAPERSIZE"_qs, d.m_PRINT_PAPERSIZE);
    o.m_PRINT_CONTENTS_TYPE =
        ini.ReadInteger(u"PRINT"_qs, u"CONTENTSTYPE"_qs, d.m_PRINT_CONTENTS_TYPE);
    o.m_USE_SAMEWIDTH_FONT = ini.ReadBool(u"SAMEWIDTHFONT"_qs, u"USE"_qs, d.m_USE_SAMEWIDTH_FONT);
    o.m_USE_LINK_FUNCTION =
        ini.ReadBool(u"LINK"_qs, u"USE_LINKFUNCTION"_qs, d.m_USE_LINK_FUNCTION);
    o.m_USE_LINK_THUMBNAIL =
        ini.ReadBool(u"LINK"_qs, u"USE_THUMBNAIL"_qs, d.m_USE_LINK_THUMBNAIL);
    o.m_TITLENAME = ini.ReadString(u"TITLE"_qs, u"NAME"_qs, d.m_TITLENAME);
    // Within the sizes the options dialog offers: a memo canvas is made at
    // this size whenever a recipe opens.
    o.m_DRAWMEMO_HEIGHT = qBound(TOptions::MemoSizeMin,
                                 ini.ReadInteger(u"DRAWMEMO"_qs, u"HEIGHT"_qs, d.m_DRAWMEMO_HEIGHT),
                                 TOptions::MemoSizeMax);
    // Each side is clamped to 50..1500. A stored 20 becomes 50, a stored 4000 becomes 1500, and a
    // missing key gives the default 500.
    o.m_DRAWMEMO_WIDTH = qBound(TOptions::MemoSizeMin,
                                ini.ReadInteger(u"DRAWMEMO"_qs, u"WIDTH"_qs, d.m_DRAWMEMO_WIDTH),
                                TOptions::MemoSizeMax);
}

// Each lambda performs its write first and only then ANDs the result into ok, so every key is
// still attempted after a failure. ok ends false if any single write returned false.
bool WriteOptions(TIniFile &ini, const TOptions &o)
{
    bool ok = true;
    const auto str = [&](const QString &s, const QString &k, const QString &v) {
        ok = ini.WriteString(s, k, v) && ok;
    };
    const auto num = [&](const QString &s, const QString &k, int v) {
        ok = ini.WriteInteger(s, k, v) && ok;
    };
    const auto flag = [&](const QString &s, const QString &k, bool v) {
        ok = ini.WriteBool(s, k, v) && ok;
    };
    // Lists are written with StoreListText and read back by ReadCommaText in ReadOptions. The two
    // must agree on the format for a list to round-trip unchanged.
    str(u"COOKELEMENT"_qs, u"GROUP"_qs, StoreListText(o.ELEMENT_GROUPLIST));
    str(u"COOKELEMENT"_qs, u"TYPE"_qs, StoreListText(o.ELEMENT_TYPELIST));
    str(u"COOKELEMENT"_qs, u"QUANTITY"_qs, StoreListText(o.ELEMENT_QUANTITYLIST));
    str(u"EMPHASIS"_qs, u"COLOR"_qs, ColorToString(o.m_EMPHASISCOLOR));
    flag(u"EMPHASIS"_qs, u"USE"_qs, o.m_USE_EMPHASIS);
    str(u"EMPHASIS"_qs, u"TEXT"_qs, StoreListText(o.m_EMPHASISLIST));
    flag(u"REPORT"_qs, u"LARGEICON"_qs, o.USE_LARGEIMAGE);
    flag(u"REPORT"_qs, u"GRIDLINE"_qs, o.USE_LISTGRIDLINE);
    flag(u"REPORT"_qs, u"ICONSORT"_qs, o.m_USE_ICONSORT);
    num(u"PRINT"_qs, u"TYPE"_qs, o.m_PRINT_TYPE);
    flag(u"NUMBERCOLOR"_qs, u"USE"_qs, o.m_USE_NUMBERCOLOR);
    str(u"BACKGROUND"_qs, u"FILENAME"_qs, o.m_BACKGROUND);
    flag(u"DIGITALCLOCK"_qs, u"USE"_qs, o.m_USE_DIGITALCLOCK);
    num(u"PRINT"_qs, u"FONTSIZE"_qs, o.m_PRINT_FONTSIZE);
    num(u"PRINT"_qs, u"HEADERTYPE"_qs, o.m_PRINT_HEADERTYPE);
    num(u"PRINT"_qs, u"FOOTERTYPE"_qs, o.m_PRINT_FOOTERTYPE);
    num(u"PRINT"_qs, u"LEFT_HEADERTYPE"_qs, o.m_PRINT_L_HEADERTYPE);
    num(u"PRINT"_qs, u"RIGHT_HEADERTYPE"_qs, o.m_PRINT_R_HEADERTYPE);
    num(u"PRINT"_qs, u"LEFT_FOOTERTYPE"_qs, o.m_PRINT_L_FOOTERTYPE);
    num(u"PRINT"_qs, u"RIGHT_FOOTERTYPE"_qs, o.m_PRINT_R_FOOTERTYPE);
    num(u"PRINT"_qs, u"LEFTMARGIN"_qs, o.m_PRINT_LEFTMARGIN);
    num(u"PRINT"_qs, u"RIGHTMARGIN"_qs, o.m_PRINT_RIGHTMARGIN);
    num(u"PRINT"_qs, u"TOPMARGIN"_qs, o.m_PRINT_TOPMARGIN);
    num(u"PRINT"_qs, u"BOTTOMMARGIN"_qs, o.m_PRINT_BOTTOMMARGIN);
    flag(u"PRINT"_qs, u"PRINTCOMMENT"_qs, o.m_PRINT_COMMENT);
    flag(u"PRINT"_qs, u"PRINTPICTURE"_qs, o.m_PRINT_PICTURE);
    str(u"PRINT"_qs, u"PAPERSIZE"_qs, o.m_PRINT_PAPERSIZE);
    num(u"PRINT"_qs, u"CONTENTSTYPE"_qs, o.m_PRINT_CONTENTS_TYPE);
    flag(u"SAMEWIDTHFONT"_qs, u"USE"_qs, o.m_USE_SAMEWIDTH_FONT);
    flag(u"LINK"_qs, u"USE_LINKFUNCTION"_qs, o.m_USE_LINK_FUNCTION);
    flag(u"LINK"_qs, u"USE_THUMBNAIL"_qs, o.m_USE_LINK_THUMBNAIL);
    str(u"TITLE"_qs, u"NAME"_qs, o.m_TITLENAME);
    // The memo size is written as held. If it came through ReadOptions, it is already within
    // MemoSizeMin..MemoSizeMax.
    num(u"DRAWMEMO"_qs, u"HEIGHT"_qs, o.m_DRAWMEMO_HEIGHT);
    num(u"DRAWMEMO"_qs, u"WIDTH"_qs, o.m_DRAWMEMO_WIDTH);
    return ok;
}
