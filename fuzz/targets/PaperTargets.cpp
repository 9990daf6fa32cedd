// Paper catalogues as other installations and older versions leave them: the binary
// "VRK-PP" form with its deferred pictures, the older key = value text form, and the
// catalogue's category table.

#include "../FuzzSupport.h"
#include "paper/PaperFilter.h"
#include "paper/PaperList.h"
#include "paper/PaperType.h"

namespace {

// Two papers in the text form: a grid described by margins, card size and counts, and a free
// layout that lists its labels one by one. The second label leaves out its top and height, so the
// reader also meets missing keys.
const char* const TextCatalogue =
    "[LABELP]\r\nName=A4 12\r\nGroup=A4\r\nLabel Type=0\r\nPaperHeight=297\r\nPaperWidth=210\r\n"
    "System=-1\r\nbackBmp=guide.bmp\r\nTopMargin=21.6\r\nLeftMargin=18.6\r\nRightMargin=0\r\n"
    "BottomMargin=0.5\r\nCardWidth=86.4\r\nCardHeight=42.3\r\nCardV=6\r\nCardH=2\r\nRotate=0\r\n"
    "\r\nName=Free\r\nGroup=Free group\r\nLabel Type=1\r\nPaperHeight=148\r\nPaperWidth=100\r\n"
    "System=1\r\nLabel Count=2\r\nLabel Number=1\r\nLabel Left=10\r\nLabel Top=20\r\n"
    "Label Width=30\r\nLabel Height=40\r\nLabel Number=2\r\nLabel Left=50\r\nLabel Width=35\r\nEND\r\n";

// Builds one grid paper and one free paper in separate groups. Lengths are in hundredths of a
// millimetre, so A4 is 21000 by 29700. Across, the grid takes 500 + 2 * 8000 + 100 = 16600 and
// fits the sheet.
TFuzzInput BinaryCatalogue()
{
    TPaperList list;
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Name = "A4";
    grid->Columns = 2;
    grid->Rows = 3;
    grid->LabelSize = TCoordPoint(8000, 4000);
    grid->Gap = TCoordPoint(100, 100);
    grid->Margin = TCoordPoint(500, 500);
    grid->Size = TCoordPoint(21000, 29700);
    list.FindOrAddGroup("G").Add(std::move(grid));
    auto free = std::make_unique<TFreePaperType>();
    free->Name = "F";
    free->Size = TCoordPoint(10000, 14800);
    auto label = std::make_unique<TLabelType>();
    label->Position = TCoordPoint(100, 200);
    label->Size = TCoordPoint(3000, 4000);
    // The label is handed over here, so its position and size are set first.
    free->AddLabel(std::move(label));
    list.FindOrAddGroup(Sjis("自由")).Add(std::move(free));
    list.CategoryTable = "A\tB\rC\tD";
    return WrittenBy([&](TStream& s) { list.SaveToStream(s, DefaultPaperHeader()); });
}

void RunCatalogue(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TPaperList list;
        TPaperHeader header = DefaultPaperHeader();
        list.LoadFromStream(s, header);
        // The deferred pictures are read from where the list ended in the same stream, so this
        // call must follow LoadFromStream.
        list.LoadImageData(s);
        TMemoryStream out;
        // Saving walks the loaded papers once more, and the output is not compared with the input.
        list.SaveToStream(out, DefaultPaperHeader());
    });
}

void RunTextCatalogue(const uint8_t* data, size_t size)
{
    FuzzStream(data, size, [](TStream& s) {
        TPaperList list;
        list.LoadFromText(s);
    });
}

void RunCategoryTable(const uint8_t* data, size_t size)
{
    const std::vector<TPaperCategory> categories = ParseCategoryTable(AnsiString(data, data + size));
    for (size_t i = 0; i < categories.size(); ++i) {
        // Two rules hold for any table text: a category has at least one subcategory, and no name
        // appears twice. Each name is compared with those before it.
        if (categories[i].SubCategories.empty())
            std::abort();
        for (size_t j = 0; j < i; ++j)
            if (categories[j].Name == categories[i].Name)
                std::abort();
    }
}

// The binary target also starts from the text form, so its reader meets a stream that lacks the
// binary layout.
std::vector<TFuzzInput> CatalogueSeeds() { return {BinaryCatalogue(), TextInput(TextCatalogue)}; }
std::vector<TFuzzInput> TextCatalogueSeeds() { return {TextInput(TextCatalogue)}; }
std::vector<TFuzzInput> CategoryTableSeeds()
{
    // One name stands on two rows, which the parser must not return as two categories. Other rows
    // have no tab or an empty name.
    return {TextInput(Sjis("宛名\tA4\r宛名\tはがき\rCD\tケース\r見出しだけ\r\t空\r"))};
}

} // namespace

RM_FUZZ_TARGET(paper_catalogue, RunCatalogue, CatalogueSeeds);
RM_FUZZ_TARGET(paper_text, RunTextCatalogue, TextCatalogueSeeds);
RM_FUZZ_TARGET(paper_category_table, RunCategoryTable, CategoryTableSeeds);
