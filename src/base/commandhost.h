#pragma once

#include <QString>
#include <functional>

class QAction;
class QPixmap;
class QWidget;
class TProgressForm;

// What every subsystem may ask of the window that hosts it: its menu
// commands by name, a window to own dialogs, the background tile the
// dialogs paint and the shared progress window. The main window implements
// it; subsystems never see the main window itself.
class TCommandHost {
public:
    using Command = std::function<void()>;

    // Puts the work behind a menu item, tool button or context-menu entry.
    virtual void SetCommand(const QString &actionName, Command command) = 0;
    virtual QAction *action(const QString &actionName) const = 0;
    virtual QWidget *hostWindow() = 0;
    // The small background picture that dialogs tile.
    virtual const QPixmap &backImage() const = 0;
    virtual TProgressForm *progressForm() const = 0;

protected:
    ~TCommandHost() = default;
};
