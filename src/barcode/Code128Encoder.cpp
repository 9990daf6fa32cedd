#include "barcode/Code128Encoder.h"

#include "barcode/BarcodeCharacters.h"

#include <array>

namespace {

// The standard's bar and space widths of the values 0 to 105, and the stop.
constexpr std::array<const char*, 106> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",
    "211214", "211232",
};
constexpr char kStop[] = "2331112";

constexpr int kStartA = 103;
constexpr int kShift = 98;
constexpr int kCodeC = 99;
constexpr int kCodeB = 100;
constexpr int kCodeA = 101;

struct TMarkerName {
    std::string_view Name;
    int Value;
};

constexpr std::array<std::string_view, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",  "VT", "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS", "GS", "RS", "US"};
constexpr int kFirstControlValue = 64;
constexpr std::array<TMarkerName, 7> kSetAMarkers = {
    {{"FNC3", 96}, {"FNC2", 97}, {"SHIFT", 98}, {"CODEC", 99}, {"CODEB", 100}, {"FNC4", 101}, {"FNC1", 102}}};
constexpr std::array<TMarkerName, 8> kSetBMarkers = {{{"DEL", 95},
                                                       {"FNC3", 96},
                                                       {"FNC2", 97},
                                                       {"SHIFT", 98},
                                                       {"CODEC", 99},
                                                       {"FNC4", 100},
                                                       {"CODEA", 101},
                                                       {"FNC1", 102}}};
constexpr std::array<TMarkerName, 3> kSetCMarkers = {{{"CODEB", 100}, {"CODEA", 101}, {"FNC1", 102}}};

constexpr std::array<TCode128Set, 3> kSets = {TCode128Set::A, TCode128Set::B, TCode128Set::C};

template <size_t N>
std::optional<int> ValueOf(const std::array<TMarkerName, N>& markers, std::string_view name)
{
    for (const TMarkerName& marker : markers)
        if (marker.Name == name)
            return marker.Value;
    return std::nullopt;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool InSetB(char c)
{
    return c >= ' ' && c <= '~';
}

bool OnlyInSetB(char c)
{
    return c == '`' || (c >= 'a' && c <= 'z') || c == '{' || c == '|' || c == '}' || c == '~';
}

char SetLetter(TCode128Set set)
{
    return static_cast<char>('A' + static_cast<int>(set));
}

// The set after a symbol of value read in set: the switches; FNC4 and every other value
// leave it.
TCode128Set SetAfter(TCode128Set set, int value)
{
    if (set == TCode128Set::C)
        return value == kCodeB ? TCode128Set::B : value == kCodeA ? TCode128Set::A : set;
    if (value == kCodeC)
        return TCode128Set::C;
    if (set == TCode128Set::A && value == kCodeB)
        return TCode128Set::B;
    if (set == TCode128Set::B && value == kCodeA)
        return TCode128Set::A;
    return set;
}

TCode128Set OtherOfAAndB(TCode128Set set)
{
    return set == TCode128Set::A ? TCode128Set::B : TCode128Set::A;
}

// A marker known in set at text[at], or nothing.
std::optional<TCode128Symbol> MarkerSymbol(std::string_view text, size_t& at, TCode128Set set)
{
    const std::optional<TCode128Marker> marker = FindCode128Marker(text, at);
    if (!marker)
        return std::nullopt;
    const std::optional<int> value = Code128MarkerValue(set, marker->Name);
    if (!value)
        return std::nullopt;
    at += marker->Length;
    return TCode128Symbol{"<" + marker->Name + ">", *value, set, false};
}

TCode128Symbol Unencodable(size_t& at, TCode128Set set)
{
    ++at;
    return {"?", 0, set, true};
}

// A character of set A or B: " " to last, values from 0.
TCode128Symbol EncodeCharacter(std::string_view text, size_t& at, TCode128Set set, char last)
{
    if (text[at] == '<')
        if (std::optional<TCode128Symbol> marker = MarkerSymbol(text, at, set))
            return *marker;
    const char c = text[at];
    if (c < ' ' || c > last)
        return Unencodable(at, set);
    ++at;
    return {std::string(1, c), c - ' ', set, false};
}

// The next symbol of each set at text[at]: a marker the set knows, a character (set C: a
// digit pair), or value 0 for what the set cannot encode.
TCode128Symbol EncodeCode128SetA(std::string_view text, size_t& at)
{
    return EncodeCharacter(text, at, TCode128Set::A, '_');
}

TCode128Symbol EncodeCode128SetB(std::string_view text, size_t& at)
{
    return EncodeCharacter(text, at, TCode128Set::B, '~');
}

TCode128Symbol EncodeCode128SetC(std::string_view text, size_t& at)
{
    if (text[at] == '<')
        if (std::optional<TCode128Symbol> marker = MarkerSymbol(text, at, TCode128Set::C))
            return *marker;
    if (at + 1 >= text.size() || !IsDigit(text[at]) || !IsDigit(text[at + 1]))
        return Unencodable(at, TCode128Set::C);
    at += 2;
    return {std::string(text.substr(at - 2, 2)), (text[at - 2] - '0') * 10 + (text[at - 1] - '0'), TCode128Set::C,
            false};
}

TCode128Symbol NextSymbol(std::string_view text, size_t& at, TCode128Set set)
{
    switch (set) {
    case TCode128Set::A:
        return EncodeCode128SetA(text, at);
    case TCode128Set::B:
        return EncodeCode128SetB(text, at);
    default:
        return EncodeCode128SetC(text, at);
    }
}

// Rewrites text one position at a time into explicit markers.
class TMarkerRewriter {
public:
    TMarkerRewriter(std::string_view text, TCode128Set start) : m_text(text), m_set(start) {}

    std::string Rewrite(bool ucc)
    {
        m_out.reserve(m_text.size() * 2 + 8);
        if (ucc)
            m_out = "<FNC1>";
        while (m_at < m_text.size())
            Step();
        return m_out;
    }

private:
    void SwitchTo(TCode128Set set)
    {
        if (m_set == set)
            return;
        m_out += "<CODE";
        m_out += SetLetter(set);
        m_out += '>';
        m_set = set;
    }

    void Copy(size_t count)
    {
        m_out.append(m_text.substr(m_at, count));
        m_at += count;
    }

    bool DigitAt(size_t at) const { return at < m_text.size() && IsDigit(m_text[at]); }

    void DigitPair()
    {
        if (!DigitAt(m_at + 2)) {
            SwitchTo(TCode128Set::C);
        } else if (m_set != TCode128Set::C) {
            Copy(1); // the odd digit of the run in the current set
            SwitchTo(TCode128Set::C);
        }
        Copy(2);
    }

    void Marker(const TCode128Marker& marker)
    {
        if (!Code128MarkerValue(m_set, marker.Name))
            for (const TCode128Set set : kSets)
                if (Code128MarkerValue(set, marker.Name)) {
                    SwitchTo(set);
                    break;
                }
        // A switch typed by the user is followed, so the next characters go to that set.
        m_set = SetAfter(m_set, *Code128MarkerValue(m_set, marker.Name));
        Copy(marker.Length);
    }

    void Step()
    {
        const char c = m_text[m_at];
        if (DigitAt(m_at) && DigitAt(m_at + 1)) {
            DigitPair();
            return;
        }
        if (c == '<')
            if (const std::optional<TCode128Marker> marker = FindCode128Marker(m_text, m_at)) {
                Marker(*marker);
                return;
            }
        // A single digit and every printable character go to set B, anything else to A.
        SwitchTo(InSetB(c) ? TCode128Set::B : TCode128Set::A);
        Copy(1);
    }

    std::string_view m_text;
    TCode128Set m_set;
    size_t m_at = 0;
    std::string m_out;
};

// The 18 GS1 application identifier prefixes of elements of a predefined length.
bool HasPredefinedLength(std::string_view ai)
{
    if (ai.size() < 2 || !IsDigit(ai[0]) || !IsDigit(ai[1]))
        return false;
    const int prefix = (ai[0] - '0') * 10 + (ai[1] - '0');
    return prefix <= 4 || (prefix >= 11 && prefix <= 20) || (prefix >= 31 && prefix <= 36) || prefix == 41;
}

bool EndsWithFnc1(std::string_view text)
{
    constexpr std::string_view fnc1 = "<FNC1>";
    return text.size() >= fnc1.size() && UpperAscii(std::string(text.substr(text.size() - fnc1.size()))) == fnc1;
}

bool StartOf(char startCharacter, TCode128Set& set)
{
    if (startCharacter < 'A' || startCharacter > 'C')
        return false;
    set = static_cast<TCode128Set>(startCharacter - 'A');
    return true;
}

} // namespace

std::optional<TCode128Marker> FindCode128Marker(std::string_view text, size_t at)
{
    if (at >= text.size() || text[at] != '<')
        return std::nullopt;
    const size_t end = text.find_first_of("<>", at + 1);
    if (end == std::string_view::npos || text[end] != '>')
        return std::nullopt;
    TCode128Marker marker{end - at + 1, UpperAscii(std::string(text.substr(at + 1, end - at - 1)))};
    for (const TCode128Set set : kSets)
        if (Code128MarkerValue(set, marker.Name))
            return marker;
    return std::nullopt;
}

std::optional<int> Code128MarkerValue(TCode128Set set, std::string_view name)
{
    switch (set) {
    case TCode128Set::A:
        for (size_t i = 0; i < kControlNames.size(); ++i)
            if (kControlNames[i] == name)
                return kFirstControlValue + static_cast<int>(i);
        return ValueOf(kSetAMarkers, name);
    case TCode128Set::B:
        return ValueOf(kSetBMarkers, name);
    default:
        return ValueOf(kSetCMarkers, name);
    }
}

TCode128Set AutomaticCode128Start(std::string_view text, bool ucc)
{
    if (ucc || (text.size() >= 2 && IsDigit(text[0]) && IsDigit(text[1])))
        return TCode128Set::C;
    for (size_t i = 0; i < text.size(); ++i) {
        if (OnlyInSetB(text[i]))
            return TCode128Set::B;
        if (text[i] == '<' && FindCode128Marker(text, i))
            return TCode128Set::A;
    }
    return TCode128Set::B;
}

std::string RewriteCode128Markers(std::string_view text, TCode128Set start, bool ucc)
{
    return TMarkerRewriter(text, start).Rewrite(ucc);
}

std::vector<TCode128Symbol> BuildCode128Symbols(std::string_view text, TCode128Set start)
{
    std::vector<TCode128Symbol> symbols;
    symbols.reserve(text.size() + 1);
    symbols.push_back({std::string(), kStartA + static_cast<int>(start), start, false});
    TCode128Set set = start;
    size_t at = 0;
    while (at < text.size()) {
        symbols.push_back(NextSymbol(text, at, set));
        const int value = symbols.back().Value;
        if (set != TCode128Set::C && value == kShift && !symbols.back().Invalid) {
            if (at < text.size())
                symbols.push_back(NextSymbol(text, at, OtherOfAAndB(set)));
            continue;
        }
        if (!symbols.back().Invalid)
            set = SetAfter(set, value);
    }
    return symbols;
}

int Code128Check(const std::vector<TCode128Symbol>& symbols)
{
    if (symbols.empty())
        return 0;
    int64_t sum = symbols.front().Value;
    for (size_t i = 1; i < symbols.size(); ++i)
        sum += static_cast<int64_t>(i) * symbols[i].Value;
    return static_cast<int>(sum % 103);
}

std::string BuildCode128Modules(const std::vector<TCode128Symbol>& symbols, int check)
{
    std::string widths;
    widths.reserve((symbols.size() + 1) * 6 + 7);
    for (const TCode128Symbol& symbol : symbols)
        widths += kPatterns[static_cast<size_t>(symbol.Value)];
    widths += kPatterns[static_cast<size_t>(check)];
    widths += kStop;
    return widths;
}

AnsiString Code128ShownText(std::string_view value)
{
    AnsiString shown;
    shown.reserve(value.size());
    size_t at = 0;
    while (at < value.size()) {
        if (const std::optional<TCode128Marker> marker = FindCode128Marker(value, at)) {
            at += marker->Length;
            continue;
        }
        const size_t bytes = CharacterBytes(value.substr(at));
        shown.append(value.substr(at, bytes));
        at += bytes;
    }
    return shown;
}

std::string AddGs1Separators(std::string_view value)
{
    std::string out;
    out.reserve(value.size() + 12);
    bool variableElement = false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '(') {
            if (variableElement && !EndsWithFnc1(out))
                out += "<FNC1>";
            const size_t close = value.find(')', i + 1);
            variableElement =
                close != std::string_view::npos && !HasPredefinedLength(value.substr(i + 1, close - i - 1));
        }
        out += value[i];
    }
    return out;
}

TCode128Encoding EncodeCode128(std::string_view value, const TBarcodeRecord& record, bool ucc, bool output)
{
    TCode128Encoding e;
    if (value.empty()) {
        if (output) {
            e.Outcome = TBarcodeOutcome::Nothing;
            return e;
        }
        value = ucc ? "0123456789 UCC/EAN128" : "0123456789 CODE-128";
        e.Sample = true;
    }
    std::string text = OneBytePerCharacter(ucc ? WithoutParentheses(AddGs1Separators(value)) : std::string(value));
    TCode128Set start = TCode128Set::C;
    if (ucc || record.StChar == '*') {
        start = AutomaticCode128Start(text, ucc);
        text = RewriteCode128Markers(text, start, ucc);
    } else if (!StartOf(record.StChar, start)) {
        e.Outcome = TBarcodeOutcome::Cross;
        e.CrossReason = Sjis("開始コードはA、B、C、Autoのどれかです");
        return e;
    }
    e.Symbols = BuildCode128Symbols(text, start);
    if (e.Symbols.size() > kMaxCode128Symbols) {
        e.Outcome = TBarcodeOutcome::Cross;
        e.CrossReason = Sjis("データが長すぎます");
        return e;
    }
    for (const TCode128Symbol& symbol : e.Symbols)
        e.Invalid = e.Invalid || symbol.Invalid;
    if (e.Invalid)
        e.CrossReason = Sjis(std::string("開始コード") + static_cast<char>(record.StChar) +
                             "で表せない文字があります（開始コードをAutoにすると選ばれます）");
    e.Check = Code128Check(e.Symbols);
    e.Widths = BuildCode128Modules(e.Symbols, e.Check);
    e.Text = Code128ShownText(value);
    return e;
}
