// The older key = value text form of the catalogue, read when the binary form is not there.
#include "paper/PaperList.h"

#include "foundation/BinaryRecords.h"
#include "foundation/TextLines.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Keys in the fixed order the file must have them. LoadFromText picks the values by index, so a
// change of order here also changes their meaning there.
const char* const HeaderKeys[] = {"Group", "Label Type", "PaperHeight", "PaperWidth", "System"};
const char* const GridKeys[] = {"TopMargin",  "LeftMargin", "RightMargin", "BottomMargin", "CardWidth",
                                "CardHeight", "CardV",      "CardH",       "Rotate"};

AnsiString StructureMessage() { return Sjis("LABELP.PPR異常"); }
AnsiString KeyMessage() { return Sjis("LABELP.PPRが異常です"); }

struct TEntry {
    AnsiString Line;
    AnsiString Key;
    AnsiString Value;
};

class TEntryReader {
public:
    explicit TEntryReader(TStream& stream) : m_lines(stream) {}

    // The next entry; false when the lines have run out.
    bool Next(TEntry& entry) { return m_lines.ReadEntry(entry.Line, entry.Key, entry.Value); }

    // An entry that has to be there.
    TEntry Require()
    {
        TEntry entry;
        if (!Next(entry))
            throw Exception(StructureMessage());
        return entry;
    }

private:
    TTextLines m_lines;
};

// Accepts 1 to MaxPaperLabelCount. Text that is no whole number, such as 12a, raises
// EConvertError; a number outside the range, such as 0, raises EDataFileException.
int32_t ParseCount(const AnsiString& text)
{
    // strtol sets errno on overflow but never clears it, so an old ERANGE would look like a new
    // one.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        throw EConvertError("'" + text + "' is not a valid integer value");
    if (value < 1 || value > MaxPaperLabelCount)
        throw EDataFileException();
    return static_cast<int32_t>(value);
}

int32_t ParseLength(const AnsiString& text)
{
    TCoordValue value;
    value.SetTextValue(text);
    return value.Value;
}

} // namespace

// Parses with one entry read ahead: at the top of the loop entry holds a paper's first line, and
// both layout branches leave it on the entry after the paper. An entry with an empty key ends the
// list; lines that run out inside or right after a paper raise through Require.
void TPaperList::LoadFromText(TStream& stream)
{
    TEntryReader reader(stream);
    TEntry entry;
    // The first entry is passed over, the second opens the first paper; fewer than two leave the
    // list as it is.
    if (!reader.Next(entry) || !reader.Next(entry))
        return;
    // Label values not given again carry over from the label before.
    int32_t left = 0, top = 0, width = 0, height = 0;

    while (!entry.Key.empty()) {
        const AnsiString name = entry.Value;
        AnsiString header[5];
        for (int i = 0; i < 5; ++i) {
            const TEntry e = reader.Require();
            if (e.Key != HeaderKeys[i])
                throw Exception(StructureMessage());
            header[i] = e.Value;
        }
        entry = reader.Require();
        // Optional entry between header and layout; its value is not used.
        if (entry.Key == "backBmp")
            entry = reader.Require();

        std::unique_ptr<TPaperType> paper;
        if (entry.Key == "TopMargin") {
            AnsiString values[9];
            for (int i = 0; i < 9; ++i) {
                // TopMargin is already in entry, so reading starts with the second key.
                if (i > 0)
                    entry = reader.Require();
                if (entry.Key != GridKeys[i])
                    throw Exception(KeyMessage());
                values[i] = entry.Value;
            }
            auto grid = std::make_unique<TFixedPaperType>();
            // The file gives top before left, while a point takes X first, hence indexes 1 and 0.
            grid->Margin = TCoordPoint(ParseLength(values[1]), ParseLength(values[0]));
            grid->Gap = TCoordPoint(ParseLength(values[2]), ParseLength(values[3]));
            grid->LabelSize = TCoordPoint(ParseLength(values[4]), ParseLength(values[5]));
            grid->Rows = ParseCount(values[6]);
            grid->Columns = ParseCount(values[7]);
            paper = std::move(grid);
            entry = reader.Require();
        } else if (entry.Key == "Label Count") {
            auto free = std::make_unique<TFreePaperType>();
            entry = reader.Require();
            // The number of labels follows from the Label Number entries; the value of Label Count
            // is not used.
            while (entry.Key == "Label Number") {
                entry = reader.Require();
                // These four may come in any order or be absent. If label 1 sets all four and
                // label 2 only Label Left, label 2 keeps the top, width and height of label 1; the
                // values also carry over into a later free layout.
                while (entry.Key == "Label Left" || entry.Key == "Label Top" ||
                       entry.Key == "Label Width" || entry.Key == "Label Height") {
                    const int32_t v = ParseLength(entry.Value);
                    if (entry.Key == "Label Left")
                        left = v;
                    else if (entry.Key == "Label Top")
                        top = v;
                    else if (entry.Key == "Label Width")
                        width = v;
                    else
                        height = v;
                    entry = reader.Require();
                }
                if (free->GetLabelCount() >= MaxPaperLabelCount)
                    throw EDataFileException();
                auto label = std::make_unique<TLabelType>();
                label->Position = TCoordPoint(left, top);
                label->Size = TCoordPoint(width, height);
                free->AddLabel(std::move(label));
            }
            paper = std::move(free);
        } else {
            throw Exception(StructureMessage());
        }

        paper->Name = name;
        paper->Group = header[0];
        paper->Size = TCoordPoint(ParseLength(header[3]), ParseLength(header[2]));
        // Only the exact text -1 sets it; 0, 1 or an empty value leave it false.
        paper->System = header[4] == "-1";
        // C++17 evaluates the group lookup, which reads paper->Group, before the argument takes
        // the paper over.
        FindOrAddGroup(paper->Group).Add(std::move(paper));
    }
}
