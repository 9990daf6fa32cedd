/*
 * Turns outside text (proxy variables, the server setting, server lists, group names) into values
 * the web update can use, and refuses what does not fit by returning an empty or invalid result
 * rather than raising an exception. The functions keep no state between calls. Names are Shift_JIS
 * bytes, so tests for separators go through ForEachCharacter instead of looking at single bytes.
 * Addresses are built in steps: WebServerUrl gives a bare base, ServerFolderUrl sets its path, and
 * ServerFileUrl appends the encoded name.
 */
#include "paper/WebLinkRules.h"

#include "foundation/JapaneseText.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <algorithm>

namespace {

constexpr size_t MaxNameBytes = 255;
constexpr size_t MaxSuffixBytes = 64;

int PortNumber(const AnsiString& text)
{
    // Five digits at most keep std::stoi within int, and the digit test rules out signs and
    // blanks, so it cannot throw here.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::stoi(text);
}

// The parameter is unsigned because Shift_JIS bytes from 0x80 up would be negative as a signed
// char and pass for control characters.
bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Calls single(c) for each one-byte character and double(lead, trail) for the others.
template <class Single, class Double>
void ForEachCharacter(const AnsiString& text, Single single, Double twoBytes)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The second byte of a two-byte character can equal "\" (0x5C), as in 表 (0x95 0x5C).
        // Taking both bytes together keeps it from being read as a separator. A lead byte at the
        // very end has no partner and is passed on as a single.
        if (IsSjisLeadByte(c) && i + 1 < text.size()) {
            twoBytes(text[i], text[i + 1]);
            ++i;
        } else {
            single(text[i]);
        }
    }
}

} // namespace

TProxyAddress ParseProxyServer(const AnsiString& text)
{
    static const AnsiString marker = "http=";
    const size_t at = text.find(marker);
    if (at == AnsiString::npos) {
        const size_t colon = text.find(':');
        if (colon == AnsiString::npos)
            return {text, 0};
        return {text.substr(0, colon), PortNumber(text.substr(colon + 1))};
    }
    const AnsiString entry = text.substr(at + marker.size());
    const size_t semicolon = entry.find(';');
    // The search runs backwards from the semicolon so that a colon in a later entry is not taken.
    // For "http=a:80;https=b:81" entry is "a:80;https=b:81", the semicolon is at 4 and the colon
    // at 1, giving host "a" and port 80.
    const size_t colon = entry.rfind(':', semicolon == AnsiString::npos ? AnsiString::npos : semicolon);
    const bool hasColon = colon != AnsiString::npos && (semicolon == AnsiString::npos || colon < semicolon);
    // An entry without a port is accepted when it is the last one: "http=a" gives host "a" and
    // port 0, while "http=a;https=b:81" gives an empty address.
    if (!hasColon)
        return semicolon == AnsiString::npos ? TProxyAddress{entry, 0} : TProxyAddress{};
    const size_t portEnd = semicolon == AnsiString::npos ? entry.size() : semicolon;
    return {entry.substr(0, colon), PortNumber(entry.substr(colon + 1, portEnd - colon - 1))};
}

TProxyAddress ParseProxyVariable(const QString& value)
{
    QString authority = value.trimmed();
    const qsizetype scheme = authority.indexOf(QStringLiteral("://"));
    if (scheme >= 0)
        authority = authority.mid(scheme + 3);
    authority = authority.left(authority.indexOf(QLatin1Char('/')));
    // Credentials are not passed on: the proxy is named, never logged in to.
    authority = authority.mid(authority.lastIndexOf(QLatin1Char('@')) + 1);
    if (authority.isEmpty() || !IsSjisRepresentable(authority))
        return {};
    return ParseProxyServer(QStringToSjis(authority));
}

bool NoProxyFor(const QString& noProxy, const QString& host)
{
    for (QString entry : noProxy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        entry = entry.trimmed().toLower();
        if (entry == QLatin1String("*"))
            return true;
        entry = entry.left(entry.indexOf(QLatin1Char(':')));
        while (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        const QString name = host.toLower();
        if (!entry.isEmpty() && (name == entry || name.endsWith(QLatin1Char('.') + entry)))
            return true;
    }
    return false;
}

bool IsNewerFile(const TWebFileStamp& server, const TWebFileStamp& local)
{
    if (!server.Date.isValid() || !local.Date.isValid() || server.Size == 0 || local.Size == 0)
        return false;
    const QString format = QStringLiteral("yyyy/MM/dd");
    // Comparing as text gives date order because the format is zero-padded with the year first. A
    // file changed later on the same day, or one of unchanged size, does not count as newer.
    return server.Date.toLocalTime().toString(format) > local.Date.toLocalTime().toString(format) &&
           server.Size != local.Size;
}

bool IsPlainServerName(const AnsiString& name)
{
    // These tests can work on bytes: "." is 0x2E, below the range of Shift_JIS second bytes, so it
    // cannot be half of a character.
    if (name.empty() || name.size() > MaxNameBytes || name.front() == '.' || name.find("..") != AnsiString::npos)
        return false;
    bool plain = true;
    ForEachCharacter(
        name,
        [&](char c) { plain = plain && c != '/' && c != '\\' && !IsControl(static_cast<unsigned char>(c)); },
        [](char, char) {});
    if (!plain)
        return false;
    try {
        // A name that cannot be converted to a Linux form, whether by an exception or an empty
        // result, is refused here, before a path is built from it.
        return !ModelPathToQString(name).isEmpty();
    } catch (const Exception&) {
        return false;
    }
}

TStrings ServerListNames(std::string_view list, const AnsiString& excluded)
{
    TStrings names;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        // The last line may lack its LF; it then ends at the end of the text, and start moves past
        // the size to finish the loop.
        if (end == std::string_view::npos)
            end = list.size();
        AnsiString name(list.substr(start, end - start));
        start = end + 1;
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        name = TrimBlanks(name);
        // Two plain names of one folder are the same file when they are the same bytes:
        // Linux names are case-sensitive.
        if (!IsPlainServerName(name) || name == FolderListName || name == excluded)
            continue;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

AnsiString CatalogueBackupSuffix(const AnsiString& lastGroupName)
{
    const AnsiString field = ExtractField(lastGroupName, "(", 1);
    AnsiString suffix;
    // Stays true once a character did not fit. With 63 bytes used, a two-byte character is
    // dropped, and a one-byte character after it is dropped too, so the suffix is a true prefix
    // without gaps.
    bool full = false;
    ForEachCharacter(
        field,
        [&](char c) {
            full = full || suffix.size() + 1 > MaxSuffixBytes;
            if (!full)
                suffix += c == '/' || c == '\\' || IsControl(static_cast<unsigned char>(c)) ? '_' : c;
        },
        [&](char lead, char trail) {
            full = full || suffix.size() + 2 > MaxSuffixBytes;
            if (!full)
                suffix.append({lead, trail});
        });
    return suffix;
}

QUrl WebServerUrl(const AnsiString& setting)
{
    QString text;
    try {
        text = SjisToQString(TrimBlanks(setting));
    } catch (const Exception&) {
        return {};
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
        (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return {};
    QUrl base = url;
    base.setPath({});
    return base;
}

QUrl ServerFolderUrl(const QUrl& server, const char* folderPath)
{
    QUrl folder = server;
    folder.setPath(QString::fromLatin1(folderPath));
    return folder;
}

// The folder must end in "/", since the name is simply appended. Encoding also covers "#", "?" and
// "%", so "a b#1.txt" becomes "a%20b%231.txt" and stays one path segment.
QUrl ServerFileUrl(const QUrl& folder, const AnsiString& name)
{
    // As UTF-8, each byte that is not plain ASCII as %XX: the form addresses take today.
    return QUrl::fromEncoded(folder.toEncoded() + QUrl::toPercentEncoding(ModelPathToDisplay(name)), QUrl::StrictMode);
}
