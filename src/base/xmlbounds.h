#pragma once

#include <QString>

// Limits for an XML document that comes from outside the program (a feed,
// a mail file, a data file someone else may have written). Qt's parser
// caps each internal entity at 4,096 characters but not how often one is
// referenced, and its time grows with the square of the nesting depth, so
// a small hostile file can fill the memory or hang the window.
struct TXmlBounds {
    qint64 maxTextChars;  // one text between two tags, CDATA included, after entity expansion
    qint64 maxTotalChars; // all texts and attribute values of the document, after expansion
    int maxDepth;         // element nesting
};

// Checks the decoded document against the bounds before anything is built
// from it: the entity declarations are weighed first (every reference to a
// declared entity counts with its whole expansion, so nothing is expanded
// beyond the bound), then the elements are walked once. False with a
// message for the user when a bound is passed. A document that is not
// well-formed passes: the real parser then reports its own fault, which it
// meets before it could pass a bound.
bool CheckXmlBounds(const QString &text, const TXmlBounds &bounds, QString *error);
