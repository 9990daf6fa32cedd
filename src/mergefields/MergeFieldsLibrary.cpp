/*
 * Brings up merge fields for the whole process in one guarded run: the macro evaluator, the three
 * merge object classes under their class ids, and merge printing.
 */
#include "mergefields/MergeFieldsLibrary.h"

#include "editor/EditorLibrary.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/MergePrinting.h"
#include "mergefields/PutinProperty.h"
#include "mergefields/macro/StrFilter.h"
#include "printing/PrintingLibrary.h"

#include <mutex>

void InstallMergeFieldsLibrary()
{
    static std::once_flag once;
    // Callers on other threads wait here until the run is done. A step that throws leaves the flag
    // unset, so the next call starts again from the first step.
    std::call_once(once, [] {
        InstallMergeDataLibrary();
        InstallPrintingLibrary();
        InstallEditorLibrary();
        SetPutinMacroEvaluator(&EvaluateMacro);
        DrawObjManager().RegisterClass(TDrawObjClassId::Putin, TDrawPutin::StaticClass());
        DrawObjManager().RegisterClass(TDrawObjClassId::PutinIllust, TDrawPutinIllust::StaticClass());
        DrawObjManager().RegisterClass(TDrawObjClassId::PutinFanShapedChar, TDrawPutinFanShapedChar::StaticClass());
        InstallMergePrinting();
    });
}
