#pragma once

#include "base/colors.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

// The drawn controls of the options dialog.

// A drop-down list whose items the program draws itself, in the open list
// and in the closed box alike.
class TOwnerDrawCombo : public QComboBox {
    Q_OBJECT
public:
    // Draws item `index` (whose text is `text`) into `rect`; `highlighted`
    // when it is the selected row of the open list or the closed box has
    // the focus.
    using DrawItem =
        std::function<void(QPainter &, const QRect &rect, const QString &text, int index, bool highlighted)>;

    TOwnerDrawCombo(int itemHeight, DrawItem draw, QWidget *parent = nullptr);
    int itemHeight() const { return m_itemHeight; }
    void drawItem(QPainter &p, const QRect &rect, int index, bool highlighted) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_itemHeight;
    DrawItem m_draw;
};

// A whole-number field with a range. Any digits may be typed; text that is
// not a number reads as the minimum and a number outside the range is
// brought into it when the field is left.
class TSpinEdit : public QSpinBox {
    Q_OBJECT
public:
    TSpinEdit(int min, int max, QWidget *parent = nullptr);
    // The value the field holds once its text is taken as it stands.
    int takeValue();

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
    int valueFromText(const QString &text) const override;
};

// The emphasis colour: a button filled with the colour; a click opens the
// colour chooser and takes the colour picked there.
class TColorSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorSwatch(QWidget *parent = nullptr);
    TColor color() const { return m_color; }
    void setColor(TColor color);
    QSize sizeHint() const override { return {44, 22}; }
    // The chooser; tests put their own answer here.
    std::function<bool(TColor current, TColor *chosen, QWidget *parent)> chooseColor;

Q_SIGNALS:
    void colorChanged(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose();
    TColor m_color = clBlue;
};

// One choice of print style, shown as a miniature page of its layout.
class TPrintStyleButton : public QRadioButton {
    Q_OBJECT
public:
    TPrintStyleButton(int style, QWidget *parent = nullptr);
    int printStyle() const { return m_style; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    int m_style;
};

// Draws the miniature page of a print style (1 to 4) into the rectangle.
void DrawPrintStyleMiniature(QPainter &p, const QRect &page, int style);

// The small page picture the four margin fields stand around.
class TMarginPicture : public QWidget {
    Q_OBJECT
public:
    explicit TMarginPicture(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {70, 92}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
