#pragma once

#include "print/recipeprint.h"
#include "print/report.h"
#include "store/cookitem.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

struct TOptions;

// Many reports in one PDF file, each starting on a new page and named in
// the file's outline (bookmarks). The pages collect in a temporary file;
// `commit` writes the target whole, and a document dropped before that
// (cancelled, failed) leaves no file behind.
class TPdfDocument {
public:
    TPdfDocument(const QString &path, const QString &title);
    ~TPdfDocument();
    TPdfDocument(const TPdfDocument &) = delete;
    TPdfDocument &operator=(const TPdfDocument &) = delete;

    // Lays the report out and paints its pages after those already there.
    bool add(const Report::TReport &report, const QString &bookmark, QString *error);
    bool commit(QString *error);
    int pageCount() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A recipe's texts and photo as saved in its folder, for printing it without
// opening it. A missing file gives an empty text (no photo); the photo is
// decoded no finer than the page needs for a photo box of `photoBox` layout
// units, and not at all for an empty box.
TRecipePrintContent ReadRecipePrintContent(const QString &recipeDir, const QSize &photoBox);

// Called before each recipe with how many are done of how many; false stops.
using TPdfProgress = std::function<bool(int done, int total)>;

// The recipes `listed` (catalogue indexes) into one PDF file at `path`, in
// that order, in the layout the print options choose, each from its folder
// under `cookDir` and named in the outline. False with `error` set when
// writing failed, or with `cancelled` set when `progress` stopped it; either
// way no file is left. Unknown style or paper: false with nothing said.
bool SaveRecipesPdf(const TCookItems &items, const QList<int> &listed, const QString &cookDir,
                    const TOptions &options, const QString &path, const QString &title,
                    const TPdfProgress &progress, QString *error, bool *cancelled);
