// Drawing-object records as designs and the clipboard carry them: the class id, the
// property records and, for groups, the nested children.

#include "../FuzzSupport.h"
#include "document/DrawGroup.h"
#include "document/DrawRectShape.h"

namespace {

void EnsureClassRegistry()
{
    // Groups are the only stored kind built so far; the rectangle shape stands in for the
    // kinds that hold shape properties.
    if (!DrawObjManager().IsInitialized()) {
        const TDrawObjClass* classes[] = {&TDrawGroup::StaticClass(), &TDrawRectShape::StaticClass(), nullptr};
        const AnsiString names[] = {"Group", "RectShape", "Reserved"};
        DrawObjManager().Initialize(classes, 2, names);
    }
}

void RunDrawObject(const uint8_t* data, size_t size)
{
    EnsureClassRegistry();
    FuzzStream(data, size, [](TStream& s) {
        TRecordSharedList shared;
        auto object = ReadDrawObject(s, shared);
        TRecordSharedList again;
        TMemoryStream out;
        object->SaveToStream(out, again);
    });
}

std::vector<TFuzzInput> DrawObjectSeeds()
{
    EnsureClassRegistry();
    TRecordSharedList shared;
    TDrawRectShape rect;
    TDrawGroup group;
    group.AddChild(std::make_unique<TDrawRectShape>());
    auto inner = std::make_unique<TDrawGroup>();
    inner->AddChild(std::make_unique<TDrawRectShape>());
    group.AddChild(std::move(inner));
    return {WrittenBy([&](TStream& s) { rect.SaveToStream(s, shared); }),
            WrittenBy([&](TStream& s) { group.SaveToStream(s, shared); })};
}

} // namespace

RM_FUZZ_TARGET(draw_object, RunDrawObject, DrawObjectSeeds);
