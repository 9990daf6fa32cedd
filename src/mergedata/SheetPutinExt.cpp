#include "mergedata/SheetPutinExt.h"

#include "app/MainControl.h"
#include "foundation/CanvasHelpers.h"
#include "mergedata/CSVFile.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QDebug>
#include <algorithm>

namespace {

// Whether the copies held for the records are the user's own: any but one copy a record
// without a quantity field; any at all with one, whose values they stand in for.
bool HasChosenCopies(const TPutinInfo& binding)
{
    const std::vector<int32_t>& copies = binding.CopiesPerRecord;
    if (!binding.QuantityField.empty())
        return !copies.empty();
    return std::any_of(copies.begin(), copies.end(), [](int32_t n) { return n != 1; });
}

} // namespace

int32_t TSheetPutinExt::DataCount() const
{
    return m_putinInfo ? m_putinInfo->DataCount() : UnboundDataCount;
}

void TSheetPutinExt::SetActive(bool active)
{
    if (!m_putinInfo)
        return;
    if (!active) {
        m_putinInfo->Close();
        return;
    }
    AnsiString error;
    {
        TWaitCursorGuard wait;
        error = m_putinInfo->Open();
    }
    if (error.empty())
        return;
    // The reason may hold a damaged path from the file: shown as it is, never refused.
    qWarning().noquote() << "merge binding not opened:" << ModelPathToDisplay(error);
    m_putinInfo->Close();
    // The reason is the user's to see: a file gone, a device, too many records, a bad line.
    const AnsiString gone = m_putinInfo->SourceExists()
                                ? AnsiString()
                                : Sjis("\r差込ファイルが削除・移動された可能性があります。再度、差込ファイル読み込みを行ってください");
    ShowInformation(Sjis("差込ファイルを読み出すことができませんでした。\r") + error + gone);
}

bool TSheetPutinExt::ReadAgainIfChanged()
{
    if (!m_putinInfo || !m_putinInfo->IsOpen())
        return false;
    const AnsiString changed = m_putinInfo->ChangedSourceFile();
    if (changed.empty())
        return false;
    const int32_t before = m_putinInfo->RecordCount();
    // Copies entered for the old records belong to none of the new ones: the user is told so
    // before anything prints from the new records.
    const bool chosen = HasChosenCopies(*m_putinInfo);
    m_putinInfo->CopiesPerRecord.clear();
    SetActive(false);
    SetActive(true);
    if (m_putinInfo->IsOpen())
        ShowInformation(Sjis("差込ファイル「") + FileNamePart(changed) +
                        Sjis("」が読み込んだ後で書き換えられたため、読み込み直しました。\r差込データ件数：") +
                        std::to_string(before) + Sjis("件 → ") + std::to_string(m_putinInfo->RecordCount()) +
                        Sjis("件") + (chosen ? Sjis("\r入力した部数と印刷しないデータの指定は元に戻しました。") : AnsiString()));
    return true;
}

void ReadAgainAfterViewStep(TSheetObject& sheet)
{
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    const TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    if (!binding || !binding->SourceChanged() || !TheMainControl)
        return;
    TheMainControl->PostToMainWindow([target = &sheet] {
        if (!TheMainControl || TheMainControl->GetCurrentSheet() != target)
            return;
        if (target->FindExtension<TSheetPutinExt>()->ReadAgainIfChanged())
            TheMainControl->UpdateMainWindow(0);
    });
}
