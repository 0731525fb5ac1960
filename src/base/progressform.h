#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;
class QTimer;

// Small borderless "busy" window shown around long work on the UI thread:
// callers set the label, show it, let it paint, work, and close it.
class TProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);

    void setLabel(const QString &text);
    QString label() const;
    // How far long work is, "n / N" under the label, until the window
    // closes or gets a new label.
    void setProgress(qsizetype done, qsizetype total);
    QString progressText() const;
    // A "キャンセル" button under the label, for work that can be stopped
    // (a download); gone again with the next label.
    void setCancelable(bool cancelable);
    QAbstractButton *cancelButton() const;
    // Centres on the owner window, shows without modality and paints at once.
    void showOver(QWidget *owner);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int CountHeight = 15;
    static constexpr int CancelHeight = 26;
    void clearProgress();
    void fitSize();
    QLabel *m_label;
    QLabel *m_count;
    QPushButton *m_cancel;
    QWidget *m_animation;
    QTimer *m_timer;
    QList<QPixmap> m_frames;
    int m_frame = 0;
    friend class TProgressAnimation;
};

// Shows the shared progress window for the lifetime of the object.
class TProgressScope {
public:
    TProgressScope(TProgressForm *form, QWidget *owner, const QString &label, bool cancelable = false);
    ~TProgressScope();
    TProgressScope(const TProgressScope &) = delete;
    TProgressScope &operator=(const TProgressScope &) = delete;

private:
    TProgressForm *m_form;
};
