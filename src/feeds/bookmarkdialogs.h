#pragma once

#include <QDialog>
#include <QPixmap>
#include <functional>

class QLineEdit;
class QPushButton;

// The background both input dialogs tile: the main window's small picture.
using TBackImageSource = std::function<QPixmap()>;

// A dialog with a fixed border and the tiled background.
class TTiledDialog : public QDialog {
    Q_OBJECT
public:
    TTiledDialog(TBackImageSource backImage, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TBackImageSource m_backImage;
};

// Asks a folder name. "O K" refuses an empty name and the characters the
// data files cannot hold; the caller sets the caption.
class TBookMarkFolderForm : public TTiledDialog {
    Q_OBJECT
public:
    explicit TBookMarkFolderForm(TBackImageSource backImage = {}, QWidget *parent = nullptr);

    // Opens modally with the caption and the name; true on OK.
    bool Ask(const QString &caption, const QString &name);
    QString name() const;

    void BitBtn1Click();

    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};

// Asks a title and an address. "O K" refuses an empty title, a double
// quote in either field and an address that fails ContainsURL.
class TBookMarkItemForm : public TTiledDialog {
    Q_OBJECT
public:
    explicit TBookMarkItemForm(TBackImageSource backImage = {}, QWidget *parent = nullptr);

    bool Ask(const QString &caption, const QString &title, const QString &url);
    QString title() const;
    QString url() const;

    void BitBtn1Click();

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};
