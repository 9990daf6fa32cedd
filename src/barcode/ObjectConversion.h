#pragma once
// Turning objects of a face into objects of another kind, keeping their place, size and the
// settings both kinds have: texts, images and barcodes into their merge counterparts and back,
// between each other, and texts, barcodes, images and numbering bound to a merge field. Each
// new object starts from its class's defaults and takes over the source's property objects of
// the classes the table of kinds lists for both; the old objects are replaced in one step.
// The arc settings of arc texts stay behind: an arc text made here has its class's.

#include "platform/AnsiString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TCardObject;
class TDrawObject;
class TDrawObjList;

// The numbers are the dialog's kind order; merge kind = ordinary kind + 4.
enum class TConversionKind : uint8_t {
    Character = 0,
    Illust = 1,
    Barcode = 2,
    FanShapedChar = 3,
    Putin = 4,
    PutinIllust = 5,
    PutinBarcode = 6,
    PutinFanShapedChar = 7,
    Numbering = 8, // a source of the binding conversion only
};
inline constexpr int ConversionKindCount = 8; // the dialog's kinds 0..7
inline constexpr int OrdinaryKindCount = 4;

// The kind of the object's class (or of a class it derives from); none for other objects.
std::optional<TConversionKind> ConversionKindOf(const TDrawObject& object);
bool IsMergeKind(TConversionKind kind);
// "文字", "画像", ... (UTF-8).
const char* ConversionKindName(TConversionKind kind);
// Whether the dialog offers target for objects of source.
bool IsConversionTarget(TConversionKind source, TConversionKind target);

// A new object of the target kind from object (of kind source); none for a target that is
// not one of the dialog's kinds.
std::unique_ptr<TDrawObject> ConvertObject(const TDrawObject& object, TConversionKind source,
                                           TConversionKind target);
// As ConvertObject; a merge target is bound to field (which may be empty) in place of the
// binding carried over.
std::unique_ptr<TDrawObject> BuildConvertedObject(const TDrawObject& object, TConversionKind source,
                                                  TConversionKind target, const AnsiString& field);

// What becomes of a selected object of a kind: a new object, or none to keep it.
using TObjectConverter = std::function<std::unique_ptr<TDrawObject>(const TDrawObject&, TConversionKind)>;
// Replaces each selected object of the face that has a kind with what convert makes of it, as
// one undoable step; false (and no step) when nothing was made.
bool ReplaceConvertedObjects(TCardObject& face, const TDrawObjList& selection, const TObjectConverter& convert);

// The merge kinds of the binding conversion, as the merge menus order them.
enum class TPutinConversion : uint8_t { Text = 0, Barcode = 1, Image = 2 };
// Every selected object of kinds 0 to 8 becomes a merge object of the kind bound to field.
bool ConvertObjectsToPutin(TCardObject& face, const TDrawObjList& selection, TPutinConversion kind,
                           const AnsiString& field);
