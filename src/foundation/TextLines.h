#pragma once
// Reader of key = value text files (the information and set-up texts): every line at once,
// with one line of push-back for readers that look ahead.

#include "platform/AnsiString.h"
#include "platform/Stream.h"

class TTextLines {
public:
    // Loads every line from the stream's position on; CR LF, LF and CR end lines.
    explicit TTextLines(TStream& stream);

    // The next entry: the pushed-back line when there is one (as it is), else the next line
    // that is neither empty nor a ";" comment. False when the lines have run out. A line
    // without "=" gives an empty key and value and still answers true.
    bool ReadEntry(AnsiString& line, AnsiString& key, AnsiString& value);
    void PushBack(const AnsiString& line);
    // Key and value around the first "=", each trimmed of blanks and control characters;
    // the value is cut to 10000 bytes first. False (both empty) without "=".
    static bool SplitKeyValue(const AnsiString& line, AnsiString& key, AnsiString& value);

    const TStrings& Lines() const { return m_lines; }

private:
    TStrings m_lines;
    size_t m_position = 0;
    AnsiString m_pushedBack;
    bool m_hasPushedBack = false;
};

// Splits bytes into lines at CR LF, LF or CR; a last line without an ending counts.
TStrings SplitTextLines(const std::string& bytes);
// True when the list has no lines or only empty ones.
bool AreAllLinesEmpty(const TStrings& lines);
// Drops one CR LF at the end, when the text is longer than one byte and ends with it.
AnsiString RemoveTrailingCRLF(const AnsiString& text);
