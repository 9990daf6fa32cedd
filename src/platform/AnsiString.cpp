#include "platform/AnsiString.h"

#include "platform/Exceptions.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>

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

    std::string Convert(std::string_view in, const char* what)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw EConvertError(std::string("iconv CP932 converter is not available"));
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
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
                throw EConvertError(std::string(what));
            }
            // Reversible conversions only: a non-reversible substitution counts as failure.
            if (r > 0)
                throw EConvertError(std::string(what));
        }
        out.resize(done);
        return out;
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

AnsiString Utf8ToSjis(std::string_view utf8)
{
    const char* const refusal = "text has no Shift-JIS form";
    AnsiString sjis = ToSjis().Convert(utf8, refusal);
    // Some characters take the form of another (U+00A5 the backslash's 0x5C, U+2014 the 0x815C
    // that reads as U+2015) and some vanish; a path so changed would name another file. ASCII
    // always comes back as it was.
    if (!IsAscii(utf8) && FromSjis().Convert(sjis, refusal) != utf8)
        throw EConvertError(std::string(refusal));
    return sjis;
}

std::string SjisToUtf8(std::string_view sjis)
{
    return FromSjis().Convert(sjis, "text is not valid Shift-JIS");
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
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToSjis(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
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

AnsiString TypedTextToSjis(const QString& typed)
{
    return QStringToSjis(ToCp932Forms(typed));
}

QString SjisToDisplayText(std::string_view sjis)
{
    try {
        return SjisToQString(sjis);
    } catch (const EConvertError&) {
    }
    QString shown;
    for (size_t i = 0; i < sjis.size();) {
        const size_t n = IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        try {
            shown += SjisToQString(sjis.substr(i, n));
        } catch (const EConvertError&) {
            shown += QChar(0xFFFD);
        }
        i += n;
    }
    return shown;
}

bool IsSjisRepresentable(const QString& text)
{
    try {
        QStringToSjis(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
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
