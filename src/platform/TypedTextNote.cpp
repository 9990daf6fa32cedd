/*
 * Converts typed text for the model and gathers, box by box, the characters that conversion
 * changed, to word them as one message. The Take methods hand their changes to Note, which keeps
 * at most one entry per box name in m_boxes; Message reads those entries and Announce empties
 * them.
 */
#include "platform/TypedTextNote.h"

#include "platform/ForeignText.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <algorithm>

namespace {

constexpr qsizetype kShownCharacters = 10;

// A character Shift-JIS lacks, as a message carries it: the way it carries such a file name,
// so that the message box shows the character itself.
AnsiString Shown(const QString& character)
{
    return NativePathToModel(character.toUtf8());
}

AnsiString BoxLine(const QString& box, const QStringList& changed, bool secret)
{
    AnsiString line = box.isEmpty() ? AnsiString() : Sjis("「") + TypedTextToModel(box).Text + Sjis("」：");
    if (secret)
        return line + std::to_string(changed.size()) + Sjis(" 文字");
    // Repeats go only from the list: a character noted three times shows once here, yet adds three
    // to the total in Message. With twelve distinct characters, ten are shown and then "…".
    QStringList distinct = changed;
    distinct.removeDuplicates();
    for (qsizetype i = 0; i < std::min(distinct.size(), kShownCharacters); ++i)
        line += (i ? " " : "") + Shown(distinct[i]);
    if (distinct.size() > kShownCharacters)
        line += Sjis(" …");
    return line;
}

} // namespace

AnsiString TTypedTextNote::Take(const QString& box, const QString& typed)
{
    TTypedSjis converted = TypedTextToModel(typed);
    Note(box, std::move(converted.Changed), false);
    return std::move(converted.Text);
}

TStrings TTypedTextNote::TakeLines(const QString& box, const QStringList& lines)
{
    TStrings taken;
    QStringList changed;
    for (const QString& line : lines) {
        TTypedSjis converted = TypedTextToModel(line);
        taken.push_back(std::move(converted.Text));
        changed += converted.Changed;
    }
    // Noted once, after the loop: a call per line would erase what earlier lines noted for this
    // box.
    Note(box, std::move(changed), false);
    return taken;
}

AnsiString TTypedTextNote::TakeSecret(const QString& box, const QString& typed)
{
    TTypedSjis converted = TypedTextToModel(typed);
    Note(box, std::move(converted.Changed), true);
    return std::move(converted.Text);
}

void TTypedTextNote::Note(const QString& box, QStringList changed, bool secret)
{
    const auto same = [&](const TBox& noted) { return noted.Name == box; };
    // The old entry goes even when changed is empty, so retyping a box with text that converts
    // unchanged withdraws its note. Boxes sharing a caption share one entry, and the later call
    // wins.
    m_boxes.erase(std::remove_if(m_boxes.begin(), m_boxes.end(), same), m_boxes.end());
    if (!changed.isEmpty())
        m_boxes.push_back({box, std::move(changed), secret});
}

bool TTypedTextNote::Empty() const
{
    return m_boxes.empty();
}

AnsiString TTypedTextNote::Message() const
{
    if (m_boxes.empty())
        return {};
    qsizetype count = 0;
    for (const TBox& box : m_boxes)
        count += box.Changed.size();
    AnsiString message = Sjis("入力された文字のうち ") + std::to_string(count) +
                         Sjis(" 文字は使用できないため、近い文字か「?」に置き換えました。");
    for (const TBox& box : m_boxes)
        message += "\r" + BoxLine(box.Name, box.Changed, box.Secret);
    return message;
}

void TTypedTextNote::Announce()
{
    // Built before the clear empties what it reads. Clearing before ShowInformation keeps whatever
    // is noted while that runs for the next edit.
    const AnsiString message = Message();
    m_boxes.clear();
    if (!message.empty())
        ShowInformation(message);
}
