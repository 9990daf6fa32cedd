/*
 * Moves a sheet's merge binding to another data source, and handles the data and objects that
 * depend on it. A TMergeBindingCopy holds a binding's settings apart from the sheet: Of fills it,
 * SameAs compares it and ApplyMergeBinding builds a new binding from it. The new connection and
 * query setting are made before the old binding is closed, so a source that cannot be opened
 * leaves the old binding in place. ImportIntoDataSheet likewise reads everything before it
 * replaces the sheet's data.
 */
#include "mergefields/MergeBindingChange.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "mergedata/DataSheetDatabase.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/RMSheetObject.h"
#include "platform/MessageService.h"

#include <memory>

namespace {

// Looked up as text, so it has to follow a renaming of the property class.
const AnsiString kMergeProperty = "TPutinProperty";

const TEasySQL* EasySQL(const TPutinInfo& binding)
{
    return dynamic_cast<const TEasySQL*>(binding.SQLSetting.get());
}

bool KeepsTable(int kind)
{
    // For these kinds MakeBinding leaves the requested table name alone when the source changes.
    return kind == dkText || kind == dkDataSheet;
}

// A query setting over the table, its fields taken from the source.
std::unique_ptr<TEasySQL> BoundSetting(TPutinDatabase& database, AnsiString& table)
{
    auto setting = std::make_unique<TEasySQL>();
    // The chosen name goes back through the reference, so the caller's copy names the table in
    // use.
    if (table.empty() && !database.TableNames.empty())
        table = database.TableNames.front();
    AnsiString failure;
    if (!setting->BindTable(database, table, &failure))
        throw Exception(TableOpenFailureText(table, failure));
    return setting;
}

struct TMadeBinding {
    std::unique_ptr<TPutinDatabase> Database;
    std::unique_ptr<TSQLSetting> Setting;
};

// The connection and query setting of the copy, reusing what of the old binding still holds.
TMadeBinding MakeBinding(const TPutinInfo* old, TMergeBindingCopy& copy)
{
    TMadeBinding made;
    // Kind and path together identify a source: the same path opened as another kind counts as
    // new.
    const bool newSource = !old || !old->Database || old->Database->Kind != copy.Kind || old->Database->Path != copy.Path;
    if (newSource) {
        made.Database = OpenPutinDatabase(copy.Kind, copy.Path);
        // The old source's table name is dropped so that BoundSetting picks the first table of the
        // new one. Without an old binding the requested name stands.
        if (!KeepsTable(copy.Kind) && old)
            copy.Table.clear();
    } else {
        made.Database = old->Database->Clone();
        made.Database->Open();
    }
    const TEasySQL* oldSetting = old ? EasySQL(*old) : nullptr;
    // The old setting is carried over only for the same source and the same named table; for
    // another table its choices may not apply.
    if (newSource || !oldSetting || oldSetting->TableName != copy.Table || copy.Table.empty()) {
        made.Setting = BoundSetting(*made.Database, copy.Table);
    } else {
        auto setting = oldSetting->Clone();
        static_cast<TEasySQL&>(*setting).TableName = copy.Table;
        made.Setting = std::move(setting);
    }
    return made;
}

void CloseQuietly(TPutinInfo* binding)
{
    if (!binding)
        return;
    // An old source that fails to close must not keep the new binding from being put in place, so
    // the exception ends here.
    try {
        binding->Close();
        if (binding->Database)
            binding->Database->Close();
    } catch (const Exception&) {
    }
}

AnsiString ImportedText(const TField& field)
{
    if (field.IsNull())
        return AnsiString();
    // Memos are tested ahead of IsBlob so that their text is kept even where they count as blobs;
    // other blobs are imported as empty text.
    if (field.DataType() == ftMemo || field.DataType() == ftFmtMemo)
        return field.AsString();
    if (field.IsBlob())
        return AnsiString();
    return DataValueText(field.DataType(), field.Value());
}

uint8_t ImportedKind(TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
        return dfkNumber;
    case ftMemo:
    case ftFmtMemo:
        return dfkMemo;
    // Types not listed, dates among them, become text columns.
    default:
        return dfkText;
    }
}

std::unique_ptr<TDataSheet> ReadIntoNewSheet(TDataSet& dataSet)
{
    auto sheet = std::make_unique<TDataSheet>();
    // Leaves just the source's columns, whatever a new sheet starts with.
    sheet->FieldDefs().Clear();
    sheet->Clear();
    for (int f = 0; f < dataSet.FieldCount(); ++f) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->Name = dataSet.Fields(f).FieldName();
        def->Kind = ImportedKind(dataSet.Fields(f).DataType());
        sheet->AddField(std::move(def));
    }
    // A source without records still gives a sheet with its fields.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        auto record = sheet->CreateRecord();
        for (int f = 0; f < dataSet.FieldCount(); ++f)
            record->SetValue(f, ImportedText(dataSet.Fields(f)));
        sheet->AddRecord(std::move(record), false);
    }
    return sheet;
}

// Finds objects by the property they carry, not by their class, so text, arc and picture objects
// are all met by one test.
TDrawObjList MergeObjectsOf(const TCardData& face)
{
    TDrawObjList found;
    for (int i = 0; i < face.Objects.Count(); ++i)
        if (GetPropertyByClassName(*face.Objects[i], kMergeProperty))
            found.Add(face.Objects[i]);
    return found;
}

} // namespace

TMergeBindingCopy TMergeBindingCopy::Of(const TPutinInfo* binding)
{
    TMergeBindingCopy copy;
    if (!binding || !binding->Database)
        return copy;
    copy.Kind = binding->Database->Kind;
    copy.Path = binding->Database->Path;
    if (const TEasySQL* easy = EasySQL(*binding))
        copy.Table = easy->TableName;
    copy.QuantityField = binding->QuantityField;
    copy.ImageFolder = binding->ImageFolder;
    // Missing link fields become empty entries, so a binding with one field compares equal to a
    // copy holding that name and two blanks.
    for (int i = 0; i < 3; ++i)
        copy.ImageLinkFields[static_cast<size_t>(i)] =
            i < binding->ImageLinkFieldCount() ? binding->ImageLinkFields[static_cast<size_t>(i)] : AnsiString();
    return copy;
}

bool TMergeBindingCopy::SameAs(const TPutinInfo& binding) const
{
    const TMergeBindingCopy current = Of(&binding);
    return current.Kind == Kind && current.Path == Path && current.Table == Table &&
           current.QuantityField == QuantityField && current.ImageFolder == ImageFolder &&
           current.ImageLinkFields == ImageLinkFields;
}

TApplyResult ApplyMergeBinding(TSheetObject& sheet, TMergeBindingCopy& copy)
{
    auto* ext = sheet.FindExtension<TSheetPutinExt>();
    TPutinInfo* old = ext ? ext->PutinInfo() : nullptr;
    // An empty path means no source has been chosen, and that never removes an existing binding.
    if (!ext || copy.Path.empty() || (old && copy.SameAs(*old)))
        return TApplyResult::Unchanged;
    TMadeBinding made;
    try {
        made = MakeBinding(old, copy);
    } catch (const Exception& e) {
        ShowError(e.Message());
        // MakeBinding may have altered the table name already; the copy goes back to what the
        // sheet still uses.
        copy = TMergeBindingCopy::Of(old);
        return TApplyResult::Failed;
    }
    // From here on there is no way back to the old binding, which is why everything that may
    // refuse the source has run above.
    CloseQuietly(old);
    made.Database->Close();
    auto binding = std::make_unique<TPutinInfo>();
    binding->Database = std::move(made.Database);
    binding->SQLSetting = std::move(made.Setting);
    binding->QuantityField = copy.QuantityField;
    binding->ImageFolder = copy.ImageFolder;
    for (int i = 0; i < 3; ++i)
        binding->SetImageLinkField(i, copy.ImageLinkFields[static_cast<size_t>(i)]);
    // Taken before the move, as the unique_ptr is empty afterwards; the object itself stays at its
    // address.
    TPutinInfo& added = *binding;
    ext->SetPutinInfo(std::move(binding));
    // The binding is already in the sheet, so a failure to open is shown but the result remains
    // Applied.
    try {
        const AnsiString error = added.Open();
        if (!error.empty())
            ShowError(error);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    return TApplyResult::Applied;
}

bool DataSheetHoldsData(const TDataSheet& sheet)
{
    for (int r = 0; r < sheet.RecordCount(); ++r) {
        const TDataSheetRecord& record = sheet.GetRecord(r);
        // A picture counts as data even where the text is empty; rows with neither do not, so a
        // sheet of blank records holds no data.
        for (int v = 0; v < record.ValueCount(); ++v)
            if (!record.GetValue(v).empty() || record.GetImageValue(v))
                return true;
    }
    return false;
}

bool LeavesFilledDataSheet(TSheetObject& sheet, const TMergeBindingCopy& copy)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    const TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    // An empty path gives false because ApplyMergeBinding would change nothing then.
    if (!binding || !binding->Database || binding->Database->Kind != dkDataSheet || copy.Kind == dkDataSheet ||
        copy.Path.empty())
        return false;
    const auto* holder = dynamic_cast<const TSheetDataSheetHolder*>(&sheet.GetDataSheet());
    return holder && DataSheetHoldsData(*holder->DataSheet);
}

bool ImportIntoDataSheet(TSheetObject& sheet, TPutinInfo& binding)
{
    if (!binding.SQLSetting || binding.SQLSetting->GetFieldList().Count() == 0 || !binding.Database)
        return false;
    auto* holder = dynamic_cast<TSheetDataSheetHolder*>(&sheet.GetDataSheet());
    if (!holder)
        return false;
    // The question is put only when there is something to lose; any answer but Yes cancels the
    // import.
    if (DataSheetHoldsData(*holder->DataSheet) &&
        AskConfirmation(Sjis("データシートの内容を置き換えます。よろしいですか？"), TMsgButtons::YesNo) != TMsgResult::Yes)
        return false;
    std::unique_ptr<TDataSheet> imported;
    try {
        // Reads through a cloned connection, so the import does not run on the database object the
        // binding itself holds.
        auto database = binding.Database->Clone();
        database->Open();
        TOpenDatasetRef dataset = binding.SQLSetting->Clone()->OpenDataset(*database, false);
        TDataSet& dataSet = dataset->GetDataSet();
        if (!dataSet.Active())
            dataSet.Open();
        imported = ReadIntoNewSheet(dataSet);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }
    imported->Modified = 1;
    // Reached only after all records were read; an error on the way returns above with the old
    // data still in place.
    holder->DataSheet = std::move(imported);
    sheet.SetModified();
    return true;
}

bool HasMergeObjects(const TSheetObject& sheet)
{
    bool any = false;
    // Once a face has matched, the short circuit spares the search of the faces after it.
    ForEachFace(sheet, [&any](const TCardObject& face) { any = any || !MergeObjectsOf(face).Empty(); });
    return any;
}

void DeleteMergeObjects(TSheetObject& sheet)
{
    ForEachFace(sheet, [](TCardObject& face) {
        // The list is complete before anything is deleted, so removal cannot shift the indexes of
        // the search.
        const TDrawObjList merged = MergeObjectsOf(face);
        if (!merged.Empty())
            face.DeleteObjects(merged);
    });
}
