/*
 * Queues opened and saved files in memory, then merges the queue into two stores: the program's
 * numbered settings values and the desktop's XML list. AddFileHistory fills the queue and
 * schedules WritePendingFiles, which empties it and updates each store separately. LoadFileHistory
 * runs the same merge without writing, so readers see the result early. The XML is edited as a
 * stream, token by token, and checked before it replaces the old file.
 */
#include "foundation/FileHistory.h"

#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "platform/DeferredWrites.h"
#include "platform/Exceptions.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

namespace {

constexpr int MaxFiles = 10;

AnsiString HistoryKey()
{
    return LBLBaseKey() + "\\FileHistories";
}

AnsiString ValueName(int n)
{
    return "File" + std::to_string(n);
}

// Absolute and cleaned, as the system's bytes; symbolic links resolved when the file exists.
// Empty for a damaged path.
QByteArray CanonicalForm(const AnsiString& path)
{
    QByteArray native;
    try {
        native = ModelPathToNative(path);
    } catch (const EConvertError&) {
        return {};
    }
    if (native.isEmpty())
        return {};
    // realpath fails for a file that does not exist, and the lexical form below is used then. On
    // success it returns a malloc'd buffer, which has to be released with free.
    if (char* resolved = ::realpath(native.constData(), nullptr)) {
        const QByteArray canonical(resolved);
        std::free(resolved);
        return canonical;
    }
    return QFile::encodeName(QDir::cleanPath(QFileInfo(QFile::decodeName(native)).absoluteFilePath()));
}

bool IsExistingFile(const AnsiString& path)
{
    const TFileFacts facts = FileFactsOf(path);
    return !path.empty() && facts.Exists && !facts.IsFolder;
}

// --- the desktop's list of recent documents (freedesktop recently-used.xbel) ---

const QString BookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString MimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

QString RecentFileName()
{
    QByteArray dir = qgetenv("XDG_DATA_HOME");
    // An unset, empty or relative value is ignored in favour of the default folder under the home
    // directory.
    if (!dir.startsWith('/'))
        dir = ModelPathToNative(GetSpecialFolder(TSpecialFolder::Home)) + "/.local/share";
    return QtReachableFolder(dir) + QStringLiteral("/recently-used.xbel");
}

// The label is both written and searched for, so the two uses must agree: with different texts,
// each refresh would add another application element instead of raising the count.
QString AppLabel()
{
    return SjisToQString(AppTitle);
}

void WriteApplication(QXmlStreamWriter& out, const QString& now, int count)
{
    out.writeEmptyElement(BookmarkNs, QStringLiteral("application"));
    out.writeAttribute(QStringLiteral("name"), AppLabel());
    // The quotes keep a program path with spaces together as one argument; %u is the placeholder
    // for the document's URL.
    out.writeAttribute(QStringLiteral("exec"),
                       QLatin1Char('\'') + QCoreApplication::applicationFilePath() + QStringLiteral("' %u"));
    out.writeAttribute(QStringLiteral("modified"), now);
    out.writeAttribute(QStringLiteral("count"), QString::number(count));
}

void WriteBookmark(QXmlStreamWriter& out, const TRecentDocument& document)
{
    out.writeStartElement(QStringLiteral("bookmark"));
    out.writeAttribute(QStringLiteral("href"), document.Href);
    out.writeAttribute(QStringLiteral("added"), document.Now);
    out.writeAttribute(QStringLiteral("modified"), document.Now);
    out.writeAttribute(QStringLiteral("visited"), document.Now);
    out.writeStartElement(QStringLiteral("info"));
    out.writeStartElement(QStringLiteral("metadata"));
    out.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
    // Attributes written after an empty element still belong to it, so the type below lands on
    // mime-type.
    out.writeEmptyElement(MimeNs, QStringLiteral("mime-type"));
    out.writeAttribute(QStringLiteral("type"), document.MimeType);
    out.writeStartElement(BookmarkNs, QStringLiteral("applications"));
    WriteApplication(out, document.Now, 1);
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
    out.writeEndElement();
}

// Reads through to the end, because the reader reports an error only once it reaches the damaged
// place.
bool IsWellFormed(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

QByteArray NewRecentList(const TRecentDocument& document)
{
    QByteArray result;
    QXmlStreamWriter out(&result);
    out.setAutoFormatting(true);  // only for a new file: copied text keeps its own layout
    out.writeStartDocument();
    // Namespaces declared before the first element are attached to it, so the root carries both
    // prefixes for everything inside.
    out.writeNamespace(BookmarkNs, QStringLiteral("bookmark"));
    out.writeNamespace(MimeNs, QStringLiteral("mime"));
    out.writeStartElement(QStringLiteral("xbel"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    WriteBookmark(out, document);
    out.writeEndElement();
    out.writeEndDocument();
    return result;
}

TRecentDocument RecentDocumentOf(const AnsiString& path)
{
    const QString local = QFileInfo(ModelPathToQString(path)).absoluteFilePath();
    // The values follow the field order of TRecentDocument: URL, MIME type, time.
    return {QString::fromUtf8(ModelPathToUrl(path).toEncoded()), QMimeDatabase().mimeTypeForFile(local).name(),
            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)};
}

// Adds the files to the desktop's recent documents, in order, with one write of the list.
void ReportRecentDocuments(const TStrings& paths)
{
    const QString fileName = RecentFileName();
    QByteArray list;
    QFile in(fileName);
    // A missing file leaves the list empty, which leads to a new one. A file that exists but
    // cannot be opened must raise instead, or it would be replaced by a list holding just our
    // documents.
    if (in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw Exception("recently-used.xbel cannot be read");
        list = in.readAll();
    }
    // Each result is the input for the next path. Nothing is written until all have succeeded, so
    // an exception here leaves the desktop's file as it was.
    for (const AnsiString& path : paths)
        list = WithRecentDocument(list, RecentDocumentOf(path));
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    try {
        ReplaceFileContents(fileName, list);
    } catch (const Exception& e) {
        throw Exception("recently-used.xbel cannot be written: " + e.Message());
    }
}

// The files opened or saved since the lists were last written, the latest last.
TStrings& PendingFiles()
{
    static TStrings files;
    return files;
}

// Files that still exist (not folders).
TStrings ExistingFiles(TStrings list)
{
    list.erase(std::remove_if(list.begin(), list.end(), [](const AnsiString& f) { return !IsExistingFile(f); }),
               list.end());
    return list;
}

// The list after each file in turn went to the top, as the stored list read back, edited and
// written once per addition would be: the latest first, each file once, at most ten.
TStrings WithFiles(TStrings list, const TStrings& added)
{
    for (const AnsiString& path : added) {
        // Vanished files are dropped before each insertion, so they take up none of the ten
        // places. Example: A, B, C with B and then D added gives B, A, C and then D, B, A, C.
        list = ExistingFiles(std::move(list));
        const auto same =
            std::find_if(list.begin(), list.end(), [&](const AnsiString& f) { return IsSameFile(path, f); });
        if (same != list.end())
            list.erase(same);
        list.insert(list.begin(), path);
        // One insertion can exceed the limit by one at most once the list is within it, and the
        // oldest entry is the one cut.
        if (list.size() > static_cast<size_t>(MaxFiles))
            list.resize(MaxFiles);
    }
    return list;
}

// The stored paths whose files still exist.
TStrings StoredFileHistory()
{
    TStrings files;
    TRegistry registry;
    if (!registry.OpenKey(HistoryKey(), false))
        return files;
    // Gaps in the numbering are skipped, not treated as the end: with just File1 and File3 stored,
    // both are returned in that order.
    for (int n = 1; n <= MaxFiles; ++n) {
        const AnsiString name = ValueName(n);
        if (!registry.ValueExists(name))
            continue;
        AnsiString path;
        try {
            path = registry.ReadString(name);
        } catch (const ERegistryException& e) {
            qWarning("settings: %s: %s", name.c_str(), e.what());
            // An unreadable value costs its own entry and no other.
            continue;
        }
        if (IsExistingFile(path))
            files.push_back(std::move(path));
    }
    return files;
}

// Both lists written once for all the files added since they were last written.
void WritePendingFiles()
{
    // The queue is emptied before either write, so files whose write fails are logged but not
    // tried again.
    const TStrings added = std::exchange(PendingFiles(), {});
    if (added.empty())
        return;
    try {
        ReportRecentDocuments(added);
    } catch (const std::exception& e) {
        qWarning("desktop recent documents not updated: %s", e.what());
    }
    // A separate try block, so a failure with the desktop's list does not keep the program's own
    // list from being saved.
    try {
        SaveFileHistory(WithFiles(StoredFileHistory(), added));
    } catch (const std::exception& e) {
        qWarning("settings: the recent-file list was not updated: %s", e.what());
    }
}

} // namespace

QByteArray WithRecentDocument(const QByteArray& list, const TRecentDocument& document)
{
    if (list.isEmpty())
        return NewRecentList(document);
    const QString& href = document.Href;
    const QString& now = document.Now;
    QByteArray result;
    QXmlStreamWriter out(&result);
    QXmlStreamReader reader(list);
    bool inOurs = false, ourAppSeen = false, found = false;
    // Counts open elements: the root is at 1 and its direct children at 2. It is raised on a start
    // tag before the checks and lowered on an end tag after them, so both tags of an element see
    // the same depth.
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        // An invalid token cannot be copied; the error check after the loop turns it into an
        // exception.
        if (reader.tokenType() == QXmlStreamReader::Invalid)
            break;
        if (reader.isStartElement()) {
            ++depth;
            const bool bookmark = depth == 2 && reader.name() == QLatin1String("bookmark");
            if (bookmark && reader.attributes().value(QStringLiteral("href")) == href) {
                inOurs = found = true;
                out.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    // The time an entry was added is kept; just the modified and visited stamps
                    // move to now.
                    const bool stamp = a.name() == QLatin1String("modified") || a.name() == QLatin1String("visited");
                    out.writeAttribute(a.qualifiedName().toString(), stamp ? now : a.value().toString());
                }
                // The start tag has been written by hand, so the copy at the bottom of the loop
                // must be skipped or it would appear twice.
                continue;
            }
            if (inOurs && reader.namespaceUri() == BookmarkNs && reader.name() == QLatin1String("application")
                && reader.attributes().value(QStringLiteral("name")) == AppLabel()) {
                ourAppSeen = true;
                // Another program may have written any number; the count stops at its largest.
                const int count = reader.attributes().value(QStringLiteral("count")).toInt();
                // A stored count of 3 becomes 4; a missing or non-numeric one reads as 0 and
                // becomes 1.
                WriteApplication(out, now, count < std::numeric_limits<int>::max() ? count + 1 : count);
                // The replacement is already a complete element, so the old one is skipped through
                // its end tag. That end tag never reaches the branch below, which is why depth is
                // lowered here.
                reader.skipCurrentElement();
                --depth;
                continue;
            }
        } else if (reader.isEndElement()) {
            // The document is listed, but not yet by this program. Our element goes in before the
            // closing tag is copied, and so becomes the last child of applications.
            if (inOurs && !ourAppSeen && reader.namespaceUri() == BookmarkNs
                && reader.name() == QLatin1String("applications")) {
                WriteApplication(out, now, 1);
                ourAppSeen = true;
            }
            if (depth == 2 && inOurs)
                inOurs = false;
            // The root is about to close and no entry matched, so the new bookmark goes in as its
            // last child.
            if (depth == 1 && !found) {
                WriteBookmark(out, document);
                found = true;
            }
            --depth;
        }
        out.writeCurrentToken(reader);
    }
    if (reader.hasError())
        throw Exception("recently-used.xbel does not parse; left alone");
    // The reader takes some damaged lists (a stray encoding, control characters) that the
    // writer cannot give back as XML; other programs would then lose the whole list.
    if (!IsWellFormed(result))
        throw Exception("recently-used.xbel would not parse once written; left alone");
    return result;
}

bool IsSameFile(const AnsiString& a, const AnsiString& b)
{
    const QByteArray ca = CanonicalForm(a);
    const QByteArray cb = CanonicalForm(b);
    // If either path has no canonical form, the raw strings are compared, so two identical damaged
    // paths still match.
    if (ca.isEmpty() || cb.isEmpty())
        return a == b;
    return ca == cb;
}

TStrings LoadFileHistory()
{
    // What the next write will store: the files added since the last one are not lost to a
    // reader in the meantime.
    return ExistingFiles(WithFiles(StoredFileHistory(), PendingFiles()));
}

void SaveFileHistory(const TStrings& files)
{
    TRegistry registry;
    if (!registry.OpenKey(HistoryKey(), true))
        throw ERegistryException("Cannot open the file history");
    for (int n = 1; n <= MaxFiles; ++n) {
        // Value n holds entry n - 1. With three files, File1 to File3 are written and File4 to
        // File10 deleted, so no older entries stay behind a shorter list.
        if (n <= static_cast<int>(files.size()))
            registry.WriteString(ValueName(n), files[static_cast<size_t>(n - 1)]);
        else
            registry.DeleteValue(ValueName(n));
    }
    registry.Flush();
}

void AddFileHistory(const AnsiString& path)
{
    // Queued as given, without a check or a settings access; duplicates and vanished files are
    // sorted out when the queue is merged.
    PendingFiles().push_back(path);
    DeferWrite("recent files", &WritePendingFiles);
}
