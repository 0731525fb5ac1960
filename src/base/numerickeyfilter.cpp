#include "base/numerickeyfilter.h"

#include "base/numerickey.h"

#include <QCoreApplication>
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
            // A composition shows as it is; what is committed is judged as
            // if typed one character after the other, full-width digits
            // as digits. Refused text is dropped whole.
            auto *im = static_cast<QInputMethodEvent *>(event);
            if (im->commitString().isEmpty())
                return false;
            const QString typed = HalfWidthDigits(im->commitString());
            QString text = m_edit->text();
            bool selection = m_edit->hasSelectedText();
            bool accepted = true;
            for (const QChar c : typed) {
                if (!AcceptNumericKey(text, selection, c)) {
                    accepted = false;
                    break;
                }
                text.append(c);
                selection = false;
            }
            if (accepted && typed == im->commitString())
                return false;
            // The edit gets the digits, or nothing, and the composition ends.
            QInputMethodEvent replaced;
            if (accepted)
                replaced.setCommitString(typed, im->replacementStart(), im->replacementLength());
            QCoreApplication::sendEvent(m_edit, &replaced);
            return true;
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
    edit->installEventFilter(new TNumericKeyFilter(edit));
}
