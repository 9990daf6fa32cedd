/*
 * Forwards each call to a dialog that lives for that call only; the parent is a QPointer, so once
 * that window is destroyed the dialogs open without a parent.
 */
#include "editor/ui/GuideDialogs.h"

#include "editor/ui/GridSetDlg.h"
#include "editor/ui/GuideLineDlg.h"
#include "editor/ui/GuideSetDlg.h"

bool TGuideDialogs::ExecGridSettings(TSheetObject& sheet)
{
    TGridSetDlg dialog(m_parent);
    return dialog.Execute(sheet);
}

bool TGuideDialogs::ExecGuideSettings(TSheetObject& sheet, const TPoint& faceSize, const TPoint& bleed)
{
    return ExecuteGuideSetDlg(sheet, faceSize, bleed, m_parent);
}

TGuideLineAnswer TGuideDialogs::ExecGuideLine(const QPoint& screenPoint, TCoordValue& position, int32_t faceLength,
                                              int32_t bleed)
{
    return ExecuteGuideLineDlg(screenPoint, position, faceLength, bleed, m_parent);
}
