#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// Reading a recipe out of a web page's HTML source. Two ways, the first
// one winning field by field: fixed markers of one site's pages, searched
// line by line, and the schema.org "Recipe" data that most recipe sites
// publish in a <script type="application/ld+json"> block.

// The text strictly between the first S and the first E of the text
// (positions counted the old way, so an E before S or a missing E gives
// nothing).
QString CopyBetween(const QString &Text, const QString &S, const QString &E);
// Deletes every span from an S through the first E behind it; an S without
// an E behind it stays with the rest of the text. An S that a deletion
// joins together counts too, as if the text were searched again from its
// start after each deletion; the work grows with the length of the text.
QString DeleteSpans(const QString &Text, const QString &S, const QString &E);

struct TRecipePage {
    enum Source { None, Markers, JsonLd };

    QString photoUrl;
    QString title;
    QString amount;
    QString workTime;
    QStringList ingredients;
    QStringList steps; // "1.text"; a step may hold CR LF
    // Read from schema.org data only (the web import does not use them).
    QString description;
    QString category;     // recipeCategory (a list joined with ", ")
    QString keywords;     // keywords (the same)
    QString calories;     // the number of nutrition.calories
    QString dateCreated;  // "yyyy/MM/dd"
    // Where each field came from.
    Source photoFrom = None;
    Source titleFrom = None;
    Source amountFrom = None;
    Source workTimeFrom = None;
    Source ingredientsFrom = None;
    Source stepsFrom = None;

    // One line for the debugging page: which way gave which field.
    QString SourceSummary() const;
};

// The marker scan alone. The texts come with the page's entities resolved;
// the photo address stays as the page source has it.
TRecipePage ParseRecipeMarkers(const QStringList &Lines);
// The schema.org data alone; false when the page has no Recipe in it.
bool ReadRecipeJsonLd(const QString &html, TRecipePage *page);
// The Recipe in a JSON value: the value itself, or inside "@graph",
// "mainEntity", lists or any other member. Empty when there is none.
QJsonObject FindSchemaRecipe(const QJsonValue &value);
// A Recipe's fields. `plain` takes the texts as their author wrote them
// (a file made for exchange): no markup removed, steps not numbered, lines
// kept with their blanks; otherwise as the web import shows a page's data.
void ReadSchemaRecipe(const QJsonObject &recipe, TRecipePage *page, bool plain);
// Both: the markers first, the schema.org data for every field they left empty.
TRecipePage ParseRecipePage(const QStringList &Lines);

// "PT1H30M" as "1時間30分"; text that is no such duration comes back as it
// is, a duration of more than a year as an empty text.
QString DurationText(const QString &iso);

// A page's bytes as text: a byte-order mark, then the charset of the
// Content-Type header, then one a <meta> tag names, then UTF-8 when the
// bytes are valid UTF-8, else Shift_JIS (code page 932).
QString DecodeWebPage(const QByteArray &body, const QByteArray &contentType);
