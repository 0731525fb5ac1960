#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class TCommandHost;

// "アイコン設定": the user's own recipe icons in the "Icon" folder. Adds a
// picture file as a 32x32 bitmap and deletes icon files; the icon lists
// follow at the next start of the program, which the dialog says on
// closing after a change.
class TIconManageForm : public QDialog {
    Q_OBJECT
public:
    TIconManageForm(TCommandHost &host, const QString &iconDir, QWidget *parent = nullptr);

    // The menu command: builds the cells and shows the dialog modally.
    void miIconManageClick();
    void MakeThumbnails();
    void FreeThumbnails();
    void ImgClick(int tag);
    void BitBtn1Click();  // 追加...
    void BitBtn2Click();  // 削除...

    // Asks for a picture file; empty when the user cancels. Tests answer it.
    std::function<QString(QWidget *parent)> pickPictureFile;

    int ThumbnailsCnt = 0;
    int SelectedIndex = -1;
    bool ChangeFlag = false;

    QScrollArea *ScrollBox1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Button1 = nullptr;

    static constexpr int ScrollBoxWidth = 241;

public Q_SLOTS:
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TCommandHost &m_host;
    QString m_iconDir;
    QWidget *m_canvas = nullptr;
};
