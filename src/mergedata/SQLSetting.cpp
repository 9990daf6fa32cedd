#include "mergedata/SQLSetting.h"

#include "foundation/BinaryRecords.h"
#include "mergedata/PutinExceptions.h"

#include <algorithm>
#include <cctype>

namespace {

// ASCII letters compare without case; double-byte characters compare exactly, so a trail
// byte that happens to be a letter is never folded.
bool SameTextIgnoringCase(const AnsiString& a, const AnsiString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (IsSjisLeadByte(x)) {
            if (x != y || i + 1 >= a.size() || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (std::tolower(x) != std::tolower(y)) {
            return false;
        }
    }
    return true;
}

constexpr int32_t kMinFieldBytes = 8; // flags word, empty name, type word

} // namespace

// --- TFieldList

TFieldList& TFieldList::operator=(const TFieldList& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

void TFieldList::Add(const AnsiString& name, uint8_t fieldType, std::unique_ptr<TConstraint> constraint)
{
    m_items.push_back(TItem{name, fieldType, std::move(constraint)});
}

void TFieldList::SetConstraint(int i, std::unique_ptr<TConstraint> constraint)
{
    m_items.at(static_cast<size_t>(i)).Constraint = std::move(constraint);
}

bool TFieldList::HasNoConstraints() const
{
    return std::none_of(m_items.begin(), m_items.end(), [](const TItem& item) { return item.Constraint != nullptr; });
}

int TFieldList::IndexOfName(const AnsiString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameTextIgnoringCase(m_items[static_cast<size_t>(i)].Name, name))
            return i;
    return -1;
}

void TFieldList::Assign(const TFieldList& other)
{
    std::vector<TItem> copy;
    copy.reserve(other.m_items.size());
    for (const TItem& item : other.m_items)
        copy.push_back(TItem{item.Name, item.FieldType, item.Constraint ? item.Constraint->Clone() : nullptr});
    m_items = std::move(copy);
}

TStrings TFieldList::GetNames() const
{
    TStrings names;
    for (const TItem& item : m_items)
        names.push_back(item.Name);
    return names;
}

void TFieldList::SaveToStream(TStream& stream) const
{
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(m_items.size()));
    for (const TItem& item : m_items) {
        WriteWord(stream, item.Constraint ? 1 : 0);
        WriteString(stream, item.Name);
        WriteWord(stream, item.FieldType);
        if (item.Constraint)
            item.Constraint->SaveToStream(stream);
    }
}

void TFieldList::LoadFromStream(TStream& stream)
{
    Clear();
    ReadRecordVersion(stream);
    const int32_t count = ReadWord(stream);
    if (count * kMinFieldBytes > stream.Remaining())
        throw Exception(BrokenFileStructureMessage());
    for (int32_t i = 0; i < count; ++i) {
        const int32_t flags = ReadWord(stream);
        AnsiString name = ReadString(stream);
        const auto type = static_cast<uint8_t>(ReadWord(stream));
        Add(name, type, (flags & 1) ? TConstraint::ClassLoadFromStream(stream) : nullptr);
    }
}

// --- TEasySQL

void TEasySQL::SaveToStream(TStream& stream) const
{
    WriteLong(stream, 0);
    WriteString(stream, TableName);
    FieldList.SaveToStream(stream);
    WriteWord(stream, static_cast<uint16_t>(SortKeys.size()));
    for (const TSortKey& key : SortKeys) {
        WriteWord(stream, key.Descending ? 1 : 0);
        WriteString(stream, key.FieldName);
    }
}

void TEasySQL::LoadFromStream(TStream& stream)
{
    CheckDataVersion(ReadLong(stream));
    TableName = ReadString(stream);
    FieldList.LoadFromStream(stream);
    const int32_t count = ReadWord(stream);
    std::vector<TSortKey> keys;
    for (int32_t i = 0; i < count; ++i) {
        TSortKey key;
        key.Descending = ReadWord(stream) != 0;
        key.FieldName = ReadString(stream);
        keys.push_back(std::move(key));
    }
    SortKeys = std::move(keys);
}

// --- TDirectSQL

TDirectSQL::TDirectSQL(const TDirectSQL& other)
    : TSQLSetting(other), SQLText(other.SQLText),
      FieldList(other.FieldList ? std::make_unique<TFieldList>(*other.FieldList) : nullptr)
{
}

const TFieldList& TDirectSQL::GetFieldList() const
{
    if (!FieldList)
        throw EPutinInfoException(AnsiString("TDirectSQL.GetFieldList"));
    return *FieldList;
}

void TDirectSQL::SaveToStream(TStream& stream) const
{
    if (!FieldList)
        throw EPutinInfoException(AnsiString("TDirectSQL.SaveToStream"));
    WriteWord(stream, 0);
    WriteStrings(stream, SQLText);
    FieldList->SaveToStream(stream);
}

void TDirectSQL::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    ReadStrings(stream, SQLText);
    if (!FieldList)
        FieldList = std::make_unique<TFieldList>();
    FieldList->LoadFromStream(stream);
}
