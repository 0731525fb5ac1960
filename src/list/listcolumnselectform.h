#pragma once

#include "list/columnset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "詳細表示の設定[ﾚﾎﾟｰﾄ形式]": which columns the report view shows, in which
// order and how wide. Created once and refilled each time it is opened.
class TListColumnSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TListColumnSelectForm(QWidget *parent = nullptr);

    // One check-box row per entry: caption, check state = Use, the width
    // carried along unseen.
    void SetColumns(const TColumnDatas &columns);
    // The rows as they stand, in the dialog's order.
    TColumnDatas Columns() const;

    void FormShow();
    void ListView1SelectItem();
    void Edit1Exit();
    void Button1Click(); // 上へ
    void Button2Click(); // 下へ
    void Button3Click(); // 表示
    void Button4Click(); // 非表示
    void Button5Click(); // 初期設定
    void BitBtn1Click(); // O K

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QListWidget *ListView1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedRow() const;
    void moveSelected(int by);
    void setSelectedChecked(bool on);
    void clearWidthField();
};
