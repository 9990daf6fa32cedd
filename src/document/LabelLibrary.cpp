/*
 * Reads label designs from library records and keeps the process-wide service that reaches them. A
 * lookup by id first moves the table to a row; ReadCardDataFromBlob then opens whatever row is
 * current and passes its stream to ReadLabelLibraryBlob. Format errors travel up as exceptions and
 * end in ReadCardDataFromBlob as a message and an empty result.
 */
#include "document/LabelLibrary.h"

#include "foundation/BinaryRecords.h"
#include "foundation/CanvasHelpers.h"
#include "foundation/Coordinate.h"
#include "foundation/StartupConstants.h"
#include "platform/MessageService.h"

namespace {

constexpr int32_t kMaxLibraryVersion = 400;
constexpr int32_t kBleedFollows = 1 << 0;

std::unique_ptr<TLabelDB>& Service()
{
    static std::unique_ptr<TLabelDB> service;
    return service;
}

} // namespace

void ReadLabelLibraryBlob(TCardData& data, TStream& stream, TLabelGeometry& geometry)
{
    // Clearing comes before the checks, so a record refused for its signature or version leaves no
    // values of an earlier label.
    ClearLabelGeometry(geometry);
    const AnsiString& signature = LabelLibSignature;
    AnsiString bytes(signature.size(), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (bytes != signature)
        throw EDataFileException(LabelNoun + Sjis("データが不正です"));
    if (ReadWord(stream) > kMaxLibraryVersion)
        throw EDataFileException(Sjis("データのバージョンが違います"));
    const int32_t flags = ReadLong(stream);
    TCoordPoint size;
    size.LoadFromStream(stream);
    geometry.Width = size.X.Value;
    geometry.Height = size.Y.Value;
    // With the bit clear the face record starts right here; reading a bleed anyway would swallow
    // its first bytes.
    if (flags & kBleedFollows) {
        TCoordPoint bleed;
        bleed.LoadFromStream(stream);
        geometry.BleedX = bleed.X.Value;
        geometry.BleedY = bleed.Y.Value;
    }
    TRecordSharedList shared;
    data.ReadFaceRecord(stream, shared, true);
}

// --- TLabelDB

void TLabelDB::AddExtension(std::unique_ptr<TLabelDBExtension> extension)
{
    // The move empties extension, hence the raw pointer. The back link waits until the list has
    // accepted the object, as a duplicate class raises.
    TLabelDBExtension* added = extension.get();
    m_extensions.addExtension(std::move(extension));
    added->LabelDB = this;
}

void TLabelDB::AddListener(I_LabelDBListener* listener)
{
    m_listeners.Add(listener);
}

void TLabelDB::RemoveListener(I_LabelDBListener* listener)
{
    m_listeners.Remove(listener);
}

void TLabelDB::NotifyListeners()
{
    m_listeners.Notify([](I_LabelDBListener& listener) { listener.LabelDBChanged(); });
}

std::unique_ptr<TCardData> TLabelDB::ReadCardDataFromBlob(TLabelGeometry& geometry)
{
    // Without a table the answer is none and no message appears.
    if (!DataSource)
        return nullptr;
    TWaitCursorGuard wait;
    try {
        // A failure partway frees the half-filled data, but geometry may already have changed, so
        // use it only with a non-null result.
        auto data = std::make_unique<TCardData>();
        std::unique_ptr<TStream> record = DataSource->OpenRecord();
        ReadLabelLibraryBlob(*data, *record, geometry);
        return data;
    } catch (const std::exception& e) {
        ShowError(ReadFailureText(e));
    }
    return nullptr;
}

// --- the process's service

TLabelDB* LabelDB()
{
    return Service().get();
}

void SetLabelDB(std::unique_ptr<TLabelDB> service)
{
    // Pointers taken from LabelDB() earlier dangle after this.
    Service() = std::move(service);
}

bool LabelDBIsOpen()
{
    const TLabelDB* db = LabelDB();
    return db && db->IsOpen();
}

void NotifyLabelDBListeners()
{
    if (TLabelDB* db = LabelDB())
        db->NotifyListeners();
}

// --- the library list

std::unique_ptr<TCardData> FindLibraryCard(TLabelList& list, int32_t id, TLabelGeometry& geometry)
{
    // FindId is more than a test: it makes the row current, which the read below relies on.
    if (!list.LabelDB || !list.LabelDB->DataSource || !list.LabelDB->DataSource->FindId(id))
        return nullptr;
    return list.LabelDB->ReadCardDataFromBlob(geometry);
}

int LabelListSelectionCount(const TLabelList& list)
{
    int n = 0;
    // Bounded by Ids, so a flag beyond the last listed row is not counted.
    for (size_t i = 0; i < list.Ids.size(); ++i)
        if (list.Selection.GetBit(static_cast<int32_t>(i)))
            ++n;
    return n;
}

int32_t GetOnlySelectionID(const TLabelList& list)
{
    if (LabelListSelectionCount(list) != 1)
        throw Exception(AnsiString("GetOnlySelectionID"));
    for (size_t i = 0; i < list.Ids.size(); ++i)
        if (list.Selection.GetBit(static_cast<int32_t>(i)))
            return list.Ids[i];
    throw Exception(AnsiString("GetOnlySelectionID"));
}
