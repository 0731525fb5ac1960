#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One catalogue entry per recipe folder. Like a freshly grown array element
// on the reference platform, a default entry is all zero and empty; a scan
// fills it (SetItemAttributes in catalogscan.h gives the values of a recipe
// without attributes).
struct TCookItem {
    int ImageIndex = 0;
    QString Caption;
    QString Kind;
    QString Amount;
    QString ExistStr;
    QString SaveDate;
    QString Calorie;
    QString Price;
    QString WorkTime;
    QString Group;
    QString Salt;
    int NiceValue = 0;
    int DifficultValue = 0;
    QString Zairyo;
    bool Visible = false;
};

// Plain values only: the catalogue may move entries in memory as a block.
Q_DECLARE_TYPEINFO(TCookItem, Q_RELOCATABLE_TYPE);

using TCookItems = QList<TCookItem>;

// User icon bitmaps loaded at start-up: entry i of one list belongs to entry
// i of the other (file name, and its index in the icon lists as decimal text).
struct TIconTables {
    QStringList pImageFileNameTable;
    QStringList pImageIndexTable;
};
