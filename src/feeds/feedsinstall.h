#pragma once

class QMenu;
class QWidget;
class TBookMarkForm;
class TRecipeHost;
class TRSSPage;

// Puts the feed reader on the (empty) page of the tab "RSS" and loads
// "RSS.dat"; a damaged file gives the start-up error. The tree is written
// back by WriteRSSStore at the end of the program.
TRSSPage *InstallRSSPage(TRecipeHost &host, QWidget *page);
void WriteRSSStore(TRecipeHost &host, TRSSPage *rss);

// Creates the bookmark editor, which loads "Bookmark.dat" (a damaged file
// gives the start-up error), and fills the menu "ブックマーク" from it each
// time it opens. WriteBookmarkStore writes the file at the end.
TBookMarkForm *InstallBookmarks(TRecipeHost &host, QMenu *bookmarkMenu);
void WriteBookmarkStore(TRecipeHost &host, TBookMarkForm *editor);
