#pragma once
// The clipboard formats of embedded objects, as program MIME types named after the formats
// other programs know: "Embedded Object" carries the item's OLE stream, "Object Descriptor"
// the object's class, status and type name beside it. Only the embedded object is read.

#include "editor/DataFlavor.h"

class TEmbeddedObjectFlavor : public TDataFlavor {
public:
    TEmbeddedObjectFlavor();
    // A new item from the offered OLE stream; its read errors pass on, and data without the
    // format raise Exception "データが取得できません".
    std::unique_ptr<TFlavorObject> Read(const QMimeData& data) const override;
    // The item's OLE stream; empty for anything else.
    QByteArray Render(const TFlavorObject& source) const override;
};

class TObjectDescriptorFlavor : public TDataFlavor {
public:
    TObjectDescriptorFlavor();
    // The descriptor block: size, class id, aspect 1, extent and pick point 0, status, the
    // offsets of the type name and of the program's title, both UTF-16 with a zero unit.
    QByteArray Render(const TFlavorObject& source) const override;
};

// "application/x-qt-windows-mime;value=\"<format>\"", the name Qt gives a named format.
QString OleFormatMimeType(const char* format);
