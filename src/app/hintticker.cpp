/*
 * Scrolls one usage hint at a time across a fixed 170×26 black strip. A 35 ms timer, running only
 * between start() and stop(), moves the text one pixel left per tick, and paintEvent draws it in
 * white at that offset. Once the text has fully left the strip, it restarts at the right edge with
 * a hint picked through m_random, which setRandom can replace.
 */
#include "app/hintticker.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>

THintTicker::THintTicker(QWidget *parent)
    : QWidget(parent), m_timer(new QTimer(this)), m_text(QStringLiteral("■使用上のヒント■")),
      m_font(QStringLiteral("ＭＳ ゴシック"))
{
    setObjectName(QStringLiteral("PanelHint"));
    setAccessibleName(QStringLiteral("使用上のヒント"));
    setFixedSize(170, 26);
    // paintEvent fills the whole rectangle black before drawing, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font.setPointSize(8);
    m_x = width();
    m_random = [](int n) { return static_cast<int>(QRandomGenerator::global()->bounded(n)); };
    m_timer->setInterval(35);
    connect(m_timer, &QTimer::timeout, this, &THintTicker::tick);
}

const QStringList &THintTicker::hints()
{
    static const QStringList list = {
        QStringLiteral("[サムネイル表示]で画像の一覧を参照することが出来ます"),
        QStringLiteral("【材料欄】で入力途中に[Ctrl+Space]を押すことで入力支援メニューが表示され、選択メニューに入力したい言葉がある場合は選択することで入力を完了することが出来ます。"),
        QStringLiteral("【作り方欄】で入力途中に[Ctrl+Space]を押すことで入力支援メニューが表示され、選択メニューに入力したい言葉がある場合は選択することで入力を完了することが出来ます。"),
        QStringLiteral("【材料欄】に「しお」と入力した場合、検索で「塩」と入力してもヒットします。このほかにもいくつかの材料で可能です。"),
        QStringLiteral("Webブラウザーからコピーした画像を【画像欄】を右クリックし、[貼り付け]を押すことで画像が簡単に貼り付けることが出来ます。"),
        QStringLiteral("知り合いにレシピを送りたい時は送りたいレシピを選択して、[メール添付用エクスポート...]をクリックしてファイル保存します。そのファイルをメールで添付して送信するだけです。"),
        QStringLiteral("メールに添付してきたファイルを取り込むには[メール添付用インポート...]をクリックして添付ファイルを選択すると、レシピファイルが取り込まれます。"),
        QStringLiteral("すべての検索欄において[しお コショウ]のようにスペースを間にいれることで両方を持つレシピを検索します。"),
        QStringLiteral("各種設定画面で印刷スタイルが4種類から設定可能です。"),
        QStringLiteral("新規作成ウィザードを使用すると画面の流れに沿って入力するだけでレシピは出来上がります。"),
        QStringLiteral("料理画像の追加は[画像]欄にドラッグ＆ドロップすることでも追加できます。"),
    };
    return list;
}

void THintTicker::start()
{
    m_timer->start();
}

void THintTicker::stop()
{
    m_timer->stop();
}

void THintTicker::tick()
{
    --m_x;
    const int textWidth = QFontMetrics(m_font).horizontalAdvance(m_text);
    // The text wraps only once its right end has passed the left edge. A 100-pixel text starting
    // at 170 wraps when m_x reaches -101, after 271 ticks, about 9.5 s.
    if (textWidth + m_x < 0) {
        m_x = width();
        // m_random is given the list size and must return an index from 0 to size-1; the same hint
        // may be chosen twice in a row.
        m_text = hints().at(m_random(hints().size()));
    }
    update();
}

void THintTicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setFont(m_font);
    p.setPen(Qt::white);
    const QFontMetrics fm(m_font);
    p.drawText(m_x, 5 + fm.ascent(), m_text);
}
