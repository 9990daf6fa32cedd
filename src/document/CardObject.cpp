/*
 * Holds one label face, its background and its objects, and covers storing, editing, printing and
 * painting it. TCardData keeps the objects and the face record; TCardObject adds listeners and the
 * undo history, and its editing methods hand operations to m_performer. Printing sends elements to
 * a canvas, while screen painting goes through PaintBackground, PaintObjects and DrawOutline, with
 * pictures composed in 24-bit bitmaps. Object index 0 is the front, so drawing runs from the last
 * index down.
 */
#include "document/CardObject.h"

#include "document/CardOperations.h"
#include "document/DrawGroup.h"
#include "document/illust/Illust.h"
#include "foundation/BinaryRecords.h"
#include "foundation/GraphicsContext.h"
#include "foundation/StartupConstants.h"
#include "platform/MessageService.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

constexpr uint16_t BackFitWordFollows = 0x4000;
constexpr uint16_t BackPrinted = 0x8000;

} // namespace

// --- TCardBackImage

void TCardBackImage::ReleaseResources()
{
    if (Image) {
        if (THyperGraphic* graphic = Image->GetGraphic())
            graphic->ReleaseCache();
    }
}

// Color, Printed and FitMode keep their values, and LoadFromStream relies on that for a record
// without a fit word.
void TCardBackImage::Clear()
{
    Image.reset();
    Kind = 0;
}

void TCardBackImage::SetColor(TColor color)
{
    Clear();
    Color = color;
    Kind = 1;
}

// The parameter holds its own reference, so the image survives Clear even when it is the one
// already set. A null image gives kind 0, the same as no background.
void TCardBackImage::SetImage(std::shared_ptr<I_Illust> image)
{
    Clear();
    Image = std::move(image);
    Kind = Image ? 2 : 0;
}

// The image is shared with other, not copied. other must be another object, because Clear runs
// before its members are read.
void TCardBackImage::Assign(const TCardBackImage& other)
{
    Clear();
    Kind = other.Kind;
    Color = other.Color;
    Image = other.Image;
    Printed = other.Printed;
    FitMode = other.FitMode;
}

// The copy's class comes from the manager's factory, not from the class of other.
std::unique_ptr<TCardBackImage> TCardBackImage::CloneBackImage(const TCardBackImage& other)
{
    std::unique_ptr<TCardBackImage> copy = CardManager().NewBackImage();
    copy->Assign(other);
    return copy;
}

void TCardBackImage::SaveToStream(TStream& stream) const
{
    // Kind 2 without an image is stored as 0, so a reader does not look for a picture block that
    // was not written.
    const int kind = (Kind == 2 && !Image) ? 0 : Kind;
    // A printed plain colour gives 1 | 0x4000 | 0x8000 = 0xC001. The fit flag is written with
    // every record, matching the word at the end.
    WriteWord(stream, static_cast<uint16_t>((kind & 3) | BackFitWordFollows | (Printed ? BackPrinted : 0)));
    if (kind == 1)
        WriteLong(stream, static_cast<int32_t>(Color));
    else if (kind == 2)
        Image->WriteBlock(stream);
    WriteWord(stream, static_cast<uint16_t>(FitMode));
}

// Reads what SaveToStream writes: flag word, colour or picture block, then the fit word. Kind 3
// has no meaning and is refused.
void TCardBackImage::LoadFromStream(TStream& stream)
{
    Clear();
    const int32_t flags = ReadWord(stream);
    Printed = (flags & BackPrinted) != 0;
    const int kind = flags & 3;
    if (kind == 3)
        throw EDataFileException("TCardBackImage.LoadFromStream");
    if (kind == 1) {
        Color = static_cast<TColor>(ReadLong(stream));
        Kind = 1;
    } else if (kind == 2) {
        std::shared_ptr<I_Illust> image = NewIllust();
        image->ReadBlock(stream);
        SetImage(std::move(image));
    }
    // Without the flag FitMode keeps the value it had before the load.
    if (flags & BackFitWordFollows)
        FitMode = ReadWord(stream) != 0 ? 1 : 0;
}

// --- TCardManager

std::unique_ptr<TCardObject> TCardManager::NewCard(I_CardOwner* owner) const
{
    return CardClass ? CardClass(owner) : std::make_unique<TCardObject>(owner);
}

std::unique_ptr<TCardBackImage> TCardManager::NewBackImage() const
{
    return BackImageClass ? BackImageClass() : std::make_unique<TCardBackImage>();
}

// Built on first use. Factories must be registered before the faces that need them are made, since
// TCardData asks for its background in its constructor.
TCardManager& CardManager()
{
    static TCardManager manager;
    return manager;
}

// --- TCardData

TCardData::TCardData() : Background(CardManager().NewBackImage()) {}

TCardData::~TCardData()
{
    for (TDrawObject* object : Objects)
        delete object;
    Objects.Clear();
}

void TCardData::ReleaseResources()
{
    for (TDrawObject* object : Objects)
        object->ReleaseResources();
    Background->ReleaseResources();
}

// The count is stored in 16 bits, so more than 65535 objects are refused before anything is
// written. The leading word is the version that ReadFaceRecord checks on request.
void TCardData::WriteFaceRecord(TStream& stream, TRecordSharedList& shared) const
{
    if (Objects.Count() > 0xFFFF)
        throw EDataFileException();
    WriteWord(stream, 0);
    Background->SaveToStream(stream);
    WriteWord(stream, static_cast<uint16_t>(Objects.Count()));
    for (const TDrawObject* object : Objects)
        object->SaveToStream(stream, shared);
}

// Reads into locals and changes the face only once the whole record is in, so an exception while
// reading leaves background and objects as they were. Objects read are appended to those already
// there.
void TCardData::ReadFaceRecord(TStream& stream, TRecordSharedList& shared, bool checkVersion)
{
    const int32_t version = ReadWord(stream);
    if (checkVersion)
        CheckDataVersion(version);
    std::unique_ptr<TCardBackImage> background = CardManager().NewBackImage();
    // Starting from the present background lets a record without a fit word keep the present
    // FitMode.
    background->Assign(*Background);
    background->LoadFromStream(stream);
    const int32_t count = ReadWord(stream);
    // Refuses a count that could not fit into the rest of the stream even if each object had the
    // smallest size.
    if (count * MinObjectRecordSize > stream.Remaining())
        throw EDataFileException();
    std::vector<std::unique_ptr<TDrawObject>> objects;
    for (int32_t i = 0; i < count; ++i)
        objects.push_back(ReadDrawObject(stream, shared));
    Background = std::move(background);
    for (auto& object : objects)
        Objects.Add(object.release());
}

// Draws the background only when its Printed flag is set, then the objects from back to front;
// objects flagged NoPrint are left out.
void TCardData::PrintFace(I_GraphicsCanvas& canvas, const TFloatRect& label, TDrawingContext& context) const
{
    if (Background->Printed) {
        if (Background->Kind == 1) {
            canvas.drawElement(std::make_unique<TColorElement>(label, Background->Color));
        } else if (Background->Kind == 2 && Background->Image) {
            // FitMode 0 keeps the picture's proportions inside the label, any other value
            // stretches it over the whole label.
            const TFloatRect box = Background->FitMode == 0 ? FitImageRect(label, Background->Image->GetWidth(),
                                                                           Background->Image->GetHeight())
                                                            : label;
            canvas.drawElement(std::make_unique<TRefGraphicElement>(box, 0, Background->Image));
        }
    }
    const TFloatPoint origin{label.Left, label.Top};
    for (int i = Objects.Count() - 1; i >= 0; --i) {
        TDrawObject* object = Objects[i];
        if (!object->Flags().NoPrint)
            object->PrintOn(canvas, origin, context);
    }
}

// Paints the objects for the editor. Unlike PrintFace it does not look at NoPrint, so such objects
// stay visible on screen.
void TCardData::PaintFaceObjects(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset,
                                 const TRect* updateRect, TDrawingContext& context) const
{
    std::optional<TRect> clip;
    if (updateRect)
        clip = *updateRect;
    // The objects' coordinates count from the system's origin, as their boxes do; the device
    // offset moves both, so the redraw boxes tested below are where the objects land.
    TCanvasWrapper wrapper(canvas, {offset.X + system.OriginX, offset.Y + system.OriginY}, system.GetResolution(),
                           clip);
    const TFloatPoint origin{0, 0};
    for (int i = Objects.Count() - 1; i >= 0; --i) {
        TDrawObject* object = Objects[i];
        if (updateRect) {
            TRect box = object->GetRedrawBox(system);
            box = {box.Left + offset.X, box.Top + offset.Y, box.Right + offset.X, box.Bottom + offset.Y};
            // The ranges are half open, so a box that merely touches the update rectangle is
            // skipped: one ending at 50 does not meet an update starting at 50.
            if (!(box.Left < updateRect->Right && updateRect->Left < box.Right && box.Top < updateRect->Bottom &&
                  updateRect->Top < box.Bottom))
                continue;
        }
        object->PrintOn(wrapper, origin, context);
    }
}

// --- TCardObject

TCardObject::TCardObject(I_CardOwner* owner) : m_owner(owner) {}

TCardObject::~TCardObject()
{
    // The history's operations may still hold objects of this face's past.
    m_performer.Clear();
}

TLabelGeometry TCardObject::GetGeometry() const
{
    TLabelGeometry geometry;
    if (m_owner)
        m_owner->GetCardObjectGeometry(*this, geometry);
    return geometry;
}

// Moves the origin from the corner of the editor's virtual extent to its middle; a view centre at
// half the extent gives 0, 0.
TPoint TCardObject::ViewCenterOnFace() const
{
    return {ViewCenter.X - EditorVirtualExtent / 2, ViewCenter.Y - EditorVirtualExtent / 2};
}

void TCardObject::AddExtension(std::unique_ptr<TCardExtension> extension)
{
    TCardExtension* e = extension.get();
    m_extensions.addExtension(std::move(extension));
    e->Card = this;
}

void TCardObject::AddListener(I_CardListener* listener)
{
    m_listeners.push_back(listener);
}

void TCardObject::RemoveListener(I_CardListener* listener)
{
    const auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        throw Exception("TInterfaceList.Remove");
    m_listeners.erase(it);
}

// Listeners may remove themselves while being told, so each walk runs over a copy.
void TCardObject::NotifyCardChanged()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->CardChanged();
}

void TCardObject::NotifyObjectChanged(TDrawObject* object)
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->ObjectChanged(object);
}

void TCardObject::NotifyClearSelection()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->ClearSelection();
}

void TCardObject::NotifySelectObject(TDrawObject* object)
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->SelectObject(object);
}

void TCardObject::NotifyUpdateHandles()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->UpdateHandles();
}

void TCardObject::NotifyPropertiesChanged()
{
    for (I_CardListener* l : std::vector<I_CardListener*>(m_listeners))
        l->PropertiesChanged();
}

void TCardObject::SaveToStream(TStream& stream, TRecordSharedList& shared) const
{
    WriteFaceRecord(stream, shared);
}

void TCardObject::LoadFromStream(TStream& stream, TRecordSharedList& shared)
{
    // The record's objects are appended, so those from the old count on are the new ones and get
    // this card.
    const int before = Objects.Count();
    ReadFaceRecord(stream, shared, false);
    for (int i = before; i < Objects.Count(); ++i)
        Objects[i]->SetCard(this);
}

void TCardObject::AddObject(std::unique_ptr<TDrawObject> object)
{
    std::vector<std::unique_ptr<TDrawObject>> list;
    list.push_back(std::move(object));
    AddObjects(std::move(list));
}

void TCardObject::AddObjects(std::vector<std::unique_ptr<TDrawObject>> objects)
{
    m_performer.Perform(std::make_unique<TAddOperation>(*this, std::move(objects)));
}

// True only when the last step done is a mergeable move of the same objects in the same order and
// nothing waits for redo. last may be set even when the answer is false, so use it only on true.
bool TCardObject::CanExtendMove(const TDrawObjList& list, TMoveOperation*& last)
{
    if (!m_performer.CanUndo() || m_performer.CanRedo())
        return false;
    last = dynamic_cast<TMoveOperation*>(m_performer.GetDoneOperation(0));
    if (!last || !last->Merge || last->Objects.Count() != list.Count())
        return false;
    for (int i = 0; i < list.Count(); ++i) {
        if (last->Objects[i] != list[i])
            return false;
    }
    return true;
}

// A merging move that continues the last one is folded into it instead of adding a history step,
// so a run of small moves stays one step. In that case only the handles are announced here.
void TCardObject::MoveObjects(const TDrawObjList& list, const TPoint& delta, bool merge)
{
    TMoveOperation* last = nullptr;
    if (merge && CanExtendMove(list, last)) {
        last->ExtendMove(delta);
        NotifyUpdateHandles();
        return;
    }
    m_performer.Perform(std::make_unique<TMoveOperation>(*this, list, delta, merge));
}

void TCardObject::UpObjects(const TDrawObjList& list)
{
    m_performer.Perform(std::make_unique<TUpOperation>(*this, list));
}

void TCardObject::DownObjects(const TDrawObjList& list)
{
    m_performer.Perform(std::make_unique<TDownOperation>(*this, list));
}

void TCardObject::ObjectsToFront(const TDrawObjList& list)
{
    m_performer.Perform(std::make_unique<TMustUpOperation>(*this, list));
}

void TCardObject::ObjectsToBack(const TDrawObjList& list)
{
    m_performer.Perform(std::make_unique<TMustDownOperation>(*this, list));
}

// A group deeper than TDrawGroup::MaxDepth is not made: the user is told, nothing changes.
void TCardObject::GroupObjects(const TDrawObjList& list)
{
    const bool tooDeep = std::any_of(list.begin(), list.end(), [](const TDrawObject* object) {
        // The new group adds a level above its members, so a member already at MaxDepth would end
        // one level too deep.
        return TDrawGroup::DepthOf(*object) >= TDrawGroup::MaxDepth;
    });
    if (tooDeep) {
        ShowError(Sjis("グループ化できません\rグループの中のグループは") + std::to_string(TDrawGroup::MaxDepth) +
                  Sjis("段までです"));
        return;
    }
    m_performer.Perform(std::make_unique<TGroupOperation>(*this, list));
}

void TCardObject::UngroupObject(TDrawGroup* group)
{
    m_performer.Perform(std::make_unique<TUnGroupOperation>(*this, group));
}

void TCardObject::DeleteObjects(const TDrawObjList& list)
{
    m_performer.Perform(std::make_unique<TDeleteOperation>(*this, list));
}

void TCardObject::LockObjects(const TDrawObjList& list)
{
    TFlagProperty templ;
    templ.Locked = true;
    // The template's other flags hold defaults; the field list names Locked as the one to take
    // over.
    ChangeOneProperty(list, templ, {"Locked"});
}

void TCardObject::UnlockObjects(const TDrawObjList& list)
{
    TFlagProperty templ;
    templ.Locked = false;
    ChangeOneProperty(list, templ, {"Locked"});
}

void TCardObject::ArrangeObjects(const TDrawObjList& list, TArrangeKind kind)
{
    m_performer.Perform(std::make_unique<TArrangeObjects>(*this, list, kind));
}

void TCardObject::ChangeProperties(TDrawObject* object, const std::vector<const TObjProperty*>& properties)
{
    m_performer.Perform(std::make_unique<TChangeProperties>(*this, object, properties));
}

void TCardObject::ChangeOneProperty(const TDrawObjList& list, const TObjProperty& templ,
                                    const std::vector<AnsiString>& fields)
{
    m_performer.Perform(std::make_unique<TChangeOneProperty>(*this, list, templ, fields));
}

void TCardObject::SameChangeProperties(const TDrawObjList& objects, const std::vector<const TObjProperty*>& properties)
{
    m_performer.Perform(std::make_unique<TSameChangeProperties>(*this, objects, properties));
}

void TCardObject::SetBackImage(std::unique_ptr<TCardBackImage> background)
{
    m_performer.Perform(std::make_unique<TSetBackImage>(*this, std::move(background)));
}

void TCardObject::ReplaceObjects(std::vector<std::unique_ptr<TDrawObject>> objects)
{
    m_performer.Perform(std::make_unique<TReplaceObjects>(*this, std::move(objects)));
}

// Swaps the background directly, without the history step that SetBackImage makes. Null clears the
// present object in place, so Background itself stays non-null.
void TCardObject::SetBackImageObject(std::unique_ptr<TCardBackImage> background)
{
    if (background)
        Background = std::move(background);
    else
        Background->Clear();
}

// Gathers the whole copy into one sequence, so it is one step in the history. A cancelled question
// or an empty sequence performs nothing and leaves no entry there.
void TCardObject::CopyObjectsFrom(const TCardData& source, const TLabelGeometry* sourceGeometry)
{
    auto sequence = std::make_unique<TOpeSequence>();
    if (AddCopyOperations(*sequence, source, sourceGeometry) && sequence->GetCount() > 0)
        m_performer.Perform(std::move(sequence));
}

// Adds the copy's steps to sequence without performing them; false means the user cancelled. The
// source's objects and background are cloned here, before any step runs.
bool TCardObject::AddCopyOperations(TOpeSequence& sequence, const TCardData& source,
                                    const TLabelGeometry* sourceGeometry)
{
    bool clear = false;
    if (HasContent()) {
        const AnsiString label = LabelNoun;
        const TMsgResult answer = AskConfirmation(label + Sjis("面を複写します\r複写先の") + label +
                                                      Sjis("をクリアしてから複写しますか？"),
                                                  TMsgButtons::YesNoCancel);
        if (answer == TMsgResult::Cancel)
            return false;
        clear = answer == TMsgResult::Yes;
    }
    TPoint delta;
    if (sourceGeometry && (sourceGeometry->BleedX != 0 || sourceGeometry->BleedY != 0)) {
        const TLabelGeometry own = GetGeometry();
        // Shifts the copies by the difference of the bleeds, keeping their distance to the bleed
        // line: source bleed 300 and own bleed 100 move them by -200.
        delta = {own.BleedX - sourceGeometry->BleedX, own.BleedY - sourceGeometry->BleedY};
    }
    // Clearing goes into the sequence ahead of the additions. Answering No keeps the old objects,
    // but the background is still replaced when the source has one.
    if (clear) {
        if (Background->Kind != 0)
            sequence.Add(std::make_unique<TSetBackImage>(*this, nullptr));
        if (!Objects.Empty())
            sequence.Add(std::make_unique<TDeleteOperation>(*this, Objects));
    }
    if (!source.Objects.Empty()) {
        std::vector<std::unique_ptr<TDrawObject>> copies;
        for (const TDrawObject* object : source.Objects) {
            std::unique_ptr<TDrawObject> copy = CloneDrawObject(*object);
            copy->MoveBy(delta);
            copies.push_back(std::move(copy));
        }
        sequence.Add(std::make_unique<TAddOperation>(*this, std::move(copies)));
    }
    if (source.Background->Kind != 0)
        sequence.Add(std::make_unique<TSetBackImage>(*this, TCardBackImage::CloneBackImage(*source.Background)));
    return true;
}

void TCardObject::PrintOn(I_GraphicsCanvas& canvas, const TLabelGeometry& g, bool printFrame, TDrawingContext& context)
{
    {
        // The geometry counts in hundredths, so 9000 becomes 90.0. The clip leaves out the insets,
        // while the background and objects are still laid out over the full label.
        TClipAreaGuard clip(canvas, FloatRect((g.X + g.InsetLeft) / 100.0f, (g.Y + g.InsetTop) / 100.0f,
                                              (g.X + g.Width - g.InsetRight) / 100.0f,
                                              (g.Y + g.Height - g.InsetBottom) / 100.0f));
        PrintInside(canvas, FloatRect(g.X / 100.0f, g.Y / 100.0f, (g.X + g.Width) / 100.0f, (g.Y + g.Height) / 100.0f),
                    context);
    }
    if (printFrame) {
        // Drawn after the clip's scope has ended, so the insets cannot cut the frame, which runs
        // along the bleed.
        canvas.drawElement(std::make_unique<TCardFrameGraphicsElement>(
            FloatRect((g.X + g.BleedX) / 100.0f, (g.Y + g.BleedY) / 100.0f, (g.X + g.Width - g.BleedX) / 100.0f,
                      (g.Y + g.Height - g.BleedY) / 100.0f)));
    }
}

void TCardObject::PrintInside(I_GraphicsCanvas& canvas, const TFloatRect& label, TDrawingContext& context)
{
    PrintFace(canvas, label, context);
}

void TCardObject::PaintObjects(const TCoordSystem& system, TCanvas& canvas, const TRect&, const TPoint& offset, bool,
                               const TRect* updateRect, TDrawingContext& context)
{
    PaintFaceObjects(system, canvas, offset, updateRect, context);
}

TCardPaintInfo TCardObject::PaintInfo() const
{
    TCardPaintInfo info;
    if (m_owner)
        m_owner->GetCardPaintInfo(*this, info);
    return info;
}

namespace {

// Draws with the canvas's current pen and brush. A shape given by a picture draws nothing here.
void DrawLabelShape(TCanvas& canvas, const TCoordSystem& system, const TRect& r, const TLabelShapeData& shape)
{
    switch (shape.Shape) {
    case lsShapeImage:
        break;
    case lsEllipse:
        canvas.Ellipse(r);
        break;
    case lsRoundRect:
        // RoundRect takes the full width and height of the corner ellipse, hence twice the radius;
        // LabelShapeRegion passes the radius itself to Qt.
        canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, shape.CornerRadius.ToDeviceX(system) * 2,
                         shape.CornerRadius.ToDeviceY(system) * 2);
        break;
    default:
        canvas.Rectangle(r);
        break;
    }
}

QRegion LabelShapeRegion(const TCoordSystem& system, const TRect& r, const TLabelShapeData& shape)
{
    const QRect q = r.ToQRect();
    if (shape.Shape == lsEllipse)
        return QRegion(q, QRegion::Ellipse);
    if (shape.Shape == lsRoundRect) {
        QPainterPath path;
        path.addRoundedRect(QRectF(q.x(), q.y(), q.width() + 1, q.height() + 1), shape.CornerRadius.ToDeviceX(system),
                            shape.CornerRadius.ToDeviceY(system));
        return QRegion(path.toFillPolygon().toPolygon());
    }
    return QRegion(q);
}

// First grid position (1/100 mm) at or after value; positions are start + k * step.
int64_t FirstGridAtOrAfter(int64_t value, int64_t start, int64_t step)
{
    if (value <= start)
        return start;
    // Rounds up to a whole number of steps: start -50000, step 500 and value -120 give (49880 +
    // 499) / 500 = 100 steps, which is position 0.
    return start + (value - start + step - 1) / step * step;
}

} // namespace

// Inverts pixels instead of laying down a colour, so a second pass over the same pixel removes it
// again; this is why nothing outside area may be touched.
void TCardObject::DrawGrid(const TCoordSystem& system, TCanvas& canvas, const TRect& area, const TCardPaintInfo& info)
{
    const int64_t step = info.GridStep;
    if (step <= 0 || system.PixelsX == 0 || system.PixelsY == 0 || system.UnitsX == 0 || system.UnitsY == 0)
        return;
    const int32_t stepPixels = TCoordValue(info.GridStep).ToDeviceX(system);
    // Steps closer than 5 pixels for dots or 10 for lines are not drawn.
    if (stepPixels < (info.GridStyle == 0 ? 5 : 10))
        return;
    // Positions run over +-500 mm so that 0 lies on the grid; only those over the area are
    // visited, so a fine grid at a high zoom stays cheap.
    constexpr int64_t Span = 50000;
    // With a step of 300 this is 200 - 50000 = -49800, which is -166 steps, so position 0 is hit.
    const int64_t start = (Span % step) - Span;
    auto units = [&](int32_t device, int32_t origin, int32_t pixels, int32_t unitsPerAxis) {
        // The product is formed in 64 bits, and the division drops the fraction; the extra step on
        // either side of the ranges makes up for that.
        return (static_cast<int64_t>(device) - origin) * unitsPerAxis / pixels;
    };
    const int64_t x0 = FirstGridAtOrAfter(units(area.Left, system.OriginX, system.PixelsX, system.UnitsX) - step, start, step);
    const int64_t x1 = std::min<int64_t>(Span, units(area.Right, system.OriginX, system.PixelsX, system.UnitsX) + step);
    const int64_t y0 = FirstGridAtOrAfter(units(area.Top, system.OriginY, system.PixelsY, system.UnitsY) - step, start, step);
    const int64_t y1 = std::min<int64_t>(Span, units(area.Bottom, system.OriginY, system.PixelsY, system.UnitsY) + step);
    auto dx = [&](int64_t p) { return TCoordValue(static_cast<int32_t>(p)).ToDeviceX(system) + system.OriginX; };
    auto dy = [&](int64_t p) { return TCoordValue(static_cast<int32_t>(p)).ToDeviceY(system) + system.OriginY; };
    canvas.Pen = TPen{clGray, 1, info.GridStyle == 0 ? psSolid : psDot, pmNot};
    if (info.GridStyle == 0) {
        for (int64_t y = y0; y < y1; y += step)
            for (int64_t x = x0; x < x1; x += step) {
                // One inverted pixel: the NOT pen's one-pixel line.
                const int32_t px = dx(x);
                const int32_t py = dy(y);
                if (px < area.Left || px >= area.Right || py < area.Top || py >= area.Bottom)
                    continue;
                canvas.PatBlt({px, py, px + 1, py + 1}, cmDstInvert);
            }
        return;
    }
    for (int64_t x = x0; x < x1; x += step) {
        if (dx(x) < area.Left || dx(x) >= area.Right)
            continue;
        canvas.MoveTo(dx(x), area.Top);
        canvas.LineTo(dx(x), area.Bottom);
    }
    for (int64_t y = y0; y < y1; y += step) {
        if (dy(y) < area.Top || dy(y) >= area.Bottom)
            continue;
        canvas.MoveTo(area.Left, dy(y));
        canvas.LineTo(area.Right, dy(y));
    }
}

namespace {

bool IsWhite(const uchar* p)
{
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Shape pictures mark the inside of the label in silver (192, 192, 192), give or take one.
bool IsSilver(const uchar* p)
{
    return std::abs(p[0] - 192) <= 1 && std::abs(p[1] - 192) <= 1 && std::abs(p[2] - 192) <= 1;
}

void SetRgb(uchar* p, TColor color)
{
    // TColor keeps red in the low byte, while the bitmap stores red, green and blue in that order:
    // 0x0000FF becomes 255, 0, 0.
    p[0] = static_cast<uchar>(color & 0xFF);
    p[1] = static_cast<uchar>((color >> 8) & 0xFF);
    p[2] = static_cast<uchar>((color >> 16) & 0xFF);
}

// A 24-bit white bitmap over area, one pixel larger each way, with a picture drawn over the
// label's rectangle (also one pixel larger) in it. A turned picture is drawn upright into the
// bitmap with its sides swapped and then turned with it; a mirrored one is flipped across the
// label's middle, so it stays on the label whatever part of it the area covers.
QImage LabelBitmap(const TRect& area, const TRect& label, bool rotated, bool mirror,
                   const std::function<void(QPainter&, const QRect&)>& draw)
{
    const int w = area.Width() + 1;
    const int h = area.Height() + 1;
    // Where the label lies in the bitmap; its corner is negative when area starts inside the
    // label.
    const QRect target(label.Left - area.Left, label.Top - area.Top, label.Width() + 1, label.Height() + 1);
    // For a turned picture the sides are swapped: a 100 by 60 bitmap is first drawn as 60 by 100.
    // With the label's top at 10 and its height 20, the upright left is 60 - 10 - 20 = 30, and the
    // turn brings columns 30 to 49 to rows 29 to 10.
    QImage bitmap(rotated ? QSize(h, w) : QSize(w, h), QImage::Format_RGB888);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::white);
    {
        // Upright, pixel (x, y) ends at (y, h - 1 - x) after the turn.
        const QRect upright = rotated ? QRect(h - target.top() - target.height(), target.left(), target.height(),
                                              target.width())
                                      : target;
        // Lives in its own block so that painting has ended before the bitmap is turned or
        // returned.
        QPainter painter(&bitmap);
        // A flip about the middle maps the label's rectangle onto itself: left 20 and width 100
        // turn x into 140 - x, so 20 and 120 change places.
        if (mirror) {
            // Left and right of the shown picture; upright that is top and bottom.
            if (rotated)
                painter.setTransform(QTransform(1, 0, 0, -1, 0, upright.top() * 2 + upright.height()));
            else
                painter.setTransform(QTransform(-1, 0, 0, 1, upright.left() * 2 + upright.width(), 0));
        }
        draw(painter, upright);
    }
    return rotated ? RotateBitmap(bitmap) : bitmap;
}

// The function refers to picture without owning it, so it must be used while picture lives;
// DrawLabel uses it up within the same expression.
std::function<void(QPainter&, const QRect&)> DrawPaperPicture(const TPaperPicture& picture)
{
    return [&picture](QPainter& painter, const QRect& target) { PaperPictureRenderer().Draw(picture, painter, target); };
}

bool HasPicture(const TPaperPictureRef& picture)
{
    return picture && !picture->Data.empty();
}

} // namespace

// Gives the largest rectangle of the picture's proportions, centred in rect. The full width is
// tried first, and if the height overflows, the height decides: 100 by 50 with a 200 by 200
// picture gives 100 by 100, then 50 by 50 at left 25. A width or height of zero or less gives rect
// itself.
TRect FitImagePixels(const TRect& rect, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return rect;
    const int64_t w = rect.Width();
    const int64_t h = rect.Height();
    int64_t fw = w;
    int64_t fh = w * height / width;
    if (fh > h) {
        fh = h;
        fw = h * width / height;
    }
    const int32_t left = rect.Left + static_cast<int32_t>((w - fw) / 2);
    const int32_t top = rect.Top + static_cast<int32_t>((h - fh) / 2);
    return {left, top, left + static_cast<int32_t>(fw), top + static_cast<int32_t>(fh)};
}

namespace {

// Shape pictures alone: white is outside the label, silver its inside.
void RecolourShapePicture(QImage& bitmap, TColor outside, TColor inside)
{
    // Rows may be padded, so each one is fetched by scanLine; the step of 3 bytes needs RGB888.
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* p = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 3) {
            if (IsWhite(p))
                SetRgb(p, outside);
            else if (IsSilver(p))
                SetRgb(p, inside);
        }
    }
}

// A shape picture over a picture: white hides it, silver shows it, anything else is outline.
void MaskWithShapePicture(QImage& bitmap, const QImage& mask, TColor outside)
{
    // bitmap and mask must have the same size, which DrawLabel checks before the call.
    for (int y = 0; y < bitmap.height(); ++y) {
        uchar* p = bitmap.scanLine(y);
        const uchar* m = mask.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 3, m += 3) {
            if (IsWhite(m))
                SetRgb(p, outside);
            else if (!IsSilver(m))
                std::memcpy(p, m, 3);
        }
    }
}

// The part of the update rectangle that is on the device: bitmaps cover no more.
TRect VisibleArea(const TCanvas& canvas, const TRect& updateRect)
{
    const TRect device = canvas.DeviceRect();
    if (device.IsEmpty())
        return updateRect;
    return {std::max(updateRect.Left, device.Left), std::max(updateRect.Top, device.Top),
            std::min(updateRect.Right, device.Right), std::min(updateRect.Bottom, device.Bottom)};
}

} // namespace

// The face's own image is drawn as it is printed: fitted or stretched over the label, upright
// on the sheet as laid out.
QImage TCardObject::BackgroundImageBitmap(const TRect& area, const TRect& labelRect) const
{
    QImage bitmap(area.Width() + 1, area.Height() + 1, QImage::Format_RGB888);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(Qt::white);
    TRect target{labelRect.Left - area.Left, labelRect.Top - area.Top, 0, 0};
    target.Right = target.Left + labelRect.Width() + 1;
    target.Bottom = target.Top + labelRect.Height() + 1;
    // Needs a background image; DrawLabel calls this only for kind 2 with one set.
    if (Background->FitMode == 0)
        target = FitImagePixels(target, Background->Image->GetWidth(), Background->Image->GetHeight());
    TCanvas on(&bitmap);
    // Limits the drawing to the part of the target that lies inside the bitmap, as the label may
    // reach far beyond the area.
    const TRect visible{std::max(target.Left, 0), std::max(target.Top, 0), std::min(target.Right, bitmap.width()),
                        std::min(target.Bottom, bitmap.height())};
    Background->Image->Draw(on, target, nullptr, 0, visible);
    return bitmap;
}

// Takes one of three ways: a plain shape is drawn with pen and brush; a shape picture alone is
// recoloured with the fill and the editor's colour; a face or paper picture is composed in a
// bitmap and then cut to the label by the shape picture or by a clip region.
void TCardObject::DrawLabel(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect,
                            const TRect& updateRect, const TCardPaintInfo& info, TColor editorBackColor)
{
    TLabelShapeData shape = info.Shape;
    const bool shapePicture = shape.Shape == lsShapeImage && HasPicture(shape.ShapeImage);
    // A shape picture that is not there (not loaded, or none): the label stays a rectangle.
    if (shape.Shape == lsShapeImage && !shapePicture)
        shape.Shape = lsRectangle;

    // A mirrored label shows the paper's back picture.
    const TPaperPictureRef& guide = info.Mirror ? shape.BackImage : shape.FrontImage;
    const bool faceImage = Background->Kind == 2 && Background->Image;
    // The paper's picture shows only while the face has no background of its own; a colour or an
    // image takes its place.
    const bool paperImage = Background->Kind == 0 && HasPicture(guide);
    const TColor fill = Background->Kind == 1 ? Background->Color : clWhite;
    if (!faceImage && !paperImage && !shapePicture) {
        canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
        canvas.Brush = TBrush{fill, bsSolid};
        DrawLabelShape(canvas, system, labelRect, shape);
        return;
    }

    const TRect area = VisibleArea(canvas, updateRect);
    if (area.IsEmpty())
        return;
    const TColor outside = ColorToRGB(editorBackColor);
    if (!faceImage && !paperImage) {
        QImage bitmap = LabelBitmap(area, labelRect, info.Rotated, info.Mirror, DrawPaperPicture(*shape.ShapeImage));
        if (bitmap.isNull())
            return;
        RecolourShapePicture(bitmap, outside, ColorToRGB(fill));
        canvas.Draw(area.Left, area.Top, bitmap);
        return;
    }

    // Paper pictures belong to the upright paper and turn with the sheet.
    QImage bitmap = faceImage ? BackgroundImageBitmap(area, labelRect)
                              : LabelBitmap(area, labelRect, info.Rotated, false, DrawPaperPicture(*guide));
    if (bitmap.isNull())
        return;
    if (shapePicture) {
        const QImage mask = LabelBitmap(area, labelRect, info.Rotated, info.Mirror, DrawPaperPicture(*shape.ShapeImage));
        // Also ends here when the mask could not be allocated, as a null image has size 0 by 0.
        if (mask.size() != bitmap.size())
            return;
        MaskWithShapePicture(bitmap, mask, outside);
        canvas.Draw(area.Left, area.Top, bitmap);
        return;
    }
    // The earlier clip is fetched first and put back after drawing, so later painting on the
    // canvas is not cut to the label; null stands for no clip.
    QRegion before;
    const bool hadClip = canvas.GetClipRgn(before);
    QRegion clip = LabelShapeRegion(system, labelRect, shape);
    if (hadClip)
        clip = clip.intersected(before);
    canvas.SelectClipRgn(&clip);
    canvas.Draw(area.Left, area.Top, bitmap);
    canvas.SelectClipRgn(hadClip ? &before : nullptr);
}

// Paints from the bottom up: label, grid, then the bleed frame. withoutGrid leaves out the bleed
// frame as well as the grid.
void TCardObject::PaintBackground(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect, const TPoint&,
                                  bool withoutGrid, const TRect* updateRect, TColor editorBackColor)
{
    const TCardPaintInfo info = PaintInfo();
    DrawLabel(system, canvas, labelRect, updateRect ? *updateRect : labelRect, info, editorBackColor);
    if (info.GridVisible && !withoutGrid)
        DrawGrid(system, canvas, updateRect ? *updateRect : labelRect, info);
    if (withoutGrid || info.OneLabelPaper)
        return;
    const TLabelGeometry g = GetGeometry();
    if (g.BleedX > 0 || g.BleedY > 0) {
        // The pen must be set anew, because DrawGrid leaves an inverting one on the canvas.
        canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
        canvas.Brush = TBrush{clWhite, bsClear};
        const TPoint a = system.ToDevice({g.BleedX, g.BleedY}, true);
        const TPoint b = system.ToDevice({g.Width - g.BleedX, g.Height - g.BleedY}, true);
        canvas.Rectangle(a.X, a.Y, b.X, b.Y);
    }
}

void TCardObject::DrawOutline(const TCoordSystem& system, TCanvas& canvas, const TRect& labelRect, const TPoint&, bool,
                              const TRect*)
{
    canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsClear};
    // A shape given by a picture gets no outline, as DrawLabelShape draws nothing for it.
    DrawLabelShape(canvas, system, labelRect, PaintInfo().Shape);
}

// --- elements

void TCardFrameGraphicsElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsClear};
    canvas.Rectangle(context.toDeviceRect(Box));
}

void TColorElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    canvas.Brush = TBrush{Color, bsSolid};
    canvas.FillRect(context.toDeviceRect(Box));
}

// The floating point counterpart of FitImagePixels, used for printing: a label of 90 by 50 and a
// picture of 300 by 200 give 90 by 60, which is too high, so the result is 75 by 50 at left 7.5.
TFloatRect FitImageRect(const TFloatRect& rect, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return rect;
    const float w = rect.Right - rect.Left;
    const float h = rect.Bottom - rect.Top;
    float fw = w;
    float fh = w * height / width;
    if (fh > h) {
        fh = h;
        fw = h * width / height;
    }
    const float left = rect.Left + (w - fw) / 2;
    const float top = rect.Top + (h - fh) / 2;
    return FloatRect(left, top, left + fw, top + fh);
}

// --- bitmaps

void MirrorBitmap(QImage& image)
{
    // The swap works on 3-byte pixels, so another format is converted first and the image keeps
    // the new format.
    if (image.format() != QImage::Format_RGB888)
        image = image.convertToFormat(QImage::Format_RGB888);
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        // With an odd width the middle column stays: for 5 pixels, 0 swaps with 4 and 1 with 3.
        for (int i = 0; i < w / 2; ++i)
            std::swap_ranges(row + 3 * i, row + 3 * i + 3, row + 3 * (w - 1 - i));
    }
}

// A quarter turn counter-clockwise: pixel (x, y) goes to column y, row w - 1 - x. A 3 by 2 picture
// becomes 2 by 3; its top right pixel (2, 0) goes to (0, 0) and its top left (0, 0) to (0, 2).
QImage RotateBitmap(const QImage& source)
{
    const QImage src = source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    const int w = src.width();
    const int h = src.height();
    QImage out(h, w, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        const uchar* row = src.constScanLine(y);
        for (int x = 0; x < w; ++x)
            std::memcpy(out.scanLine(w - 1 - x) + 3 * y, row + 3 * x, 3);
    }
    return out;
}
