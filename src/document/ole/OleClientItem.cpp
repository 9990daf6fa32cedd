/*
 * Keeps one embedded object as its stored compound file and derives the type name, extent and
 * picture from those bytes. Loading, inserting a file, cloning and taking back an edited copy all
 * go through Adopt, which replaces the bytes, reads the derived values again and runs the update
 * handlers. DoVerb can open a copy of a packaged file; its edits reach the stored bytes only in
 * Close, so a save before that writes the old contents. The item counts as empty until m_hasObject
 * is set, and saving, closing or opening it then raises an error.
 */
#include "document/ole/OleClientItem.h"

#include "document/ole/OlePackageFile.h"
#include "document/ole/OleStreams.h"
#include "foundation/BinaryRecords.h"
#include "platform/Canvas.h"
#include "platform/MessageService.h"
#include "platform/image/Bitmap.h"
#include "platform/image/BmpCodec.h"
#include "platform/metafile/Metafile.h"

#include <algorithm>

namespace {

constexpr int32_t OleStreamSignature = 0x434F4442; // "BDOC"
const AnsiString& EmptyItemMessage()
{
    static const AnsiString text = Sjis("OLE コンテナが空なので指定された動作は許されません");
    return text;
}

// A presentation of at most this many streams is looked for ("\002OlePres000" onwards).
constexpr int MaxPresentations = 16;

// The colour of the frame drawn for an object without a usable picture.
constexpr TColor NoPictureFrameColor = 0xC8C8C8;

// A DIB with the file header a BMP reader expects in front of it.
std::unique_ptr<TGraphic> DecodeDib(const TOleBytes& dib)
{
    TMemoryStream info(dib);
    const int32_t headerSize = ReadLong(info);
    if (headerSize < 12 || headerSize > static_cast<int64_t>(dib.size()))
        return nullptr;
    uint32_t bitCount = 0, colours = 0, compression = 0, entrySize = 4;
    // The size field tells the header kinds apart: 12 is the core header, with its bit count at
    // byte 10 and 3-byte palette entries; the others use 4-byte entries.
    if (headerSize == 12) {
        info.SetPosition(10);
        bitCount = static_cast<uint32_t>(ReadWord(info));
        entrySize = 3;
    } else {
        if (headerSize < 36)
            return nullptr;
        info.SetPosition(14);
        bitCount = static_cast<uint32_t>(ReadWord(info));
        compression = static_cast<uint32_t>(ReadLong(info));
        info.SetPosition(32);
        colours = static_cast<uint32_t>(ReadLong(info));
    }
    // A count of 0 means a full palette at these depths: 8 bits give 256 entries.
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    // With a 40-byte header, compression 3 puts three 4-byte colour masks between header and
    // palette. The pixels start after the 14-byte file header, the info header, masks and palette:
    // an 8-bit DIB with a 40-byte header gives 14 + 40 + 0 + 256 * 4 = 1078.
    const uint64_t masks = headerSize == 40 && compression == 3 ? 12 : 0;
    const uint64_t offset = 14 + uint64_t(headerSize) + masks + uint64_t(std::min(colours, 256u)) * entrySize;
    TMemoryStream file;
    file.WriteBuffer("BM", 2);
    WriteLong(file, static_cast<int32_t>(std::min<uint64_t>(dib.size() + 14, INT32_MAX)));
    WriteLong(file, 0);
    WriteLong(file, static_cast<int32_t>(std::min<uint64_t>(offset, INT32_MAX)));
    file.WriteBuffer(dib.data(), static_cast<int64_t>(dib.size()));
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(ReadBmp(file.Memory(), file.Bytes().size()).Image);
    return bitmap;
}

std::unique_ptr<TGraphic> DecodeEnhMetafile(const TOleBytes& data)
{
    TMemoryStream s(data);
    auto metafile = std::make_unique<TMetafile>();
    metafile->LoadFromStream(s);
    return metafile;
}

class TOleClientItem : public I_OleClientItem {
public:
    int32_t Prepare(int32_t, int32_t) override { return 0; }
    void Draw(TCanvas& canvas, const TRect& rect, const QRegion*, uint8_t flags, const TRect&) override;
    void DrawOnColor(TCanvas&, const TRect&, TColor) override {}

    TOleState GetState() const override;
    const std::vector<TOleVerb>& GetVerbs() const override { return m_verbs; }
    AnsiString GetUserTypeName() const override { return m_userType; }
    void GetExtent(int32_t& width, int32_t& height) const override
    {
        width = m_width;
        height = m_height;
    }
    void DoVerb(int32_t index) override;
    TOleObjectDescriptor GetObjectDescriptorData() const override { return {m_classId, 0, m_userType}; }
    bool InsertObjectDialog() override;
    void CreateFromFile(const AnsiString& path, bool asIcon) override;
    void SaveToStream(TStream& stream) override;
    void LoadFromStream(TStream& stream) override;
    void CreateFromData(const std::vector<uint8_t>& embeddedObject) override;
    std::vector<uint8_t> SaveToStgMedium(const std::string& format, bool flag) override;
    void RegisterUpdateViewHandler(const void* identifier, std::function<void()> handler) override;
    void UnRegisterUpdateViewHandler(const void* identifier) override;
    std::shared_ptr<I_OleClientItem> Clone() const override;
    void Close() override;
    const TOleBytes& StorageBytes() const override { return m_bytes; }

private:
    void CheckObject() const;
    void DestroyObject();
    // The item takes the compound file and reads what it shows from it.
    void Adopt(TOleBytes bytes, int32_t aspect);
    void ReadPresentation(const TOleStorageImage& storage);
    void UpdateView();
    void OpenPackageCopy();
    void TakeBackCopy(const TOleBytes& contents);

    TOleBytes m_bytes;
    // Decides between empty and loaded; the fields describing the object mean something only while
    // it is set.
    bool m_hasObject = false;
    int32_t m_aspect = OleAspectContent;
    TOleClassId m_classId{};
    AnsiString m_userType;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // Null when no presentation of the item's aspect decoded; Draw then falls back to a frame with
    // the type name.
    std::unique_ptr<TGraphic> m_picture;
    std::unique_ptr<I_OleOpenCopy> m_openCopy;
    std::vector<TOleVerb> m_verbs; // nothing here offers verbs of its own
    // Newest first, and run in that order.
    std::vector<std::pair<const void*, std::function<void()>>> m_handlers;
};

void TOleClientItem::CheckObject() const
{
    if (!m_hasObject)
        throw EOleError(EmptyItemMessage());
}

// Empties the item and tells the handlers, unless it is empty already. An open copy is dropped
// without its edits being taken back.
void TOleClientItem::DestroyObject()
{
    if (!m_hasObject)
        return;
    m_openCopy.reset();
    m_hasObject = false;
    m_bytes.clear();
    m_picture.reset();
    m_userType.clear();
    m_classId = {};
    m_width = m_height = 0;
    UpdateView();
}

void TOleClientItem::UpdateView()
{
    // A handler may unregister itself while it runs.
    const auto handlers = m_handlers;
    // Running over the copy means that a handler removed by an earlier one in this pass still gets
    // its call.
    for (const auto& [identifier, handler] : handlers)
        handler();
}

// Bytes that do not read as a compound file are kept all the same: the item then counts as loaded,
// with no type name, no picture and extent (0, 0). m_openCopy is not touched, so callers deal with
// it first.
void TOleClientItem::Adopt(TOleBytes bytes, int32_t aspect)
{
    m_bytes = std::move(bytes);
    m_aspect = aspect;
    m_hasObject = true;
    m_picture.reset();
    m_userType.clear();
    m_classId = {};
    m_width = m_height = 0;
    if (const std::optional<TOleStorageImage> storage = ReadOleStorage(m_bytes.data(), m_bytes.size())) {
        m_classId = storage->ClassId;
        if (const TOleBytes* compObj = storage->Find(OleCompObjStream))
            m_userType = ReadCompObjUserType(*compObj);
        ReadPresentation(*storage);
    }
    UpdateView();
}

void TOleClientItem::ReadPresentation(const TOleStorageImage& storage)
{
    bool extentTaken = false;
    // The search ends at the first missing stream number or the first picture that decodes;
    // streams that do not parse or have another aspect are passed over.
    for (int i = 0; i < MaxPresentations && !m_picture; ++i) {
        const TOleBytes* stream = storage.Find(OlePresentationStreamName(i));
        if (!stream)
            break;
        const std::optional<TOlePresentation> p = ::ReadPresentation(*stream);
        if (!p || p->Aspect != static_cast<uint32_t>(m_aspect))
            continue;
        m_picture = DecodeOlePresentation(p->Format, p->Data, p->Width, p->Height);
        // The first matching presentation sets the extent even if its picture fails, and a later
        // one replaces it only by decoding. If 1000 x 500 fails and 800 x 400 decodes, the extent
        // is 800 x 400; if both fail, it stays 1000 x 500.
        if (m_picture || !extentTaken) {
            m_width = std::max(p->Width, 0);
            m_height = std::max(p->Height, 0);
            extentTaken = true;
        }
    }
}

void TOleClientItem::Draw(TCanvas& canvas, const TRect& rect, const QRegion*, uint8_t flags, const TRect&)
{
    if (!(flags & RefGraphicDrawTransparent)) {
        canvas.Brush = TBrush{clWhite, bsSolid};
        canvas.FillRect(rect);
    }
    if (!m_hasObject)
        return;
    if (m_picture) {
        m_picture->Draw(canvas, rect);
        return;
    }
    canvas.Pen = TPen{NoPictureFrameColor, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsClear};
    canvas.Rectangle(rect);
    const AnsiString name = m_userType.empty() ? AnsiString("OLE") : m_userType;
    canvas.Font.Color = NoPictureFrameColor;
    // Centred, but kept from starting outside the frame: in a rectangle from 0 to 100 a text 40
    // wide starts at 30, and one 140 wide at 1 instead of -20.
    const int32_t x = (rect.Left + rect.Right - canvas.TextWidth(name)) / 2;
    const int32_t y = (rect.Top + rect.Bottom - canvas.TextHeight(name)) / 2;
    canvas.TextRect(rect, std::max(x, rect.Left + 1), std::max(y, rect.Top + 1), name);
}

TOleState TOleClientItem::GetState() const
{
    if (!m_hasObject)
        return TOleState::Empty;
    return m_openCopy ? TOleState::Open : TOleState::Loaded;
}

void TOleClientItem::DoVerb(int32_t index)
{
    // Index 0 and -65536 both mean the open verb. A positive index is looked up in m_verbs, which
    // is empty, so it raises the bad-verb error before CheckObject is reached; other negative
    // values on a loaded item only show the message that it cannot be opened.
    int32_t verb = index;
    if (index > 0) {
        if (index >= static_cast<int32_t>(m_verbs.size()))
            throw EOleError(Sjis("不正なオブジェクト バーブ"));
        verb = m_verbs[static_cast<size_t>(index)].Verb;
    } else if (index == -65536) {
        verb = 0;
    }
    CheckObject();
    if (verb == 0)
        OpenPackageCopy();
    else
        ShowError(Sjis("このOLEオブジェクトはここでは開けません"));
}

void TOleClientItem::OpenPackageCopy()
{
    if (m_openCopy)
        return;
    const std::optional<TOleStorageImage> storage = ReadOleStorage(m_bytes.data(), m_bytes.size());
    const TOleBytes* native = storage && storage->ClassId == OlePackageClassId() ? storage->Find(OleNativeStream) : nullptr;
    const std::optional<TOlePackage> package = native ? ReadPackage(*native) : std::nullopt;
    if (!package || !OleDocumentOpener()) {
        ShowError(Sjis("このOLEオブジェクトはここでは開けません"));
        return;
    }
    m_openCopy = OleDocumentOpener()(package->Label, package->Contents);
    if (m_openCopy)
        UpdateView();
}

void TOleClientItem::Close()
{
    CheckObject();
    if (!m_openCopy)
        return;
    // The bytes are fetched before the copy is released, and the copy is released before the item
    // adopts them, so that handlers run by Adopt already see the state Loaded.
    const TOleBytes contents = m_openCopy->CurrentBytes();
    m_openCopy.reset();
    TakeBackCopy(contents);
    UpdateView();
}

void TOleClientItem::TakeBackCopy(const TOleBytes& contents)
{
    std::optional<TOleStorageImage> storage = ReadOleStorage(m_bytes.data(), m_bytes.size());
    TOleBytes* native = storage ? storage->Find(OleNativeStream) : nullptr;
    std::optional<TOlePackage> package = native ? ReadPackage(*native) : std::nullopt;
    // Unchanged contents leave m_bytes exactly as they were, which lets TDrawOleObject::Deactivate
    // see that nothing was edited.
    if (!package || package->Contents == contents)
        return;
    package->Contents = contents;
    *native = WritePackage(*package);
    Adopt(WriteOleStorage(*storage), m_aspect);
}

void TOleClientItem::SaveToStream(TStream& stream)
{
    CheckObject();
    WriteLong(stream, OleStreamSignature);
    WriteLong(stream, m_aspect);
    WriteLong(stream, static_cast<int32_t>(m_bytes.size()));
    stream.WriteBuffer(m_bytes.data(), static_cast<int64_t>(m_bytes.size()));
}

void TOleClientItem::LoadFromStream(TStream& stream)
{
    // The old object goes first, so a bad signature or size leaves the item empty.
    DestroyObject();
    if (ReadLong(stream) != OleStreamSignature)
        throw EOleError(Sjis("不正なストリーム フォーマット"));
    const int32_t aspect = ReadLong(stream);
    const int32_t size = ReadLong(stream);
    // Checked before the allocation, so a damaged size cannot ask for more bytes than the stream
    // holds.
    if (size < 0 || size > stream.Remaining())
        throw EDataFileException();
    TOleBytes bytes(static_cast<size_t>(size));
    stream.ReadBuffer(bytes.data(), size);
    Adopt(std::move(bytes), aspect);
}

void TOleClientItem::CreateFromData(const std::vector<uint8_t>& embeddedObject)
{
    TMemoryStream stream(embeddedObject);
    LoadFromStream(stream);
}

std::vector<uint8_t> TOleClientItem::SaveToStgMedium(const std::string& format, bool flag)
{
    if (!flag || format != OleEmbeddedObjectFormat || !m_hasObject)
        throw EOleClientException("SaveToStgMedium");
    TMemoryStream stream;
    SaveToStream(stream);
    return stream.Bytes();
}

void TOleClientItem::RegisterUpdateViewHandler(const void* identifier, std::function<void()> handler)
{
    m_handlers.insert(m_handlers.begin(), {identifier, std::move(handler)});
}

void TOleClientItem::UnRegisterUpdateViewHandler(const void* identifier)
{
    // Only the newest entry with this identifier goes, so one registered twice has to be
    // unregistered twice.
    const auto found = std::find_if(m_handlers.begin(), m_handlers.end(),
                                    [&](const auto& entry) { return entry.first == identifier; });
    if (found == m_handlers.end())
        throw Exception("TOleClientItem.UnRegisterUpdateViewHandler");
    m_handlers.erase(found);
}

bool TOleClientItem::InsertObjectDialog()
{
    const AnsiString path = OleInsertFileChooser() ? OleInsertFileChooser()() : AnsiString();
    if (path.empty())
        return false;
    CreateFromFile(path, false);
    return true;
}

void TOleClientItem::CreateFromFile(const AnsiString& path, bool asIcon)
{
    const uint32_t aspect = asIcon ? OleAspectIcon : OleAspectContent;
    TOleBytes storage = MakePackageStorage(path, aspect);
    DestroyObject();
    Adopt(std::move(storage), static_cast<int32_t>(aspect));
}

std::shared_ptr<I_OleClientItem> TOleClientItem::Clone() const
{
    // The clone gets the bytes and reads its own picture from them; handlers and an open copy stay
    // with the original.
    auto copy = std::make_shared<TOleClientItem>();
    if (m_hasObject)
        copy->Adopt(m_bytes, m_aspect);
    return copy;
}

} // namespace

std::unique_ptr<TGraphic> DecodeOlePresentation(uint32_t format, const TOleBytes& data, int32_t width, int32_t height)
{
    try {
        switch (format) {
        case OleFormatMetafilePict:
            return TMetafile::FromWinMetaFileBits(data.data(), data.size(), width, height);
        case OleFormatEnhMetafile:
            return DecodeEnhMetafile(data);
        case OleFormatDib:
            return DecodeDib(data);
        default:
            return nullptr;
        }
    } catch (const Exception&) {
        // Null rather than an exception lets ReadPresentation go on to the next stream, and the
        // item load without a picture.
        return nullptr;
    }
}

std::shared_ptr<I_OleClientItem> NewOleClientItem()
{
    return std::make_shared<TOleClientItem>();
}

TOleClientManager& OleClientManager()
{
    static TOleClientManager manager;
    return manager;
}

// Starts out empty, and calling an empty std::function throws, which is why OpenPackageCopy tests
// it first.
TOleDocumentOpener& OleDocumentOpener()
{
    static TOleDocumentOpener opener;
    return opener;
}

TOleFileChooser& OleInsertFileChooser()
{
    static TOleFileChooser chooser;
    return chooser;
}
