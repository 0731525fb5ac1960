#pragma once

#include "recipe/marks.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QMenu;
class QTextEdit;
class TLinkPictureForm;
class TLinkThumbnailForm;
class TRecipeHost;
class TRecipePanes;

// Pictures linked to words of the recipe texts: linking from a file or the
// clipboard, marking the linked words when a recipe opens, the thumbnail
// over a marked word, the picture window on a click and deleting links.
class TPictureLinks : public QObject {
    Q_OBJECT
public:
    // `paneMenu` is the context menu of the recipe panes with its link
    // entries; it remembers in its "pane" property where it was opened.
    TPictureLinks(TRecipeHost &host, QMenu *paneMenu, QObject *parent = nullptr);

    // Marks every occurrence of name in the editor blue and underlined (text
    // already underlined keeps its look) and records each in marks.
    static void MarkLinks(QTextEdit *Editor, TMarks &Marks, const QString &Name);
    // After a recipe's texts are in the panes: marks the words of all its links.
    void MarkAllLinks(const QString &recipeDir);

    // Menu commands.
    void N39Click();   // link a picture file to the selection
    void Paste1Click(); // link the clipboard picture to the selection
    void N40Click();   // delete all links
    void N41Click();   // builds the delete-one-link submenu
    void LinkDeleteClick(int index);

    // Mouse over and clicks on the ingredients and method panes.
    void memFoodstuffMouseMove(QTextEdit *editor, const QPoint &pos, Qt::MouseButtons buttons,
                               const QPoint &globalPos);
    void memFoodstuffMouseDown(QTextEdit *editor);

    QString fLinkPicFilePath;
    QStringList fLinkMenuList;
    TLinkThumbnailForm *LinkThumbnailForm = nullptr;
    TLinkPictureForm *LinkPictureForm = nullptr;

    // The character of the editor under a point of its viewport.
    static int CharIndexAt(QTextEdit *editor, const QPoint &pos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextEdit *menuPane() const;
    QString selectedLinkName() const;
    // The recipe's "LinkPic" folder, created when missing; empty (after the
    // message) when it cannot be made.
    QString ensureFolder();
    QString linkPath(const QString &folder, const QString &name) const;
    // Before the pane menu shows: which link entries it offers.
    void REPopupMenuPopup();
    // When the link submenu opens: the clipboard entry needs a picture.
    void N38Click();

    TRecipeHost &m_host;
    TRecipePanes *m_panes;
    QMenu *m_paneMenu;
    QMenu *m_linkMenu = nullptr;
    QMenu *m_deleteMenu = nullptr;
};
