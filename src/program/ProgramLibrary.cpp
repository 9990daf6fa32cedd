/*
 * Joins the libraries to the main window at start-up. InstallLibraries runs the installer of each
 * library, then RegisterMainPanels hands over factories, insert tools and callbacks for the window
 * to use later. Most of what passes through here is a function or an address, so the work itself
 * happens when a panel, dialog or conversion is asked for. InstallProgramLibrary is the one entry
 * and runs both steps a single time.
 */
#include "program/ProgramLibrary.h"

#include "ImageEd/ui/ImageEdUiLibrary.h"
#include "app/AppLibrary.h"
#include "app/ui/MainPanels.h"
#include "app/ui/V3DrawModes.h"
#include "barcode/BarcodeLibrary.h"
#include "barcode/ui/BarcodeMainPanel.h"
#include "barcode/ui/ObjectConversionDlg.h"
#include "barcode/ui/OldDesignPictureChooser.h"
#include "barcode/ui/PutinInsertTools.h"
#include "document/ui/DocumentUiLibrary.h"
#include "editor/EditingUnit.h"
#include "images/ui/ImagesUiLibrary.h"
#include "images/ui/TemplateWithBackImageSelector.h"
#include "mergedata/DatabaseLogin.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergedata/QueryingWindow.h"
#include "mergedata/ui/PasswordDlg.h"
#include "mergedata/ui/QueryingDlg.h"
#include "mergedata/ui/ReadProgressDlg.h"
#include "mergedata/ui/RMSheetEdModules.h"
#include "mergefields/ui/DataGridPanels.h"
#include "mergefields/ui/MergeFieldsUiLibrary.h"
#include "mergefields/ui/PutinIllustPanel.h"
#include "mergefields/ui/PutinTextPanel.h"
#include "paper/ui/PaperUiLibrary.h"
#include "platform/printers/PlatformPrintersLibrary.h"
#include "printing/PrintMergeSource.h"
#include "printing/ui/OneCardDlg.h"
#include "printing/ui/PrintTabMainPanel.h"
#include "printing/ui/PrintingUiLibrary.h"

namespace {

void InstallLibraries()
{
    InstallPlatformPrintersLibrary();
    InstallPaperUiLibrary();
    InstallAppLibrary();
    InstallDocumentUiLibrary();
    InstallMergeDataLibrary();
    InstallMergeFieldsUiLibrary();
    // Installs the plain printing library itself, so that one has no line of its own here.
    InstallPrintingUiLibrary();
    InstallBarcodeLibrary();
    InstallImagesUiLibrary();
    InstallImageEdUiLibrary();
}

// The panels the main window hosts for the libraries above it (app/ui/MainPanels.h), one
// RegisterMainPanel line per place (a place left out stays an empty page), their insert tools
// by index of the insert-tool table, the one-face output and the sheet view's modules.
void RegisterMainPanels()
{
    RegisterMainPanel(TMainPanelPlace::PrintTab, &CreatePrintTabPanel);
    // Both barcode places share one factory maker; the kind passed in tells the numbering panel
    // from the merge panel.
    RegisterMainPanel(TMainPanelPlace::Barcode, BarcodeMainPanelFactory(TBarcodePanelKind::Numbering));
    RegisterMainPanel(TMainPanelPlace::MergeBarcode, BarcodeMainPanelFactory(TBarcodePanelKind::Merge));
    RegisterMainPanel(TMainPanelPlace::DataGrid, MakeDataGridPanel);
    RegisterMainPanel(TMainPanelPlace::MergePopup, MakeMergePopupPanel);
    RegisterMainPanel(TMainPanelPlace::MergeText, MakePutinTextPanel);
    RegisterMainPanel(TMainPanelPlace::MergeImage, MakePutinIllustPanel);
    RegisterMainPanel(TMainPanelPlace::Template, MakeTemplateChooserPanel);
    // The numbers are positions in the insert-tool table, not a running count, so they must follow
    // any reordering there.
    RegisterInsertTool(4, AutoShapeInsertTool());
    RegisterInsertTool(8, MergeTextInsertTool());
    RegisterInsertTool(9, MergeBarcodeInsertTool());
    RegisterInsertTool(10, NumberingBarcodeInsertTool());
    RegisterInsertTool(13, MergeImageInsertTool());
    InstallOldDesignPictureChooser();
    // The merge source is looked up at each output, so one set after start-up counts too. With no
    // source or no sheet the check is skipped and the dialog opens.
    SetOneCardOutput([](TEditingUnit& unit, QWidget* parent) {
        // A face bound to merge data that cannot be read would go out without its data.
        I_PrintMergeSource* merge = PrintMergeSource();
        if (merge && unit.GetSheet() && !merge->Readable(*unit.GetSheet()))
            return;
        ShowOneCardDialog(unit, parent);
    });
    SetSheetViewModules(MergeSheetViewModules());
    SetDesignMergeInfo(MergeInfoOfDesigns());
    SetDatabaseLoginDialog(&AskDatabaseLoginDialog);
    // This window and the next are passed by address, so the objects behind them must outlive
    // their use.
    SetQueryingWindow(&ProgramQueryingWindow());
    SetReadProgressWindow(&ProgramReadProgressWindow());
    SetObjectConversion({[](const TCardEditor& editor) { return CanConvertSelection(editor); },
                         [](TCardEditor& editor, QWidget* parent) { ShowObjectConversionDialog(editor, parent); },
                         [](TCardEditor& editor, TMergeConversionKind kind, const std::string& field) {
                             // The cast carries the number over unchanged, so both enums must
                             // number their kinds alike; reordering one alone would pick another
                             // conversion.
                             ConvertSelectionToPutin(editor, static_cast<TPutinConversion>(kind), field);
                         }});
}

} // namespace

// Start calls this before it makes the TApplication, so nothing on the way may construct a widget:
// Qt aborts on a QWidget without an application.
void InstallProgramLibrary()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the work, so a call arriving during the installation returns at once; after an
    // exception a further call does not start over either.
    installed = true;
    InstallLibraries();
    RegisterMainPanels();
}
