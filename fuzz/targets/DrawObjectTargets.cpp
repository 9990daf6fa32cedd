// Drawing-object records as designs and the clipboard carry them: the class id, the
// property records and, for groups, the nested children.

#include "../FuzzSupport.h"
#include "document/DrawGroup.h"
#include "document/DrawRectShape.h"

namespace {

// Groups are the only stored kind built so far; the rectangle shape stands in, under id 1, for
// the kinds that hold shape properties.
class TFuzzClassSet : public TDrawObjManager {
public:
    TFuzzClassSet()
    {
        RegisterClass(TDrawObjClassId::Group, TDrawGroup::StaticClass());
        RegisterClass(TDrawObjClassId::Line, TDrawRectShape::StaticClass());
    }
};

TDrawObjManager& ClassSet()
{
    static TFuzzClassSet set;
    return set;
}

void RunDrawObject(const uint8_t* data, size_t size)
{
    TDrawObjRegistryScope scope(ClassSet());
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
    TDrawObjRegistryScope scope(ClassSet());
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
