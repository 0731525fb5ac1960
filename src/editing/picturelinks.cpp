/*
 * Links words in the two recipe panes to JPEG pictures kept in a link folder tied to the selected
 * recipe folder. MarkAllLinks reads the link files and underlines every matching word in blue,
 * recording the marks in fPicLink1 for the ingredients pane and fPicLink2 for the method pane. An
 * event filter on both viewports turns a hover over a mark into a hand cursor and a thumbnail, and
 * stores the picture's path in fLinkPicFilePath; a later press opens the full picture from that
 * path. Context-menu commands add a link from a file or from the clipboard and delete one link or
 * all of them. The delete submenu is rebuilt each time it opens, and its actions index into
 * fLinkMenuList.
 */
#include "editing/picturelinks.h"

#include "base/messages.h"
#include "base/options.h"
#include "base/picture.h"
#include "editing/linkforms.h"
#include "editing/linkstore.h"
#include "recipe/recipehost.h"
#include "recipe/recipepanes.h"
#include "store/recipefiles.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QString kLinkFilter = QStringLiteral("すべてのファイル (*.jpg *.jpeg);;JPEG イメージファイル (*.jpg);;"
                                           "JPEG イメージファイル (*.jpeg)");

bool clipboardHasPicture()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// Whether every character of [from, to) is underlined already.
bool allUnderlined(QTextDocument *doc, int from, int to)
{
    // An empty range counts as underlined, because every fragment is then skipped.
    QTextBlock block = doc->findBlock(from);
    while (block.isValid() && block.position() < to) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int start = f.position(), end = f.position() + f.length();
            // Fragments that lie outside the range or only touch its edge are skipped.
            if (end <= from || start >= to)
                continue;
            if (!f.charFormat().fontUnderline())
                return false;
        }
        block = block.next();
    }
    return true;
}

} // namespace

TPictureLinks::TPictureLinks(TRecipeHost &host, QMenu *paneMenu, QObject *parent)
    : QObject(parent), m_host(host), m_panes(host.panes()), m_paneMenu(paneMenu)
{
    LinkThumbnailForm = new TLinkThumbnailForm(host.hostWindow());
    LinkPictureForm = new TLinkPictureForm(host.hostWindow());

    for (QTextEdit *pane : {m_panes->memFoodstuff, m_panes->MemoHow}) {
        // Mouse tracking makes the viewport send moves with no button held, which the hover
        // thumbnail needs.
        pane->viewport()->setMouseTracking(true);
        // The filter sits on the viewports because they, not the text edits, receive the mouse
        // events.
        pane->viewport()->installEventFilter(this);
    }

    if (m_paneMenu) {
        // The submenus are found by object name; a submenu that is not found leaves its pointer
        // null, and the null checks below allow for that.
        m_linkMenu = m_paneMenu->findChild<QMenu *>(QStringLiteral("miLinkPicture"));
        m_deleteMenu = m_paneMenu->findChild<QMenu *>(QStringLiteral("miLinkDelete"));
        connect(m_paneMenu, &QMenu::aboutToShow, this, &TPictureLinks::REPopupMenuPopup);
    }
    if (m_linkMenu)
        connect(m_linkMenu, &QMenu::aboutToShow, this, &TPictureLinks::N38Click);
    if (m_deleteMenu)
        connect(m_deleteMenu, &QMenu::aboutToShow, this, &TPictureLinks::N41Click);

    host.SetCommand(QStringLiteral("miLinkFromFile"), [this] { N39Click(); });
    host.SetCommand(QStringLiteral("miLinkFromClipboard"), [this] { Paste1Click(); });
    host.SetCommand(QStringLiteral("miLinkDeleteAll"), [this] { N40Click(); });
}

QTextEdit *TPictureLinks::menuPane() const
{
    return m_paneMenu ? qobject_cast<QTextEdit *>(m_paneMenu->property("pane").value<QObject *>()) : nullptr;
}

QString TPictureLinks::selectedLinkName() const
{
    QTextEdit *pane = menuPane();
    if (!pane)
        return QString();
    const QString selection = pane->textCursor().selectedText();
    return LinkStore::IsLinkable(selection) ? LinkStore::NameOf(selection) : QString();
}

void TPictureLinks::N38Click()
{
    if (QAction *paste = m_host.action(QStringLiteral("miLinkFromClipboard")))
        paste->setEnabled(clipboardHasPicture());
}

void TPictureLinks::REPopupMenuPopup()
{
    const bool linkable = !selectedLinkName().isEmpty();
    if (m_linkMenu)
        m_linkMenu->menuAction()->setEnabled(linkable);
    const bool haveLinks = LinkStore::FolderExists(m_panes->pSelectedFolderPath);
    if (m_deleteMenu)
        m_deleteMenu->menuAction()->setEnabled(haveLinks);
    if (QAction *all = m_host.action(QStringLiteral("miLinkDeleteAll")))
        all->setEnabled(haveLinks);
}

void TPictureLinks::MarkLinks(QTextEdit *Editor, TMarks &Marks, const QString &Name)
{
    QTextDocument *doc = Editor->document();
    // The search runs on the pane's plain text, so mark positions are character positions in the
    // document.
    const TMarks found = LinkStore::FindMarks(TRecipePanes::PaneText(Editor), Name);
    if (!found.isEmpty()) {
        // Marking is part of showing the recipe, nothing to undo.
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        QTextCharFormat link;
        link.setForeground(QColor(0, 0, 255));
        link.setFontUnderline(true);
        link.setFontWeight(QFont::Normal);
        link.setFontItalic(false);
        link.setFontStrikeOut(false);
        for (const TMark &m : found) {
            // Words that are already underlined keep their format, but their marks are still
            // recorded.
            if (!allUnderlined(doc, m.FromPos, m.ToPos)) {
                cursor.setPosition(m.FromPos);
                cursor.setPosition(m.ToPos, QTextCursor::KeepAnchor);
                cursor.mergeCharFormat(link);
            }
            // Marks are appended, so the list has to be cleared before a fresh recipe is marked,
            // as MarkAllLinks does.
            Marks.append(m);
        }
        cursor.endEditBlock();
        doc->setUndoRedoEnabled(undo);
    }
    // Typing goes on at the end in plain black.
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    Editor->setTextCursor(end);
    QTextCharFormat plain;
    plain.setForeground(QColor(0, 0, 0));
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    plain.setFontStrikeOut(false);
    // A font sized in pixels reports a point size of -1, so the size is set only when it is
    // positive.
    if (Editor->font().pointSizeF() > 0)
        plain.setFontPointSize(Editor->font().pointSizeF());
    Editor->setCurrentCharFormat(plain);
}

void TPictureLinks::MarkAllLinks(const QString &recipeDir)
{
    if (!m_host.options().m_USE_LINK_FUNCTION || !LinkStore::FolderExists(recipeDir))
        return;
    // Both lists are cleared once, before the loop, so the marks of every link file build up in
    // them.
    m_panes->fPicLink1.clear();
    m_panes->fPicLink2.clear();
    const QStringList files = LinkStore::LinkFiles(LinkStore::FolderOf(recipeDir));
    for (const QString &file : files) {
        const QString name = LinkStore::NameOfFile(file);
        if (name.isEmpty())
            continue;
        MarkLinks(m_panes->memFoodstuff, m_panes->fPicLink1, name);
        MarkLinks(m_panes->MemoHow, m_panes->fPicLink2, name);
    }
}

QString TPictureLinks::ensureFolder()
{
    const QString folder = LinkStore::FolderOf(m_panes->pSelectedFolderPath);
    // mkdir creates only the last level, so the folder above it must already exist.
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
        Messages::Error(m_host.hostWindow(), QStringLiteral("フォルダの作成に失敗しました.\r\nFolderPath=") + folder);
        return QString();
    }
    return folder;
}

QString TPictureLinks::linkPath(const QString &folder, const QString &name) const
{
    // An existing link of that name keeps its spelling (Windows names ignore case).
    const QString file = name + QStringLiteral(".jpg");
    // FindFileNoCase gives an empty string when no such file exists, and a new path is then built.
    const QString existing = FindFileNoCase(folder, file);
    return existing.isEmpty() ? JoinPath(folder, file) : existing;
}

void TPictureLinks::N39Click()
{
    const QString name = selectedLinkName();
    if (name.isEmpty() || m_panes->pSelectedFolderPath.isEmpty())
        return;
    const QString source = QFileDialog::getOpenFileName(m_host.hostWindow(), QString(), QString(), kLinkFilter);
    if (source.isEmpty())
        return;
    const QString folder = ensureFolder();
    if (folder.isEmpty())
        return;
    const QString target = linkPath(folder, name);
    QFile in(source);
    bool ok = in.open(QIODevice::ReadOnly);
    if (ok) {
        const QByteArray bytes = in.readAll();
        // A read error counts as a failure just as a failed write does; either one shows the
        // message with both paths.
        ok = in.error() == QFileDevice::NoError && LinkStore::WritePicture(target, bytes);
    }
    if (!ok)
        Messages::Error(m_host.hostWindow(), QStringLiteral("ファイルのコピーに失敗しました.\r\nFromFilePath=") + source
                                                 + QStringLiteral("\r\nToFilePath=") + target);
}

void TPictureLinks::Paste1Click()
{
    const QString name = selectedLinkName();
    if (name.isEmpty() || m_panes->pSelectedFolderPath.isEmpty() || !clipboardHasPicture())
        return;
    const QImage image = QApplication::clipboard()->image();
    if (image.isNull())
        return;
    const QString folder = ensureFolder();
    if (folder.isEmpty())
        return;
    const QString target = linkPath(folder, name);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The JPEG is encoded into memory first and handed to WritePicture in one piece.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    if (!writer.write(OnWhite(image)) || !LinkStore::WritePicture(target, bytes))
        Messages::Error(m_host.hostWindow(), QStringLiteral("Save Error. Msg=") + target);
}

void TPictureLinks::N40Click()
{
    if (Messages::ConfirmYesNo(m_host.hostWindow(), QStringLiteral("すべてのリンクを削除してもよろしいですか？"))
        != Messages::Yes)
        return;
    if (LinkStore::FolderExists(m_panes->pSelectedFolderPath))
        LinkStore::RemoveAll(LinkStore::FolderOf(m_panes->pSelectedFolderPath));
}

void TPictureLinks::N41Click()
{
    if (!m_deleteMenu)
        return;
    // The submenu is rebuilt from the folder each time it opens, so it lists the links on disk at
    // that moment.
    m_deleteMenu->clear();
    fLinkMenuList.clear();
    if (!LinkStore::FolderExists(m_panes->pSelectedFolderPath))
        return;
    fLinkMenuList = LinkStore::LinkFiles(LinkStore::FolderOf(m_panes->pSelectedFolderPath));
    for (int i = 0; i < fLinkMenuList.size(); ++i) {
        QString caption = LinkStore::NameOfFile(fLinkMenuList.at(i));
        // A single & would be read as a mnemonic marker; doubling it shows the character itself.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = m_deleteMenu->addAction(caption);
        item->setData(i);
        // Each action captures its index into fLinkMenuList, which holds until the next rebuild.
        connect(item, &QAction::triggered, this, [this, i] { LinkDeleteClick(i); });
    }
}

void TPictureLinks::LinkDeleteClick(int index)
{
    // The index is checked against the current list, which may have been rebuilt or cleared since
    // the action was made.
    if (index < 0 || index >= fLinkMenuList.size())
        return;
    const QString path = fLinkMenuList.at(index);
    const QString name = LinkStore::NameOfFile(path);
    if (Messages::ConfirmYesNo(m_host.hostWindow(),
                               QStringLiteral("「") + name + QStringLiteral("」のリンクを削除してもよろしいですか？"))
        == Messages::Yes)
        LinkStore::RemoveLink(path);
    // This runs whether or not the deletion was confirmed.
    LinkStore::RemoveFolderIfEmpty(QFileInfo(path).absolutePath());
}

// cursorForPosition returns the nearest gap between characters. A pointer on the right half of
// character 5 gets gap 6, whose x lies right of the pointer, so the index steps back to 5. On the
// left half, gap 5 comes back and is kept. At the start of a block there is no step back, so the
// index never falls into the previous line.
int TPictureLinks::CharIndexAt(QTextEdit *editor, const QPoint &pos)
{
    const QTextCursor cursor = editor->cursorForPosition(pos);
    int index = cursor.position();
    // The nearest gap lies right of the character when the point is on its right half.
    if (pos.x() < editor->cursorRect(cursor).x() && cursor.positionInBlock() > 0)
        --index;
    return index;
}

void TPictureLinks::memFoodstuffMouseMove(QTextEdit *editor, const QPoint &pos, Qt::MouseButtons buttons,
                                          const QPoint &globalPos)
{
    // Nothing changes while the left button is held, as during a drag selection.
    if (buttons & Qt::LeftButton)
        return;
    // The tag tells LinkStore::Contains which pane's marks are tested: 1 for ingredients, 2 for
    // the method.
    const int tag = editor == m_panes->memFoodstuff ? 1 : 2;
    const TMarks &marks = tag == 1 ? m_panes->fPicLink1 : m_panes->fPicLink2;
    const int index = CharIndexAt(editor, pos);
    const TMark *hit = nullptr;
    for (const TMark &m : marks) {
        if (LinkStore::Contains(m, index, tag)) {
            hit = &m;
            break;
        }
    }
    // Away from a link the thumbnail is hidden and the stored path is cleared, so a press opens
    // nothing; the cursor goes back to the pane's usual shape.
    if (!hit) {
        if (LinkThumbnailForm->isVisible())
            LinkThumbnailForm->hide();
        fLinkPicFilePath.clear();
        editor->viewport()->setCursor(editor->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
        return;
    }
    editor->viewport()->setCursor(Qt::PointingHandCursor);
    // No thumbnail appears over a selection, when the option is off, or while one is already
    // showing, so it stays where it first appeared until the pointer leaves the link.
    if (editor->textCursor().hasSelection() || !m_host.options().m_USE_LINK_THUMBNAIL
        || LinkThumbnailForm->isVisible())
        return;
    // The path is stored even when the file is missing; memFoodstuffMouseDown checks again that it
    // is a file.
    fLinkPicFilePath = linkPath(LinkStore::FolderOf(m_panes->pSelectedFolderPath), hit->FileName);
    if (QFileInfo(fLinkPicFilePath).isFile() && !LinkPictureForm->isVisible()) {
        LinkThumbnailForm->loadPicture(fLinkPicFilePath);
        LinkThumbnailForm->move(globalPos + QPoint(0, 10));
        LinkThumbnailForm->show();
    }
}

void TPictureLinks::memFoodstuffMouseDown(QTextEdit *editor)
{
    // The hand cursor set by the last move shows that the press is on a link; any button opens the
    // picture.
    if (editor->viewport()->cursor().shape() != Qt::PointingHandCursor || fLinkPicFilePath.isEmpty()
        || !QFileInfo(fLinkPicFilePath).isFile())
        return;
    LinkThumbnailForm->hide();
    LinkPictureForm->loadPicture(fLinkPicFilePath);
    LinkPictureForm->showPicture();
}

bool TPictureLinks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) {
        QTextEdit *editor = nullptr;
        if (watched == m_panes->memFoodstuff->viewport())
            editor = m_panes->memFoodstuff;
        else if (watched == m_panes->MemoHow->viewport())
            editor = m_panes->MemoHow;
        if (editor) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (event->type() == QEvent::MouseMove)
                memFoodstuffMouseMove(editor, mouse->position().toPoint(), mouse->buttons(),
                                      mouse->globalPosition().toPoint());
            else
                memFoodstuffMouseDown(editor);
        }
    }
    // Every event is passed on, so presses and moves still reach the text edit as usual.
    return QObject::eventFilter(watched, event);
}
