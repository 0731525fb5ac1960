#pragma once

#include <QObject>

class QMenu;
class TRecipeHost;
class TRecipePanes;

// The recipe photo pane: loading a picture file, pasting and copying
// through the clipboard, removing the photo and taking files dropped from
// the file manager.
class TRecipePhotos : public QObject {
    Q_OBJECT
public:
    static const QString PictureFilter;

    TRecipePhotos(TRecipeHost &host, QObject *parent = nullptr);

    // Shows a JPEG or bitmap file in the pane; any other file loads nothing.
    // The recipe is marked as changed in every case.
    void LoadPhotoFile(const QString &Path);

    void L1Click();
    void C2Click();
    void Paste2Click();
    void D1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TRecipeHost &m_host;
    TRecipePanes *m_panes;
    // Compared, never called: the filter also sees the pane's last events
    // while the panes are being destroyed.
    QObject *m_picturePanel;
};
