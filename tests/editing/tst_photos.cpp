// The recipe photo pane: loading, pasting, copying, removing and dropping
// pictures, each with the change mark.
#include "editfixture.h"

#include "editing/recipephotos.h"
#include "recipe/photoview.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

// The slots each build their own fixture, so none depends on another's state.
class TestPhotos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SetUpApplication(*qApp); }
    void loadPhotoFile_data();
    void loadPhotoFile();
    void loadThroughTheMenu();
    void unreadablePictureIsReported();
    void pasteCopyAndDelete();
    void pastedTransparencyLiesOnWhite();
    void dropTakesTheFirstFile();
    void menuFollowsTheOpenRecipe();
    void menuFromTheKeyboard();
};

void TestPhotos::loadPhotoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("loads");
    // Each row writes a real image of the type its suffix names. The PNG row is therefore a
    // readable picture, and it is still not loaded.
    QTest::newRow("jpg") << u"a.jpg"_qs << true;
    QTest::newRow("capital JPG") << u"b.JPG"_qs << true;
    QTest::newRow("jpeg") << u"c.jpeg"_qs << true;
    QTest::newRow("bitmap") << u"d.bmp"_qs << true;
    QTest::newRow("png loads nothing") << u"e.png"_qs << false;
}

void TestPhotos::loadPhotoFile()
{
    QFETCH(QString, name);
    QFETCH(bool, loads);
    EditFixture f([&](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs);
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString ext = QFileInfo(name).suffix().toLower();
        QVERIFY(image.save(folder.file(name), ext == u"bmp"_qs ? "BMP" : (ext == u"png"_qs ? "PNG" : "JPEG")));
    });
    f.select(0);
    TPhotoView *photo = f.panes()->Image1;
    QVERIFY(photo->isEmpty());
    // The file is loaded directly, without the file chooser.
    f.editing()->Photos->LoadPhotoFile(f.folder.file(name));
    QCOMPARE(!photo->isEmpty(), loads);
    if (loads)
        QCOMPARE(photo->image().size(), QSize(20, 10));
    // Marked as changed in every case, also when nothing was loaded.
    QVERIFY(f.panes()->IsChanged());
    // Saving writes the picture as a JPEG named 写真.jpg in the recipe's folder, so even the BMP row
    // reads back as a JPEG of the same size.
    if (loads) {
        QVERIFY(f.panes()->Save());
        QImage saved;
        QVERIFY(saved.loadFromData(TProgramFolder::readBytes(f.recipeDir(u"r"_qs) + u"写真.jpg"_qs), "JPEG"));
        QCOMPARE(saved.size(), QSize(20, 10));
    }
}

void TestPhotos::loadThroughTheMenu()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs);
        TProgramFolder::writeBytes(folder.file(u"p.jpg"_qs), jpegOf(Qt::blue, 33, 22));
    });
    f.select(0);
    // The chooser stub answers with the given path, counts how often it is shown and keeps the
    // filters it was offered.
    FileChooserAnswer chooser(f.folder.file(u"p.jpg"_qs));
    f.action(u"L1"_qs)->trigger();
    QCOMPARE(chooser.shown, 1);
    QCOMPARE(chooser.filters.size(), 4);
    // The first filter lists jpg, jpeg and bmp only, matching the rows that load in loadPhotoFile.
    QCOMPARE(chooser.filters.first(), u"すべてのファイル (*.jpg *.jpeg *.bmp)"_qs);
    QCOMPARE(f.panes()->Image1->image().size(), QSize(33, 22));
    QVERIFY(f.panes()->IsChanged());
}

void TestPhotos::unreadablePictureIsReported()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs);
        // Writing the photo straight into the recipe's folder makes the recipe open with a
        // picture.
        TProgramFolder::writeBytes(folder.cookDir() + u"/r/写真.jpg"_qs, jpegOf(Qt::green));
        TProgramFolder::writeBytes(folder.file(u"broken.jpg"_qs), "not a picture");
    });
    f.select(0);
    TMessageBoxAnswerer answers;
    f.editing()->Photos->LoadPhotoFile(f.folder.file(u"broken.jpg"_qs));
    QTRY_COMPARE(answers.texts.size(), 1);
    // The message names the file that failed.
    QVERIFY(answers.texts.first().contains(f.folder.file(u"broken.jpg"_qs)));
    // The old picture stays; the recipe counts as changed all the same.
    QVERIFY(!f.panes()->Image1->isEmpty());
    QVERIFY(f.panes()->IsChanged());
}

void TestPhotos::pasteCopyAndDelete()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs);
        TProgramFolder::writeBytes(folder.cookDir() + u"/r/写真.jpg"_qs, jpegOf(Qt::green, 40, 30));
    });
    f.select(0);
    TPhotoView *photo = f.panes()->Image1;

    // Text on the clipboard: nothing happens.
    QApplication::clipboard()->setText(u"text"_qs);
    f.action(u"Paste2"_qs)->trigger();
    QCOMPARE(photo->image().size(), QSize(40, 30));
    QVERIFY(!f.panes()->IsChanged());

    // Copying the photo puts it on the clipboard at full size and does not mark a change.
    f.action(u"C2"_qs)->trigger();
    QCOMPARE(QApplication::clipboard()->image().size(), QSize(40, 30));
    QVERIFY(!f.panes()->IsChanged());

    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    QApplication::clipboard()->setImage(picture);
    f.action(u"Paste2"_qs)->trigger();
    QCOMPARE(photo->image().size(), QSize(12, 8));
    QVERIFY(f.panes()->IsChanged());

    // The mark is cleared so that the change from removing the photo can be seen on its own.
    f.panes()->ClearChanged();
    TMessageBoxAnswerer answers;
    f.action(u"D1"_qs)->trigger();
    QVERIFY(photo->isEmpty());
    QVERIFY(f.panes()->IsChanged());
    QVERIFY(answers.texts.isEmpty()); // no question
    QVERIFY(f.panes()->Save());
    // After the removal, saving deletes the stored file.
    QVERIFY(!QFileInfo::exists(f.recipeDir(u"r"_qs) + u"写真.jpg"_qs));
}

void TestPhotos::pastedTransparencyLiesOnWhite()
{
    // JPEG has no transparency: a picture copied from a drawing program
    // keeps white where it was clear, not black.
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    // The left half, x 0 to 19, is clear and the right half opaque blue.
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 255, 255));
    QApplication::clipboard()->setImage(picture);
    f.action(u"Paste2"_qs)->trigger();
    QVERIFY(f.panes()->Save());
    QImage saved;
    QVERIFY(saved.loadFromData(TProgramFolder::readBytes(f.recipeDir(u"r"_qs) + u"写真.jpg"_qs), "JPEG"));
    // The samples sit 16 and 14 pixels from the edge at x 20, where JPEG smears colour. The limits
    // allow for JPEG's loss.
    const QColor clear = saved.pixelColor(4, 10);
    const QColor opaque = saved.pixelColor(34, 10);
    QVERIFY2(clear.red() > 240 && clear.green() > 240 && clear.blue() > 240, qPrintable(clear.name()));
    QVERIFY2(opaque.blue() > 200 && opaque.red() < 60, qPrintable(opaque.name()));
}

void TestPhotos::dropTakesTheFirstFile()
{
    EditFixture f([](TProgramFolder &folder) {
        folder.addRecipe(u"r"_qs);
        TProgramFolder::writeBytes(folder.file(u"first.jpg"_qs), jpegOf(Qt::blue, 21, 11));
        TProgramFolder::writeBytes(folder.file(u"second.jpg"_qs), jpegOf(Qt::red, 5, 5));
    });
    QWidget *target = f.panes()->PicturePanel;
    QVERIFY(target->acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(f.folder.file(u"first.jpg"_qs)), QUrl::fromLocalFile(f.folder.file(u"second.jpg"_qs))});
    const QPoint at = f.panes()->Image1->geometry().center();
    // The enter and drop events go straight to the panel, aimed at the photo's centre. The result
    // reports whether the enter event was accepted; only the drop with an open recipe must be
    // accepted.
    const auto drop = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        return enter.isAccepted();
    };
    // With no recipe open a drop does nothing.
    drop();
    QVERIFY(f.panes()->Image1->isEmpty());
    QVERIFY(!f.panes()->IsChanged());

    f.select(0);
    QVERIFY(drop());
    // 21 by 11 is the first file's size, so the second file is not used.
    QCOMPARE(f.panes()->Image1->image().size(), QSize(21, 11));
    QVERIFY(f.panes()->IsChanged());

    // Nor after the selection has gone.
    f.main()->SetCookItems(-1);
    QVERIFY(f.panes()->pSelectedFolderPath.isEmpty());
    f.panes()->ClearChanged();
    drop();
    QVERIFY(f.panes()->Image1->isEmpty());
    QVERIFY(!f.panes()->IsChanged());
}

void TestPhotos::menuFollowsTheOpenRecipe()
{
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    QStringList order;
    for (QAction *a : f.main()->PicturePopupMenu->actions())
        order << (a->isSeparator() ? u"-"_qs : a->text());
    QCOMPARE(order, (QStringList{u"画像読込み(&L)..."_qs, u"-"_qs, u"画像コピー(&C)"_qs, u"画像貼り付け(&P)"_qs, u"-"_qs,
                                 u"画像削除(&D)..."_qs}));
    // Before a recipe is open, copying the picture is already on while loading, pasting and
    // removing are off.
    QVERIFY(!f.action(u"L1"_qs)->isEnabled());
    QVERIFY(f.action(u"C2"_qs)->isEnabled());
    QVERIFY(!f.action(u"Paste2"_qs)->isEnabled());
    QVERIFY(!f.action(u"D1"_qs)->isEnabled());
    f.select(0);
    for (const QString &name : {u"L1"_qs, u"C2"_qs, u"Paste2"_qs, u"D1"_qs})
        QVERIFY(f.action(name)->isEnabled());
}

void TestPhotos::menuFromTheKeyboard()
{
    // The photo commands live only in the photo's menu: Tab must reach the
    // photo, and the menu key open its menu there.
    EditFixture f([](TProgramFolder &folder) { folder.addRecipe(u"r"_qs); });
    f.select(0);
    TPhotoView *photo = f.panes()->Image1;
    f.panes()->memFoodstuff->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(f.panes()->memFoodstuff->hasFocus());
    // Tab from the ingredients must land on the photo. QTRY waits because focus changes are
    // delivered through the event loop.
    QTest::keyClick(f.panes()->memFoodstuff, Qt::Key_Tab);
    QTRY_VERIFY(photo->hasFocus());
    // A keyboard-reason context event is what the menu key sends, so it tests the photo's own
    // handling of that key.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, photo->rect().center(), photo->mapToGlobal(photo->rect().center()));
    QApplication::sendEvent(photo, &key);
    QMenu *menu = f.main()->PicturePopupMenu;
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
