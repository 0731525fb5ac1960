// Every fuzz target over its seed corpus (fuzz/corpus/<target>/), once: the
// targets stay built and their checks hold for real files. The long runs
// under libFuzzer are scripts/fuzz.sh.
#include "fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzSeeds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seeds_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        int count = 0;
        const FuzzTargetEntry *targets = FuzzTargets(&count);
        QVERIFY(count > 0);
        for (int i = 0; i < count; ++i) {
            const QDir dir(QStringLiteral(UL_FUZZ_SEEDS "/") + QLatin1String(targets[i].name));
            const QStringList files = dir.entryList(QDir::Files, QDir::Name);
            QVERIFY2(!files.isEmpty(), qPrintable(QStringLiteral("no seeds for ") + QLatin1String(targets[i].name)));
            for (const QString &f : files)
                QTest::addRow("%s/%s", targets[i].name, qPrintable(f)) << i << dir.filePath(f);
        }
    }
    void seeds()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        int count = 0;
        const FuzzTargetEntry *targets = FuzzTargets(&count);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(targets[target].entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())), 0);
    }
};

QTEST_GUILESS_MAIN(TestFuzzSeeds)
#include "tst_fuzzseeds.moc"
