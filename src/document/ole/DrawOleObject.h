#pragma once
// The OLE object: a rectangle-framed object showing an embedded object's cached picture.
// Its record holds the flag, rectangle and OLE property records, in that order. While a copy
// of its file is open it is hatched on screen, and copying and its property dialog are refused.

#include "document/DrawObjCreator.h"
#include "document/ole/OleProperty.h"
#include "document/shape/DrawImage.h"
#include "foundation/GraphicsElement.h"

class TDrawOleObject : public TDrawImage {
    RM_DRAW_OBJECT_CLASS(TDrawOleObject)
public:
    TDrawOleObject();
    ~TDrawOleObject() override;

    TOleProperty& Ole() { return *OleProperty; }
    const TOleProperty& Ole() const { return *OleProperty; }

    // The item's picture over the frame; the hatch follows on screen while the object is open.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // Refused with "OLEオブジェクトは編集中です" while open.
    bool HasPropertyDialog() const override;
    bool IsOpen() const override { return OleProperty->GetIsOpen(); }
    // Ends the open copy; changed bytes mark the design modified.
    void Deactivate() override;
    void GetDataFlavors(TDataFlavorList& flavors) const override;
    void SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object) override;
    TFlavorObject* GetFlavorObject(const TDataFlavor& flavor, bool& owned) override;

    bool KeepAspectFlag() const override { return OleProperty->KeepAspect; }
    // The item's extent in HIMETRIC; (0, 0) without an item.
    TPoint NaturalSize() const override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TOleProperty> OleProperty;
};

// Black diagonal lines every 4 device pixels over its box (the pattern rows 11 22 44 88 ANDed
// with what is there): an object open in another program.
class TShadeElement : public TRectGraphicsElement {
public:
    using TRectGraphicsElement::TRectGraphicsElement;
    void drawOn(I_GraphicsContext& context) override;
};

// After the drag the file chooser asks for the file; the frame is narrowed to its picture's
// aspect. Insertion errors are shown; nothing is added then.
class TDrawOleObjectCreator : public TDrawRectShapeCreator {
public:
    using TDrawRectShapeCreator::TDrawRectShapeCreator;
    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};

// A new OLE object embedding the file at path; the file's errors pass to the caller.
std::unique_ptr<TDrawOleObject> CreateOleObjectFromFile(const AnsiString& path);
