#pragma once
// Label faces: the design of one label, an ordered list of drawing objects (index 0 topmost)
// and a background. TCardData is the bare face (label library, clipboard); TCardObject is the
// face inside a design: it knows its sheet, tells its listeners about every change and keeps
// its own undo history, through which every edit goes.

#include "document/DrawObject.h"
#include "foundation/ExtensionList.h"
#include "foundation/GraphicsElement.h"
#include "foundation/Performer.h"
#include "paper/PaperType.h"

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class I_Illust;
class TCardObject;
class TDrawGroup;
class TMoveOperation;

// The views of a face learn of every change through these six notifications.
class I_CardListener {
public:
    virtual ~I_CardListener() = default;
    // The whole face changed: background, objects replaced.
    virtual void CardChanged() = 0;
    // Repaint that object's box.
    virtual void ObjectChanged(TDrawObject* object) = 0;
    // Drop the selection before objects are inserted or removed.
    virtual void ClearSelection() = 0;
    virtual void SelectObject(TDrawObject* object) = 0;
    // Geometry or locked state changed: refresh the grab handles.
    virtual void UpdateHandles() = 0;
    // Property panels refresh.
    virtual void PropertiesChanged() = 0;
};

// A listener that ignores everything; views override what they need.
class TCardAdapter : public I_CardListener {
public:
    void CardChanged() override {}
    void ObjectChanged(TDrawObject*) override {}
    void ClearSelection() override {}
    void SelectObject(TDrawObject*) override {}
    void UpdateHandles() override {}
    void PropertiesChanged() override {}
};

// What the editor's painting of a face needs from its sheet and paper.
struct TCardPaintInfo {
    // The label's shape and corner radius, and the paper's pictures for it (the shape
    // picture and the front and back guide pictures).
    TLabelShapeData Shape;
    bool OneLabelPaper = false;  // no trim frame on a one-label paper
    bool GridVisible = false;
    int GridStyle = 0;           // 0 dots at the crossings, 1 dotted lines
    int32_t GridStep = 500;      // 1/100 mm
    // The sheet's layout is turned a quarter turn: paper pictures are turned with it.
    bool Rotated = false;
    // The face lies on the paper's back (the sheet's back-side printing, or a back face of a
    // double-sided design without it): the back guide picture shows and the shape picture is
    // mirrored, as the face's geometry is.
    bool Mirror = false;
};

// What a face asks of the sheet that owns it; the sheet fills it in.
class I_CardOwner {
public:
    virtual ~I_CardOwner() = default;
    // The face's label geometry on the paper (1/100 mm, including the bleed).
    virtual void GetCardObjectGeometry(const TCardObject& card, TLabelGeometry& geometry) const = 0;
    // Shape, grid and paper kind for the editor's painting; false leaves the defaults.
    virtual bool GetCardPaintInfo(const TCardObject&, TCardPaintInfo&) const { return false; }
};

// The background of a face: none (0), a colour (1) or an image (2).
class TCardBackImage {
public:
    virtual ~TCardBackImage() = default;

    int Kind = 0;
    TColor Color = clWhite;
    // Shared with any other user of the holder.
    std::shared_ptr<I_Illust> Image;
    // False: shown on screen only.
    bool Printed = true;
    // 0 keeps the image's aspect ratio, centred; 1 stretches it over the label.
    int FitMode = 0;

    virtual void ReleaseResources();
    // Kind 0 and no image; Printed and FitMode stay.
    void Clear();
    void SetColor(TColor color);
    // Kind 2 with an image, else 0.
    void SetImage(std::shared_ptr<I_Illust> image);
    void Assign(const TCardBackImage& other);
    // A new background of the card manager's class holding the same values.
    static std::unique_ptr<TCardBackImage> CloneBackImage(const TCardBackImage& other);

    // Record: flags word (bits 0-1 kind, 0x4000 a fit word follows, 0x8000 printed), the colour
    // (kind 1) or the image block (kind 2), the fit word.
    void SaveToStream(TStream& stream) const;
    // Kind 3 raises EDataFileException "TCardBackImage.LoadFromStream".
    void LoadFromStream(TStream& stream);
};

// Base of face extensions (the merge extension of the product face).
class TCardExtension : public TObjectExtension {
public:
    TCardObject* Card = nullptr;
};

class TCardData {
public:
    TCardData();
    virtual ~TCardData();
    TCardData(const TCardData&) = delete;
    TCardData& operator=(const TCardData&) = delete;

    // Owned; index 0 is the topmost object.
    TDrawObjList Objects;
    std::unique_ptr<TCardBackImage> Background;

    virtual void ReleaseResources();
    // A background or any object.
    bool HasContent() const { return !Objects.Empty() || Background->Kind != 0; }

    // Face record: word 0, background, object count, object records.
    void WriteFaceRecord(TStream& stream, TRecordSharedList& shared) const;
    // Takes the background and appends the objects of a face record; on failure the data
    // keeps what it had. Design files leave the version word unchecked, the label library
    // checks it. The objects are attached to no face.
    void ReadFaceRecord(TStream& stream, TRecordSharedList& shared, bool checkVersion);

    // The printed background and every printable object inside the label (millimetres).
    void PrintFace(I_GraphicsCanvas& canvas, const TFloatRect& label, TDrawingContext& context) const;
    // The objects for the editor, last index first, at the system's origin moved by the device
    // offset; with an update rectangle, objects whose redraw box (moved by the offset) misses
    // it are skipped.
    void PaintFaceObjects(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset, const TRect* updateRect,
                          TDrawingContext& context) const;
};

// How ArrangeObjects lines objects up; the number is the editor's arrange command's.
enum class TArrangeKind {
    AlignLeft = 0,
    AlignRight = 1,
    AlignTop = 2,
    AlignBottom = 3,
    DistributeHorizontally = 4,
    DistributeVertically = 5,
    CentreVertically = 6,
    CentreHorizontally = 7,
};

class TCardObject : public TCardData {
public:
    explicit TCardObject(I_CardOwner* owner = nullptr);
    ~TCardObject() override;

    I_CardOwner* Owner() const { return m_owner; }
    void SetOwner(I_CardOwner* owner) { m_owner = owner; }
    TPerformer& Performer() { return m_performer; }
    bool IsModified() const { return m_performer.IsModified(); }

    // Where the face editor last showed this face (not saved), in the editor's virtual area
    // of 100000 x 100000 whose middle is the face's top-left corner.
    TPoint ViewCenter;
    int32_t Zoom = 0;
    static constexpr int32_t EditorVirtualExtent = 100000;
    // The face point at the middle of the editor's view, where one-click insertions go.
    TPoint ViewCenterOnFace() const;

    // Without a sheet the geometry is all zero.
    TLabelGeometry GetGeometry() const;

    // The face owns the extension and becomes its face.
    void AddExtension(std::unique_ptr<TCardExtension> extension);
    template <class T>
    T* FindExtension() const
    {
        return m_extensions.FindExtension<T>();
    }

    // Listeners are not owned. Removing one that is not there raises Exception
    // "TInterfaceList.Remove".
    void AddListener(I_CardListener* listener);
    void RemoveListener(I_CardListener* listener);
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    void NotifyCardChanged();
    void NotifyObjectChanged(TDrawObject* object);
    void NotifyClearSelection();
    void NotifySelectObject(TDrawObject* object);
    void NotifyUpdateHandles();
    void NotifyPropertiesChanged();

    // Face record: word 0 (not checked here), background, object count, object records.
    virtual void SaveToStream(TStream& stream, TRecordSharedList& shared) const;
    // Appends the objects read; on failure the face keeps what it had.
    virtual void LoadFromStream(TStream& stream, TRecordSharedList& shared);

    // Undoable edits: each is one step of the face's history.
    virtual void AddObject(std::unique_ptr<TDrawObject> object);
    // The face takes the objects.
    virtual void AddObjects(std::vector<std::unique_ptr<TDrawObject>> objects);
    // With merge, moves of the same unlocked objects extend the last move instead of making a
    // new step.
    void MoveObjects(const TDrawObjList& list, const TPoint& delta, bool merge);
    void UpObjects(const TDrawObjList& list);
    void DownObjects(const TDrawObjList& list);
    void ObjectsToFront(const TDrawObjList& list);
    void ObjectsToBack(const TDrawObjList& list);
    void GroupObjects(const TDrawObjList& list);
    void UngroupObject(TDrawGroup* group);
    void DeleteObjects(const TDrawObjList& list);
    void LockObjects(const TDrawObjList& list);
    void UnlockObjects(const TDrawObjList& list);
    void ArrangeObjects(const TDrawObjList& list, TArrangeKind kind);
    void ChangeProperties(TDrawObject* object, const std::vector<const TObjProperty*>& properties);
    void ChangeOneProperty(const TDrawObjList& list, const TObjProperty& templ, const std::vector<AnsiString>& fields);
    void SameChangeProperties(const TDrawObjList& objects, const std::vector<const TObjProperty*>& properties);
    // None clears the background.
    void SetBackImage(std::unique_ptr<TCardBackImage> background);
    // Entry n replaces object n; a none entry keeps it.
    void ReplaceObjects(std::vector<std::unique_ptr<TDrawObject>> objects);
    // Copies another face's design onto this one as one step; asks first whether to clear a
    // face that is not empty (Cancel copies nothing).
    virtual void CopyObjectsFrom(const TCardData& source, const TLabelGeometry* sourceGeometry);

    // Replaces the background by the given one (the face takes it), or clears it.
    void SetBackImageObject(std::unique_ptr<TCardBackImage> background);

    // Once per label of a print job: inside the printable part of the label what PrintInside
    // draws, and the label frame when asked for.
    virtual void PrintOn(I_GraphicsCanvas& canvas, const TLabelGeometry& geometry, bool printFrame,
                         TDrawingContext& context);

    // The face's objects for the editor (PaintFaceObjects).
    virtual void PaintObjects(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect,
                              const TPoint& offset, bool withoutGrid, const TRect* updateRect,
                              TDrawingContext& context);
    // The label in the editor: its shape filled with the background colour (or white) or the
    // background image clipped to the shape, the grid over the update rectangle, and the trim
    // frame inside the bleed.
    // A guide picture of the paper (or the background's own image) is drawn into the shape
    // instead; a shape picture masks it, and outside the shape picture's label the editor
    // background colour shows.
    virtual void PaintBackground(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect,
                                 const TPoint& offset, bool withoutGrid, const TRect* updateRect,
                                 TColor editorBackColor);
    // The label's outline: rectangle, ellipse or rounded rectangle; a shape picture draws none.
    void DrawOutline(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect, const TPoint& offset,
                     bool withoutGrid, const TRect* updateRect);

protected:
    // What PrintOn draws inside the clip area: the face's own background and objects.
    virtual void PrintInside(I_GraphicsCanvas& canvas, const TFloatRect& label, TDrawingContext& context);
    // Adds the steps of CopyObjectsFrom to the sequence; false when the user cancelled.
    bool AddCopyOperations(TOpeSequence& sequence, const TCardData& source, const TLabelGeometry* sourceGeometry);

private:
    TCardPaintInfo PaintInfo() const;
    void DrawLabel(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect, const TRect& updateRect,
                   const TCardPaintInfo& info, TColor editorBackColor);
    QImage BackgroundImageBitmap(const TRect& area, const TRect& labelRect) const;
    void DrawGrid(const TCoordSystem& system, TCanvas& canvas, const TRect& area, const TCardPaintInfo& info);
    bool CanExtendMove(const TDrawObjList& list, TMoveOperation*& last);

    I_CardOwner* m_owner = nullptr;
    std::vector<I_CardListener*> m_listeners;
    TExtensionList m_extensions;
    TPerformer m_performer;
};

// The process-wide factory of faces and backgrounds; the main window installs the product
// classes.
struct TCardManager {
    std::function<std::unique_ptr<TCardObject>(I_CardOwner*)> CardClass;
    std::function<std::unique_ptr<TCardBackImage>()> BackImageClass;

    std::unique_ptr<TCardObject> NewCard(I_CardOwner* owner) const;
    std::unique_ptr<TCardBackImage> NewBackImage() const;
};
TCardManager& CardManager();

// The printed frame of a label: one-pixel black rectangle, clear brush.
class TCardFrameGraphicsElement : public TRectGraphicsElement {
public:
    using TRectGraphicsElement::TRectGraphicsElement;
    void drawOn(I_GraphicsContext& context) override;
};

// A printed colour background: a solid rectangle without a pen.
class TColorElement : public TRectGraphicsElement {
public:
    TColorElement(const TFloatRect& box, TColor color) : TRectGraphicsElement(box), Color(color) {}
    void drawOn(I_GraphicsContext& context) override;
    TColor Color;
};

// The largest rectangle with the ratio width:height inside rect, centred; rect itself for a
// ratio that is not there.
TFloatRect FitImageRect(const TFloatRect& rect, int32_t width, int32_t height);

// Pixel form of FitImageRect: the largest size with the ratio width:height inside rect,
// centred with integer halves; rect itself for a ratio that is not there.
TRect FitImagePixels(const TRect& rect, int32_t width, int32_t height);

// Three bytes per pixel: left to right in place; a quarter turn anticlockwise ((x, y) goes to
// (y, width - 1 - x)).
void MirrorBitmap(QImage& image);
QImage RotateBitmap(const QImage& image);
