#pragma once

#include <QTreeWidget>

// The pictures that tell a node's kind; every operation decides the kind by
// this number.
enum TNodeImage { FolderImage = 10, BookmarkImage = 11, SiteImage = 12 };

// A node of a folder tree. It owns what it carries; deleting it releases
// that and its whole subtree.
class TDataTreeItem : public QTreeWidgetItem {
public:
    explicit TDataTreeItem(int imageIndex);
    int ImageIndex() const { return m_imageIndex; }
    bool IsFolder() const { return m_imageIndex == FolderImage; }

private:
    int m_imageIndex;
};

template <class Data>
class TDataNodeItem : public TDataTreeItem {
public:
    TDataNodeItem(int imageIndex, const Data &data) : TDataTreeItem(imageIndex), data(data)
    {
        setText(0, data.Title);
    }
    Data data;
};

// A tree of folders and leaves with one top folder that cannot be collapsed
// or dragged. A dragged node dropped on a folder becomes its last child,
// dropped on a leaf it goes just before it; a drop beside the nodes or into
// the node's own subtree changes nothing.
class TDataTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TDataTreeView(QWidget *parent = nullptr);

    static TDataTreeItem *node(QTreeWidgetItem *item) { return static_cast<TDataTreeItem *>(item); }
    TDataTreeItem *selectedNode() const { return node(currentItem()); }
    TDataTreeItem *topNode() const { return node(topLevelItem(0)); }

    // Whether the node may be dragged at all.
    bool CanDrag(const QTreeWidgetItem *source) const;
    // Moves the node by the drop rules onto the target (none: nowhere).
    // True when it moved. The selection stays on the moved node.
    bool MoveNode(QTreeWidgetItem *source, QTreeWidgetItem *target);

    // What a drag out of this view carries: the view itself, so that a drop
    // is taken only from the same tree.
    static QString NodeMimeType();
    QByteArray DragSourceId() const;

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    bool isOwnDrag(const QMimeData *mime) const;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
