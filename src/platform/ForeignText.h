#pragma once
// Text of another program's file (a Unicode text, or bytes of a named code page) as model
// text, converted the way Windows converts to code page 932: a character that CP932 holds
// under another code point (wave dash, minus sign, em dash, cent, pound...) takes that form, a
// character with a near form takes it (a letter without its accent, U+00A5 the backslash's
// byte, a no-break space a space), and any other becomes one "?". A character as the user sees
// it (a grapheme cluster) is one: one of several characters, one of which has no form of its own
// (an emoji with a modifier, a keycap, a joiner, a flag, a variation selector), becomes the
// form of the one character it composes to or else one "?". Nothing raises: one odd
// character never costs a whole table. Changed says whether the text now reads otherwise
// than its source (a near form or a substitute; the equal forms change nothing).

#include "platform/AnsiString.h"

#include <QStringList>
#include <cstdint>

struct TSjisConversion {
    AnsiString Text;
    bool Changed = false;
};

// marks, when given, gets a byte beside each of the text's: 1 at each character that changed
// (one byte), else 0.
TSjisConversion ForeignTextToSjis(const QString& text, std::string* marks = nullptr);
TSjisConversion ForeignUtf8ToSjis(std::string_view utf8);
// The same into text, whose room serves the next one; true when it changed. marks as above.
bool ForeignUtf8ToSjis(std::string_view utf8, AnsiString& text, std::string* marks = nullptr);

// What a person typed or pasted, by the same rule: never cut, never raising. Changed holds
// each character that took a near form or "?", as typed, so that the user can be told which
// (TTypedTextNote).
struct TTypedSjis {
    AnsiString Text;
    QStringList Changed;
};
TTypedSjis TypedTextToModel(const QString& typed);
// Bytes in an iconv code page ("CP1252", "CP866", "EUC-JP-MS"...); bytes that are no
// character of it become "?" too. marks as ForeignUtf8ToSjis gives them.
TSjisConversion CodePageTextToSjis(std::string_view bytes, const char* codePage, std::string* marks = nullptr);
// True when iconv knows the code page.
bool IsKnownCodePage(const char* codePage);

// The values of one table whose text changed in conversion: how many, and where the first
// one is, so that the user can be told once after the load.
struct TTextChanges {
    int64_t Count = 0;
    AnsiString FirstField;
    int64_t FirstRecord = 0; // 1-based

    void Note(const AnsiString& field, int64_t record);
    // "「table」の n 件の値に…（最初は項目「field」の m 件目）".
    AnsiString Message(const AnsiString& table) const;
    // Tells the user, when any value changed, unless this note was told of the same data
    // before (source: what names the data as read, such as its file's identity and format; a
    // rewritten file is other data): at once, or at the end of the load that holds the notes
    // (TTextChangeNotesHeld). A table read again for a print, a switch of designs or a save
    // tells nothing new.
    void Announce(const AnsiString& table, const std::string& source) const;
};

// Forgets which notes were told, as a new run of the program does (each test starts so).
void ForgetToldTextChanges();

// One load (a binding opened, its fields listed and the grid filled) opens its table more
// than once: while one of these lives, each note waits and shows once when the outermost
// one ends, after what the load shows is up to date.
class TTextChangeNotesHeld {
public:
    TTextChangeNotesHeld();
    ~TTextChangeNotesHeld();
    TTextChangeNotesHeld(const TTextChangeNotesHeld&) = delete;
    TTextChangeNotesHeld& operator=(const TTextChangeNotesHeld&) = delete;
};
