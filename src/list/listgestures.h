#pragma once

#include "list/gestures.h"

#include <QObject>
#include <QPolygon>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class TRecipeListPanel;

// The light trail a gesture leaves over the list until the list repaints.
class TGestureTrail : public QWidget {
    Q_OBJECT
public:
    explicit TGestureTrail(QWidget *viewport);
    void start(QPoint at);
    void lineTo(QPoint to);
    void erase();
    const QPolygon &points() const { return m_points; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPolygon m_points;
};

// Mouse gestures on the recipe list: a drag with the left button draws a
// trail and is read as strokes; on release "UD" refreshes the list, "RDLU"
// deletes the selected recipe, "DL" renames it and "DR" opens its
// attributes. The letters show in the status bar meanwhile. Nothing
// happens in reference mode.
class TListGestures : public QObject {
    Q_OBJECT
public:
    struct Services {
        QLabel *statusPanel = nullptr;            // panel 1 of the status bar
        std::function<bool()> referenceMode;
        std::function<void(const QString &)> runCommand;
    };

    TListGestures(TRecipeListPanel &list, Services services);

    const QString &fMouseCommand() const { return m_reader.letters(); }
    // The trail over the view that is shown now.
    TGestureTrail *trail() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CookListViewMouseDown(QWidget *viewport, QPoint at);
    void CookListViewMouseMove(QWidget *viewport, QPoint at);
    void CookListViewMouseUp(QWidget *viewport);
    bool referenceMode() const;
    TGestureTrail *trailOf(QWidget *viewport) const;

    TRecipeListPanel &m_list;
    Services m_services;
    Gestures::TStrokeReader m_reader;
    QPoint m_pressAt;
    bool m_releasing = false;
    QList<QPointer<TGestureTrail>> m_trails;
};
