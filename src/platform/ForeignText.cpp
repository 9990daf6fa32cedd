#include "platform/ForeignText.h"

#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kSubstitute = '?';

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// The CP932 bytes of one character that has a form of its own, else empty: the strict
// converter asked without raising.
AnsiString ExactForm(QStringView character)
{
    const QByteArray utf8 = character.toUtf8();
    return TryUtf8ToSjis(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size()))).value_or(AnsiString());
}

// A near form as Windows' best fit gives it: the letter of an accented or compatibility
// character when that is ASCII, and the signs CP932 keeps at ASCII places.
char NearForm(char32_t c)
{
    if (c == 0x00A5)
        return '\\';
    if (c == 0x00A6)
        return '|';
    if (c > 0xFFFF)
        return 0;
    const QString decomposed = QChar(static_cast<char16_t>(c)).decomposition();
    if (!decomposed.isEmpty() && decomposed[0].unicode() > 0x20 && decomposed[0].unicode() < 0x7F)
        return static_cast<char>(decomposed[0].unicode());
    if (!decomposed.isEmpty() && decomposed[0].unicode() == 0x20 && decomposed.size() == 1)
        return ' ';
    return 0;
}

// What one character becomes: its own form, or else its near form or the substitute.
struct TCharacterForm {
    AnsiString Bytes;
    bool Changed = false;
};

TCharacterForm FormOf(QStringView character)
{
    if (AnsiString exact = ExactForm(character); !exact.empty())
        return {std::move(exact), false};
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
    const char near = NearForm(code);
    return {AnsiString(1, near ? near : kSubstitute), true};
}

// A table of names asks for the same few thousand characters again and again: each is
// converted once per thread.
const TCharacterForm& KnownFormOf(QStringView character)
{
    thread_local std::unordered_map<char32_t, TCharacterForm> known;
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
    if (const auto found = known.find(code); found != known.end())
        return found->second;
    if (known.size() >= 0x10000)
        known.clear();
    return known.emplace(code, FormOf(character)).first->second;
}

// Each character that took a near form or the substitute is handed to changed, when given.
TSjisConversion CharacterByCharacter(const QString& text, QStringList* changed)
{
    TSjisConversion result;
    const QString forms = ToCp932Forms(text);
    result.Text.reserve(static_cast<size_t>(forms.size()) * 2);
    for (qsizetype i = 0; i < forms.size();) {
        const qsizetype length = forms[i].isHighSurrogate() && i + 1 < forms.size() && forms[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(forms).mid(i, length);
        i += length;
        if (length == 1 && character[0].unicode() < 0x80) {
            result.Text += static_cast<char>(character[0].unicode());
            continue;
        }
        const TCharacterForm& form = KnownFormOf(character);
        result.Text += form.Bytes;
        if (!form.Changed)
            continue;
        result.Changed = true;
        if (changed)
            changed->push_back(character.toString());
    }
    return result;
}

// One iconv converter per code page and thread, into UTF-8.
class TCodePageDecoders {
public:
    ~TCodePageDecoders()
    {
        for (auto& entry : m_decoders)
            if (entry.second != reinterpret_cast<iconv_t>(-1))
                iconv_close(entry.second);
    }

    iconv_t Of(const char* codePage)
    {
        auto found = m_decoders.find(codePage);
        if (found == m_decoders.end())
            found = m_decoders.emplace(codePage, iconv_open("UTF-8", codePage)).first;
        return found->second;
    }

private:
    std::map<std::string, iconv_t, std::less<>> m_decoders;
};

iconv_t DecoderOf(const char* codePage)
{
    thread_local TCodePageDecoders decoders;
    return decoders.Of(codePage);
}

// The bytes as UTF-8; a byte that starts no character of the code page becomes the
// substitute.
std::string DecodeCodePage(std::string_view bytes, iconv_t decoder, bool& changed)
{
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    std::string out(bytes.size() * 3 + 16, '\0');
    char* src = const_cast<char*>(bytes.data());
    size_t srcLeft = bytes.size();
    size_t done = 0;
    while (srcLeft > 0) {
        char* dst = out.data() + done;
        size_t dstLeft = out.size() - done;
        const size_t r = iconv(decoder, &src, &srcLeft, &dst, &dstLeft);
        done = out.size() - dstLeft;
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or a character cut at the end: one byte goes as the substitute.
        changed = true;
        if (out.size() - done < 1)
            out.resize(out.size() * 2);
        out[done++] = kSubstitute;
        ++src;
        --srcLeft;
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    }
    // A code page that combines characters (1258) holds the last one back until the end.
    out.resize(done + 16);
    char* dst = out.data() + done;
    size_t dstLeft = out.size() - done;
    iconv(decoder, nullptr, nullptr, &dst, &dstLeft);
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

TSjisConversion ForeignTextToSjis(const QString& text)
{
    if (std::optional<AnsiString> exact = TryQStringToSjis(text))
        return {std::move(*exact), false};
    return CharacterByCharacter(text, nullptr);
}

TSjisConversion ForeignUtf8ToSjis(std::string_view utf8)
{
    if (IsAscii(utf8))
        return {AnsiString(utf8), false};
    if (std::optional<AnsiString> exact = TryUtf8ToSjis(utf8))
        return {std::move(*exact), false};
    // QString reads a malformed UTF-8 sequence as U+FFFD, which becomes the substitute.
    return CharacterByCharacter(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), nullptr);
}

TTypedSjis TypedTextToModel(const QString& typed)
{
    TTypedSjis result;
    if (std::optional<AnsiString> exact = TryQStringToSjis(ToCp932Forms(typed))) {
        result.Text = std::move(*exact);
        return result;
    }
    result.Text = CharacterByCharacter(typed, &result.Changed).Text;
    return result;
}

TSjisConversion CodePageTextToSjis(std::string_view bytes, const char* codePage)
{
    if (IsAscii(bytes))
        return {AnsiString(bytes), false};
    const iconv_t decoder = DecoderOf(codePage);
    if (decoder == reinterpret_cast<iconv_t>(-1))
        throw EConvertError(std::string("iconv has no code page ") + codePage);
    bool changed = false;
    const std::string utf8 = DecodeCodePage(bytes, decoder, changed);
    TSjisConversion result = ForeignUtf8ToSjis(utf8);
    result.Changed = result.Changed || changed;
    return result;
}

bool IsKnownCodePage(const char* codePage)
{
    return DecoderOf(codePage) != reinterpret_cast<iconv_t>(-1);
}

void TTextChanges::Note(const AnsiString& field, int64_t record)
{
    if (Count++ == 0) {
        FirstField = field;
        FirstRecord = record;
    }
}

AnsiString TTextChanges::Message(const AnsiString& table) const
{
    return Sjis("「") + table + Sjis("」の") + std::to_string(Count) +
           Sjis("件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r（最初は項目「") +
           FirstField + Sjis("」の") + std::to_string(FirstRecord) + Sjis("件目）");
}

namespace {

struct THeldNotes {
    int Depth = 0;
    std::vector<AnsiString> Notes;
};

THeldNotes& HeldNotes()
{
    static THeldNotes held;
    return held;
}

} // namespace

void TTextChanges::Announce(const AnsiString& table) const
{
    if (Count == 0)
        return;
    const AnsiString note = Message(table);
    THeldNotes& held = HeldNotes();
    if (held.Depth == 0)
        ShowInformation(note);
    else if (std::find(held.Notes.begin(), held.Notes.end(), note) == held.Notes.end())
        held.Notes.push_back(note);
}

TTextChangeNotesHeld::TTextChangeNotesHeld()
{
    ++HeldNotes().Depth;
}

TTextChangeNotesHeld::~TTextChangeNotesHeld()
{
    THeldNotes& held = HeldNotes();
    if (--held.Depth > 0)
        return;
    const std::vector<AnsiString> notes = std::move(held.Notes);
    held.Notes.clear();
    for (const AnsiString& note : notes) {
        try {
            ShowInformation(note);
        } catch (...) { // a note must never end the load that raised it
        }
    }
}
