/*
 * Loads and saves the user's custom colours as text lines. Readers and the writer get the file
 * through CustomColorsFilePath, which may first copy the shipped file into the user's folder.
 * SplitLines cuts the bytes into lines and ParseCustomColors turns them into colours;
 * CustomColorLines and FormatCustomColorLines lead the other way. Text and bytes are converted as
 * Latin-1 in both directions.
 */
#include "foundation/CustomColors.h"

#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

// Longest value, in characters, that is read as hexadecimal.
constexpr int MaxShortValue = 6;

// CRLF, a lone CR and a lone LF each end one line, and empty lines are kept: "a", CRLF, LF, "b"
// gives "a", "" and "b". A last line without an ending counts too.
std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Leaves value untouched on failure. It has no overflow check, so the caller limits the length;
// "1F" gives 1 * 16 + 15 = 31.
bool ParseHex(const std::string& text, TColor& value)
{
    if (text.empty())
        return false;
    uint32_t v = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        v = v * 16 + static_cast<uint32_t>(digit);
    }
    value = static_cast<TColor>(v);
    return true;
}

QString UserFolder()
{
    return QtReachableFolder(ModelPathToNative(GetSpecialFolder(TSpecialFolder::AppConfig))) + QStringLiteral("/VARNEK");
}

} // namespace

std::vector<TColor> ParseCustomColors(const std::string& bytes, int lastIndex)
{
    std::vector<TColor> values;
    for (const std::string& line : SplitLines(bytes)) {
        if (static_cast<int>(values.size()) > lastIndex)
            break;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        const std::string value = line.substr(eq + 1);
        TColor color = clBlack;
        // The length test comes first, so a longer value never reaches ParseHex and keeps the
        // black set above.
        if (value.size() <= MaxShortValue && !ParseHex(value, color))
            continue; // a damaged line must not keep every colour grid from opening
        values.push_back(color);
    }
    return values;
}

std::string FormatCustomColorLines(const QStringList& lines)
{
    std::string bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1().toStdString() + "\r\n";
    return bytes;
}

QStringList CustomColorLines(const std::vector<TColor>& colors)
{
    QStringList lines;
    // The count limit keeps the letters within A to P. The mask drops the top byte, since a value
    // of more than six digits would be read back as black.
    for (size_t i = 0; i < colors.size() && i < CustomColorCount; ++i)
        lines << QStringLiteral("Color%1=").arg(QChar(u'A' + static_cast<char16_t>(i))) +
                     QString::asprintf("%06X", static_cast<unsigned>(colors[i]) & 0xFFFFFFu);
    return lines;
}

TColor CustomColorOfLine(const QString& line, TColor fallback)
{
    // A last index of 0 asks for one value at most.
    const std::vector<TColor> values = ParseCustomColors(line.toLatin1().toStdString(), 0);
    return values.empty() ? fallback : values.front();
}

const QString& CustomColorsFileName()
{
    static const QString name = QStringLiteral("_CUSTUM.COL");
    return name;
}

QString CustomColorsFilePath()
{
    const QString path = UserFolder() + u'/' + CustomColorsFileName();
    if (!QFile::exists(path)) {
        const QString shipped = ModelPathToQString(ProgramFolder) + CustomColorsFileName();
        // The folder must exist before the copy, as QFile::copy does not create it. If seeding
        // fails, the path is still returned and names a file that is not there.
        if (!ProgramFolder.empty() && QFile::exists(shipped) && QDir().mkpath(UserFolder()))
            QFile::copy(shipped, path);
    }
    return path;
}

// The caller provides room for lastIndex + 1 values; entries beyond the last one read keep what
// they held. A file without values gives 0 - 1 = -1, the same answer as a missing one.
int ReadCustomColors(TColor* values, int lastIndex)
{
    QFile file(CustomColorsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const std::vector<TColor> read = ParseCustomColors(file.readAll().toStdString(), lastIndex);
    for (size_t i = 0; i < read.size(); ++i)
        values[i] = read[i];
    return static_cast<int>(read.size()) - 1;
}

QStringList ReadCustomColorLines()
{
    QFile file(CustomColorsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const std::string& line : SplitLines(file.readAll().toStdString()))
        lines << QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
    return lines;
}

bool WriteCustomColorLines(const QStringList& lines)
{
    const QString path = CustomColorsFilePath();
    // The folder can still be missing here, because the path lookup creates it only when there is
    // a shipped file to copy.
    QDir().mkpath(UserFolder());
    const std::string bytes = FormatCustomColorLines(lines);
    try {
        ReplaceFileContents(path, QByteArray::fromStdString(bytes));
        return true;
    } catch (const Exception& e) {
        qWarning("custom colours not saved to %s: %s", qPrintable(path), e.what());
        return false;
    }
}
