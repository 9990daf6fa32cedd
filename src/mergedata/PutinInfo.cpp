/*
 * Ties a design to a table or query and serves the field values behind each label. Open connects,
 * checks the stored structure, makes the dataset and builds a selection that maps label numbers to
 * records by copies and link field. SetDataIndex then picks a label, and the field readers move
 * the dataset to its record before they read. m_cursorRecord mirrors the dataset's position, so a
 * walk over the records has to end with First and a zero there. Saving and loading the settings
 * need no connection.
 */
#include "mergedata/PutinInfo.h"

#include "document/illust/Illust.h"
#include "foundation/BinaryRecords.h"
#include "foundation/CanvasHelpers.h"
#include "foundation/JapaneseText.h"
#include "foundation/PathUtils.h"
#include "foundation/TextLines.h"
#include "mergedata/DSDataSet.h"
#include "mergedata/DataSheet.h"
#include "mergedata/LabelDBPutinExt.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/QuantityCopies.h"
#include "mergedata/ValueConversion.h"
#include "platform/DateTime.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <map>

namespace {

// Bits of the stored flag word, each telling that its optional part follows. A binding with a
// quantity field and an image folder stores 1 + 8 = 9.
enum : uint16_t {
    kHasQuantityField = 1 << 0,
    kHasLinkField = 1 << 1,
    kHasImageLinks = 1 << 2,
    kHasImageFolder = 1 << 3,
};

// The first stored word, which tells LoadFromStream the class of query setting to build.
enum : uint16_t { kEasySQL = 0, kDirectSQL = 1 };

// A memo read without a blob stream is taken up to this many bytes.
constexpr size_t kMaxRawMemoBytes = 65536;

// A value's lines, each line break starting one: a value that ends in a break ends in an
// empty line, as its cell shows it (a text file's last break only ends its last line), and
// no text is one empty line.
TStrings ValueLines(const std::string& text)
{
    TStrings lines = SplitTextLines(text);
    // "A\r\n" comes out as "A" and an empty line, "A" as one line.
    if (text.empty() || text.back() == '\r' || text.back() == '\n')
        lines.emplace_back();
    return lines;
}

// The memo's text as ValueLines gives it.
TStrings MemoLines(TDataSet& dataSet, const TField& field)
{
    std::string text;
    try {
        auto stream = dataSet.CreateBlobStream(field);
        text.resize(static_cast<size_t>(std::max<int64_t>(0, stream->GetSize())));
        // The second resize cuts the text to the bytes really read, in case the stream gives fewer
        // than its size.
        text.resize(static_cast<size_t>(stream->Read(text.data(), static_cast<int64_t>(text.size()))));
    } catch (const Exception&) {
        // Only a blob field falls back to its raw value, cut at the first NUL; for other fields
        // the error goes on to the caller.
        if (!field.IsBlob())
            throw;
        text = field.AsString().substr(0, kMaxRawMemoBytes);
        text = text.substr(0, text.find('\0'));
    }
    return ValueLines(text);
}

} // namespace

AnsiString MomentFieldText(TFieldType type, TDateTime moment)
{
    // "YYYY/MM/DD HH:NN:SS": a time field gives its time, a date field its date, and a
    // date-and-time value what it holds, so that a date or a time format finds it whole: a
    // day with no time of day its date, a time on the calendar's day zero (a time alone, as
    // Access and FoxPro keep one) its time.
    const QString text = FormatDateTimeFixed(moment);
    // Days are whole numbers and the time is the fraction: 0.5 lies on day zero and gives
    // "12:00:00", while 0.0 has no time of day and gives its date.
    const bool dayZero = moment >= 0 && moment < 1;
    const bool timeOfDay = text.mid(11) != QStringLiteral("00:00:00");
    // Position 11 is just behind "YYYY/MM/DD ". A time field gives its time even at midnight, as
    // "00:00:00".
    if (type == ftTime || (type == ftDateTime && dayZero && timeOfDay))
        return text.mid(11).toStdString();
    if (type == ftDate || !timeOfDay)
        return text.left(10).toStdString();
    return text.toStdString();
}

namespace {

// Gives a field's value as lines: memos through their stream, dates and times through
// MomentFieldText, the rest as text. A failed conversion is not caught here; GetFieldValue turns
// it into an empty list.
TStrings FieldLines(TDataSet& dataSet, const TField& field)
{
    if (field.DataType() == ftMemo || field.DataType() == ftFmtMemo)
        return MemoLines(dataSet, field);
    // One empty line rather than none, since no lines at all stand for a value that could not be
    // converted.
    if (field.IsNull())
        return {AnsiString()};
    if (!IsDateFieldType(field.DataType())) {
        // A text's line breaks (a CSV value in quotes over lines) start lines of their own.
        AnsiString text = field.AsString();
        if (text.find_first_of("\r\n") == AnsiString::npos)
            return {std::move(text)};
        return ValueLines(text);
    }
    return {MomentFieldText(field.DataType(), field.AsDateTime())};
}

} // namespace

// Finds the picture file that a cell's text names under the folder. The name is tried as it stands
// first; a name without a dot is then tried with a picture extension and last by its base name. An
// empty path means that the cell names no picture, while a path in the result need not exist.
TMergePicturePath FindLinkedImage(const AnsiString& folder, AnsiString value)
{
    // By characters: the trail byte of 表 or ソ is no backslash.
    value = ReplaceCharacter(value, "\\", "/");
    // Joined as a folder and a name are: the name's one leading backslash is the folder's own.
    if (!value.empty() && value.front() == '/')
        value.erase(0, 1);
    // Catches an empty value and one of slashes only, which would otherwise name the folder
    // itself.
    if (value.find_first_not_of('/') == AnsiString::npos)
        return {};
    TMergePicturePath found = FindMergePicturePath(folder, value);
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    const size_t cut = found.Path.rfind('/');
    const AnsiString name = found.Path.substr(cut + 1);
    // A result that counts alike names, or a name with a dot, is final; only a bare name such as
    // photo1 is searched further.
    if (found.Alike > 0 || name.find('.') != AnsiString::npos)
        return found;
    const AnsiString withExtension = FindIllustFile(found.Path);
    // A path that comes back changed is the hit; an unchanged one sends the search on to the base
    // name.
    if (withExtension != found.Path)
        return {withExtension, 0};
    return FindMergePictureOfBaseName(cut == AnsiString::npos ? AnsiString() : found.Path.substr(0, cut), name);
}

AnsiString LinkedImagePath(const AnsiString& folder, AnsiString value)
{
    return FindLinkedImage(folder, std::move(value)).Path;
}

// Copies the settings only. Database and query setting are cloned, so the two bindings share
// neither; the dataset, the selections, the caches and CopiesPerRecord are not taken over, and the
// copy has to be opened by itself.
TPutinInfo::TPutinInfo(const TPutinInfo& other)
    : Database(other.Database ? other.Database->Clone() : nullptr),
      SQLSetting(other.SQLSetting ? other.SQLSetting->Clone() : nullptr), QuantityField(other.QuantityField),
      LinkField(other.LinkField), ImageFolder(other.ImageFolder), ImageLinkFields(other.ImageLinkFields)
{
}

// Writes the two header words, the database, the query setting and then the optional parts in the
// order of their flag bits. LoadFromStream relies on this order. A binding without a database or
// setting is refused before anything is written.
void TPutinInfo::SaveToStream(TStream& stream) const
{
    if (!Database || !SQLSetting)
        throw EPutinInfoException(AnsiString("TPutinInfo.SaveToStream"));
    // Slots can exist without a name; a list of empty ones is not stored at all.
    const bool anySlot = std::any_of(ImageLinkFields.begin(), ImageLinkFields.end(),
                                     [](const AnsiString& slot) { return !slot.empty(); });
    uint16_t flags = 0;
    if (!QuantityField.empty())
        flags |= kHasQuantityField;
    if (!LinkField.empty())
        flags |= kHasLinkField;
    if (anySlot)
        flags |= kHasImageLinks;
    if (!ImageFolder.empty())
        flags |= kHasImageFolder;

    WriteWord(stream, dynamic_cast<const TEasySQL*>(SQLSetting.get()) ? kEasySQL : kDirectSQL);
    WriteWord(stream, flags);
    Database->SaveToStream(stream);
    SQLSetting->SaveToStream(stream);
    if (flags & kHasQuantityField)
        WriteString(stream, QuantityField);
    if (flags & kHasLinkField)
        WriteString(stream, LinkField);
    if (flags & kHasImageLinks) {
        // Empty slots are written too, so that each name keeps its position: an empty slot
        // followed by a named one stores the count 2 and two strings.
        WriteWord(stream, static_cast<uint16_t>(ImageLinkFields.size()));
        for (const AnsiString& slot : ImageLinkFields)
            WriteString(stream, slot);
    }
    if (flags & kHasImageFolder)
        WriteString(stream, ImageFolder);
}

// Reads into locals and assigns only at the end, so a stream that breaks off leaves the binding as
// it was. Parts whose flag is missing replace the old values with empty ones.
void TPutinInfo::LoadFromStream(TStream& stream)
{
    const int32_t settingKind = ReadWord(stream);
    const int32_t flags = ReadWord(stream);
    auto database = TPutinDatabase::ClassLoadFromStream(stream);
    std::unique_ptr<TSQLSetting> setting;
    // Any word other than 0 loads as a direct query.
    if (settingKind == kEasySQL)
        setting = std::make_unique<TEasySQL>();
    else
        setting = std::make_unique<TDirectSQL>();
    setting->LoadFromStream(stream);

    AnsiString quantity, link, folder;
    TStrings slotNames;
    if (flags & kHasQuantityField)
        quantity = ReadString(stream);
    if (flags & kHasLinkField)
        link = ReadString(stream);
    if (flags & kHasImageLinks) {
        const int32_t count = ReadWord(stream);
        // A stored string is reckoned at 4 bytes or more, so a count the rest of the stream cannot
        // hold is refused before the loop: 100 slots need at least 400 bytes.
        if (count * 4 > stream.Remaining())
            throw Exception(BrokenFileStructureMessage());
        for (int32_t i = 0; i < count; ++i)
            slotNames.push_back(ReadString(stream));
    }
    if (flags & kHasImageFolder)
        folder = ReadString(stream);

    Database = std::move(database);
    SQLSetting = std::move(setting);
    QuantityField = std::move(quantity);
    LinkField = std::move(link);
    ImageLinkFields = std::move(slotNames);
    ImageFolder = std::move(folder);
}

void TPutinInfo::SetDataIndex(int32_t n)
{
    const int32_t count = DataCount();
    // With 5 labels, 0 to 4 are accepted. With none, only 0 is, and CurrentField then finds no
    // field for it.
    if (count > 0 ? (n < 0 || n >= count) : n != 0)
        throw EPutinInfoException(AnsiString("SetDataIndex"));
    m_dataIndex = n;
}

AnsiString TPutinInfo::GetLinkValue()
{
    if (LinkField.empty())
        throw EPutinInfoException(AnsiString("GetLinkValue"));
    TStrings lines;
    GetFieldValue(LinkField, lines);
    // A value that could not be converted leaves no lines and gives an empty link; of several
    // lines the first counts.
    return lines.empty() ? AnsiString() : lines.front();
}

// --- the open binding

TPutinInfo::~TPutinInfo()
{
    try {
        Close();
    } catch (...) {
        // A connection that fails to close goes with the binding.
    }
}

TDataSet* TPutinInfo::DataSet() const
{
    return m_dataset ? &m_dataset->GetDataSet() : nullptr;
}

// Answers an empty string on success and a message for the user when the source cannot be opened
// or no longer fits; missing parts or a wrong state mostly raise instead. On failure after
// connecting, the database is closed again. Even a call on an open binding sets the current label
// back to -1.
AnsiString TPutinInfo::Open()
{
    m_dataIndex = -1;
    if (!Database)
        throw EPutinInfoException(AnsiString("TPutinInfo.Open"));
    // Connected with a dataset means already open. Connected without one means that the database
    // was opened past this method, which is refused.
    if (Database->GetConnected()) {
        if (m_dataset)
            return AnsiString();
        throw EPutinInfoException(AnsiString("Programing Error"));
    }
    // Taken before the files are read, so that a change while they are is seen next time.
    TBoundFileSet files = TBoundFileSet::Of(*Database, SQLSetting.get());
    try {
        Database->Open();
    } catch (const Exception& e) {
        return e.Message();
    }
    try {
        // Raised inside the try, so the handler below closes the database and hands this text back
        // as the message.
        if (!SQLSetting)
            throw EPutinInfoException(AnsiString("TPutinInfo.Open"));
        const AnsiString changed = SQLSetting->CheckStructure(*Database, false);
        if (!changed.empty()) {
            Database->Close();
            return changed + Sjis("\r再指定をしてください");
        }
        m_dataset = SQLSetting->OpenDataset(*Database, false);
        // Exactly kMaxMergeRecords records still pass. Raising here lets the handler release the
        // dataset that was just made.
        if (m_dataset->GetDataSet().RecordCount() > kMaxMergeRecords)
            throw EDatabaseError(TooManyRecordsMessage());
    } catch (const Exception& e) {
        // The dataset runs on the connection, so it is let go before the database closes.
        m_dataset = TOpenDatasetRef();
        Database->Close();
        return e.Message();
    }
    files.TakeDigests();
    // Reached only on success: a failed Open leaves the earlier file set and read number alone.
    m_readFiles = std::move(files);
    ++m_readNumber;
    StartSelection();
    return AnsiString();
}

// Builds the selection for the open dataset and everything that depends on it. Open and Reset both
// come through here, so postal results cached earlier are dropped in either case.
void TPutinInfo::StartSelection()
{
    m_recordSelection = std::make_unique<TPutinRecordSelection>();
    {
        // The inner block ends the wait cursor as soon as the records have been walked.
        TWaitCursorGuard wait;
        BuildRecordSelection();
    }
    ResetDataIndex();
    // BuildRecordSelection leaves the dataset on its first record; GotoRecord moves by the
    // difference from this number, so the two must agree.
    m_cursorRecord = 0;
    m_zip7Cache = std::make_unique<TYubinCache>();
    m_customerBarcodeCache = std::make_unique<TYubinCache>();
}

// Does nothing on a binding that is not connected, so it may be called twice. The dataset goes
// before its connection, and the database closes last, so that an exception from it finds the
// other state already cleared.
void TPutinInfo::Close()
{
    if (!Database || !Database->GetConnected())
        return;
    m_dataset = TOpenDatasetRef();
    m_recordSelection.reset();
    m_printSelection.reset();
    m_zip7Cache.reset();
    m_customerBarcodeCache.reset();
    m_pictures.reset();
    m_dataIndex = -1;
    Database->Close();
}

// Rebuilds the selection on the dataset that is already open, without reading the source anew.
// Needed after the quantity field, link field or CopiesPerRecord change, since the selection holds
// their results.
AnsiString TPutinInfo::Reset()
{
    if (!Database)
        throw EPutinInfoException(AnsiString("TPutinInfo.Reset"));
    if (!m_dataset)
        return AnsiString();
    if (FieldsChanged())
        SQLSetting->RebuildFieldList(m_dataset->GetDataSet());
    StartSelection();
    return AnsiString();
}

// Compares the stored field list with the open dataset position by position, so the same fields in
// another order count as changed.
bool TPutinInfo::FieldsChanged() const
{
    if (!m_dataset || !SQLSetting)
        return false;
    const TFieldList& stored = SQLSetting->GetFieldList();
    TFieldDefs& defs = m_dataset->GetDataSet().FieldDefs();
    if (stored.Count() != defs.Count())
        return true;
    for (int i = 0; i < defs.Count(); ++i)
        if (stored.GetFieldType(i) != defs[i].DataType || stored.GetFieldName(i) != defs[i].Name)
            return true;
    return false;
}

// Looks at CopiesPerRecord first, then at the quantity field. No quantity field means one copy, a
// field the dataset lacks means none, and no value means that the quantity could not be read. With
// CopiesPerRecord {2, 0}, records 0 and 1 get 2 and 0 copies, and record 2 goes by the field.
std::optional<int32_t> TPutinInfo::CopiesOf(int32_t record, TField* quantity) const
{
    if (!CopiesPerRecord.empty() && record < static_cast<int32_t>(CopiesPerRecord.size()))
        return CopiesPerRecord[static_cast<size_t>(record)];
    if (QuantityField.empty())
        return 1;
    if (!quantity)
        return 0;
    try {
        return CopiesOfField(*quantity);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

void TPutinInfo::BuildRecordSelection()
{
    if (!m_dataset)
        return;
    TDataSet& dataSet = m_dataset->GetDataSet();
    // Where no field has to be read (copies kept for every record, or none asked for), the
    // records are counted, not walked: a large file shows at once.
    const int32_t count = dataSet.RecordCount();
    // A negative count is raised to 0 first; cast as it is, it would become a huge size.
    m_recordSelection->Reserve(static_cast<size_t>(std::max(count, 0)));
    // A link field always forces the walk, since each record's tag must be checked. With a
    // quantity field and 3 records, a CopiesPerRecord of 3 entries avoids it, one of 2 does not.
    if (LinkField.empty() && (QuantityField.empty() || CopiesPerRecord.size() >= static_cast<size_t>(count))) {
        for (int32_t record = 0; record < count; ++record)
            m_recordSelection->Add(record, CopiesOf(record, nullptr).value_or(0));
        dataSet.First();
        return;
    }
    TField* quantity = QuantityField.empty() ? nullptr : dataSet.FindField(QuantityField);
    // Null when the dataset has no field of that name; the loop then rejects every record, as no
    // tag can be checked.
    TField* link = LinkField.empty() ? nullptr : dataSet.FindField(LinkField);
    int32_t record = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++record) {
        // An unreadable quantity counts as 0 copies here, so its record gets no label;
        // CountUnreadableCopies finds such records.
        const int32_t copies = CopiesOf(record, quantity).value_or(0);
        if (copies <= 0)
            continue;
        if (!LinkField.empty() && (!link || !IsKnownLinkTag(link->AsString())))
            continue;
        // The number is the record's position in the dataset. The for statement raises it for
        // skipped records too, so GotoRecord can use it directly.
        m_recordSelection->Add(record, copies);
    }
    dataSet.First();
}

namespace {

// One shared text, because FindUnreadablePictures recognises a missing file by comparing with it.
const AnsiString& MissingFileReason()
{
    static const AnsiString reason = Sjis("ファイルがありません");
    return reason;
}

// Why the picture cannot be read, without the file's name, so that files that fail alike
// share one reason; empty when it can.
AnsiString PictureFileProblem(const AnsiString& path)
{
    try {
        if (!FileFactsOf(path).IsFile)
            return MissingFileReason();
        // The picture is really loaded and then dropped, so a damaged file is found as well as a
        // missing one.
        NewIllust()->LoadFromFile(path);
        return {};
    } catch (const Exception& e) {
        const AnsiString& message = e.Message();
        // The last line is taken as the reason: "a.bmp\rbad data" gives "bad data".
        const size_t lastLine = message.find_last_of("\r\n");
        return lastLine == AnsiString::npos ? message : message.substr(lastLine + 1);
    }
}


} // namespace

// Walks the records that have labels and tries the picture files their link fields name. Records
// counts records with at least one unreadable picture, Reasons groups them by cause, and Missing
// lists the cells whose file does not exist. The walk moves the dataset, so it ends on the first
// record again.
TPutinInfo::TUnreadablePictures TPutinInfo::FindUnreadablePictures(const TStrings& fields, const TStepProgress& progress)
{
    TUnreadablePictures found;
    const TPutinRecordSelection* selection = ActiveSelection();
    if (!m_dataset || !selection)
        return found;
    TDataSet& dataSet = m_dataset->GetDataSet();
    std::vector<TField*> links;
    for (const AnsiString& name : fields) {
        const bool linked = std::find(ImageLinkFields.begin(), ImageLinkFields.end(), name) != ImageLinkFields.end();
        TField* field = linked ? dataSet.FindField(name) : nullptr;
        // Only text fields that are set as image links hold file names; other requested fields are
        // passed over.
        if (field && field->DataType() == ftString)
            links.push_back(field);
    }
    if (links.empty())
        return found;
    std::vector<int32_t> labelled;
    for (int n = 0; n < selection->EntryCount(); ++n)
        labelled.push_back(selection->EntryRecord(n));
    // binary_search in the loop below needs the record numbers in ascending order.
    std::sort(labelled.begin(), labelled.end());
    std::map<AnsiString, AnsiString> problems;
    TStepReporter reporter(progress, dataSet.RecordCount());
    int32_t record = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++record) {
        // When the progress callback stops the walk, the partial result is thrown away; the break
        // still leads to the rewind below.
        if (!reporter.Done(record)) {
            found = {};
            break;
        }
        if (!std::binary_search(labelled.begin(), labelled.end(), record))
            continue;
        // Every link is looked at, so that each missing file is named; the record counts once.
        bool counted = false;
        for (TField* link : links) {
            const AnsiString cell = link->AsString();
            const TMergePicturePath picture = FindLinkedImage(ImageFolder, cell);
            if (picture.Path.empty())
                continue;
            // Each path is examined once and its outcome kept, so 500 records naming one logo load
            // it a single time.
            const auto [known, fresh] = problems.try_emplace(picture.Path);
            if (fresh) {
                known->second = picture.Alike > 1 ? Sjis("同じ名前に読めるファイルが複数あります")
                                                  : PictureFileProblem(picture.Path);
                // Stored as the cell has it, not as the joined path, and once per path, since only
                // a fresh path gets here.
                if (known->second == MissingFileReason())
                    found.Missing.push_back(cell);
            }
            // A record with two unreadable pictures adds 1 to Records, and only the first one's
            // reason is counted.
            if (known->second.empty() || counted)
                continue;
            ++found.Records;
            found.Reasons.Count(known->second);
            counted = true;
        }
    }
    dataSet.First();
    m_cursorRecord = 0;
    return found;
}

// Counts records whose quantity field gives no number and which get no copies otherwise. It walks
// the whole dataset, not only the selected records, and answers 0 when the progress callback stops
// it.
int32_t TPutinInfo::CountUnreadableCopies(const TStepProgress& progress)
{
    TField* quantity = m_dataset && !QuantityField.empty() ? m_dataset->GetDataSet().FindField(QuantityField) : nullptr;
    if (!quantity)
        return 0;
    TDataSet& dataSet = m_dataset->GetDataSet();
    int32_t unreadable = 0;
    TStepReporter reporter(progress, dataSet.RecordCount());
    int32_t record = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++record) {
        if (!reporter.Done(record)) {
            unreadable = 0;
            break;
        }
        bool readable = false;
        // An exception and an empty result both leave readable false.
        try {
            readable = CopiesOfField(*quantity).has_value();
        } catch (const Exception&) {
        }
        // Copies the grid gives such a record count as the user's.
        if (!readable && CopiesOf(record, quantity).value_or(0) == 0)
            ++unreadable;
    }
    dataSet.First();
    m_cursorRecord = 0;
    return unreadable;
}

// Label numbers are resolved through this choice, so switching UsePrintSelection can change both
// their range and the record that a number means. The print selection counts only when it is
// switched on and present.
const TPutinRecordSelection* TPutinInfo::ActiveSelection() const
{
    if (UsePrintSelection && m_printSelection)
        return m_printSelection.get();
    return m_recordSelection.get();
}

int32_t TPutinInfo::DataCount() const
{
    const TPutinRecordSelection* selection = ActiveSelection();
    return selection ? selection->Count() : 0;
}

int32_t TPutinInfo::FirstLabelOfRecord(int32_t n) const
{
    const TPutinRecordSelection* selection = ActiveSelection();
    return selection ? selection->FirstLabelOf(n) : -1;
}

int32_t TPutinInfo::RecordOfLabel(int32_t n) const
{
    const TPutinRecordSelection* selection = ActiveSelection();
    // The range is checked before the lookup. With 2 copies of record 0 and 1 of record 1, labels
    // 0 and 1 answer 0, label 2 answers 1 and label 3 answers -1.
    return selection && n >= 0 && n < selection->Count() ? selection->GetRecordIndex(n) : -1;
}

void TPutinInfo::SetPrintSelection(std::unique_ptr<TPutinRecordSelection> selection)
{
    m_printSelection = std::move(selection);
}

// Moves the dataset by the difference from m_cursorRecord, so it needs an open dataset and a
// correct m_cursorRecord.
bool TPutinInfo::GotoRecord(int32_t n)
{
    if (n == m_cursorRecord)
        return true;
    TDataSet& dataSet = m_dataset->GetDataSet();
    const int distance = n - m_cursorRecord;
    const int moved = dataSet.MoveBy(distance);
    if (moved == distance) {
        m_cursorRecord = n;
        return true;
    }
    // A move cut short is taken back: from record 3 to 10 the distance is 7; if only 4 steps
    // succeed, -4 returns to 3 and m_cursorRecord stays right.
    dataSet.MoveBy(-moved);
    return false;
}

// Moves to the current label's record and finds the field there. Null when the binding is closed,
// no valid label is set, the record cannot be reached or the name is unknown. The field shows the
// dataset's current record, so its value is to be read before the next move.
TField* TPutinInfo::CurrentField(const AnsiString& name)
{
    const TPutinRecordSelection* selection = ActiveSelection();
    if (!m_dataset || !selection || m_dataIndex < 0 || m_dataIndex >= selection->Count())
        return nullptr;
    if (!GotoRecord(selection->GetRecordIndex(m_dataIndex)))
        return nullptr;
    return m_dataset->GetDataSet().FindField(name);
}

// Compares against the file set recorded by the last successful Open; a closed binding answers
// empty.
AnsiString TPutinInfo::ChangedSourceFile() const
{
    if (!m_dataset || !Database)
        return AnsiString();
    return m_readFiles.FirstChanged(*Database, SQLSetting.get());
}

int32_t TPutinInfo::RecordCount() const
{
    return m_dataset ? m_dataset->GetDataSet().RecordCount() : 0;
}

bool TPutinInfo::SourceExists() const
{
    // Data sources, aliases and the design's own sheet are no files of their own.
    const TPutinEngineCode engine = Database ? Database->EngineCode() : ecNotStored;
    // An empty path also answers true, as there is no file to look for.
    if ((engine != ecBdeNative && engine != ecDaoNative && engine != ecTextEngine) || Database->Path.empty())
        return true;
    const auto* table = dynamic_cast<const TEasySQL*>(SQLSetting.get());
    // A text source may be a folder whose files are the tables: path "data" with table "list.csv"
    // checks data/list.csv.
    if (Database->Kind == dkText && IsDirectory(Database->Path) && table && !table->TableName.empty())
        return FileExists(PathCombine(Database->Path, table->TableName));
    return FileExists(Database->Path);
}

bool TPutinInfo::IsNumberField(const AnsiString& field) const
{
    // A closed binding gives a null dataset, the cast keeps it null, and the answer is false, as
    // for datasets of other engines.
    const auto* sheet = dynamic_cast<const TDSDataSet*>(DataSet());
    const TDataSheetRecordset* source = sheet ? sheet->Source() : nullptr;
    const int n = source ? source->IndexOfFieldName(field) : -1;
    return n >= 0 && FormatsAsNumber(source->FieldDefs().GetFieldDef(n));
}

// Answers whether the field could be reached. False leaves one empty line; true with no lines at
// all means that the value could not be converted.
bool TPutinInfo::GetFieldValue(const AnsiString& field, TStrings& lines)
{
    lines = {AnsiString()};
    TField* found = CurrentField(field);
    if (!found)
        return false;
    try {
        lines = FieldLines(m_dataset->GetDataSet(), *found);
    } catch (const EConvertError&) {
        lines.clear();
    }
    return true;
}

// Gives the raw bytes behind a field: the linked file for an image-link text field, the blob
// itself for a blob field, otherwise null. The caller owns the stream.
std::unique_ptr<TStream> TPutinInfo::GetFieldStream(const AnsiString& field)
{
    TField* found = CurrentField(field);
    if (!found)
        return nullptr;
    if (found->DataType() == ftString)
        if (auto image = LoadLinkedImage(*found))
            return image;
    if (!found->IsBlob())
        return nullptr;
    return m_dataset->GetDataSet().CreateBlobStream(*found);
}

// Gives the field's picture ready to draw. Linked files come through m_pictures, while a blob is
// decoded again on every call. Any failure to load answers null, so that one bad picture does not
// stop the drawing.
std::shared_ptr<I_Illust> TPutinInfo::GetFieldPicture(const AnsiString& field)
{
    TField* found = CurrentField(field);
    if (!found)
        return nullptr;
    if (found->DataType() == ftString) {
        const bool linked = std::find(ImageLinkFields.begin(), ImageLinkFields.end(), field) != ImageLinkFields.end();
        const AnsiString path = linked ? LinkedImagePath(ImageFolder, found->AsString()) : AnsiString();
        if (path.empty())
            return nullptr;
        // Made when the first linked picture is asked for and dropped by Close.
        if (!m_pictures)
            m_pictures = std::make_unique<TMergePictureCache>();
        try {
            return m_pictures->Picture(path);
        } catch (const Exception&) {
            return nullptr;
        }
    }
    if (!found->IsBlob())
        return nullptr;
    try {
        const std::unique_ptr<TStream> bytes = m_dataset->GetDataSet().CreateBlobStream(*found);
        if (!bytes)
            return nullptr;
        std::shared_ptr<I_Illust> picture = NewIllust();
        picture->LoadFromStream(*bytes);
        return picture;
    } catch (const Exception&) {
        return nullptr;
    }
}

// Opens the file that an image-link field names. Null when the field is no image link, its cell
// names no file or the file cannot be opened.
std::unique_ptr<TStream> TPutinInfo::LoadLinkedImage(const TField& field)
{
    if (std::find(ImageLinkFields.rbegin(), ImageLinkFields.rend(), field.FieldName()) == ImageLinkFields.rend())
        return nullptr;
    const AnsiString path = LinkedImagePath(ImageFolder, field.AsString());
    if (path.empty())
        return nullptr;
    try {
        // Read where it lies, as an image object reads its file: the picture's own header
        // tells how much of the file it needs, never the file's size.
        return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
    } catch (const Exception&) {
        return nullptr;
    }
}

// Reading can grow the list: slot 2 of an empty list makes three empty slots. A negative index
// adds none and raises std::out_of_range from at.
AnsiString TPutinInfo::GetImageLinkField(int i)
{
    if (i >= ImageLinkFieldCount())
        ImageLinkFields.resize(static_cast<size_t>(i) + 1);
    return ImageLinkFields.at(static_cast<size_t>(i));
}

void TPutinInfo::SetImageLinkField(int i, const AnsiString& name)
{
    // Called for its side effects: it adds the missing slots and raises on a negative index, which
    // the unchecked access below would not notice.
    GetImageLinkField(i);
    ImageLinkFields[static_cast<size_t>(i)] = name;
}

bool TPutinInfo::HasImageLinkFields() const
{
    // The names are tested rather than the count, since GetImageLinkField can add empty slots.
    return std::any_of(ImageLinkFields.begin(), ImageLinkFields.end(), [](const AnsiString& s) { return !s.empty(); });
}

AnsiString TPutinInfo::ConvertZip7(const AnsiString& address, const AnsiString& zipHint)
{
    const TYubinCache::TCompute& compute = PostalConversions().FindZipCode;
    // The cache exists only while the binding is open; without it the conversion runs directly,
    // and with no converter installed the answer is empty.
    if (!m_zip7Cache)
        return compute ? compute(address, zipHint) : AnsiString();
    return m_zip7Cache->Lookup(address, zipHint, compute);
}

AnsiString TPutinInfo::MakeCustomerBarcodeData(const AnsiString& address, const AnsiString& zipCode)
{
    // Works as ConvertZip7 does, but with a cache of its own, because the same address has a
    // different result here.
    const TYubinCache::TCompute& compute = PostalConversions().MakeCustomerBarcodeData;
    if (!m_customerBarcodeCache)
        return compute ? compute(address, zipCode) : AnsiString();
    return m_customerBarcodeCache->Lookup(address, zipCode, compute);
}

namespace {

// Connects just long enough to bind the table, then closes, so the binding it returns still has to
// be opened. The kind decides the engine.
std::unique_ptr<TPutinInfo> CreatePutinInfoOfKind(int kind, const AnsiString& path, const AnsiString& tableName)
{
    std::unique_ptr<TPutinDatabase> database;
    try {
        database = OpenPutinDatabase(kind, path);
    } catch (const std::exception&) {
        // Replaces every connection error, whatever its text, with one plain message.
        throw Exception(Sjis("データベースに接続できません"));
    }
    auto info = std::make_unique<TPutinInfo>();
    auto setting = std::make_unique<TEasySQL>();
    // Done while the database is connected; if binding fails, the unique pointers free everything
    // on the way out.
    setting->BindTable(*database, tableName);
    database->Close();
    info->Database = std::move(database);
    info->SQLSetting = std::move(setting);
    return info;
}

} // namespace

std::unique_ptr<TPutinInfo> CreatePutinInfoFromConnection(const AnsiString& driverName, const AnsiString& path,
                                                          const AnsiString& tableName)
{
    return CreatePutinInfoOfKind(KindOfDriver(driverName), path, tableName);
}

std::unique_ptr<TPutinInfo> CreatePutinInfoFromDataSource(const AnsiString& dataSource, const AnsiString& tableName)
{
    // The data source's name travels in the place of the path.
    return CreatePutinInfoOfKind(dkOdbcDataSource, dataSource, tableName);
}
