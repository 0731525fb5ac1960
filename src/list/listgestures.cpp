/*
 * Turns left-button drags on the recipe list into gesture commands. Both the report view and the
 * icon view get this object as a filter on their viewports, and each viewport gets its own trail
 * widget on top. A press starts the stroke reader and the trail, moves extend both, and a release
 * looks up the command from the letters read and runs it. Trails are erased whenever the view
 * scrolls or the model's rows change, because the picture under them changes. In reference mode no
 * gesture starts or runs, but left-button moves are still swallowed.
 */
#include "list/listgestures.h"

#include "list/cooklistmodel.h"
#include "list/cooklistview.h"
#include "list/recipelistpanel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeView>

TGestureTrail::TGestureTrail(QWidget *viewport) : QWidget(viewport)
{
    setObjectName(QStringLiteral("GestureTrail"));
    // Clicks pass through the trail to the view beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only the line is drawn; the list shows through everywhere else.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

// The trail stays hidden until lineTo adds a second point.
void TGestureTrail::start(QPoint at)
{
    erase();
    m_points.append(at);
}

// Moves before any start are ignored.
void TGestureTrail::lineTo(QPoint to)
{
    if (m_points.isEmpty())
        return;
    const QPoint from = m_points.last();
    m_points.append(to);
    if (!isVisible()) {
        setGeometry(parentWidget()->rect());
        raise();
        show();
    }
    // Repaints only the new segment's box, widened by 2 for the pen. Example: (10,10) to (30,5)
    // gives the box (10,5)–(30,10), repainted as (8,3)–(32,12).
    update(QRect(from, to).normalized().adjusted(-2, -2, 2, 2));
}

void TGestureTrail::erase()
{
    m_points.clear();
    hide();
}

void TGestureTrail::paintEvent(QPaintEvent *)
{
    if (m_points.size() < 2)
        return;
    QPainter p(this);
    p.setPen(QPen(QColor(221, 255, 255), 2));
    p.drawPolyline(m_points);
}

// Parented to the list, so it goes away with it.
TListGestures::TListGestures(TRecipeListPanel &list, Services services)
    : QObject(&list), m_list(list), m_services(std::move(services))
{
    setObjectName(QStringLiteral("ListGestures"));
    // Both views are watched whether or not they are shown, so switching views needs no new
    // set-up.
    const QList<QAbstractItemView *> views{list.CookListView->reportView(), list.CookListView->iconView()};
    for (QAbstractItemView *view : views) {
        QWidget *viewport = view->viewport();
        viewport->installEventFilter(this);
        auto *trail = new TGestureTrail(viewport);
        m_trails.append(trail);
        // The trail belongs to the picture under it; scrolling repaints that.
        for (QScrollBar *bar : {view->verticalScrollBar(), view->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, trail, &TGestureTrail::erase);
    }
    // The trails are held through QPointer, which becomes null if a trail is deleted with its
    // viewport.
    const auto erase = [this] {
        for (TGestureTrail *t : std::as_const(m_trails))
            if (t)
                t->erase();
    };
    QAbstractItemModel *model = list.CookListView->model();
    connect(model, &QAbstractItemModel::modelReset, this, erase);
    connect(model, &QAbstractItemModel::rowsInserted, this, erase);
    connect(model, &QAbstractItemModel::rowsRemoved, this, erase);
    connect(model, &QAbstractItemModel::rowsMoved, this, erase);
}

TGestureTrail *TListGestures::trail() const
{
    return trailOf(m_list.CookListView->currentView()->viewport());
}

TGestureTrail *TListGestures::trailOf(QWidget *viewport) const
{
    for (TGestureTrail *t : m_trails)
        if (t && t->parentWidget() == viewport)
            return t;
    return nullptr;
}

bool TListGestures::referenceMode() const
{
    return m_services.referenceMode && m_services.referenceMode();
}

bool TListGestures::eventFilter(QObject *watched, QEvent *event)
{
    auto *viewport = qobject_cast<QWidget *>(watched);
    if (!viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A double click is treated as a new press and restarts the reader and the trail.
        CookListViewMouseDown(viewport, static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        // In reference mode nothing is read or drawn, yet the move is still swallowed.
        if (!referenceMode())
            CookListViewMouseMove(viewport, mouse->position().toPoint());
        // A drag draws; it does not sweep the selection across the rows.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The release synthesised below comes back through this filter and must reach the view
        // untouched.
        if (m_releasing)
            break;
        // A click with no letters read is an ordinary click: the release goes on to the view.
        if (referenceMode() || m_reader.letters().isEmpty()) {
            CookListViewMouseUp(viewport);
            break;
        }
        // A gesture is no click where the hand stopped: the view finishes
        // the press where it began (as a click there), then the command runs
        // on the selection that leaves, and nothing moves it afterwards.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The same button and modifiers as the real release, but placed at the press point in both
        // viewport and global coordinates.
        QMouseEvent atPress(QEvent::MouseButtonRelease, QPointF(m_pressAt),
                            QPointF(viewport->mapToGlobal(m_pressAt)), mouse->button(), mouse->buttons(),
                            mouse->modifiers());
        m_releasing = true;
        QApplication::sendEvent(viewport, &atPress);
        m_releasing = false;
        CookListViewMouseUp(viewport);
        return true;
    }
    // Keeps the trail covering the whole viewport.
    case QEvent::Resize:
        if (TGestureTrail *t = trailOf(viewport))
            t->setGeometry(viewport->rect());
        break;
    default:
        break;
    }
    return false;
}

// The press point is kept so that a finished gesture can end the view's click there.
void TListGestures::CookListViewMouseDown(QWidget *viewport, QPoint at)
{
    if (referenceMode())
        return;
    m_reader.start(at);
    m_pressAt = at;
    if (m_services.statusPanel)
        m_services.statusPanel->clear();
    if (TGestureTrail *t = trailOf(viewport))
        t->start(at);
}

void TListGestures::CookListViewMouseMove(QWidget *viewport, QPoint at)
{
    if (TGestureTrail *t = trailOf(viewport))
        t->lineTo(at);
    // The status text is rebuilt only when moveTo returns true.
    if (m_reader.moveTo(at) && m_services.statusPanel)
        m_services.statusPanel->setText(Gestures::StatusText(m_reader.letters()));
}

void TListGestures::CookListViewMouseUp(QWidget *viewport)
{
    if (referenceMode())
        return;
    // The reader is not reset here, so fMouseCommand still returns these letters until the next
    // press.
    const QString letters = m_reader.letters();
    const QString command = Gestures::CommandOf(letters);
    // Letters that map to no command run nothing.
    if (!command.isEmpty() && m_services.runCommand)
        m_services.runCommand(command);
    if (!letters.isEmpty()) {
        if (TGestureTrail *t = trailOf(viewport))
            t->erase();
        if (m_services.statusPanel)
            m_services.statusPanel->clear();
    }
}
