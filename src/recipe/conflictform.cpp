/*
 * Builds a modal dialog that shows a recipe file and the conflict copy a sync tool left beside it.
 * The two appear side by side, each with its name, modification time, size and contents, and the
 * user picks the one to keep. The constructor lays out both sides through makeSide and adds three
 * buttons. A keep button stores its choice in m_choice and accepts. Later rejects and leaves the
 * choice at Later, so the caller reads choice() after the dialog closes.
 */
#include "recipe/conflictform.h"

#include "base/textcodec.h"
#include "store/recipefiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Enough to compare two versions; a larger file is cut.
constexpr qint64 MaxShownBytes = 4 * 1024 * 1024;

} // namespace

TConflictForm::TConflictForm(const QString &recipeDir, const TConflictCopy &copy, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConflictForm"));
    setWindowTitle(QStringLiteral("同期の競合"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("同期ツールが「%1」の競合コピーを残しました。"
                                            "残す方を選んでください。もう一方はごみ箱に移動します。")
                                 .arg(copy.fixedName),
                             this);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    // The fixed name is looked up without regard to case, so a file on disk whose letters differ
    // in case is still shown; if nothing matches, the plain joined path is used.
    QString fixedPath = FindFileNoCase(recipeDir, copy.fixedName);
    if (fixedPath.isEmpty())
        fixedPath = JoinPath(recipeDir, copy.fixedName);
    auto *sides = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->addWidget(makeSide(copy.fixedName, fixedPath), 1);
    right->addWidget(makeSide(copy.copyName, JoinPath(recipeDir, copy.copyName)), 1);
    // The mnemonics give Alt+L and Alt+R to the left and right buttons; since both show the same
    // text, each accessible name says which file it keeps.
    btnKeepFixed = new QPushButton(QStringLiteral("こちらを残す(&L)"), this);
    btnKeepFixed->setObjectName(QStringLiteral("btnKeepFixed"));
    btnKeepFixed->setAccessibleName(QStringLiteral("「%1」を残す").arg(copy.fixedName));
    btnKeepCopy = new QPushButton(QStringLiteral("こちらを残す(&R)"), this);
    btnKeepCopy->setObjectName(QStringLiteral("btnKeepCopy"));
    btnKeepCopy->setAccessibleName(QStringLiteral("「%1」を残す").arg(copy.copyName));
    left->addWidget(btnKeepFixed);
    right->addWidget(btnKeepCopy);
    sides->addLayout(left, 1);
    sides->addLayout(right, 1);
    layout->addLayout(sides, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnLater = new QPushButton(QStringLiteral("後で"), this);
    btnLater->setObjectName(QStringLiteral("btnLater"));
    bottom->addWidget(btnLater);
    layout->addLayout(bottom);

    // The choice is stored before accept(), so it is already set when exec() returns.
    connect(btnKeepFixed, &QPushButton::clicked, this, [this] {
        m_choice = KeepFixed;
        accept();
    });
    connect(btnKeepCopy, &QPushButton::clicked, this, [this] {
        m_choice = KeepCopy;
        accept();
    });
    connect(btnLater, &QPushButton::clicked, this, &QDialog::reject);
    // With Later as the default button, Return closes the dialog without keeping either version.
    btnLater->setDefault(true);
    resize(760, 480);
}

QWidget *TConflictForm::makeSide(const QString &caption, const QString &path)
{
    auto *box = new QWidget(this);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    // For a missing file, QFileInfo reports size 0 and an invalid time that formats as empty text,
    // and the read below is skipped, so that side shows empty contents.
    const QFileInfo info(path);
    auto *title = new QLabel(QStringLiteral("%1\n%2  %3 バイト")
                                 .arg(caption, info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
                                 .arg(info.size()),
                             box);
    title->setTextFormat(Qt::PlainText);
    v->addWidget(title);
    QByteArray bytes;
    QFile f(path);
    if (info.isFile() && f.open(QIODevice::ReadOnly))
        bytes = f.read(MaxShownBytes);
    const QString suffix = info.suffix().toLower();
    // Only these suffixes, compared in lower case, are shown as pictures; every other file,
    // including one with no suffix, is shown as text.
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"bmp") {
        auto *picture = new QLabel(box);
        picture->setAlignment(Qt::AlignCenter);
        picture->setAccessibleName(caption);
        QImage image;
        if (image.loadFromData(bytes))
            picture->setPixmap(QPixmap::fromImage(image.scaled(340, 340, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        else
            picture->setText(QStringLiteral("画像を読み込めません。"));
        v->addWidget(picture, 1);
    } else {
        auto *text = new QPlainTextEdit(box);
        text->setReadOnly(true);
        text->setAccessibleName(caption);
        // The bytes are decoded by TextCodec::decode and passed through toEditorText before being
        // shown.
        text->setPlainText(TextCodec::toEditorText(TextCodec::decode(bytes).text));
        v->addWidget(text, 1);
    }
    return box;
}
