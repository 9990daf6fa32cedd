#include "mergedata/SheetPutinExt.h"

#include "foundation/CanvasHelpers.h"
#include "mergedata/CSVFile.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"

#include <QDebug>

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
    // Copies entered for the old records belong to none of the new ones.
    m_putinInfo->CopiesPerRecord.clear();
    SetActive(false);
    SetActive(true);
    if (m_putinInfo->IsOpen())
        ShowInformation(Sjis("差込ファイル「") + FileNamePart(changed) +
                        Sjis("」が読み込んだ後で書き換えられたため、読み込み直しました。\r差込データ件数：") +
                        std::to_string(before) + Sjis("件 → ") + std::to_string(m_putinInfo->RecordCount()) +
                        Sjis("件"));
    return true;
}
