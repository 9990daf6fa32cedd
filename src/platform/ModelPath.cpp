/*
 * Converts names between the system's bytes and Shift-JIS model paths, in both directions.
 * NativePathToModel first tries the whole name as CP932 and goes character by character, writing
 * escapes, when that fails or gives user-defined characters. ModelPathToUtf8 reverses this,
 * copying out the plain runs between the escapes that EscapeAt recognises. Both directions share
 * the cell constants, so changing one changes how paths already written are read.
 */
#include "platform/ModelPath.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <optional>

namespace {

constexpr unsigned kCellLeadFirst = 0xF0;
constexpr unsigned kCellTrailFirst = 0x80;
constexpr unsigned kTrailsPerLead = 125; // 0x80-0xFC
// Two cells give 1250 * 1250 = 1562500 combinations, enough for kLastValue, which is 1114239.
constexpr unsigned kCells = 10 * kTrailsPerLead;
// One past the last code point, so an escaped byte cannot be mistaken for a character.
constexpr char32_t kRawByteBase = 0x110000;
constexpr char32_t kLastValue = kRawByteBase + 0x7F;
// CP932's user-defined area (lead bytes F0-F9) reads as U+E000-U+E757.
constexpr char32_t kUserAreaFirst = 0xE000;
constexpr char32_t kUserAreaLast = 0xE757;

bool IsCellLead(unsigned char c)
{
    return c >= kCellLeadFirst && c < kCellLeadFirst + 10;
}

bool IsCellTrail(unsigned char c)
{
    return c >= kCellTrailFirst && c < kCellTrailFirst + kTrailsPerLead;
}

void AppendCell(AnsiString& out, unsigned cell)
{
    out += static_cast<char>(kCellLeadFirst + cell / kTrailsPerLead);
    out += static_cast<char>(kCellTrailFirst + cell % kTrailsPerLead);
}

void AppendEscape(AnsiString& out, char32_t value)
{
    // For é, U+00E9 = 233, the cells are 0 and 233, which gives the bytes F0 80 F1 EC.
    AppendCell(out, value / kCells);
    AppendCell(out, value % kCells);
}

// The escape that starts at text[i], if the four bytes there are one.
std::optional<char32_t> EscapeAt(std::string_view text, size_t i)
{
    if (i + 4 > text.size())
        return std::nullopt;
    const auto b = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    if (!IsCellLead(b(0)) || !IsCellTrail(b(1)) || !IsCellLead(b(2)) || !IsCellTrail(b(3)))
        return std::nullopt;
    const auto cell = [&](size_t k) { return (b(k) - kCellLeadFirst) * kTrailsPerLead + (b(k + 1) - kCellTrailFirst); };
    const char32_t value = cell(0) * kCells + cell(2);
    // Refuses values the writing side does not produce, so such bytes stay ordinary user-defined
    // characters. Refusing those below 0x80 also means that no escape can decode to a slash or a
    // NUL.
    if (value > kLastValue || (value >= 0xD800 && value <= 0xDFFF) || value < 0x80)
        return std::nullopt;
    return value;
}

void AppendUtf8(std::string& out, char32_t value)
{
    if (value >= kRawByteBase) {
        // The byte goes out as it was, so the result as a whole need not be valid UTF-8.
        out += static_cast<char>(0x80 + (value - kRawByteBase));
        return;
    }
    const QString character = QString::fromUcs4(&value, 1);
    out += character.toUtf8().toStdString();
}

// Length of the well-formed UTF-8 sequence at text[i] and its code point; 0 where the bytes
// there are not UTF-8.
size_t Utf8SequenceAt(std::string_view text, size_t i, char32_t& codePoint)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t minimum = 0;
    // C0 and C1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms, such as E0 80 80, which decodes to 0 where three bytes
    // need at least 0x800.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// The character's CP932 form when it has an exact round trip outside the user-defined area.
std::optional<AnsiString> ExactSjisForm(std::string_view utf8Character, char32_t codePoint)
{
    // These are escaped although CP932 has them; copied plainly, two in a row could read back as
    // an escape.
    if (codePoint >= kUserAreaFirst && codePoint <= kUserAreaLast)
        return std::nullopt;
    return TryUtf8ToSjis(utf8Character);
}

bool HasUserAreaCharacter(std::string_view sjis)
{
    for (size_t i = 0; i < sjis.size(); ++i) {
        const auto c = static_cast<unsigned char>(sjis[i]);
        if (IsSjisLeadByte(c)) {
            if (IsCellLead(c))
                return true;
            // Skips the trail byte, whose value may itself lie in F0-F9 without being a lead.
            ++i;
        }
    }
    return false;
}

enum class TBadSjis { Raise, Show };

// The model path's UTF-8 bytes with every escape undone.
std::string ModelPathToUtf8(std::string_view path, TBadSjis bad)
{
    std::string out;
    out.reserve(path.size() + path.size() / 2);
    size_t plainFrom = 0;
    // Converts the text from plainFrom up to end, the stretch since the last escape, in the way
    // bad asks for.
    const auto flushPlain = [&](size_t end) {
        const std::string_view plain = path.substr(plainFrom, end - plainFrom);
        if (plain.empty())
            return;
        if (bad == TBadSjis::Show)
            out += SjisToDisplayText(plain).toUtf8().toStdString();
        else
            out += SjisToUtf8(plain);
    };
    for (size_t i = 0; i < path.size();) {
        if (const std::optional<char32_t> value = EscapeAt(path, i)) {
            flushPlain(i);
            AppendUtf8(out, *value);
            i += 4;
            plainFrom = i;
        } else {
            // Moves by whole characters so that a trail byte is not tested as the start of an
            // escape. A lead byte that ends the text counts as one, which keeps i within the path.
            i += IsSjisLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size() ? 2 : 1;
        }
    }
    flushPlain(path.size());
    return out;
}

} // namespace

AnsiString NativePathToModel(std::string_view native)
{
    if (std::optional<AnsiString> sjis = TryUtf8ToSjis(native); sjis && !HasUserAreaCharacter(*sjis))
        return std::move(*sjis);
    AnsiString out;
    out.reserve(native.size() * 2);
    for (size_t i = 0; i < native.size();) {
        const auto c = static_cast<unsigned char>(native[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        char32_t codePoint = 0;
        const size_t length = Utf8SequenceAt(native, i, codePoint);
        if (length == 0) {
            // Just this byte is escaped and reading resumes at the next, so valid characters after
            // a stray byte are still recognised.
            AppendEscape(out, kRawByteBase + (c - 0x80));
            ++i;
            continue;
        }
        if (const std::optional<AnsiString> form = ExactSjisForm(native.substr(i, length), codePoint))
            out += *form;
        else
            AppendEscape(out, codePoint);
        i += length;
    }
    return out;
}

AnsiString NativePathToModel(const QByteArray& native)
{
    return NativePathToModel(std::string_view(native.constData(), static_cast<size_t>(native.size())));
}

AnsiString PathToModel(const QString& path)
{
    return NativePathToModel(QFile::encodeName(path));
}

QByteArray ModelPathToNative(const AnsiString& path)
{
    try {
        const std::string utf8 = ModelPathToUtf8(path, TBadSjis::Raise);
        return QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size()));
    } catch (const EConvertError&) {
        // Raised again with the path in the message, since the inner conversion sees only one
        // plain run of it.
        throw EConvertError(Sjis("ファイル名が壊れています: ") + path);
    }
}

QString ModelPathToQString(const AnsiString& path)
{
    return QFile::decodeName(ModelPathToNative(path));
}

QString ModelPathToDisplay(const AnsiString& path)
{
    const std::string utf8 = ModelPathToUtf8(path, TBadSjis::Show);
    // Escaped raw bytes are not valid UTF-8 here, and fromUtf8 turns them into U+FFFD.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool IsPlainSjisPath(const AnsiString& path)
{
    for (size_t i = 0; i < path.size(); i += IsSjisLeadByte(static_cast<unsigned char>(path[i])) ? 2 : 1)
        if (EscapeAt(path, i))
            return false;
    return true;
}
