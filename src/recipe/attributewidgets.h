#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QPixmap>

class QLabel;

// One rating star. Its Tag is its state: 1 lit, -1 unlit. A click or Space
// (when it has the focus) activates it; Return is left to the dialog's
// default button. It is a check box to assistive tools: checked when lit,
// and pressing it there is a click.
class TStarImage : public QAbstractButton {
    Q_OBJECT
public:
    explicit TStarImage(QWidget *parent = nullptr);
    int Tag() const { return m_tag; }
    void setTag(int tag);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The row decides which stars are lit; a click alone changes nothing.
    void nextCheckState() override {}
    // A tool that toggles the check box asks for what a click does.
    void checkStateSet() override;

private:
    int m_tag = -1;
    bool m_settingTag = false;
};

// A row of five stars in a frame; the lit stars are always the leftmost.
// The accessible names are "<caption> 1" to "<caption> 5".
class TStarRow : public QFrame {
    Q_OBJECT
public:
    // `names` gives the object names of the five stars, left to right.
    TStarRow(const QString &caption, const QStringList &names, QWidget *parent = nullptr);

    // Number of lit stars, 0 to 5.
    int Rating() const;
    // Lights the first n (none for n <= 0, all five for n >= 5).
    void SetRating(int n);
    // A click on star k (1 to 5): all unlit, then 1 to k lit.
    void StarClick(int k);
    TStarImage *star(int k) const { return m_stars[k - 1]; }

private:
    TStarImage *m_stars[5] = {};
};

// The icon frame: 34 by 34, white, sunken, holding the 32 by 32 icon, with
// the chosen icon's index kept as text ("-1" for none). A click or Space
// opens the picker through activated().
class TIconBox : public QFrame {
    Q_OBJECT
public:
    explicit TIconBox(QWidget *parent = nullptr);

    void setIcon(const QPixmap &picture, const QString &indexText);
    void clearIcon(); // no picture, "-1"
    QString IndexText() const { return m_indexText; }
    QLabel *picture() const { return m_picture; }

Q_SIGNALS:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_picture;
    QString m_indexText = QStringLiteral("-1");
};
