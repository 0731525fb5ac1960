#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <functional>

class QTimer;

// The black strip under the recipe list where usage hints scroll by.
class THintTicker : public QWidget {
    Q_OBJECT
public:
    explicit THintTicker(QWidget *parent = nullptr);

    static const QStringList &hints();

    // One step of the 35 ms timer (public so that tests can drive it).
    void tick();
    QString text() const { return m_text; }
    int x() const { return m_x; }
    void setRandom(std::function<int(int)> random) { m_random = std::move(random); }
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    QString m_text;
    int m_x = 0;
    QFont m_font;
    std::function<int(int)> m_random;
};
