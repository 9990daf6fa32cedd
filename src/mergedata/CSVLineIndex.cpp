#include "mergedata/CSVLineIndex.h"

#include "mergedata/MergeRecordLimit.h"
#include "platform/Exceptions.h"

#include <algorithm>

namespace {

// The pass stops at the first line beyond what a merge may use, before its index grows further.
constexpr size_t kMaxRows = kMaxMergeRecords;

bool IsAsciiText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// Text as people write it: no NUL byte, and in Shift-JIS every byte a character of its own or
// a lead byte followed by a trail byte. Other control characters (a tab, an end-of-file mark
// from an old editor) are text; a program or a picture chosen by mistake is not.
bool IsTextLine(std::string_view line, TCSVEncoding encoding)
{
    const bool sjis = encoding == TCSVEncoding::Sjis;
    for (size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == 0)
            return false;
        if (!sjis || c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        if (!IsSjisLeadByte(c) || i + 1 == line.size())
            return false;
        const auto trail = static_cast<unsigned char>(line[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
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

} // namespace

std::string_view ModelTextOf(std::string_view raw, TCSVEncoding encoding, std::string& buffer,
                             const TCSVFile& file, int64_t lineNumber)
{
    if (encoding == TCSVEncoding::Sjis || IsAsciiText(raw))
        return raw;
    try {
        buffer = Utf8ToSjis(raw);
    } catch (const EConvertError&) {
        throw EDatabaseError(file.LineMessage(lineNumber, "行目に使用できない文字があります"));
    }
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
    return made;
}

void TCSVLineIndex::Load(TCSVFile& file, const TCSVFormat& format)
{
    m_encoding = file.HasUtf8Mark() || file.HoldsUtf8Text() ? TCSVEncoding::Utf8 : TCSVEncoding::Sjis;
    TFieldNamer namer(m_columns, format);
    TLineAnalyzer analyzer(m_columns, format);
    bool header = format.HeaderLine;
    uint64_t start = 0;
    std::string_view raw;
    std::string converted;
    while (file.NextLine(start, raw)) {
        if (!IsTextLine(raw, m_encoding))
            throw EDatabaseError(file.LineMessage(file.LineNumber(), "行目に文字でないデータがあります。テキストファイルではありません"));
        const std::string_view line = ModelTextOf(raw, m_encoding, converted, file, file.LineNumber());
        if (!header && m_lineStarts.size() == kMaxRows)
            throw EDatabaseError(TooManyRecordsMessage(FileNamePart(file.FileName())));
        try {
            if (header) {
                namer.ProcessLine(line);
                header = false;
                continue;
            }
            m_lineStarts.push_back(start);
            analyzer.ProcessLine(line);
        } catch (const EDatabaseError&) {
            throw EDatabaseError(file.LineMessage(file.LineNumber(), "行目の項目が多すぎます"));
        }
    }
    m_lineStarts.push_back(file.PassEnd());
    m_lineStarts.shrink_to_fit();
    file.EndPass();
    FinishColumns();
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
