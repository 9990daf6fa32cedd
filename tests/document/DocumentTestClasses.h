#pragma once
// A small set of object kinds for the framework's tests: a box with an editable style
// property, a line that is not rectangle-framed, and a registry of them for one test.

#include "document/CardObject.h"
#include "document/DrawGroup.h"
#include "document/DrawRectShape.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "foundation/BinaryRecords.h"
#include "foundation/Gradient.h"

#include <memory>
#include <vector>

// An editable property: record word 0, long Color, text FontName, long Size in 1/100 pt.
class TTestStyleProperty : public TObjProperty {
    RM_OBJ_PROPERTY_CLASS(TTestStyleProperty)
public:
    int32_t Color = 0;
    AnsiString FontName = "Gothic";
    double Size = 10.5;
    int Releases = 0;

    void Assign(const TObjProperty& source) override
    {
        CheckAssignSource(source);
        const auto& s = dynamic_cast<const TTestStyleProperty&>(source);
        Color = s.Color;
        FontName = s.FontName;
        Size = s.Size;
    }
    void ReleaseResources() override { ++Releases; }
    void LoadFromStream(TStream& stream, TRecordSharedList&) override
    {
        ReadRecordVersion(stream);
        Color = ReadLong(stream);
        FontName = ReadString(stream);
        Size = ReadLong(stream) / 100.0;
    }
    void SaveToStream(TStream& stream, TRecordSharedList&) const override
    {
        WriteWord(stream, 0);
        WriteLong(stream, Color);
        WriteString(stream, FontName);
        WriteLong(stream, static_cast<int32_t>(Size * 100));
    }
    const TPublishedFieldList& PublishedFields() const override
    {
        static const TPublishedFieldList fields{OrdinalField("Color", &TTestStyleProperty::Color),
                                                TextField("FontName", &TTestStyleProperty::FontName),
                                                FloatField("Size", &TTestStyleProperty::Size)};
        return fields;
    }
};

// End points of a line: geometry, so never copied in an editable-only copy.
class TTestEndsProperty : public TGeometryProperty {
    RM_OBJ_PROPERTY_CLASS(TTestEndsProperty)
public:
    TCoordPoint A;
    TCoordPoint B;

    void Assign(const TObjProperty& source) override
    {
        CheckAssignSource(source);
        const auto& s = dynamic_cast<const TTestEndsProperty&>(source);
        A = s.A;
        B = s.B;
    }
    void LoadFromStream(TStream& stream, TRecordSharedList&) override
    {
        A.LoadFromStream(stream);
        B.LoadFromStream(stream);
    }
    void SaveToStream(TStream& stream, TRecordSharedList&) const override
    {
        A.SaveToStream(stream);
        B.SaveToStream(stream);
    }
};

class TTestFillUndo : public TColorUndoInfo {
public:
    explicit TTestFillUndo(int32_t old) : OldColor(old) {}
    int32_t OldColor;
};

// A rectangle-framed kind publishing Flag, Rect, then its style.
class TTestBox : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TTestBox)
public:
    TTestBox() : StyleProperty(std::make_unique<TTestStyleProperty>()) {}
    TTestStyleProperty& Style() { return *StyleProperty; }
    const TTestStyleProperty& Style() const { return *StyleProperty; }

    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind, TFillTarget) override
    {
        auto undo = std::make_unique<TTestFillUndo>(StyleProperty->Color);
        StyleProperty->Color = static_cast<int32_t>(color);
        return undo;
    }
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget) override
    {
        if (auto* undo = dynamic_cast<TTestFillUndo*>(info))
            StyleProperty->Color = undo->OldColor;
    }
    void ResizeBy(int32_t l, int32_t t, int32_t r, int32_t b, long double factor) override
    {
        TDrawRectShape::ResizeBy(l, t, r, b, factor);
        ++ResizeCalls;
        LastFactor = factor;
    }

    int ResizeCalls = 0;
    long double LastFactor = 0;

protected:
    void ListProperties(TPropertyList& list) const override
    {
        TDrawRectShape::ListProperties(list);
        list.push_back(StyleProperty.get());
    }

private:
    std::unique_ptr<TTestStyleProperty> StyleProperty;
};

// A kind derived from the root directly, with a style and end points.
class TTestLine : public TDrawObject {
    RM_DRAW_OBJECT_CLASS(TTestLine)
public:
    TTestLine() : StyleProperty(std::make_unique<TTestStyleProperty>()), EndsProperty(std::make_unique<TTestEndsProperty>()) {}
    TTestStyleProperty& Style() { return *StyleProperty; }
    TTestEndsProperty& Ends() { return *EndsProperty; }

    TRect GetCoordBox() const override
    {
        return RectFromPoints(EndsProperty->A.AsPoint(), EndsProperty->B.AsPoint());
    }
    void MoveBy(const TPoint& delta) override
    {
        EndsProperty->A.Offset(delta);
        EndsProperty->B.Offset(delta);
    }

protected:
    void ListProperties(TPropertyList& list) const override
    {
        TDrawObject::ListProperties(list);
        list.push_back(StyleProperty.get());
        list.push_back(EndsProperty.get());
    }

private:
    std::unique_ptr<TTestStyleProperty> StyleProperty;
    std::unique_ptr<TTestEndsProperty> EndsProperty;
};

// Ids of the test set: the test kinds at ids 1 and 2, the shapes at their stored ids.
enum { kGroupId = 0, kLineId = 1, kBoxId = 2, kRectangleId = 3, kEllipseId = 4, kReservedId = 5 };

// The test set in the process registry's place while it lives (id 5 reserved, as for a kind
// not built); the installed registry comes back at its end.
class TTestClassRegistry {
public:
    TTestClassRegistry() : m_scope(Filled(m_set)) {}

private:
    static TDrawObjManager& Filled(TDrawObjManager& set)
    {
        set.RegisterClass(TDrawObjClassId::Group, TDrawGroup::StaticClass());
        set.RegisterClass(TDrawObjClassId::Line, TTestLine::StaticClass());
        set.RegisterClass(TDrawObjClassId::Character, TTestBox::StaticClass());
        set.RegisterClass(TDrawObjClassId::Rectangle, TDrawRectangle::StaticClass());
        set.RegisterClass(TDrawObjClassId::Ellipse, TDrawEllipse::StaticClass());
        return set;
    }

    TDrawObjManager m_set;
    TDrawObjRegistryScope m_scope;
};

inline std::unique_ptr<TTestBox> NewBox(int32_t l, int32_t t, int32_t r, int32_t b)
{
    auto box = std::make_unique<TTestBox>();
    box->Frame() = TCoordRect(l, t, r, b);
    return box;
}

// A sheet stand-in answering one fixed label geometry.
class TFixedCardOwner : public I_CardOwner {
public:
    TLabelGeometry Geometry;
    TCardPaintInfo Paint;
    void GetCardObjectGeometry(const TCardObject&, TLabelGeometry& geometry) const override { geometry = Geometry; }
    bool GetCardPaintInfo(const TCardObject&, TCardPaintInfo& info) const override
    {
        info = Paint;
        return true;
    }
};

class TCountingListener : public TCardAdapter {
public:
    std::vector<TDrawObject*> Changed;
    void ObjectChanged(TDrawObject* object) override { Changed.push_back(object); }
};
