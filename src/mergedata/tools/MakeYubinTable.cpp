// Builds the postal-code dictionary's table with the program's own writer.
//
//   MakeYubinTable package <package folder> <name> <version> <date> <output folder>
//     the unpacked postal package (its zipdata/ folder and LICENSE) -> YUBIN.DB, with the
//     package's LICENSE and a note of source and date beside it;
//   MakeYubinTable csv <table.csv> <YUBIN.DB>
//     a table as Shift-JIS CSV (YubinSources.h) -> YUBIN.DB.

#include "mergedata/YubinSources.h"
#include "platform/Exceptions.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <exception>

namespace {

// Arguments arrive in the system's 8-bit encoding; paths go through here before Qt sees them.
QString Argument(char* text)
{
    return QString::fromLocal8Bit(text);
}

void WriteNote(const QString& path, const TYubinSource& source, size_t rows)
{
    // The row count fills %1 first; the three texts then go in together for %2 to %4, so a "%"
    // sequence inside one of them is not taken for a placeholder.
    const QString text =
        QStringLiteral("YUBIN.DB: the postal-code dictionary of the program, %1 rows made from the package %2 %3 "
                       "(data of %4; MIT licence, see LICENSE beside this file).\n"
                       "Codes of single businesses are left out; a town area the data leaves empty is the rest "
                       "of its city, \"以下に掲載がない場合\". The data has no block conditions and no old codes.\n")
            .arg(rows)
            .arg(QString::fromStdString(source.Name), QString::fromStdString(source.Version),
                 QString::fromStdString(source.Date));
    try {
        ReplaceFileContents(path, text.toUtf8());
    } catch (const Exception& e) {
        // Adds the path to the message, which main prints as the only trace of the failure.
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + e.what());
    }
}

void CopyLicence(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so a copy from an earlier run has to go first. The result
    // of remove is ignored because a first run has nothing to remove; an old file that stays in
    // place makes the copy fail.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

// Reads argv[2] to argv[6], so main must have checked for argc 7. A step that fails throws and
// ends the run, leaving the files that earlier steps wrote in the output folder.
int FromPackage(char** argv)
{
    const QDir package(Argument(argv[2]));
    const TYubinSource source{argv[3], argv[4], argv[5]};
    const QDir output(Argument(argv[6]));
    // mkpath also makes missing parent folders and succeeds when the folder is already there, so a
    // repeated run passes.
    if (!QDir().mkpath(output.path()))
        throw std::runtime_error("cannot make " + output.path().toStdString());
    // The whole package is read before anything is written, so one that cannot be read leaves an
    // existing table as it was.
    const std::vector<TYubinRow> rows = ReadPostalPackage(package.filePath(QStringLiteral("zipdata")));
    WriteYubinTable(output.filePath(QStringLiteral("YUBIN.DB")), rows, source);
    CopyLicence(package.filePath(QStringLiteral("LICENSE")), output.filePath(QStringLiteral("LICENSE")));
    WriteNote(output.filePath(QStringLiteral("SOURCE.txt")), source, rows.size());
    std::printf("%s: %zu rows from %s %s\n", qPrintable(output.filePath(QStringLiteral("YUBIN.DB"))), rows.size(),
                argv[3], argv[4]);
    return 0;
}

int FromCsv(char** argv)
{
    QFile csv(Argument(argv[2]));
    if (!csv.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + csv.fileName().toStdString());
    const QByteArray bytes = csv.readAll();
    // The view points into bytes, which therefore has to stay alive and unchanged while the rows
    // are read.
    const std::vector<TYubinRow> rows = ReadYubinCsv(std::string_view(bytes.constData(), size_t(bytes.size())));
    // A CSV carries no package details, so the source is named "csv", with the file's name without
    // its folder as version and an empty date.
    WriteYubinTable(Argument(argv[3]), rows, {"csv", QFileInfo(csv).fileName().toStdString(), ""});
    std::printf("%s: %zu rows\n", argv[3], rows.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // argc counts the program's own name: package mode has the mode and five arguments, 7 in all,
    // and csv mode has two, 4 in all. Any other count falls through to the usage text and exit
    // code 2, while a failure during the work gives 1.
    const std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "package" && argc == 7)
            return FromPackage(argv);
        if (mode == "csv" && argc == 4)
            return FromCsv(argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MakeYubinTable: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: MakeYubinTable package <package folder> <name> <version> <date> <output folder>\n"
                         "       MakeYubinTable csv <table.csv> <YUBIN.DB>\n");
    return 2;
}
