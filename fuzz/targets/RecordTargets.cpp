// Record primitives and lengths: the smallest readers every file format is built from.

#include "../FuzzTarget.h"
#include "../FuzzSupport.h"
#include "foundation/BinaryRecords.h"
#include "foundation/Coordinate.h"

namespace {

void RunRecordPrimitives(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        // Mirrors how records are read: a version word, then fields, until the bytes end.
        while (s.Remaining() > 0) {
            // The word picks the reader by its remainder, so any value is usable: 7 % 5 = 2 reads
            // a record version. It is consumed on each pass, which moves the stream on before the
            // chosen reader runs.
            switch (ReadWord(s) % 5) {
            case 0:
                ReadString(s);
                break;
            case 1: {
                TStrings lines;
                ReadStrings(s, lines);
                break;
            }
            case 2:
                ReadRecordVersion(s);
                break;
            case 3:
                ReadLong(s);
                break;
            default: {
                TCoordRect r;
                r.LoadFromStream(s);
                break;
            }
            }
        }
    });
}

std::vector<TFuzzInput> RecordSeeds()
{
    // The words 0, 1 and 4 must match the switch cases for a string, a string list and a
    // rectangle. If the cases are renumbered, this seed has to change with them.
    return {WrittenBy([](TStream& s) {
        WriteWord(s, 0);
        WriteString(s, Sjis("用紙"));
        WriteWord(s, 1);
        WriteStrings(s, {"a", "", Sjis("三")});
        WriteWord(s, 4);
        TCoordRect(1, 2, 3, 4).SaveToStream(s);
    })};
}

void RunLengthText(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        TCoordValue v;
        v.SetTextValue(AnsiString(reinterpret_cast<const char*>(data), size));
    });
}

std::vector<TFuzzInput> LengthTextSeeds()
{
    // In "-0.5" the whole part is zero, so the sign cannot be taken from it. The others try a
    // second point and a large value.
    return {TextInput("12.5"), TextInput("-0.5"), TextInput("1.2.3"), TextInput("20000000")};
}

} // namespace

RM_FUZZ_TARGET(record_primitives, RunRecordPrimitives, RecordSeeds);
RM_FUZZ_TARGET(length_text, RunLengthText, LengthTextSeeds);
