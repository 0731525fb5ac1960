#pragma once

#include <QImage>
#include <QWidget>

// The hand-drawn memo (`imgDraw`): a white bitmap of its own size that the
// memo tools draw on.
class TMemoCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TMemoCanvas(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // For the drawing tools; they call update() when done.
    QImage &bitmap() { return m_image; }
    // A new white canvas of the given size.
    void reset(int width, int height);
    // Takes a bitmap at its own size.
    bool loadBitmap(const QString &path, QString *error);
    bool saveBitmap(const QString &path, QString *error) const;
    // The canvas as the bytes of a Windows bitmap file.
    bool toBitmap(QByteArray *bytes, QString *error) const;
    QSize sizeHint() const override { return m_image.size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};
