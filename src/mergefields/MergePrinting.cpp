#include "mergefields/MergePrinting.h"

#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutinIllust.h"
#include "app/MainControl.h"
#include "printing/PrintDocument.h"
#include "printing/PrintJobNotices.h"
#include "printing/PrintMergeSource.h"
#include "printing/PrintingInfo.h"

#include <algorithm>

namespace {

TPutinInfo* BindingOf(TSheetObject& sheet)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    return ext ? ext->PutinInfo() : nullptr;
}

int32_t LabelCount(TPutinInfo& binding, bool printSelection)
{
    const bool used = binding.UsePrintSelection;
    binding.UsePrintSelection = printSelection;
    const int32_t labels = binding.DataCount();
    binding.UsePrintSelection = used;
    return labels;
}

// What the print tab asks of a design's binding.
class TMergePrintSource : public I_PrintMergeSource {
public:
    bool HasMergeData(TSheetObject& sheet) override { return BindingOf(sheet) != nullptr; }
    int32_t DataCount(TSheetObject& sheet, bool printSelection) override
    {
        TPutinInfo* binding = BindingOf(sheet);
        return binding && binding->IsOpen() ? LabelCount(*binding, printSelection) : 0;
    }
    bool Readable(TSheetObject& sheet) override
    {
        TPutinInfo* binding = BindingOf(sheet);
        if (!binding)
            return true;
        auto* ext = sheet.FindExtension<TSheetPutinExt>();
        if (binding->IsOpen()) {
            // The grid, the sheet view and the record navigation show the records read again.
            if (ext->ReadAgainIfChanged() && TheMainControl)
                TheMainControl->UpdateMainWindow(0);
            return binding->IsOpen();
        }
        // The file may be back in its place; SetActive tells the user when it is not.
        ext->SetActive(true);
        return binding->IsOpen();
    }
    bool AsRead(TSheetObject& sheet) override
    {
        TPutinInfo* binding = BindingOf(sheet);
        return !binding || !binding->SourceChanged();
    }
    void ClearPrintSelection(TSheetObject& sheet) override
    {
        if (TPutinInfo* binding = BindingOf(sheet))
            binding->SetPrintSelection(nullptr);
    }
};

// Told before a job: records that take no label since their 部数 cannot be read.
std::vector<AnsiString> UnreadableCopiesNotice(TSheetObject& sheet)
{
    TPutinInfo* binding = BindingOf(sheet);
    const int32_t records = binding && binding->IsOpen() ? binding->CountUnreadableCopies() : 0;
    if (records == 0)
        return {};
    return {Sjis("部数が空欄、負の数または整数でない ") + std::to_string(records) +
            Sjis(" 件の差込データは、ラベルを印刷しません。")};
}

// Told before a job: records whose merge picture cannot be read print none.
std::vector<AnsiString> UnreadablePicturesNotice(TSheetObject& sheet)
{
    TPutinInfo* binding = BindingOf(sheet);
    if (!binding || !binding->IsOpen())
        return {};
    TStrings fields;
    ForEachFaceObject(sheet, [&fields](const TDrawObject& object) {
        const auto* picture = dynamic_cast<const TDrawPutinIllust*>(&object);
        if (picture && !picture->Putin().Macro &&
            std::find(fields.begin(), fields.end(), picture->Putin().FieldName) == fields.end())
            fields.push_back(picture->Putin().FieldName);
    });
    const TPutinInfo::TUnreadablePictures found = binding->FindUnreadablePictures(fields);
    if (found.Records == 0)
        return {};
    return {Sjis("差込画像を読み込めない差込データが ") + std::to_string(found.Records) + Sjis(" 件あります（") +
            found.Reasons.Text() + Sjis("）。その画像は印刷されません。")};
}

void AddEmptyFaces(const TCardObjList& faces, const char* side, AnsiString& names)
{
    bool designed = false;
    AnsiString empty;
    for (int i = 0; i < faces.Count(); ++i) {
        if (faces.GetItem(i)->HasContent())
            designed = true;
        else
            empty += (empty.empty() ? AnsiString() : Sjis("、")) + Sjis(side + std::to_string(i + 1) + "面目");
    }
    if (designed && !empty.empty())
        names += (names.empty() ? AnsiString() : Sjis("、")) + empty;
}

// Told before a job: faces of their own designs print the sheet's record each, so a face left
// empty prints nothing on any sheet; the user may have meant it to take the next record.
std::vector<AnsiString> EmptyFacesNotice(TSheetObject& sheet)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    if (!sheet.Layout.PerLabelDesigns || !binding || !binding->IsOpen() || ext->LibraryPlacement)
        return {};
    AnsiString names;
    AddEmptyFaces(sheet.FrontCards(), "", names);
    AddEmptyFaces(sheet.BackCards(), "ウラ", names);
    if (names.empty())
        return {};
    const std::string sheets = std::to_string(LabelCount(*binding, true));
    return {Sjis("何も置かれていないラベルがあります：") + names + "\r" +
            Sjis("ラベル別デザインでは、用紙 1 枚のどのラベルにも同じ差込データ 1 件が入ります。") + "\r" +
            Sjis("差込データは 1 件ずつ ") + sheets + Sjis(" 枚に印刷され、") + names + Sjis("には何も印刷されません。")};
}

} // namespace

void InstallMergePrinting()
{
    SetPrintMergeSource(std::make_unique<TMergePrintSource>());
    AddPrintNoticeSource(&UnreadableCopiesNotice);
    AddPrintNoticeSource(&UnreadablePicturesNotice);
    AddPrintNoticeSource(&EmptyFacesNotice);
    PrintSelectionSwitch() = [](TSheetObject& sheet, bool printing) {
        if (TPutinInfo* binding = BindingOf(sheet))
            binding->UsePrintSelection = printing;
    };
}

int32_t MergePrintLabelCount(TSheetObject& sheet)
{
    TPutinInfo* binding = BindingOf(sheet);
    return binding ? LabelCount(*binding, true) : -1;
}

std::shared_ptr<TPrintDocument> CreateMergePrintDocument(TSheetObject& sheet, TPrintingInfo& settings)
{
    const int32_t labels = MergePrintLabelCount(sheet);
    settings.PrepareForSheet(sheet, labels);
    return std::make_shared<TPrintDocument>(
        TPrintDocumentSource{&sheet, &settings, settings.GetPageCount(sheet, labels)});
}
