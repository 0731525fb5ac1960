#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// "Material.dat": the ingredient names offered by Ctrl+Space completion,
// grouped by food category headers and free label lines.

// The word before the caret, as the completion picks it: `start` is where
// the selected range begins (it ends at the caret); `word` is its text
// without full-width blanks and "、". With the caret at the very start
// nothing is picked (start == caret, empty word).
struct TPickedWord {
    int start = 0;
    QString word;
};
TPickedWord PickWordBeforeCaret(QStringView text, int caret);

// The n-th field (1-based) of text split at delimiter; empty when there are
// fewer fields. Without the delimiter field 1 is the whole text.
QString ExtractField(const QString &text, const QString &delimiter, int n);

// One offered completion: caption as the menu shows it, the category of the
// header above the line (-1 before any header) and the line's index (tag).
struct TMaterialMatch {
    QString Caption;
    int Category = -1;
    int Tag = 0;
};

class TMaterialList {
public:
    static const QString CommentLine;
    static constexpr int CategoryCount = 6;

    // Reads the file (code page 932 unless it has a byte-order mark). A
    // missing file gives an empty list and true.
    bool load(const QString &path, QString *error = nullptr);
    void setLines(const QStringList &lines) { m_lines = lines; }
    const QStringList &lines() const { return m_lines; }

    // Every line that begins with word, in file order; an empty word
    // matches nothing. A category header ends the label above it.
    QList<TMaterialMatch> Match(const QString &word) const;
    // What choosing line `tag` inserts: the text before its first blank,
    // with "_" standing for a blank.
    QString InsertText(int tag) const;

    // The category a header line opens, or -1 for any other line.
    static int CategoryOfHeader(QStringView line);
    // The menu text colour of a category; `none` for lines before any header.
    static QColor CategoryColour(int category, const QColor &none);

private:
    QStringList m_lines;
};
