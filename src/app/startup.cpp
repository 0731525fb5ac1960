#include "app/startup.h"

#include "app/optionform.h"
#include "app/outsidechanges.h"
#include "app/singleinstance.h"
#include "app/splashform.h"
#include "editing/editing.h"
#include "exchange/exchangecommands.h"
#include "feeds/feedsinstall.h"
#include "kitchen/kitchen.h"
#include "list/classificationpanel.h"
#include "list/findinstall.h"
#include "list/listcommands.h"
#include "list/recipelistpanel.h"
#include "list/thumbnailpanel.h"
#include "print/pagedprint.h"
#include "print/printcommands.h"
#include "recipe/recipelifecycle.h"
#include "recipe/recipepanes.h"
#include "share/sharing.h"
#include "tools/kitchentools.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QToolTip>
#include <QEvent>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

void SetUpApplication(QApplication &app)
{
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(9);
    app.setFont(font);
    app.setWindowIcon(QIcon(QStringLiteral(":/images/app.png")));

    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

void ReadCommandLine(const QStringList &arguments, TStartupOptions *options)
{
    const QString portOption = QStringLiteral("--sharing-port=");
    const QString dataDirOption = QStringLiteral("--data-dir=");
    for (const QString &argument : arguments.mid(1)) {
        if (!argument.startsWith(QLatin1String("--"))) {
            if (!argument.isEmpty())
                options->files.append(argument);
        } else if (argument.startsWith(dataDirOption)) {
            options->dataDir = argument.mid(dataDirOption.size());
        } else if (argument == QLatin1String("--sharing")) {
            options->sharing = true;
        } else if (argument.startsWith(portOption)) {
            bool ok = false;
            const uint port = argument.mid(portOption.size()).toUInt(&ok);
            if (ok && port > 0 && port <= 65535)
                options->sharingPort = quint16(port);
        }
    }
}

TUmamiLedgerApp::TUmamiLedgerApp(const TStartupOptions &options) : m_startup(options) {}

TUmamiLedgerApp::~TUmamiLedgerApp()
{
    finish();
    // The main window goes last; the options dialog is its child by then.
    if (m_options)
        m_options->setParent(nullptr);
    m_options.reset();
    m_main.reset();
}

bool TUmamiLedgerApp::start()
{
    // A second copy only wakes the first one and ends, touching nothing.
    m_instance = std::make_unique<TSingleInstance>(m_startup.instanceName);
    QStringList files;
    for (const QString &file : std::as_const(m_startup.files))
        files.append(QFileInfo(file).absoluteFilePath());
    if (m_instance->activateRunningCopy(files))
        return false;
    m_instance->listen();
    // The user's data folder is made on first use; the recipe folder inside
    // it is made (or reported) by the main window's set-up.
    if (m_startup.paths.place != TProgramPaths::TPlace::Executable)
        QDir().mkpath(m_startup.paths.programDir);

    if (m_startup.showSplash) {
        m_splash = std::make_unique<TSplashForm>();
        m_splash->show();
        QApplication::processEvents();
    }

    // The application's title (the main window's caption has no blank). It
    // is the application name, not an explicit display name: Qt on X11
    // appends an explicit display name to every window caption.
    QCoreApplication::setApplicationName(QStringLiteral("Umami Ledger"));

    // The options object exists from the start so that every window can
    // hold on to it; it reads its keys at its place in the creation order.
    m_options = std::make_unique<TOptionForm>();
    m_main = std::make_unique<TMainForm>(m_startup.paths, m_options.get());
    TMainForm *main = m_main.get();
    QObject::connect(m_instance.get(), &TSingleInstance::activationRequested, main, [main](const QStringList &files) {
        if (main->isMinimized())
            main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
        main->show();
        main->raise();
        main->activateWindow();
        Q_EMIT main->filesToImport(files);
    });

    main->ScanProgressDelayMs = m_startup.scanProgressDelayMs;
    if (TSplashForm *splash = m_splash.get())
        main->ScanProgressSink = [splash](qsizetype done, qsizetype total) {
            splash->setProgress(done, total);
        };
    main->FormCreate();
    TRSSPage *rss = InstallRSSPage(*main, main->findChild<QWidget *>(QStringLiteral("RSSPage")));
    QObject::connect(main, &TMainForm::destroying, main, [main, rss] { WriteRSSStore(*main, rss); });
    main->ScanProgressSink = nullptr;
    InstallListCommands(*main, *main->listPanel());
    // The catalogue indexes of the list's rows, in the order shown.
    const auto listedRows = [list = main->listPanel()] { return list->ListedIndexes(); };
    TPrintCommands *printCommands = InstallPrintCommands(*main, listedRows);
    TFindingWidgets finding;
    finding.refinementBox = main->cbSearchRefinement;
    finding.statusPanel = main->StatusPanels.value(1);
    finding.progressBar = main->ProgressBar1;
    finding.referenceMode = [main] { return main->fONLYVIEW_MODE; };
    TFindingTools *finder = InstallFinding(*main, *main->listPanel(), main->fFind_CareerList, finding);
    QObject::connect(main, &TMainForm::fontSizeChanged, finder->classification,
                     &TClassificationPanel::ChangeFontSize);
    QObject::connect(main, &TMainForm::backgroundChanged, finder->thumbnails->PaintBox1,
                     qOverload<>(&QWidget::update));
    QObject::connect(main, &TMainForm::recipeSaved, finder,
                     [finder](int, bool photoChanged) { finder->RecipeSaved(photoChanged); });
    // Files other programs change in "Cook" (a synced folder) show at once.
    InstallOutsideChanges(*main, [finder] { finder->RebuildShownPanels(); });
    // Before the options are read, so that their choice lists reach the dialogs.
    TRecipeLifeCycle *lifeCycle = InstallRecipeLifeCycle(*main);
    QObject::connect(m_options.get(), &TOptionForm::choicesChanged, lifeCycle,
                     &TRecipeLifeCycle::refillChoices);
    InstallSharing(*main, main->StatusPanels.at(3), {m_startup.sharing, m_startup.sharingPort});
    TRecipeExchange *exchange = InstallRecipeExchange(*main, listedRows, main->ProgressBar1);
    // Files named on the command line or handed over by a later start come
    // in as the import command takes them, one after the other.
    QObject::connect(main, &TMainForm::filesToImport, exchange, [exchange](const QStringList &files) {
        for (const QString &file : files)
            exchange->importMailFile(file);
    }, Qt::QueuedConnection);
    TEditing *editing = InstallEditing(*main, {main->ListPopupMenu, main->PicturePopupMenu, main->PanePopupMenu});
    QObject::connect(main->panes(), &TRecipePanes::panesLoaded, editing, &TEditing::panesLoaded);
    m_options->setParent(main, m_options->windowFlags());
    m_options->FormCreate(main, m_startup.paths.programDir, m_startup.paths.iniPath);
    TKitchenTools *tools = InstallKitchenTools(*main);
    QObject::connect(main, &TMainForm::backgroundChanged, tools, &TKitchenTools::backgroundChanged);
    // Servings and the shopping list print through the print subsystem.
    TKitchen *kitchen = InstallKitchen(*main, [main](const QString &title, const QString &pdfPath,
                                                     const TPagePainter &paint, QString *error) {
        QWidget *parent = QApplication::activeWindow() ? QApplication::activeWindow() : main;
        return PrintPaintedPages(parent, title, pdfPath, paint, error);
    });
    kitchen->previewRecipe = [printCommands](const QString &ingredients, const QString &amount) {
        printCommands->PreviewWith(ingredients, amount);
    };
    TOptionForm *optionForm = m_options.get();
    main->SetCommand(QStringLiteral("miOption"), [optionForm] { optionForm->Execute(); });
    main->SetToolTipDuration(30000);
    m_bookmarks = InstallBookmarks(*main, main->findChild<QMenu *>(QStringLiteral("B1")));

    m_splash.reset();
    return true;
}

namespace {

// For timing the start from outside (scripts/bench/run_all): with
// UL_REPORT_READY set, one line on standard output once the main window has
// been painted and the event loop has come round, i.e. the window answers.
class TReadyReporter : public QObject {
public:
    explicit TReadyReporter(QWidget *window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::fputs("UmamiLedger: window answering\n", stdout);
                std::fflush(stdout);
                deleteLater();
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int TUmamiLedgerApp::exec()
{
    if (m_main->terminateRequested())
        return 0;
    if (qEnvironmentVariableIsSet("UL_REPORT_READY"))
        new TReadyReporter(m_main.get());
    m_main->show();
    if (!m_startup.files.isEmpty())
        Q_EMIT m_main->filesToImport(m_startup.files);
    return QApplication::exec();
}

void TUmamiLedgerApp::finish()
{
    if (m_finished || !m_main)
        return;
    m_finished = true;
    // The reverse of creation: bookmarks, the options, then the main window's files.
    if (m_bookmarks)
        WriteBookmarkStore(*m_main, m_bookmarks);
    m_options->FormDestroy();
    m_main->FormDestroy();
}

int RunUmamiLedger(QApplication &, const TStartupOptions &options)
{
    TUmamiLedgerApp app(options);
    if (!app.start())
        return 0;
    const int code = app.exec();
    app.finish();
    return code;
}
