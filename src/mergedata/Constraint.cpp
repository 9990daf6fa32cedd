/*
 * Stores constraints as binary records that begin with a class word. ClassLoadFromStream consumes
 * that word, creates the matching object and has its LoadFromStream read the rest, so a
 * LoadFromStream called directly must start after the word.
 */
#include "mergedata/Constraint.h"

#include "foundation/BinaryRecords.h"

namespace {
constexpr int32_t kGeneralClass = 0;
constexpr int32_t kBooleanClass = 1;
constexpr int32_t kMinItemBytes = 6; // operator word + empty string
} // namespace

std::unique_ptr<TConstraint> TConstraint::ClassLoadFromStream(TStream& stream)
{
    std::unique_ptr<TConstraint> constraint;
    switch (ReadWord(stream)) {
    case kGeneralClass:
        constraint = std::make_unique<TGeneralConst>();
        break;
    case kBooleanClass:
        constraint = std::make_unique<TBooleanConst>();
        break;
    default:
        throw Exception(AnsiString("TConstraint.ClassLoadFromStream"));
    }
    constraint->LoadFromStream(stream);
    return constraint;
}

void TGeneralConst::SaveToStream(TStream& stream) const
{
    WriteWord(stream, kGeneralClass);
    // The version word, which LoadFromStream takes with ReadRecordVersion.
    WriteWord(stream, 0);
    WriteWord(stream, static_cast<uint16_t>(Items.size()));
    for (const TItem& item : Items) {
        WriteWord(stream, static_cast<uint16_t>(item.Operator));
        WriteString(stream, item.Value);
        // The second string exists for coRange alone; saving and loading must test the same
        // condition or the items after it are misread.
        if (item.Operator == coRange)
            WriteString(stream, item.SecondValue);
    }
}

void TGeneralConst::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    const int32_t count = ReadWord(stream);
    // Rejects an impossible count before any item is read: 100 items need at least 600 bytes. The
    // old items are still intact at this point.
    if (count * kMinItemBytes > stream.Remaining())
        throw Exception(BrokenFileStructureMessage());
    Items.clear();
    for (int32_t i = 0; i < count; ++i) {
        TItem item;
        item.Operator = ReadWord(stream);
        item.Value = ReadString(stream);
        if (item.Operator == coRange)
            item.SecondValue = ReadString(stream);
        Items.push_back(std::move(item));
    }
}

void TBooleanConst::SaveToStream(TStream& stream) const
{
    WriteWord(stream, kBooleanClass);
    WriteWord(stream, Value ? 1 : 0);
}

void TBooleanConst::LoadFromStream(TStream& stream)
{
    // The lowest bit decides: 3 reads as true, 2 as false.
    Value = (ReadWord(stream) & 1) != 0;
}
