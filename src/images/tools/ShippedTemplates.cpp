/*
 * Builds a few finished designs in memory and saves them as files in the Template folder.
 * Templates() pairs each file name with a paper name and a function that draws on one card;
 * WriteTemplate looks the paper up, lays out a new sheet on it, lets the function add its objects
 * and saves the sheet. WriteTemplates prepares what this needs: private settings, the document
 * library and the opened catalogue, in that order. Card coordinates are hundredths of a
 * millimetre.
 */
#include "ShippedTemplates.h"

#include "document/CardObject.h"
#include "document/DocumentLibrary.h"
#include "document/SheetObject.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/PaperList.h"
#include "platform/ModelPath.h"

#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TFaceBuilder = std::function<void(TCardObject& face)>;

// Paper must equal a name in the catalogue exactly. Build draws in absolute coordinates that
// nothing scales, so a new paper with another card size needs a new builder.
struct TShippedTemplate {
    const char* FileName;
    const char* Paper;
    TFaceBuilder Build;
};

// Each entry of lines becomes one line of text. The font name and the lines pass through Sjis(),
// as do the names FindPaper compares, so new literals need it too.
std::unique_ptr<TDrawCharacter> Text(const TCoordRect& frame, std::vector<const char*> lines, int32_t points,
                                     TCharShift shift = csLeft, bool bold = false)
{
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = frame;
    text->Char().FontName = Sjis("ＭＳ ゴシック");
    text->Char().FontSize = points;
    text->Char().CharShift = shift;
    text->Char().Bold = bold;
    for (const char* line : lines)
        text->Text().Lines.push_back(Sjis(line));
    return text;
}

void Fill(TFillProperty& fill, TColor colour)
{
    fill.BrushStyle = bsSolid;
    fill.Color = colour;
}

std::unique_ptr<TDrawLine> Rule(const TCoordPoint& from, const TCoordPoint& to, TColor colour)
{
    auto line = std::make_unique<TDrawLine>();
    line->Ends().Start = from;
    line->Ends().End = to;
    line->Line().Color = colour;
    line->Line().Width.Value = 30;
    return line;
}

// A business card of 91 x 55 mm.
void BusinessCard(TCardObject& face)
{
    auto band = std::make_unique<TDrawRectangle>();
    // The full 55 mm of the card's height by 9 mm at its left edge; the texts start at 15 mm,
    // clear of the band.
    band->Frame() = TCoordRect(0, 0, 900, 5500);
    band->Line().PenStyle = psClear;
    Fill(band->Fill(), 0x8C5A1E);
    // The face takes the object over, so everything is set before the move and band must not be
    // used after it.
    face.AddObject(std::move(band));
    face.AddObject(Text(TCoordRect(1500, 700, 8600, 1500), {"株式会社 サンプル商事"}, 9));
    face.AddObject(Text(TCoordRect(1500, 1700, 8600, 2300), {"営業部"}, 8));
    face.AddObject(Text(TCoordRect(1500, 2300, 8600, 3400), {"山田 太郎"}, 16, csLeft, true));
    face.AddObject(Rule(TCoordPoint(1500, 3600), TCoordPoint(8600, 3600), 0x8C5A1E));
    face.AddObject(Text(TCoordRect(1500, 3800, 8600, 5100),
                        {"〒100-0001 東京都千代田区千代田1-1", "TEL 03-0000-0000"}, 7));
}

// A postcard of 100 x 148 mm with a pale background.
void Postcard(TCardObject& face)
{
    face.Background->SetColor(0xE6FAFF);
    auto sun = std::make_unique<TDrawEllipse>();
    // Equal sides make a circle 30 mm across, centred on the card's width of 100 mm.
    sun->Frame() = TCoordRect(3500, 1500, 6500, 4500);
    sun->Line().PenStyle = psClear;
    Fill(sun->Fill(), 0x3CB4F0);
    face.AddObject(std::move(sun));
    face.AddObject(Text(TCoordRect(1000, 5500, 9000, 7500), {"ご案内"}, 28, csCenter, true));
    face.AddObject(Rule(TCoordPoint(1500, 8000), TCoordPoint(8500, 8000), 0x3C78B4));
    face.AddObject(Text(TCoordRect(1500, 8800, 8500, 12500),
                        {"日時：", "場所：", "", "皆様のお越しをお待ちしております。"}, 11));
}

// An address label of 86.4 x 42.3 mm in a rounded frame.
void AddressLabel(TCardObject& face)
{
    auto frame = std::make_unique<TDrawRectangle>();
    // Leaves 3 mm on every side: 8640 - 300 = 8340 and 4230 - 300 = 3930.
    frame->Frame() = TCoordRect(300, 300, 8340, 3930);
    frame->Line().Color = 0x606060;
    frame->Round().Radius = TCoordPoint(300, 300);
    face.AddObject(std::move(frame));
    face.AddObject(Text(TCoordRect(800, 600, 7800, 1200), {"〒000-0000"}, 9));
    face.AddObject(Text(TCoordRect(800, 1200, 7800, 2300), {"東京都千代田区千代田1-1"}, 10));
    face.AddObject(Text(TCoordRect(800, 2500, 7800, 3600), {"山田 太郎 様"}, 14, csCenter, true));
}

std::vector<TShippedTemplate> Templates()
{
    return {
        {"名刺.PMD", "A4 名刺 10面", BusinessCard},
        {"案内はがき.PMD", "はがき", Postcard},
        {"宛名ラベル.PMD", "A4 12面", AddressLabel},
    };
}

// Returns the first match in group order, or null. The pointer leads into the list, so it holds
// only while the list lives unchanged.
const TPaperType* FindPaper(const TPaperList& list, const char* name)
{
    for (int32_t g = 0; g < list.GetCount(); ++g) {
        const TPaperGroup& group = list.GetGroup(g);
        for (int32_t p = 0; p < group.GetCount(); ++p) {
            if (group.GetPaper(p).Name == Sjis(name))
                return &group.GetPaper(p);
        }
    }
    return nullptr;
}

bool WriteTemplate(const QDir& folder, const TPaperList& papers, const TShippedTemplate& shipped)
{
    const TPaperType* paper = FindPaper(papers, shipped.Paper);
    if (!paper) {
        std::fprintf(stderr, "MakeImageData: no paper \"%s\" in the catalogue\n", shipped.Paper);
        return false;
    }
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    // The sheet gets a clone, so the catalogue's own paper stays as it is for the next template.
    sheet->NewType(paper->Clone(), TSheetLayout{});
    // Only the first front card is drawn on, and only after the paper is set.
    shipped.Build(*sheet->FrontCards().GetItem(0));
    return sheet->SaveToFile(PathToModel(folder.filePath(QString::fromUtf8(shipped.FileName))));
}

} // namespace

bool WriteTemplates(const QDir& data, const QString& paperFolder)
{
    // Saving puts the file into the recent-file list of the settings: those of a folder
    // that goes away with the tool, never the user's.
    QTemporaryDir settings;
    // Has to come before the library is installed and anything is saved. The variable stays set
    // after the return, when the folder is gone, so later code in the process would still look
    // there.
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    InstallDocumentLibrary();
    TPaperList papers;
    TPaperCatalogueFile catalogue(PathToModel(paperFolder));
    // A true result means failure here. Opening comes before the removal below, so a missing
    // catalogue leaves the old templates in place.
    if (catalogue.Open(papers))
        return false;
    QDir folder(data.filePath(QStringLiteral("Template")));
    if (folder.exists() && !folder.removeRecursively())
        return false;
    if (!data.mkpath(QStringLiteral("Template")))
        return false;
    bool written = true;
    // After one failure the remaining templates are skipped, but the loop runs out and the
    // catalogue is still closed.
    for (const TShippedTemplate& shipped : Templates())
        written = written && WriteTemplate(folder, papers, shipped);
    catalogue.Close();
    return written;
}
