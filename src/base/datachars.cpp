/*
 * Codes and decodes free text for the program's XML data files and checks user input for the
 * characters that coding would touch. Both directions walk one table in the same order, and the
 * check reports the first forbidden character it meets.
 */
#include "base/datachars.h"

#include "base/messages.h"

namespace {

struct TDataCode {
    const char16_t *text;
    const char16_t *code;
};

// Order matters: "&" first, the rest cannot meet one another's codes.
constexpr TDataCode DataCodes[] = {
    {u"&", u"@#38;"}, {u"<", u"@#60;"},  {u">", u"@#62;"},
    {u"[", u"@#91;"}, {u"]", u"@#93;"},  {u"%", u"@#37;"},
    {u"*", u"@#42;"}, {u"\t", u"@#09;"}, {u"\r\n", u"@#13;@#10;"},
};

} // namespace

QString ReplaceDataChars(const QString &Text, bool ToCode)
{
    QString s = Text;
    for (const TDataCode &c : DataCodes) {
        // Each pair is applied in turn to the whole text.
        const QString text = QString::fromUtf16(c.text);
        const QString code = QString::fromUtf16(c.code);
        // Coding "<&" first makes "<@#38;" and then "@#60;@#38;". Decoding walks the same order,
        // so "@#38;" becomes "&" before "@#60;" becomes "<".
        if (ToCode)
            s.replace(text, code);
        else
            s.replace(code, text);
    }
    return s;
}

QString DataCharsProblem(const QString &Text)
{
    // Tab and CR LF are coded by ReplaceDataChars but are not refused here.
    static const struct {
        QChar ch;
        const char16_t *message;
    } checks[] = {
        {u'&', u"「&&」は使用できません."}, {u'<', u"「<」は使用できません."},
        {u'>', u"「>」は使用できません."},  {u'[', u"「[」は使用できません."},
        {u']', u"「]」は使用できません."},  {u'%', u"「%」は使用できません."},
        {u'*', u"「*」は使用できません."},
    };
    for (const auto &c : checks)
        if (Text.contains(c.ch))
            return QString::fromUtf16(c.message);
    return QString();
}

bool CheckDataChars(const QString &Text, QWidget *parent)
{
    const QString problem = DataCharsProblem(Text);
    if (problem.isEmpty())
        return true;
    Messages::Error(parent, problem);
    return false;
}
