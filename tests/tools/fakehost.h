/*
 * Stands in for the command host of the tool forms: a plain 800x600 window to parent them, a 16x16
 * pale tile as background image, commands kept by name, and no actions or progress form.
 */
#pragma once

// A host window for the tool windows, without the rest of the program.

#include "base/commandhost.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>

class TFakeHost : public TCommandHost {
public:
    TFakeHost()
    {
        window.resize(800, 600);
        tile = QPixmap(16, 16);
        tile.fill(QColor(200, 220, 240));
    }
    void SetCommand(const QString &name, Command command) override { commands.insert(name, std::move(command)); }
    QAction *action(const QString &) const override { return nullptr; }
    QWidget *hostWindow() override { return &window; }
    const QPixmap &backImage() const override { return tile; }
    TProgressForm *progressForm() const override { return nullptr; }

    QWidget window;
    QPixmap tile;
    QHash<QString, Command> commands;
};
