#pragma once

#include "editing/memopainter.h"

#include <QList>
#include <QObject>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QToolButton;
class TMemoCanvas;
class TRecipeHost;
class TRecipePanes;

// The hand-drawn memo tab: the tool bar above the canvas, the colour
// column beside it, the mouse on the canvas and the text entry box.
class TDrawMemo : public QObject {
    Q_OBJECT
public:
    explicit TDrawMemo(TRecipeHost &host, QObject *parent = nullptr);

    TPaintMode fPaintMode() const { return m_painter.fPaintMode; }
    QColor fSelectedColor() const { return m_painter.fSelectedColor; }

    // The tool buttons, left to right, each tagged with its tool.
    QList<QToolButton *> ToolButtons;
    // The nine colour swatches, top to bottom.
    QList<QToolButton *> ColorButtons;
    QLabel *SelectedColorSwatch = nullptr;
    QLineEdit *EditText = nullptr;

    void SpeedButton3Click(QAbstractButton *button);
    void Panel18Click(QToolButton *swatch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTools();
    void buildColours();
    void imgDrawMouseDown(const QPoint &at);
    void imgDrawMouseMove(const QPoint &at);
    void imgDrawMouseUp(const QPoint &at);
    bool EditTextKeyPress(int key);
    void markWritten();

    TRecipeHost &m_host;
    TRecipePanes *m_panes;
    TMemoCanvas *m_canvas;
    TMemoPainter m_painter;
    QButtonGroup *m_tools = nullptr;
};
