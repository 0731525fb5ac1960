// The floor of a whole-process start for run_all: Qt Widgets alone (none of
// the program's code), the recipe folder read with plain system calls (the
// folder listed, "Status.txt" and "材料.txt" of every recipe read whole,
// the names kept), a window with the names in a list view. It prints the
// same line as the program once its window has been painted and the event
// loop has come round.
//
// Usage: run_all_floor DATA_DIR

#include <QAbstractListModel>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

class Names : public QAbstractListModel {
public:
    QStringList names;
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(names.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(names.at(index.row())) : QVariant();
    }
};

bool readWhole(const std::string &path, std::string &buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    buffer.clear();
    char chunk[16384];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
        buffer.append(chunk, size_t(n));
    ::close(fd);
    return true;
}

class Ready : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                std::fputs("UmamiLedger: window answering\n", stdout);
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const std::string cook = std::string(argv[1]) + "/Cook";
    Names model;
    std::string buffer;
    if (DIR *dir = ::opendir(cook.c_str())) {
        while (dirent *e = ::readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string folder = cook + "/" + e->d_name;
            readWhole(folder + "/Status.txt", buffer);
            readWhole(folder + "/材料.txt", buffer);
            model.names.append(QString::fromUtf8(e->d_name));
        }
        ::closedir(dir);
    }
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.resize(900, 700);
    Ready ready;
    view.installEventFilter(&ready);
    view.viewport()->installEventFilter(&ready);
    view.show();
    return app.exec();
}
