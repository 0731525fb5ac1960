/*
 * Paints the program's pop-up menus through a QProxyStyle that takes over menu panels, frames,
 * item sizes and items, and leaves every other element to the base style. ApplyMenuLook puts the
 * shared style object of one look on a menu and its submenus. Qt then asks sizeFromContents and
 * pixelMetric for the layout and drawPrimitive and drawControl for the painting. Both looks paint
 * their items in drawItem, which a flag switches to the completion colours and to the text colour
 * that SetTextColour stored on each action as a dynamic property.
 */
#include "editing/menulook.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

const QColor kStripLeft(227, 239, 255);
const QColor kStripRight(136, 174, 228);
const QColor kNavy(0, 0, 128);
// The dynamic property of a QAction that carries its text colour: SetTextColour writes it and
// drawItem reads it back.
const char *const kTextColourProperty = "menuTextColour";

// ceil(n / d) for d > 0; C++ division truncates, which is the ceiling for n < 0.
int ceilDiv(int n, int d)
{
    // For n = -1729 and d = 20 the quotient -86 is returned as it is; for n = 1729 it becomes 87.
    const int q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// Disabled captions take the system's grey text, as the main menu draws
// them: in the button face they would all but vanish on the white fill.
QColor disabledText()
{
    return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

void drawStrip(QPainter *p, const QRect &item)
{
    // One vertical line per column, each column one step of the gradient.
    for (int k = 0; k < MenuLook::StripWidth; ++k) {
        p->setPen(MenuLook::StripColour(k));
        p->drawLine(item.left() + k, item.top(), item.left() + k, item.bottom());
    }
}

// Outline inside the rectangle, as a one-pixel pen frames it.
void frame(QPainter *p, const QRect &r, const QColor &colour)
{
    p->setPen(colour);
    p->setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one extra pixel to the right and below, so the
    // rectangle is shrunk by one.
    p->drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

namespace MenuLook {

QColor StripColour(int column, int width)
{
    // Column 19, red channel: 227 + ceilDiv(19 * (136 - 227), 20) = 227 + ceilDiv(-1729, 20) = 227
    // - 86 = 141.
    const auto channel = [&](int a, int b) { return a + ceilDiv(column * (b - a), width); };
    return QColor(channel(kStripLeft.red(), kStripRight.red()), channel(kStripLeft.green(), kStripRight.green()),
                  channel(kStripLeft.blue(), kStripRight.blue()));
}

void SetTextColour(QAction *action, const QColor &colour)
{
    action->setProperty(kTextColourProperty, colour);
}

} // namespace MenuLook

TMenuLookStyle::TMenuLookStyle(TMenuLook look) : m_look(look) {}

TMenuLookStyle *TMenuLookStyle::instance(TMenuLook look)
{
    // Each style is created on first request and kept for the run; with the application object as
    // parent, it is deleted along with it.
    static TMenuLookStyle *styles[2] = {};
    TMenuLookStyle *&style = styles[look == TMenuLook::General ? 0 : 1];
    if (!style) {
        style = new TMenuLookStyle(look);
        style->setParent(qApp);
    }
    return style;
}

int TMenuLookStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    case PM_SmallIconSize:
        return 16;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QSize TMenuLookStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                       const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type != CT_MenuItem || !item)
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
    return miPrintMeasureItem(item, contentsSize);
}

QSize TMenuLookStyle::miPrintMeasureItem(const QStyleOptionMenuItem *item, const QSize &contentsSize) const
{
    // The caption starts at TextLeft and 8 pixels follow it. A 100-pixel caption on a submenu item
    // gives 23 + 100 + 8 + 14 = 145 wide, and every item is ItemHeight tall.
    int width = MenuLook::TextLeft + contentsSize.width() + 8;
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
        width += 14;
    if (item->text.contains(QLatin1Char('\t')))
        width += 16; // room between the caption and its shortcut
    return QSize(width, MenuLook::ItemHeight);
}

void TMenuLookStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    switch (element) {
    case PE_PanelMenu:
        painter->fillRect(option->rect, Qt::white);
        return;
    case PE_FrameMenu:
        frame(painter, option->rect, option->palette.color(QPalette::Dark));
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void TMenuLookStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == CE_MenuEmptyArea) {
        painter->fillRect(option->rect, Qt::white);
        return;
    }
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (element != CE_MenuItem || !item) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (m_look == TMenuLook::Completion)
        PopupMenuDrawItem(item, painter, widget);
    else
        miPrintDrawItem(item, painter, widget);
}

void TMenuLookStyle::miPrintDrawItem(const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *widget) const
{
    drawItem(item, painter, widget, false);
}

void TMenuLookStyle::PopupMenuDrawItem(const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *widget) const
{
    drawItem(item, painter, widget, true);
}

void TMenuLookStyle::drawItem(const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *widget,
                              bool completion) const
{
    const QRect r = item->rect;
    const QRect strip(r.left(), r.top(), MenuLook::StripWidth, r.height());
    // The painter is shared with Qt's own painting; save here and restore on both exits keep pen,
    // brush and font changes from leaking out.
    painter->save();

    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(r, Qt::white);
        // The general look keeps the gradient strip beside the separator; the completion look uses
        // a flat strip and rule in the button face colour.
        if (completion)
            painter->fillRect(strip, buttonFace());
        else
            drawStrip(painter, r);
        painter->setPen(completion ? buttonFace() : QColor(106, 140, 203));
        painter->drawLine(r.left() + MenuLook::TextLeft, r.top() + 4, r.right() - 5, r.top() + 4);
        painter->restore();
        return;
    }

    const bool enabled = item->state & State_Enabled;
    const bool highlighted = enabled && (item->state & State_Selected);
    // A highlighted item has no strip, because its fill and frame cover the whole row.
    if (highlighted) {
        painter->fillRect(r, completion ? QColor(198, 211, 239) : QColor(255, 238, 198));
        frame(painter, r, completion ? QColor(0, 45, 150) : kNavy);
    } else {
        painter->fillRect(r, Qt::white);
        drawStrip(painter, r);
    }

    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    // In the completion look a checked item shows as a pink, framed strip instead of a tick.
    if (checked && completion) {
        painter->fillRect(strip, QColor(255, 181, 181));
        frame(painter, strip, QColor(198, 49, 105));
    } else if (checked) {
        // From (2, top + 3) to (18, bottom - 3), right and bottom edges outside.
        const QRect box(r.left() + 2, r.top() + 3, 16, r.height() - 6);
        // With the 22-pixel item height the box is 16 by 16, the size of an icon.
        painter->fillRect(box, QColor(255, 192, 111));
        frame(painter, box, kNavy);
        painter->setPen(kNavy);
        const QPoint o = r.topLeft();
        // Two polylines one pixel apart make a tick two pixels thick.
        const QPoint tick1[] = {o + QPoint(6, 10), o + QPoint(8, 13), o + QPoint(13, 8)};
        const QPoint tick2[] = {o + QPoint(6, 11), o + QPoint(8, 12), o + QPoint(13, 7)};
        painter->drawPolyline(tick1, 3);
        painter->drawPolyline(tick2, 3);
    }
    // The check mark takes the icon's place, so a checked item shows no icon.
    if (!checked && !item->icon.isNull()) {
        const QPixmap pixmap = item->icon.pixmap(QSize(16, 16), enabled ? QIcon::Normal : QIcon::Disabled);
        painter->drawPixmap(r.left() + 2, r.top() + 3, pixmap);
    }

    QColor text = Qt::black;
    if (!enabled) {
        text = disabledText();
    } else if (completion) {
        // The style option does not name its action, so the action is found by its position in the
        // menu.
        const auto *menu = qobject_cast<const QMenu *>(widget);
        // Looked up near the left edge: the middle of a wide item may lie
        // outside the menu.
        const QAction *action = menu ? menu->actionAt(QPoint(r.left() + 1, r.center().y())) : nullptr;
        const QVariant colour = action ? action->property(kTextColourProperty) : QVariant();
        if (colour.isValid())
            text = colour.value<QColor>();
    }
    painter->setPen(text);
    painter->setFont(item->font);
    const QRect textRect(r.left() + MenuLook::TextLeft, r.top(), r.width() - MenuLook::TextLeft - 3, r.height());
    int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    flags |= styleHint(SH_UnderlineShortcut, item, widget) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    const qsizetype tab = item->text.indexOf(QLatin1Char('\t'));
    // The text before a tab is the caption, aligned left; the rest is the shortcut, aligned right
    // in the same rectangle. Text without a tab is all caption.
    painter->drawText(textRect, flags | Qt::AlignLeft, item->text.left(tab < 0 ? item->text.size() : tab));
    if (tab >= 0)
        painter->drawText(textRect, flags | Qt::AlignRight, item->text.mid(tab + 1));

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow of a submenu, small and black as the platform draws it.
        const int cx = r.right() - 6, cy = r.center().y();
        // A filled triangle 4 pixels wide and 8 high, its tip 6 pixels in from the right edge.
        const QPoint arrow[] = {QPoint(cx - 3, cy - 4), QPoint(cx + 1, cy), QPoint(cx - 3, cy + 4)};
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? QColor(Qt::black) : disabledText());
        painter->drawPolygon(arrow, 3);
    }
    painter->restore();
}

void ApplyMenuLook(QMenu *menu, TMenuLook look)
{
    if (!menu)
        return;
    TMenuLookStyle *style = TMenuLookStyle::instance(look);
    menu->setStyle(style);
    // findChildren searches recursively, so deeper submenus get the style too, provided they are
    // children of this menu at the time of the call.
    const QList<QMenu *> submenus = menu->findChildren<QMenu *>();
    for (QMenu *sub : submenus)
        sub->setStyle(style);
}
