#pragma once

#include <QLabel>
#include <QWidget>

class QVBoxLayout;

// The small "×" box in a side panel's title bar.
class TCloseBox : public QLabel {
    Q_OBJECT
public:
    explicit TCloseBox(QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// A panel beside the recipe list: a title bar with a caption and a close
// box, and the panel's content below it.
class TSidePanel : public QWidget {
    Q_OBJECT
public:
    TSidePanel(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QLabel *titleBar() const { return m_title; }
    TCloseBox *closeBox() const { return m_close; }
    void setContent(QWidget *content);
    QSize sizeHint() const override;
    void setPreferredWidth(int width) { m_preferredWidth = width; }

Q_SIGNALS:
    void closeRequested();

private:
    QLabel *m_title;
    TCloseBox *m_close;
    QVBoxLayout *m_layout;
    int m_preferredWidth = 130;
};
