#include "mergefields/MergePrinting.h"

#include "mergedata/SheetPutinExt.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/MissingMergeFields.h"
#include "app/MainControl.h"
#include "platform/MessageService.h"
#include "platform/Stream.h"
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
std::vector<AnsiString> UnreadableCopiesNotice(TSheetObject& sheet, const TStepProgress& progress)
{
    TPutinInfo* binding = BindingOf(sheet);
    const int32_t records = binding && binding->IsOpen() ? binding->CountUnreadableCopies(progress) : 0;
    if (records == 0)
        return {};
    return {Sjis("部数が空欄、負の数または整数でない ") + std::to_string(records) +
            Sjis(" 件の差込データは、ラベルを印刷しません。")};
}

// The pictures not found, by their cells' text: the first few, then how many more.
AnsiString MissingPicturesLine(const TStrings& cells)
{
    constexpr size_t kNamesShown = 5;
    if (cells.empty())
        return {};
    AnsiString line = Sjis("\r見つからない画像ファイル：");
    for (size_t i = 0; i < std::min(cells.size(), kNamesShown); ++i)
        line += (i == 0 ? AnsiString() : Sjis("、")) + Sjis("「") + cells[i] + Sjis("」");
    if (cells.size() > kNamesShown)
        line += Sjis(" ほか ") + std::to_string(cells.size() - kNamesShown) + Sjis(" 件");
    return line;
}

// Told before a job: records whose merge picture cannot be read print none.
std::vector<AnsiString> UnreadablePicturesNotice(TSheetObject& sheet, const TStepProgress& progress)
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
    const TPutinInfo::TUnreadablePictures found = binding->FindUnreadablePictures(fields, progress);
    if (found.Records == 0)
        return {};
    return {Sjis("差込画像を読み込めない差込データが ") + std::to_string(found.Records) + Sjis(" 件あります（") +
            found.Reasons.Text() + Sjis("）。その画像は印刷されません。") + MissingPicturesLine(found.Missing)};
}

void AddName(AnsiString& names, const AnsiString& name)
{
    names += (names.empty() ? AnsiString() : Sjis("、")) + name;
}

// The faces of a design by what they print: the empty ones of a side with a designed face, and
// those whose design another face of their side repeats; Designed counts the faces that print.
struct TFacesByDesign {
    AnsiString Empty;
    AnsiString Repeated;
    int Designed = 0;
};

std::vector<uint8_t> FaceRecord(const TCardObject& face)
{
    TMemoryStream stream;
    TRecordSharedList shared;
    face.WriteFaceRecord(stream, shared);
    return stream.Bytes();
}

void SortFaces(const TCardObjList& faces, bool back, TFacesByDesign& sorted)
{
    std::vector<std::vector<uint8_t>> records;
    for (int i = 0; i < faces.Count(); ++i)
        records.push_back(faces.GetItem(i)->HasContent() ? FaceRecord(*faces.GetItem(i)) : std::vector<uint8_t>());
    AnsiString empty;
    int designed = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const AnsiString name = FaceNameInMessages(back, static_cast<int>(i));
        if (records[i].empty()) {
            AddName(empty, name);
            continue;
        }
        ++designed;
        if (std::count(records.begin(), records.end(), records[i]) > 1)
            AddName(sorted.Repeated, name);
    }
    if (designed > 0 && !empty.empty())
        AddName(sorted.Empty, empty);
    sorted.Designed += designed;
}

// Told before a job: faces of their own designs print the sheet's record each, so a face left
// empty prints nothing on any sheet, and faces of one design print every record on each of
// them; the user may have meant them to take the next record.
std::vector<AnsiString> PerLabelFacesNotice(TSheetObject& sheet, const TStepProgress&)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    if (!sheet.Layout.PerLabelDesigns || !binding || !binding->IsOpen() || ext->LibraryPlacement)
        return {};
    TFacesByDesign faces;
    SortFaces(sheet.FrontCards(), false, faces);
    SortFaces(sheet.BackCards(), true, faces);
    if (faces.Empty.empty() && faces.Repeated.empty())
        return {};
    const int32_t sheets = LabelCount(*binding, true);
    AnsiString text;
    if (!faces.Empty.empty())
        text += Sjis("何も置かれていないラベルがあります：") + faces.Empty + "\r";
    if (!faces.Repeated.empty())
        text += Sjis("同じデザインのラベルがあります：") + faces.Repeated + "\r";
    text += Sjis("ラベル別デザインでは、用紙 1 枚のどのラベルにも同じ差込データ 1 件が入ります。") + "\r" +
            Sjis("差込データは 1 件ずつ ") + std::to_string(sheets) + Sjis(" 枚に印刷され、");
    if (!faces.Empty.empty())
        text += faces.Empty + Sjis("には何も印刷されません");
    if (!faces.Repeated.empty())
        text += (faces.Empty.empty() ? AnsiString() : Sjis("。")) + faces.Repeated +
                Sjis("には同じ差込データがそれぞれ印刷されます（") + std::to_string(sheets) + Sjis(" 枚で ") +
                std::to_string(int64_t{sheets} * faces.Designed) + Sjis(" 面）");
    return {text + Sjis("。")};
}

} // namespace

void InstallMergePrinting()
{
    SetPrintMergeSource(std::make_unique<TMergePrintSource>());
    AddPrintNoticeSource(&UnreadableCopiesNotice);
    AddPrintNoticeSource(&UnreadablePicturesNotice);
    AddPrintNoticeSource(&PerLabelFacesNotice);
    AddPrintNoticeSource(&MissingMergeFieldNotices);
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
