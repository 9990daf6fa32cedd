#include "platform/ForeignText.h"

#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/SjisForms.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kSubstitute = '?';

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
    char Bytes[2] = {};
    uint8_t Size = 0;
    bool Changed = false;
};

TCharacterForm FormOf(QStringView character)
{
    TCharacterForm form;
    // A lone surrogate is no character: Qt's UTF-8 would make it a "?" that passed for its own.
    const bool lone = character.size() == 1 && character[0].isSurrogate();
    if (const AnsiString exact = lone ? AnsiString() : ExactForm(ToCp932Forms(character.toString()));
        !exact.empty() && exact.size() <= 2) {
        std::copy(exact.begin(), exact.end(), form.Bytes);
        form.Size = static_cast<uint8_t>(exact.size());
        return form;
    }
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
    const char near = NearForm(code);
    form.Bytes[0] = near ? near : kSubstitute;
    form.Size = 1;
    form.Changed = true;
    return form;
}

uint16_t PackedForm(const TCharacterForm& form)
{
    const auto first = static_cast<unsigned char>(form.Bytes[0]);
    if (form.Size == 2)
        return static_cast<uint16_t>(first << 8 | static_cast<unsigned char>(form.Bytes[1]));
    return static_cast<uint16_t>(form.Changed ? 0x100 | first : first);
}

} // namespace

std::atomic<uint16_t> g_sjisBmpForms[0x10000];

bool CanJoinCluster(char32_t code)
{
    // Hangul syllables, the most common characters without a form, at once.
    if (code >= 0xAC00 && code <= 0xD7A3)
        return false;
    // Regional indicators pair into flags; conjoining jamo build a Hangul syllable.
    if ((code >= 0x1F1E6 && code <= 0x1F1FF) || (code >= 0x1100 && code <= 0x11FF) || (code >= 0xA960 && code <= 0xA97F) ||
        (code >= 0xD7B0 && code <= 0xD7FF))
        return true;
    switch (QChar::category(code)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format: // the joiner, tags, signs that go before
    case QChar::Symbol_Modifier: // the skin tones
        return true;
    default:
        return false;
    }
}

bool PutSjisFormAskedOf(char32_t code, char*& out)
{
    if (code > 0xFFFF) {
        const char16_t pair[2] = {QChar::highSurrogate(code), QChar::lowSurrogate(code)};
        const TCharacterForm form = FormOf(QStringView(pair, 2));
        out = std::copy_n(form.Bytes, form.Size, out);
        return form.Changed;
    }
    const char16_t unit = static_cast<char16_t>(code);
    g_sjisBmpForms[code].store(PackedForm(FormOf(QStringView(&unit, 1))), std::memory_order_relaxed);
    return PutSjisFormOf(code, out);
}

namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// The code point of the well-formed UTF-8 sequence of a lead byte from 0x80 at text[at],
// moving at past it; none for a malformed one (overlong, a surrogate, beyond U+10FFFF, cut).
std::optional<char32_t> NextUtf8CodePoint(std::string_view text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() - at < length)
        return std::nullopt;
    char32_t code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        code = code << 6 | (c & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    at += length;
    return code;
}

// The kept form of its own of a character of three bytes at text[at] whose lead byte allows no
// overlong form or surrogate (most of Japanese text), moving at past it; false for any other.
[[gnu::always_inline]] inline bool PutThreeByteCharacter(std::string_view text, size_t& at, char*& out)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0xE1 || lead > 0xEF || lead == 0xED || text.size() - at < 3)
        return false;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const auto third = static_cast<unsigned char>(text[at + 2]);
    if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80)
        return false;
    if (!PutKeptOwnFormOf(static_cast<char16_t>((lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F)), out))
        return false;
    at += 3;
    return true;
}

// What a conversion character by character found: no change, changes, or a changed character
// that can join others into one the user sees, so that the text must go cluster by cluster.
enum class TFormsFound { Same, Changed, Joining };

// Notes one character put; marks, when given, is beside the text where the character's form is.
[[gnu::always_inline]] inline void NoteForm(bool changed, char32_t code, TFormsFound& found, char* mark)
{
    if (!changed)
        return;
    if (mark)
        *mark = 1;
    if (CanJoinCluster(code))
        found = TFormsFound::Joining;
    else if (found == TFormsFound::Same)
        found = TFormsFound::Changed;
}

// Well-formed UTF-8 character by character into text, which it never outgrows (no form is
// longer than its UTF-8); none for malformed UTF-8. marks, when given, gets a byte beside
// each of text's, 1 at each changed character.
std::optional<TFormsFound> WellFormedUtf8ToSjis(std::string_view utf8, AnsiString& text, std::string* marks = nullptr)
{
    text.resize(utf8.size());
    if (marks)
        marks->assign(utf8.size(), '\0');
    char* const begin = text.data();
    char* out = begin;
    TFormsFound found = TFormsFound::Same;
    for (size_t at = 0; at < utf8.size();) {
        if ((static_cast<unsigned char>(utf8[at]) & 0x80) == 0) {
            *out++ = utf8[at++];
            continue;
        }
        if (PutThreeByteCharacter(utf8, at, out))
            continue;
        const std::optional<char32_t> code = NextUtf8CodePoint(utf8, at);
        if (!code)
            return std::nullopt;
        char* const form = out;
        NoteForm(PutSjisFormOf(*code, out), *code, found, marks ? marks->data() + (form - begin) : nullptr);
    }
    text.resize(static_cast<size_t>(out - begin));
    if (marks)
        marks->resize(text.size());
    return found;
}

// The length of the character at text[i]: a surrogate pair is one.
qsizetype CharacterLength(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Puts the form of each character of text at out, which has room for two bytes a unit; marks,
// when given, is beside out, where each changed character is marked.
TFormsFound PutCharacterForms(QStringView text, char*& out, char* marks = nullptr)
{
    char* const begin = out;
    TFormsFound found = TFormsFound::Same;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = CharacterLength(text, i);
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        i += length;
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
            continue;
        }
        char* const form = out;
        NoteForm(PutSjisFormOf(code, out), code, found, marks ? marks + (form - begin) : nullptr);
    }
    return found;
}

// A character as the user sees it (a grapheme cluster) of several characters one of which has
// no form of its own (an emoji with a modifier, a keycap, a joiner, a flag, a variation
// selector; a letter and a combining accent) takes the form of the one character it composes
// to, or else one substitute; true when it changed.
bool PutClusterForm(QStringView cluster, char*& out)
{
    const QString composed = cluster.toString().normalized(QString::NormalizationForm_C);
    if (composed.size() == CharacterLength(composed, 0))
        return PutCharacterForms(composed, out) != TFormsFound::Same;
    *out++ = kSubstitute;
    return true;
}

// The text cluster by cluster: each changed cluster is handed to changed (a lone surrogate as
// U+FFFD, the sign a box shows for it), and marked in marks beside its byte, when given.
TSjisConversion ClusterByCluster(const QString& text, QStringList* changed, std::string* marks)
{
    TSjisConversion result;
    result.Text.resize(static_cast<size_t>(text.size()) * 2);
    if (marks)
        marks->assign(result.Text.size(), '\0');
    char* const begin = result.Text.data();
    char* out = begin;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = clusters.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QStringView cluster = QStringView(text).mid(start, end - start);
        start = end;
        char* const at = out;
        if (PutCharacterForms(cluster, out) == TFormsFound::Same)
            continue;
        if (cluster.size() > CharacterLength(cluster, 0)) {
            out = at;
            if (!PutClusterForm(cluster, out))
                continue;
        }
        result.Changed = true;
        if (marks)
            (*marks)[static_cast<size_t>(at - begin)] = 1;
        if (changed)
            changed->push_back(cluster.size() == 1 && cluster[0].isSurrogate() ? QString(QChar::ReplacementCharacter)
                                                                               : cluster.toString());
    }
    result.Text.resize(static_cast<size_t>(out - begin));
    if (marks)
        marks->resize(result.Text.size());
    return result;
}

// Character by character, the cost of most text, unless a changed character can join others:
// that text goes again cluster by cluster.
TSjisConversion CharacterByCharacter(const QString& text, QStringList* changed, std::string* marks = nullptr)
{
    TSjisConversion result;
    result.Text.resize(static_cast<size_t>(text.size()) * 2);
    if (marks)
        marks->assign(result.Text.size(), '\0');
    char* out = result.Text.data();
    const TFormsFound found = PutCharacterForms(text, out, marks ? marks->data() : nullptr);
    if (found == TFormsFound::Joining || (found == TFormsFound::Changed && changed))
        return ClusterByCluster(text, changed, marks);
    result.Text.resize(static_cast<size_t>(out - result.Text.data()));
    result.Changed = found != TFormsFound::Same;
    if (marks)
        marks->resize(result.Text.size());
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

TSjisConversion ForeignTextToSjis(const QString& text, std::string* marks)
{
    return CharacterByCharacter(text, nullptr, marks);
}

TSjisConversion ForeignUtf8ToSjis(std::string_view utf8)
{
    TSjisConversion result;
    result.Changed = ForeignUtf8ToSjis(utf8, result.Text);
    return result;
}

bool ForeignUtf8ToSjis(std::string_view utf8, AnsiString& text, std::string* marks)
{
    const std::optional<TFormsFound> found = WellFormedUtf8ToSjis(utf8, text, marks);
    if (found && *found != TFormsFound::Joining)
        return *found == TFormsFound::Changed;
    // Text whose changed characters can join others goes cluster by cluster. QString reads a
    // malformed UTF-8 sequence as U+FFFD, which becomes the substitute.
    TSjisConversion result =
        ClusterByCluster(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), nullptr, marks);
    text = std::move(result.Text);
    return result.Changed;
}

TTypedSjis TypedTextToModel(const QString& typed)
{
    TTypedSjis result;
    result.Text = CharacterByCharacter(typed, &result.Changed).Text;
    return result;
}

TSjisConversion CodePageTextToSjis(std::string_view bytes, const char* codePage, std::string* marks)
{
    if (IsAscii(bytes)) {
        if (marks)
            marks->assign(bytes.size(), '\0');
        return {AnsiString(bytes), false};
    }
    const iconv_t decoder = DecoderOf(codePage);
    if (decoder == reinterpret_cast<iconv_t>(-1))
        throw EConvertError(std::string("iconv has no code page ") + codePage);
    bool changed = false;
    const std::string utf8 = DecodeCodePage(bytes, decoder, changed);
    TSjisConversion result;
    result.Changed = ForeignUtf8ToSjis(utf8, result.Text, marks) || changed;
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
    // Each note told, after the source it was told of.
    std::set<std::string> Told;
};

THeldNotes& HeldNotes()
{
    static THeldNotes held;
    return held;
}

} // namespace

void TTextChanges::Announce(const AnsiString& table, const std::string& source) const
{
    if (Count == 0)
        return;
    const AnsiString note = Message(table);
    THeldNotes& held = HeldNotes();
    if (!held.Told.insert(source + '\n' + note).second)
        return;
    if (held.Depth == 0)
        ShowInformation(note);
    else if (std::find(held.Notes.begin(), held.Notes.end(), note) == held.Notes.end())
        held.Notes.push_back(note);
}

void ForgetToldTextChanges()
{
    HeldNotes().Told.clear();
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
