#include "foundation/StartupConstants.h"

AnsiString ProgramFolder;
AnsiString AppTitle;
AnsiString AppName;
AnsiString PaperFileBaseName;
AnsiString DesignFileExt;
AnsiString PrintInfoFileExt;
AnsiString LabelNoun;
AnsiString LabelLibraryNoun;
AnsiString DesignFileSignature;
AnsiString PaperFileSignature;
AnsiString ClipFormatSignature;
AnsiString ClipDataSignature;
AnsiString PrintInfoSignature;
AnsiString LabelLibSignature;
uint16_t FormatVersion = 0;

void SetStartupConstants()
{
    AppTitle = Sjis("VARNEK ペルマロ３");
    AppName = AppTitle;
    PaperFileBaseName = "LABELP";
    DesignFileExt = "PMD";
    PrintInfoFileExt = "PMI";
    LabelNoun = Sjis("ラベル");
    LabelLibraryNoun = Sjis("ラベルライブラリ");
    DesignFileSignature = "VRK-DT";
    PaperFileSignature = "VRK-PP";
    ClipFormatSignature = "VRK-CF";
    ClipDataSignature = "VRK-CD";
    PrintInfoSignature = "VRK-PI";
    LabelLibSignature = "VRK-LB";
    FormatVersion = 400;
}

void ClearStartupConstants()
{
    for (AnsiString* text : {&ProgramFolder, &AppTitle, &AppName, &PaperFileBaseName, &DesignFileExt, &PrintInfoFileExt,
                             &LabelNoun, &LabelLibraryNoun, &DesignFileSignature, &PaperFileSignature,
                             &ClipFormatSignature, &ClipDataSignature, &PrintInfoSignature, &LabelLibSignature})
        text->clear();
}
