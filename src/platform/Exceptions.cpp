#include "platform/Exceptions.h"

#include "platform/ModelPath.h"

namespace {

std::string ToUtf8ForDisplay(const AnsiString& sjis)
{
    try {
        SjisToUtf8(sjis);
    } catch (const std::exception&) {
        return sjis; // not Shift-JIS (e.g. an ASCII-only converter message): show as is
    }
    // A name inside the message shows as the name it stands for.
    return ModelPathToDisplay(sjis).toStdString();
}

} // namespace

Exception::Exception(AnsiString message)
    : m_message(std::move(message)), m_utf8(ToUtf8ForDisplay(m_message))
{
}

QString Exception::MessageText() const
{
    return QString::fromUtf8(m_utf8.data(), static_cast<qsizetype>(m_utf8.size()));
}
