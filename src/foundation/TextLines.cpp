/*
 * Turns a whole text stream into lines in memory, then hands out key and value pairs one entry at
 * a time. The constructor reads the bytes and splits them; ReadEntry walks the lines with
 * m_position, skips empty ones and comments, and passes the next remaining line through
 * SplitKeyValue. PushBack fills a single slot that ReadEntry empties before it looks at the list
 * again, so a reader can take back the line it has just read.
 */
#include "foundation/TextLines.h"

#include "platform/Exceptions.h"

#include <algorithm>

namespace {

constexpr size_t kMaxValueBytes = 10000;
// Files of this reader are small set-up texts; anything larger is not one of them.
constexpr int64_t kMaxTextBytes = 64 * 1024 * 1024;

AnsiString TrimControl(const AnsiString& s)
{
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= 0x20)
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 0x20)
        --end;
    return s.substr(begin, end - begin);
}

// At most max bytes of s without splitting a double-byte character.
AnsiString CutAtCharacter(const AnsiString& s, size_t max)
{
    if (s.size() <= max)
        return s;
    size_t i = 0;
    while (i < max) {
        const size_t n = (IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
        // Stops before a two-byte character that would cross the limit: with max 10000 and a lead
        // byte at index 9999, 9999 + 2 exceeds 10000, so 9999 bytes are kept.
        if (i + n > max)
            break;
        i += n;
    }
    return s.substr(0, i);
}

} // namespace

TStrings SplitTextLines(const std::string& bytes)
{
    TStrings lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        // CR LF counts as one ending; without the extra step its LF would add an empty line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

TTextLines::TTextLines(TStream& stream)
{
    const int64_t size = stream.Remaining();
    if (size > kMaxTextBytes)
        throw EReadError("Stream read error");
    // A negative remainder counts as an empty text.
    std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!bytes.empty())
        stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    m_lines = SplitTextLines(bytes);
}

bool TTextLines::ReadEntry(AnsiString& line, AnsiString& key, AnsiString& value)
{
    if (m_hasPushedBack) {
        line = m_pushedBack;
        m_pushedBack.clear();
        m_hasPushedBack = false;
        SplitKeyValue(line, key, value);
        return true;
    }
    while (m_position < m_lines.size()) {
        const AnsiString& candidate = m_lines[m_position++];
        if (candidate.empty() || candidate[0] == ';')
            continue;
        line = candidate;
        SplitKeyValue(line, key, value);
        return true;
    }
    return false;
}

void TTextLines::PushBack(const AnsiString& line)
{
    // A second call before the next ReadEntry replaces the first line; there is only one slot.
    m_pushedBack = line;
    m_hasPushedBack = true;
}

bool TTextLines::SplitKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value)
{
    // "=" (0x3D) is never a trail byte, so a byte search is a character search here.
    const size_t p = line.find('=');
    if (p == AnsiString::npos) {
        key.clear();
        value.clear();
        return false;
    }
    key = TrimControl(line.substr(0, p));
    // The cut comes before the trim, so leading blanks count towards the limit.
    value = TrimControl(CutAtCharacter(line.substr(p + 1), kMaxValueBytes));
    return true;
}

bool AreAllLinesEmpty(const TStrings& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const AnsiString& s) { return s.empty(); });
}

AnsiString RemoveTrailingCRLF(const AnsiString& text)
{
    if (text.size() > 1 && text[text.size() - 2] == '\r' && text.back() == '\n')
        return text.substr(0, text.size() - 2);
    return text;
}
