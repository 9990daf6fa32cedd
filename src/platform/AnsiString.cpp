#include "platform/AnsiString.h"

#include "platform/Exceptions.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

// One converter per direction and thread; iconv_open is too slow to repeat per text.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // False where the text has no reversible conversion (or no converter is there); out is
    // then undefined.
    bool TryConvert(std::string_view in, std::string& out)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return false;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        size_t done = 0;
        while (srcLeft > 0) {
            char* dst = out.data() + done;
            size_t dstLeft = out.size() - done;
            size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            done = out.size() - dstLeft;
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    out.resize(out.size() * 2);
                    continue;
                }
                return false;
            }
            // Reversible conversions only: a non-reversible substitution counts as failure.
            if (r > 0)
                return false;
        }
        out.resize(done);
        return true;
    }

private:
    iconv_t m_cd;
};

Converter& ToSjis()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter& FromSjis()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::optional<AnsiString> TryUtf8ToSjis(std::string_view utf8)
{
    AnsiString sjis;
    if (!ToSjis().TryConvert(utf8, sjis))
        return std::nullopt;
    // Some characters take the form of another (U+00A5 the backslash's 0x5C, U+2014 the 0x815C
    // that reads as U+2015) and some vanish; a path so changed would name another file. ASCII
    // always comes back as it was.
    if (IsAscii(utf8))
        return sjis;
    std::string back;
    if (!FromSjis().TryConvert(sjis, back) || back != utf8)
        return std::nullopt;
    return sjis;
}

std::optional<std::string> TrySjisToUtf8(std::string_view sjis)
{
    std::string utf8;
    if (!FromSjis().TryConvert(sjis, utf8))
        return std::nullopt;
    return utf8;
}

std::optional<AnsiString> TryQStringToSjis(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return TryUtf8ToSjis(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

AnsiString Utf8ToSjis(std::string_view utf8)
{
    if (std::optional<AnsiString> sjis = TryUtf8ToSjis(utf8))
        return std::move(*sjis);
    throw EConvertError(std::string("text has no Shift-JIS form"));
}

std::string SjisToUtf8(std::string_view sjis)
{
    if (std::optional<std::string> utf8 = TrySjisToUtf8(sjis))
        return std::move(*utf8);
    throw EConvertError(std::string("text is not valid Shift-JIS"));
}

AnsiString Sjis(std::string_view utf8)
{
    return Utf8ToSjis(utf8);
}

QString SjisToQString(std::string_view sjis)
{
    const std::string utf8 = SjisToUtf8(sjis);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

AnsiString QStringToSjis(const QString& text)
{
    if (std::optional<AnsiString> sjis = TryQStringToSjis(text))
        return std::move(*sjis);
    throw EConvertError(std::string("text has no Shift-JIS form"));
}

QString ToCp932Forms(const QString& typed)
{
    struct Form {
        char16_t typed;
        char16_t cp932;
    };
    static constexpr Form kForms[] = {
        {u'\u301C', u'\uFF5E'}, // wave dash -> full-width tilde
        {u'\u2212', u'\uFF0D'}, // minus sign -> full-width hyphen-minus
        {u'\u2014', u'\u2015'}, // em dash -> horizontal bar
        {u'\u2016', u'\u2225'}, // double vertical line -> parallel to
        {u'\u00A2', u'\uFFE0'}, // cent sign
        {u'\u00A3', u'\uFFE1'}, // pound sign
        {u'\u00AC', u'\uFFE2'}, // not sign
    };
    QString text = typed;
    for (QChar& c : text)
        for (const Form& form : kForms)
            if (c.unicode() == form.typed)
                c = QChar(form.cp932);
    return text;
}

namespace {

QString Utf8ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

QString SjisToDisplayText(std::string_view sjis)
{
    if (const std::optional<std::string> utf8 = TrySjisToUtf8(sjis))
        return Utf8ToQString(*utf8);
    QString shown;
    for (size_t i = 0; i < sjis.size();) {
        const size_t n = IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        const std::optional<std::string> character = TrySjisToUtf8(sjis.substr(i, n));
        shown += character ? Utf8ToQString(*character) : QString(QChar(0xFFFD));
        i += n;
    }
    return shown;
}

bool IsSjisRepresentable(const QString& text)
{
    return TryQStringToSjis(text).has_value();
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (IsSjisLeadByte(x)) {
            // A lead byte that ends the text (a name cut inside a character) is a byte like any.
            if (x != y || (i + 1 < a.size() && a[i + 1] != b[i + 1]))
                return false;
            ++i;
        } else if (std::tolower(x) != std::tolower(y)) {
            return false;
        }
    }
    return true;
}
