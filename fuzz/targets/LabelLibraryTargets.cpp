// A label-library row's record: signature, version, flags, label size, bleed and the face.

#include "../FuzzSupport.h"
#include "document/DrawGroup.h"
#include "document/LabelLibrary.h"
#include "foundation/BinaryRecords.h"
#include "foundation/Coordinate.h"
#include "foundation/StartupConstants.h"

namespace {

// Reads a label-library record into a face and its geometry, then writes the face out again.
// LibraryRecord builds the seeds field by field in the order the reader takes them, so the two
// must change together. One seed is an empty face without bleed, the other a coloured face with
// nested groups and a bleed.
void RunLabelLibrary(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TCardData face;
        TLabelGeometry geometry;
        ReadLabelLibraryBlob(face, s, geometry);
        TRecordSharedList shared;
        TMemoryStream out;
        face.WriteFaceRecord(out, shared);
    });
}

TFuzzInput LibraryRecord(const TCardData& face, const TCoordPoint& size, const TCoordPoint* bleed)
{
    return WrittenBy([&](TStream& s) {
        s.WriteBuffer(LabelLibSignature.data(), static_cast<int64_t>(LabelLibSignature.size()));
        WriteWord(s, FormatVersion);
        // The flag and the optional point below must agree: a null bleed writes 0 and no point.
        WriteLong(s, bleed ? 1 : 0);
        size.SaveToStream(s);
        if (bleed)
            bleed->SaveToStream(s);
        TRecordSharedList shared;
        face.WriteFaceRecord(s, shared);
    });
}

std::vector<TFuzzInput> LabelLibrarySeeds()
{
    TCardData plain;
    TCardData designed;
    designed.Background->SetColor(0x00336699);
    auto group = std::make_unique<TDrawGroup>();
    group->AddChild(std::make_unique<TDrawGroup>());
    // After release the smart pointer no longer deletes the group, and the list holds it as a raw
    // pointer.
    designed.Objects.Add(group.release());
    const TCoordPoint bleed(200, 300);
    return {LibraryRecord(plain, TCoordPoint(5000, 3000), nullptr),
            LibraryRecord(designed, TCoordPoint(9100, 5500), &bleed)};
}

} // namespace

RM_FUZZ_TARGET(label_library, RunLabelLibrary, LabelLibrarySeeds);
