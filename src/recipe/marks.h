#pragma once

#include <QList>
#include <QString>

// One marked occurrence of a picture-link name in a pane's text.
struct TMark {
    QString FileName; // the link name: file name without folder and ".jpg"
    int FromPos = 0;  // 0-based index of the first character
    int ToPos = 0;    // FromPos + length of the name
};
using TMarks = QList<TMark>;
