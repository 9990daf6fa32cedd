// Writes every target's seed inputs into DIR/<target>/seed-N, the starting corpus of a
// fuzzing run.

#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Must be set before the application object is made, since Qt chooses its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallFuzzedLibraries();
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (const TFuzzTarget& target : FuzzTargets()) {
        const QString dir = root.filePath(QString::fromLatin1(target.Name));
        // Makes missing parent folders too, so DIR need not exist. Files of the same name are
        // overwritten, but higher-numbered seeds from an earlier run stay.
        QDir().mkpath(dir);
        int n = 0;
        for (const TFuzzInput& seed : target.Seeds()) {
            // Numbering restarts at seed-0 for each target; the first failed or short write ends
            // the run with 1.
            QFile f(QDir(dir).filePath(QStringLiteral("seed-%1").arg(n++)));
            if (!f.open(QIODevice::WriteOnly) ||
                f.write(reinterpret_cast<const char*>(seed.data()), static_cast<qint64>(seed.size())) !=
                    static_cast<qint64>(seed.size()))
                return 1;
        }
    }
    return 0;
}
