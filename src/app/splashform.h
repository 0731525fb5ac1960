#pragma once

#include <QWidget>

// Borderless start-up picture with the version label in its corner.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *parent = nullptr);
    QString labelText() const;
    // How far the recipes are read, "n / N", while that takes a while.
    void setProgress(qsizetype done, qsizetype total);
    QString progressText() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_label;
    QString m_progress;
};
