#include "base/numerickeyfilter.h"

#include "base/numerickey.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TNumericKeyFilter : public QObject {
public:
    explicit TNumericKeyFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::KeyPress)
            return !acceptKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::InputMethod) {
            // Should an input method still deliver text, each character
            // is judged as if typed one after the other.
            auto *im = static_cast<QInputMethodEvent *>(event);
            QString text = m_edit->text();
            bool selection = m_edit->hasSelectedText();
            for (const QChar c : im->commitString()) {
                if (!AcceptNumericKey(text, selection, c))
                    return true;
                text.append(c);
                selection = false;
            }
        }
        return false;
    }

private:
    bool acceptKey(const QKeyEvent *key) const
    {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete:
            return true;
        default:
            break;
        }
        const QString typed = key->text();
        if (typed.isEmpty())
            return true;
        // Backspace may come as its key with no text on some platforms.
        const QChar c = key->key() == Qt::Key_Backspace ? QChar(u'\b') : typed.front();
        return AcceptNumericKey(m_edit->text(), m_edit->hasSelectedText(), c);
    }

    QLineEdit *m_edit;
};

} // namespace

void InstallNumericKeyFilter(QLineEdit *edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new TNumericKeyFilter(edit));
}
