#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCommandHost;

// "計算": body-mass index and basal metabolism on one page, unit
// conversion of length, weight and volume on the other. Not modal; its
// inputs and results stay while the program runs.
class TCalcForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcForm(TCommandHost &host, QWidget *parent = nullptr);

    void miCalcClick();
    void BitBtn6Click();          // 計 算
    void ConvertRow(int row);     // 変 換 of row 0 (length), 1 (weight), 2 (volume)
    void RowChanged(int row);     // its button becomes the default one

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit19 = nullptr;  // age
    QLineEdit *Edit20 = nullptr;  // height, cm
    QLineEdit *Edit21 = nullptr;  // weight, kg
    QRadioButton *rbMale = nullptr;
    QRadioButton *rbFemale = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QLineEdit *Edit22 = nullptr;  // ideal weight
    QLineEdit *Edit34 = nullptr;  // BMI
    QLineEdit *Edit35 = nullptr;  // BMI class
    QLineEdit *Edit36 = nullptr;  // basal metabolism
    QLineEdit *Edit23 = nullptr;  // intake

    struct Row {
        QLineEdit *value = nullptr;
        QComboBox *from = nullptr;
        QComboBox *to = nullptr;
        QPushButton *button = nullptr;
        QLineEdit *result = nullptr;
    };
    Row Rows[3];
    QPushButton *BitBtn1 = nullptr;  // 閉じる

private:
    QWidget *buildBodyPage();
    QWidget *buildUnitPage();
    void followPage();

    TCommandHost &m_host;
    QWidget *m_strip = nullptr;
    int m_rowDefault = -1;
};
