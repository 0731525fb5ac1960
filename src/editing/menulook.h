#pragma once

#include <QColor>
#include <QProxyStyle>

class QStyleOptionMenuItem;

class QMenu;

// The program's own look of its pop-up menus: 22-pixel items with a
// gradient strip down the left edge for the icons. The general look serves
// the list, photo and pane menus; the completion menu has its own colours
// and draws each item's text in the colour its action carries.
enum class TMenuLook { General, Completion };

namespace MenuLook {

constexpr int ItemHeight = 22;
constexpr int StripWidth = 20;
constexpr int TextLeft = 23;

// Column k of a strip w pixels wide: each channel runs from the light left
// colour towards the right one as A + ceil(k * (B - A) / w).
QColor StripColour(int column, int width = StripWidth);

// An action's text colour in the completion look (its category's colour).
void SetTextColour(QAction *action, const QColor &colour);

} // namespace MenuLook

class TMenuLookStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit TMenuLookStyle(TMenuLook look);

    // One style object per look for the whole run.
    static TMenuLookStyle *instance(TMenuLook look);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                           const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;

private:
    // The item painters of the two looks and the item size of both.
    void miPrintDrawItem(const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *widget) const;
    void PopupMenuDrawItem(const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *widget) const;
    void drawItem(const QStyleOptionMenuItem *item, QPainter *painter, const QWidget *widget, bool completion) const;
    QSize miPrintMeasureItem(const QStyleOptionMenuItem *item, const QSize &contentsSize) const;

    TMenuLook m_look;
};

// Gives the menu and the submenus it holds the look.
void ApplyMenuLook(QMenu *menu, TMenuLook look);
