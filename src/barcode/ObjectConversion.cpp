/*
 * Makes an object of another kind from an existing one and puts such replacements in the place of
 * selected objects on a face. A table states what each kind hands over and takes; ConvertObject
 * copies the properties found in both sets, then settles what copying leaves open: the arc font,
 * empty text, barcode data and the arc frame. BuildConvertedObject adds a plain field binding to
 * that result. ReplaceConvertedObjects runs a converter over a selection and hands the face the
 * finished replacements in one call.
 */
#include "barcode/ObjectConversion.h"

#include "barcode/ObjectConversionBarcodes.h"
#include "document/CardObject.h"
#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/illust/DrawIllust.h"
#include "document/numbering/DrawNumbering.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/DrawPutinIllust.h"

#include <array>
#include <vector>

namespace {

using Kind = TConversionKind;

// The property objects a conversion carries, by class.
enum TCarried : uint16_t {
    Flag = 1 << 0,
    Rect = 1 << 1,
    Line = 1 << 2,
    Fill = 1 << 3,
    Round = 1 << 4,
    Margin = 1 << 5,
    Char = 1 << 6,
    Lines = 1 << 7,
    Image = 1 << 8,
    Barcode = 1 << 9,
    Binding = 1 << 10,
};
// Shared by the five text rows below: plain and arc texts add Lines, their merge forms add
// Binding, and numbering hands it over as it is.
constexpr uint16_t TextLike = Flag | Rect | Line | Fill | Round | Margin | Char;

struct TCarriedClass {
    TCarried Bit;
    const char* ClassName;
};
// ConvertObject walks this table, so a new bit carries nothing until it has a row here.
const TCarriedClass CarriedClasses[] = {
    {Flag, "TFlagProperty"},       {Rect, "TRectProperty"},       {Line, "TLineProperty"},
    {Fill, "TFillProperty"},       {Round, "TRoundProperty"},     {Margin, "TMarginProperty"},
    {Char, "TCharProperty"},       {Lines, "TStrListProperty"},   {Image, "TIllustProperty"},
    {Barcode, "TBarcodeProperty"}, {Binding, "TPutinProperty"},
};

// A conversion carries the overlap of the source's HandedOver and the target's Taken. From text to
// image that leaves Flag and Rect.
struct TKindRow {
    const char* Name;
    uint16_t HandedOver; // as a source
    uint16_t Taken;      // as a target
    // One letter per target kind, by its number. In the text row "NNYYYNYY", target 2 is offered
    // and target 1 is not. IsConversionTarget reads this; ConvertObject does not, so it also makes
    // pairs marked N.
    const char* Targets; // the dialog's offer, kinds 0..7
};
// The arc settings of arc texts are not carried.
const std::array<TKindRow, 9> KindRows = {{
    {"文字", TextLike | Lines, TextLike | Lines, "NNYYYNYY"},
    {"画像", Image | Flag | Rect, Flag | Rect | Image, "YNYYNYNN"},
    {"バーコード", Flag | Rect | Line | Barcode, Flag | Rect | Line | Barcode, "YYNYYYNY"},
    {"扇形文字", TextLike | Lines, TextLike | Lines, "YNYNYNYY"},
    {"差込文字", TextLike | Binding, TextLike | Binding, "YNYYNNYY"},
    {"差込画像", Flag | Rect | Binding, Flag | Rect | Image | Binding, "YNYYNNNN"},
    {"差込バーコード", Flag | Rect | Line | Barcode | Binding, Flag | Rect | Line | Barcode | Binding, "YNYYYNNY"},
    {"差込扇形文字", TextLike | Binding, TextLike | Binding, "YNYYYNYN"},
    {"ナンバリング", TextLike, 0, "NNNNNNNN"},
}};

// The enum value is the index and is not range-checked, so the rows must stay in the enum's order
// and a new kind needs a row.
const TKindRow& RowOf(Kind kind)
{
    return KindRows[static_cast<size_t>(kind)];
}

std::unique_ptr<TDrawObject> NewObjectOf(Kind kind)
{
    switch (kind) {
    case Kind::Character:
        return CreateDrawObjectOf<TDrawCharacter>();
    case Kind::Illust:
        return CreateDrawObjectOf<TDrawIllust>();
    case Kind::Barcode:
        return NewConversionBarcode(false);
    case Kind::Putin:
        return CreateDrawObjectOf<TDrawPutin>();
    case Kind::PutinIllust:
        return CreateDrawObjectOf<TDrawPutinIllust>();
    case Kind::PutinBarcode:
        return NewConversionBarcode(true);
    case Kind::FanShapedChar:
        return CreateDrawObjectOf<TDrawFanShapedChar>();
    case Kind::PutinFanShapedChar:
        return CreateDrawObjectOf<TDrawPutinFanShapedChar>();
    default:
        return nullptr; // numbering is never a target
    }
}

// The text a source hands over beside its properties: a text's first line, a barcode's data.
AnsiString HandedOverText(const TDrawObject& object, Kind source)
{
    // The casts here rely on source being the object's real kind, as ConversionKindOf reports it;
    // a mismatch is undefined behaviour.
    if (source == Kind::Character) {
        const TStrings& lines = static_cast<const TDrawCharacter&>(object).Text().Lines;
        return lines.empty() ? AnsiString() : lines.front();
    }
    if (source == Kind::Barcode)
        return BarcodeDataOf(object);
    return {};
}

// Gives an empty string for an object without a binding, which lets the callers go on to their
// next choice.
AnsiString BoundFieldOf(const TDrawObject& object)
{
    const auto* binding = GetProperty<TPutinProperty>(object);
    return binding ? binding->FieldName : AnsiString();
}

// A text (or arc text) without lines shows the field it was bound to, else the source's text,
// else says what it is.
void FillEmptyText(TStrings& lines, const TDrawObject& source, Kind sourceKind, Kind target)
{
    // Lines copied between a text and an arc text are kept. A merge text hands over no lines, so
    // its field name can fill the gap.
    if (!lines.empty())
        return;
    AnsiString value = BoundFieldOf(source);
    if (value.empty())
        value = HandedOverText(source, sourceKind);
    // An image has neither field nor text to offer, so a text made from it with no lines reads
    // "<文字オブジェクト>".
    if (value.empty())
        value = Sjis("<") + Sjis(ConversionKindName(target)) + Sjis("オブジェクト>");
    lines = {value};
}

void FillBarcodeData(TDrawObject& barcode, const TDrawObject& source, Kind sourceKind)
{
    AnsiString value = BoundFieldOf(source);
    if (value.empty())
        value = HandedOverText(source, sourceKind);
    // With neither a field name nor source text, the barcode keeps the data it already has. A
    // merge barcode turned into a plain one shows its field name instead of the copied data.
    if (!value.empty())
        SetBarcodeData(barcode, value);
}

// Copies field by field because the two settings are different classes, which the copying by class
// name cannot bridge. Arc settings not listed here stay as the new object has them.
void CopyFont(const TCharProperty& from, TFanShapedCharProperty& to)
{
    to.FontName = from.FontName;
    to.FontColor = from.FontColor;
    to.Bold = from.Bold;
    to.Italic = from.Italic;
    to.FontSize = from.FontSize;
    to.CharWidth = from.CharWidth;
    to.CharHeight = from.CharHeight;
    to.CharInterval = from.CharInterval;
    to.LineInterval = from.LineInterval;
}

// A text draws from its character settings, an arc text from its arc settings: a text turned
// into an arc text keeps its font, colour, style, size and spacing. (The other way the
// character settings an arc text carries along go back as they are.)
void CarryFontIntoArc(const TDrawObject& object, TDrawObject& made)
{
    auto* arc = GetProperty<TFanShapedCharProperty>(made);
    const auto* text = GetProperty<TCharProperty>(object);
    // A source with arc settings of its own is left out: its character settings are not what it
    // was drawn from.
    if (arc && text && !GetProperty<TFanShapedCharProperty>(object))
        CopyFont(*text, *arc);
}

// An arc text draws its lines on ellipses inside its frame, each further in: a frame taken
// from a text of several lines grows about its centre until every line has room.
void HoldArcLines(TDrawObject& made)
{
    if (auto* arc = dynamic_cast<TDrawFanShapedChar*>(&made))
        arc->Frame() = FrameHoldingArcLines(arc->Frame(), arc->FanShapedChar(), arc->Text().Lines);
}

} // namespace

// A dynamic_cast also succeeds for derived classes, so where one of these classes derives from
// another, the order of the tests decides the kind. An object matching none gives nullopt and is
// passed over by ReplaceConvertedObjects.
std::optional<TConversionKind> ConversionKindOf(const TDrawObject& object)
{
    if (dynamic_cast<const TDrawCharacter*>(&object))
        return Kind::Character;
    if (dynamic_cast<const TDrawFanShapedChar*>(&object))
        return Kind::FanShapedChar;
    if (dynamic_cast<const TDrawPutinFanShapedChar*>(&object))
        return Kind::PutinFanShapedChar;
    if (dynamic_cast<const TDrawIllust*>(&object))
        return Kind::Illust;
    if (IsNumberingBarcodeObject(object))
        return Kind::Barcode;
    if (dynamic_cast<const TDrawPutin*>(&object))
        return Kind::Putin;
    if (dynamic_cast<const TDrawPutinIllust*>(&object))
        return Kind::PutinIllust;
    if (IsPutinBarcodeObject(object))
        return Kind::PutinBarcode;
    if (dynamic_cast<const TDrawNumbering*>(&object))
        return Kind::Numbering;
    return std::nullopt;
}

// The merge kinds must stay one unbroken block of the enum, from OrdinaryKindCount up to but not
// including ConversionKindCount.
bool IsMergeKind(TConversionKind kind)
{
    const int k = static_cast<int>(kind);
    return k >= OrdinaryKindCount && k < ConversionKindCount;
}

const char* ConversionKindName(TConversionKind kind)
{
    return RowOf(kind).Name;
}

bool IsConversionTarget(TConversionKind source, TConversionKind target)
{
    const int t = static_cast<int>(target);
    // The bound is tested first, so that a target beyond the offered kinds does not index past the
    // letters.
    return t < ConversionKindCount && RowOf(source).Targets[t] == 'Y';
}

std::unique_ptr<TDrawObject> ConvertObject(const TDrawObject& object, TConversionKind source, TConversionKind target)
{
    if (static_cast<int>(target) >= ConversionKindCount)
        return nullptr;
    std::unique_ptr<TDrawObject> made = NewObjectOf(target);
    if (!made)
        return nullptr;
    // From text to barcode this leaves Flag, Rect and Line; the barcode's data comes later from
    // FillBarcodeData.
    const uint16_t carried = RowOf(source).HandedOver & RowOf(target).Taken;
    for (const TCarriedClass& c : CarriedClasses) {
        if (!(carried & c.Bit))
            continue;
        const TObjProperty* from = GetPropertyByClassName(object, c.ClassName);
        TObjProperty* to = GetPropertyByClassName(*made, c.ClassName);
        // Both sides were looked up under the same class name, so Assign gets a source of its own
        // class. A property missing on either side is skipped.
        if (from && to)
            to->Assign(*from);
    }
    CarryFontIntoArc(object, *made);
    // The lines are used without a null test, so objects of these two kinds must be created with a
    // TStrListProperty.
    if (target == Kind::Character || target == Kind::FanShapedChar)
        FillEmptyText(GetProperty<TStrListProperty>(*made)->Lines, object, source, target);
    else if (target == Kind::Barcode)
        FillBarcodeData(*made, object, source);
    // Comes last because the frame is fitted to the final lines and arc settings, which the steps
    // above may still change.
    HoldArcLines(*made);
    return made;
}

std::unique_ptr<TDrawObject> BuildConvertedObject(const TDrawObject& object, TConversionKind source,
                                                  TConversionKind target, const AnsiString& field)
{
    std::unique_ptr<TDrawObject> made = ConvertObject(object, source, target);
    // A merge source may have passed on its macro, wizard and format settings through the copied
    // binding. They are cleared so that the object shows the plain field. A target without a
    // binding is returned as converted, and field is then unused.
    if (auto* binding = made ? GetProperty<TPutinProperty>(*made) : nullptr) {
        binding->Macro = false;
        binding->MacroLines.clear();
        binding->WizardParams.clear();
        binding->FormatItems.clear();
        binding->FieldName = field;
    }
    return made;
}

bool ReplaceConvertedObjects(TCardObject& face, const TDrawObjList& selection, const TObjectConverter& convert)
{
    // One slot per object on the face, at the same index; a slot left null means that object got
    // no replacement.
    std::vector<std::unique_ptr<TDrawObject>> replacements(static_cast<size_t>(face.Objects.Count()));
    bool any = false;
    for (TDrawObject* object : selection) {
        const std::optional<TConversionKind> kind = ConversionKindOf(*object);
        const int at = face.Objects.IndexOf(object);
        // Objects of no known kind, or not on this face, are passed over without stopping the
        // rest.
        if (!kind || at < 0)
            continue;
        replacements[static_cast<size_t>(at)] = convert(*object, *kind);
        // The converter may return null for an object; if no slot is filled, the face is left
        // untouched and the result is false.
        any = any || replacements[static_cast<size_t>(at)];
    }
    if (!any)
        return false;
    // Handed over after the loop, so the positions found by IndexOf hold while objects are being
    // converted.
    face.ReplaceObjects(std::move(replacements));
    return true;
}

bool ConvertObjectsToPutin(TCardObject& face, const TDrawObjList& selection, TPutinConversion kind,
                           const AnsiString& field)
{
    // Indexed by the value of TPutinConversion, so this order must follow that enum.
    static constexpr Kind targets[] = {Kind::Putin, Kind::PutinBarcode, Kind::PutinIllust};
    const Kind target = targets[static_cast<size_t>(kind)];
    return ReplaceConvertedObjects(face, selection, [&](const TDrawObject& object, TConversionKind source) {
        return BuildConvertedObject(object, source, target, field);
    });
}
