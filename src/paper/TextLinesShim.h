/*
 * Reads the rest of a stream at once, splits it into lines and hands them out in order as trimmed
 * key and value pairs.
 */
#pragma once
// Stand-in for the shared key = value line reader until it is in the foundation library.

#include "platform/AnsiString.h"
#include "platform/Stream.h"

#include <vector>

class TTextLines {
public:
    explicit TTextLines(TStream& stream)
    {
        AnsiString text(static_cast<size_t>(stream.Remaining()), '\0');
        stream.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
        AnsiString line;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                // A CR LF pair counts as one break, so "a", CR LF, "b" gives two lines with no
                // empty one between.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                m_lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        if (!line.empty())
            m_lines.push_back(line);
    }

    bool ReadEntry(AnsiString& line, AnsiString& key, AnsiString& value)
    {
        while (m_position < m_lines.size()) {
            line = m_lines[m_position++];
            if (line.empty() || line[0] == ';')
                continue;
            // The result is ignored: a line without '=' still counts as an entry, with key and
            // value empty and its text in line.
            SplitKeyValue(line, key, value);
            return true;
        }
        return false;
    }

    static bool SplitKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value)
    {
        // The first '=' splits, so "a = b=c" gives "a" and "b=c".
        const size_t p = line.find('=');
        if (p == AnsiString::npos) {
            key.clear();
            value.clear();
            return false;
        }
        key = Trim(line.substr(0, p));
        value = Trim(line.substr(p + 1, 10000));
        return true;
    }

private:
    static AnsiString Trim(const AnsiString& s)
    {
        size_t b = 0, e = s.size();
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // trimmed as blanks.
        while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
            ++b;
        while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
            --e;
        return s.substr(b, e - b);
    }

    std::vector<AnsiString> m_lines;
    size_t m_position = 0;
};
