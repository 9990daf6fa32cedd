#include "mergedata/SheetPutinExt.h"

#include "foundation/CanvasHelpers.h"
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
