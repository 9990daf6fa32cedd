#include "mergedata/CSVLineIndex.h"

#include "mergedata/CSVEncoding.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/ReadProgress.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace {

// EUC-JP with the extensions Windows' code page 20932 and other programs write.
constexpr const char* kEucJpCodePage = "EUC-JP-MS";
constexpr const char* kWesternCodePage = "CP1252";

// The pass stops at the first line beyond what a merge may use, before its index grows further.
constexpr size_t kMaxRows = kMaxMergeRecords;

// "「name」のn行目の項目が多すぎます。差し込みに使えるのは16,384項目までです"
AnsiString TooManyColumnsMessage(const TCSVFile& file, int64_t lineNumber)
{
    return file.LineMessage(lineNumber, "行目の") + TooManyFieldsMessage();
}

// Text as people write it: no NUL byte, and in Shift-JIS every byte a character of its own or
// a lead byte followed by a trail byte. Other control characters (a tab, an end-of-file mark
// from an old editor) are text; a program or a picture chosen by mistake is not.
bool IsTextLine(std::string_view line, TCSVEncoding encoding)
{
    const bool sjis = encoding == TCSVEncoding::Sjis;
    if (!sjis)
        return std::memchr(line.data(), 0, line.size()) == nullptr;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == 0)
            return false;
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        if (!IsSjisLeadByte(c) || i + 1 == line.size())
            return false;
        const auto trail = static_cast<unsigned char>(line[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

// Marks of changed characters (TCSVFile::LineChanges) that hold one; a file that is not UTF-16
// has none, and memchr takes no null pointer even for no bytes.
bool HasChanges(std::string_view changes)
{
    return !changes.empty() && std::memchr(changes.data(), 1, changes.size()) != nullptr;
}

// Whether the text converted from raw (UTF-8, EUC-JP or Western, whose ASCII bytes are the
// characters themselves) holds more quotes or separators than raw: a changed character took one
// as its form. No trail byte of Shift-JIS is either.
bool GainedMarks(std::string_view raw, std::string_view text, const TCSVFormat& format)
{
    const auto marks = [&](std::string_view bytes) {
        return std::count(bytes.begin(), bytes.end(), format.Delimiter) + std::count(bytes.begin(), bytes.end(), format.Separator);
    };
    return marks(text) != marks(raw);
}

// No byte of a UTF-8, EUC-JP or Western character is ASCII: each is made one.
std::string SkeletonOfForeignText(std::string_view raw)
{
    std::string skeleton(raw);
    for (char& c : skeleton)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = 'x';
    return skeleton;
}

// Each double-byte character, each byte from 0x80 and each changed character (whose near form
// may be a separator's) is made ASCII: no character of the file from U+0080 keeps an ASCII
// byte unchanged.
std::string SkeletonOfModelText(std::string_view text, std::string_view changes)
{
    std::string skeleton(text);
    for (size_t i = 0; i < skeleton.size(); ++i) {
        const auto c = static_cast<unsigned char>(skeleton[i]);
        if (c < 0x80)
            continue;
        skeleton[i] = 'x';
        if (IsSjisLeadByte(c) && i + 1 < skeleton.size())
            skeleton[++i] = 'x';
    }
    for (size_t i = 0; i < changes.size(); ++i)
        if (changes[i])
            skeleton[i] = 'x';
    return skeleton;
}

struct TIndexKey {
    TCSVFileIdentity File;
    TCSVFormat Format;

    bool operator==(const TIndexKey& o) const
    {
        return File == o.File && Format.Delimiter == o.Format.Delimiter && Format.Separator == o.Format.Separator &&
               Format.HeaderLine == o.Format.HeaderLine;
    }
};

// The indexes tables hold now; an entry whose index is gone is dropped at the next look-up.
std::vector<std::pair<TIndexKey, std::weak_ptr<const TCSVLineIndex>>>& SharedIndexes()
{
    static std::vector<std::pair<TIndexKey, std::weak_ptr<const TCSVLineIndex>>> indexes;
    return indexes;
}

// The data an index was made of, for its note (TTextChanges::Announce): the file as it was
// and how it was read.
std::string SourceOf(const TCSVFile& file, const TIndexKey& key)
{
    return "csv:" + file.FileName() + '|' + IdentityText(key.File) + '|' + key.Format.Delimiter + key.Format.Separator +
           (key.Format.HeaderLine ? 'h' : '-');
}

} // namespace

std::string_view ModelTextOf(std::string_view raw, TCSVEncoding encoding, std::string& buffer, bool* changed)
{
    if (encoding == TCSVEncoding::Sjis || encoding == TCSVEncoding::Utf16 || IsAsciiText(raw))
        return raw;
    bool textChanged = false;
    if (encoding == TCSVEncoding::Utf8) {
        textChanged = ForeignUtf8ToSjis(raw, buffer);
    } else {
        TSjisConversion conversion = CodePageTextToSjis(raw, encoding == TCSVEncoding::EucJp ? kEucJpCodePage : kWesternCodePage);
        textChanged = conversion.Changed;
        buffer = std::move(conversion.Text);
    }
    if (changed)
        *changed = textChanged;
    return buffer;
}

std::shared_ptr<const TCSVLineIndex> TCSVLineIndex::Of(TCSVFile& file, const TCSVFormat& format)
{
    auto& indexes = SharedIndexes();
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(), [](const auto& entry) { return entry.second.expired(); }),
                  indexes.end());
    const TIndexKey key{file.Identity(), format};
    for (const auto& [held, index] : indexes)
        if (held == key)
            return index.lock();
    std::shared_ptr<TCSVLineIndex> made(new TCSVLineIndex);
    made->Load(file, format);
    indexes.emplace_back(key, made);
    made->m_textChanges.Announce(FileNamePart(file.FileName()), SourceOf(file, key));
    return made;
}

std::string_view GuardedModelTextOf(std::string_view raw, std::string_view utf16Changes, TCSVEncoding encoding,
                                    const TCSVFormat& format, std::string& buffer, bool& guarded)
{
    guarded = false;
    if (encoding == TCSVEncoding::Utf16) {
        utf16Changes = utf16Changes.substr(0, raw.size());
        if (!HasChanges(utf16Changes))
            return raw;
        buffer.assign(raw);
        guarded = GuardChangedMarks(buffer, utf16Changes, format);
        return buffer;
    }
    if (encoding == TCSVEncoding::Sjis || IsAsciiText(raw))
        return raw;
    std::string marks;
    if (encoding == TCSVEncoding::Utf8) {
        ForeignUtf8ToSjis(raw, buffer, &marks);
    } else {
        TSjisConversion conversion =
            CodePageTextToSjis(raw, encoding == TCSVEncoding::EucJp ? kEucJpCodePage : kWesternCodePage, &marks);
        buffer = std::move(conversion.Text);
    }
    guarded = GuardChangedMarks(buffer, marks, format);
    return buffer;
}

std::string_view TCSVLineIndex::TextOfLine(TCSVFile& file, const TCSVFormat& format, std::string_view raw,
                                           std::string& converted, bool& guarded, bool* changed)
{
    if (!m_encodingDecided && !IsAsciiText(raw))
        m_encoding = file.TextEncoding(file.PassEnd() - raw.size() - file.LineBreak().size(), m_encodingDecided);
    if (!IsTextLine(raw, m_encoding))
        throw EDatabaseError(file.LineMessage(file.LineNumber(), "行目に文字でないデータがあります。テキストファイルではありません"));
    bool textChanged = HasChanges(file.LineChanges());
    const std::string_view text = ModelTextOf(raw, m_encoding, converted, &textChanged);
    if (changed)
        *changed = textChanged;
    bool lineGuarded = false;
    // A line whose conversion made a quote or a separator is converted again, seeing where.
    const bool again = textChanged && (m_encoding == TCSVEncoding::Utf16 || GainedMarks(raw, text, format));
    const std::string_view walked =
        again ? GuardedModelTextOf(raw, file.LineChanges(), m_encoding, format, converted, lineGuarded) : text;
    guarded = guarded || lineGuarded;
    return walked;
}

bool TCSVLineIndex::IsGuardedRow(int rowId) const
{
    return std::binary_search(m_guardedRows.begin(), m_guardedRows.end(), rowId);
}

bool TCSVLineIndex::JoinQuotedLines(TCSVFile& file, const TCSVFormat& format, std::string_view first,
                                    std::string& record, TRawRecord& whole, bool& guarded)
{
    const uint64_t resume = file.PassEnd();
    const int64_t firstLine = file.LineNumber();
    record.assign(first);
    TRawRecord joined = whole;
    std::string_view lineBreak = file.LineBreak();
    uint64_t start = 0;
    std::string_view raw;
    std::string converted;
    while (file.NextLine(start, raw)) {
        bool changed = false;
        const std::string_view line = TextOfLine(file, format, raw, converted, guarded, &changed);
        // Past the limit the record is only followed to where its value closes.
        if (record.size() <= kCSVMaxLineBytes) {
            record += lineBreak;
            record += line;
            joined.Append(lineBreak, raw, file.LineChanges(), changed);
        }
        lineBreak = file.LineBreak();
        if (!EndsInsideQuote(line, format)) {
            if (record.size() > kCSVMaxLineBytes)
                throw EDatabaseError(file.LineMessage(firstLine, "行目が長すぎます"));
            whole = std::move(joined);
            return true;
        }
    }
    file.RestartPassAt(resume, firstLine);
    return false;
}

void TCSVLineIndex::TRawRecord::Append(std::string_view lineBreak, std::string_view line, std::string_view changes,
                                       bool changed)
{
    Raw += lineBreak;
    Raw += line;
    if (!Changes.empty() || !changes.empty()) {
        Changes.resize(Raw.size() - line.size(), '\0');
        Changes += changes.substr(0, line.size());
        Changes.resize(Raw.size(), '\0');
    }
    Changed = Changed || changed;
}

void TCSVLineIndex::Load(TCSVFile& file, const TCSVFormat& format)
{
    TReadProgressScope progress(FileNamePart(file.FileName()), file.Size());
    file.ReportPassTo(&progress);
    struct TStopReporting {
        TCSVFile& File;
        ~TStopReporting() { File.ReportPassTo(nullptr); }
    } stopReporting{file};
    m_encoding = file.TextEncoding(file.PassEnd(), m_encodingDecided);
    TFieldNamer namer(m_columns, format);
    TLineAnalyzer analyzer(m_columns, format);
    bool header = format.HeaderLine;
    // A quoted value runs on over line breaks to its closing quote; one that no later line
    // closes ends at its line, and once one has run to the end of the file none can close.
    bool quotesCanClose = true;
    uint64_t start = 0;
    std::string_view raw;
    std::string converted;
    std::string record;
    while (file.NextLine(start, raw)) {
        bool changed = false;
        bool guarded = false;
        const std::string_view line = TextOfLine(file, format, raw, converted, guarded, &changed);
        const bool data = !header;
        const auto recordNumber = static_cast<int64_t>(m_lineStarts.size()) + 1;
        if (data && m_lineStarts.size() == kMaxRows)
            throw EDatabaseError(TooManyRecordsMessage(FileNamePart(file.FileName())));
        if (data)
            m_lineStarts.push_back(start);
        TLineProcessor& processor = header ? static_cast<TLineProcessor&>(namer) : analyzer;
        header = false;
        const int64_t lineNumber = file.LineNumber();
        const auto process = [&](std::string_view text) {
            try {
                return processor.ProcessLine(text);
            } catch (const EDatabaseError&) {
                throw EDatabaseError(TooManyColumnsMessage(file, lineNumber));
            }
        };
        if (process(line) && quotesCanClose) {
            // The fields of the line so far are the first ones of the record, as long or shorter;
            // its values are counted over all its lines.
            TRawRecord whole{std::string(raw), std::string(file.LineChanges()), changed};
            if (JoinQuotedLines(file, format, line, record, whole, guarded))
                process(record);
            else
                quotesCanClose = false;
            if (whole.Changed && data)
                NoteChangedValues(whole.Raw, whole.Changes, format, recordNumber);
        } else if (changed && data) {
            NoteChangedValues(raw, file.LineChanges(), format, recordNumber);
        }
        if (guarded && data)
            m_guardedRows.push_back(static_cast<int>(m_lineStarts.size()) - 1);
    }
    m_lineStarts.push_back(file.PassEnd());
    m_lineStarts.shrink_to_fit();
    file.EndPass();
    FinishColumns();
}

void TCSVLineIndex::NoteChangedValues(std::string_view raw, std::string_view changes, const TCSVFormat& format,
                                      int64_t record)
{
    // Quotes and separators are ASCII characters of the file: a copy with every other character
    // made ASCII splits where the line does. A UTF-16 file's line is model text already, whose
    // changed characters the file tells; the values of other files convert alone.
    const bool converted = m_encoding == TCSVEncoding::Utf16;
    const std::string skeleton = converted ? SkeletonOfModelText(raw, changes) : SkeletonOfForeignText(raw);
    const auto changedIn = [&](size_t at, size_t next) {
        if (converted)
            return HasChanges(changes.substr(at, next - at));
        bool changed = false;
        std::string buffer;
        ModelTextOf(raw.substr(at, next - at), m_encoding, buffer, &changed);
        return changed;
    };
    const char* const begin = skeleton.data();
    const char* const end = begin + skeleton.size();
    std::string value;
    for (size_t index = 0, at = 0; at != skeleton.size(); ++index) {
        const char* cursor = begin + at;
        ReadToken(cursor, end, format, value);
        value.clear();
        const size_t next = static_cast<size_t>(cursor - begin);
        if (changedIn(at, next))
            m_textChanges.Note(index < m_columns.size() && !m_columns[index].Name.empty()
                                   ? m_columns[index].Name
                                   : DefaultColumnName(static_cast<int32_t>(index)),
                               record);
        at = next != skeleton.size() && skeleton[next] == format.Separator ? next + 1 : next;
    }
}

void TCSVLineIndex::FinishColumns()
{
    for (TCSVFieldDef& column : m_columns) {
        if (column.Name.empty())
            column.Name = DefaultColumnName(column.Index);
        if (column.DataType == ftString && column.Size == 0)
            column.Size = 1;
    }
}
