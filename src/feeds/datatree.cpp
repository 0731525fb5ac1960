/*
 * Implements the folder tree view: each node's kind number picks its icon and decides whether it
 * is a folder, and the view replaces Qt's own row moving with its drop rules. A drag starts only
 * for a node below the top one. The drag carries an id of the view, so a drop is taken only from
 * the same view. The drop is reported to Qt as ignored, and MoveNode does the move: onto a folder
 * the node becomes its last child, onto a leaf it goes just before it.
 */
#include "feeds/datatree.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QSignalBlocker>

namespace {

// Any number other than the folder and site kinds, BookmarkImage included, gets the bookmark
// picture.
QIcon imageOf(int imageIndex)
{
    switch (imageIndex) {
    case FolderImage: return QIcon(QStringLiteral(":/small/folder.png"));
    case SiteImage: return QIcon(QStringLiteral(":/small/site.png"));
    default: return QIcon(QStringLiteral(":/small/bookmark.png"));
    }
}

// Walks up from item through its parents, so a node counts as inside its own subtree.
bool isInSubtree(const QTreeWidgetItem *item, const QTreeWidgetItem *root)
{
    for (const QTreeWidgetItem *p = item; p; p = p->parent())
        if (p == root)
            return true;
    return false;
}

} // namespace

TDataTreeItem::TDataTreeItem(int imageIndex) : m_imageIndex(imageIndex)
{
    setIcon(0, imageOf(imageIndex));
}

TDataTreeView::TDataTreeView(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    // The top folder stays open.
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        // Re-expanding inside the collapse signal keeps any parentless item, the top folder, open.
        if (!item->parent())
            item->setExpanded(true);
    });
}

bool TDataTreeView::CanDrag(const QTreeWidgetItem *source) const
{
    return source && source->parent();
}

bool TDataTreeView::MoveNode(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    // A target inside the source's subtree, the source itself included, is refused, since the
    // subtree would be attached into itself; a null target is a drop beside the nodes.
    if (!CanDrag(source) || !target || isInSubtree(target, source))
        return false;
    // Blocked signals hide the moment when the item is out of the tree and the current item has
    // moved; the blocker lifts at return.
    const QSignalBlocker blocker(this);
    QTreeWidgetItem *from = source->parent();
    // Taking the item out can move the current item elsewhere, so whether it was current is noted
    // first and restored afterwards.
    const bool wasCurrent = currentItem() == source;
    from->takeChild(from->indexOfChild(source));
    if (node(target)->IsFolder()) {
        target->addChild(source);
        target->setExpanded(true);
    } else {
        // The target's index is read after the source was taken out, so a move down among the same
        // siblings still lands just before the target.
        QTreeWidgetItem *parent = target->parent();
        parent->insertChild(parent->indexOfChild(target), source);
    }
    if (wasCurrent) {
        setCurrentItem(source);
        source->setSelected(true);
    }
    return true;
}

QString TDataTreeView::NodeMimeType()
{
    return QStringLiteral("application/x-umamiledger-tree-node");
}

QByteArray TDataTreeView::DragSourceId() const
{
    return QByteArray::number(quintptr(this), 16);
}

QStringList TDataTreeView::mimeTypes() const
{
    return {NodeMimeType()};
}

// The dragged items are not encoded; the payload names only the source view, and the drop moves
// currentItem().
QMimeData *TDataTreeView::mimeData(const QList<QTreeWidgetItem *> &) const
{
    auto *mime = new QMimeData;
    mime->setData(NodeMimeType(), DragSourceId());
    return mime;
}

bool TDataTreeView::isOwnDrag(const QMimeData *mime) const
{
    return mime && mime->data(NodeMimeType()) == DragSourceId();
}

void TDataTreeView::startDrag(Qt::DropActions supportedActions)
{
    if (!CanDrag(currentItem()))
        return;
    QTreeWidget::startDrag(supportedActions);
}

void TDataTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOwnDrag(event->mimeData()) || !CanDrag(currentItem())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TDataTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The view scrolls and shows where the node would go; the rules decide.
    QTreeWidget::dragMoveEvent(event);
    if (!isOwnDrag(event->mimeData()) || !CanDrag(currentItem()))
        event->ignore();
}

void TDataTreeView::dropEvent(QDropEvent *event)
{
    // The view never moves rows itself: the move is done here by the rules.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (!isOwnDrag(event->mimeData()))
        return;
    // itemAt gives null beside the nodes, so MoveNode returns false and nothing changes.
    MoveNode(currentItem(), itemAt(event->position().toPoint()));
}
