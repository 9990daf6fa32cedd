// Builds the paper catalogue that ships with the program from its readable source
// (data/Paper/catalogue.csv) with the program's own catalogue writer.
//
//   MakePaperCatalogue <catalogue.csv> <LABELP.PPR>
//
// Source lines, UTF-8, lengths in mm, "#" starts a comment line:
//   grid,<group>,<name>,<width>,<height>,<margin x>,<margin y>,<gap x>,<gap y>,
//        <label width>,<label height>,<columns>,<rows>[,<shape>,<corner radius>]
//   free,<group>,<name>,<width>,<height>,<shape>,<corner radius>,<x y w h>;<x y w h>;...
//   one,<group>,<name>,<width>,<height>,<left>,<top>,<right>,<bottom>[,<shape>,<corner radius>]
//   category,<category>,<sub-category>,<group>
// A category line files every paper of the group under the category and sub-category, for
// the category buttons of the paper dialog (at most 5 categories of 7 sub-categories).
// Every paper is checked: each label lies on the sheet and no two labels overlap.

#include "paper/PaperList.h"
#include "paper/PaperLibrary.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Gives hundredths of a millimetre, the unit that Mm divides by 100 to print. Geometry is
// therefore compared in whole numbers without rounding.
int32_t Length(const QString& text)
{
    TCoordValue value;
    value.SetTextValue(QStringToSjis(text.trimmed()));
    return value.Value;
}

// Raises an exception on anything but a whole number, so a mistyped count stops the build at its
// line instead of becoming 0.
int32_t Number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("not a number: " + text.toStdString());
    return value;
}

std::string Mm(int32_t v)
{
    char buffer[32];
    // "%g" drops trailing zeros: 8640 prints as "86.4" and 5000 as "50".
    std::snprintf(buffer, sizeof buffer, "%g", v / 100.0);
    return buffer;
}

// Both values must be present from index at onwards; otherwise the shape keeps its defaults. For a
// grid line at is 13, so the line needs 15 fields to set a shape.
void SetShape(TLabelShapeData& shape, const QStringList& f, int at)
{
    if (f.size() > at + 1) {
        shape.Shape = static_cast<uint8_t>(Number(f[at]));
        shape.CornerRadius.Value = Length(f[at + 1]);
    }
}

// Builds the paper of one source line: the first field picks the type, each branch fills in what
// is particular to it, and the common fields follow at the end. The field counts tested in the
// conditions cover every fixed index used below, so a short line reaches the exception instead of
// reading past the list.
std::unique_ptr<TPaperType> ParseLine(const QStringList& f)
{
    const QString kind = f.value(0).trimmed();
    std::unique_ptr<TPaperType> paper;
    std::string info;
    if (kind == "grid" && f.size() >= 13) {
        auto grid = std::make_unique<TFixedPaperType>();
        grid->Margin = TCoordPoint(Length(f[5]), Length(f[6]));
        grid->Gap = TCoordPoint(Length(f[7]), Length(f[8]));
        grid->LabelSize = TCoordPoint(Length(f[9]), Length(f[10]));
        grid->Columns = Number(f[11]);
        grid->Rows = Number(f[12]);
        SetShape(*grid, f, 13);
        // The text is put together before the move, while the grid can still be reached through
        // its own type.
        info = "ラベルサイズ " + Mm(grid->LabelSize.X.Value) + "×" + Mm(grid->LabelSize.Y.Value) +
               "mm　" + std::to_string(grid->GetLabelCount()) + "面（" +
               std::to_string(grid->Columns) + "列×" + std::to_string(grid->Rows) + "段）";
        paper = std::move(grid);
    } else if (kind == "free" && f.size() >= 8) {
        auto free = std::make_unique<TFreePaperType>();
        TLabelShapeData shape;
        // Read once and assigned to each label, so all labels of a free sheet have the same shape
        // and corner radius.
        SetShape(shape, f, 5);
        // Empty parts are skipped here and in the split by blanks, so a closing ";" or doubled
        // spaces do no harm.
        for (const QString& item : f[7].split(';', Qt::SkipEmptyParts)) {
            const QStringList v = item.trimmed().split(' ', Qt::SkipEmptyParts);
            if (v.size() != 4)
                throw std::runtime_error("label needs x y w h: " + item.toStdString());
            auto label = std::make_unique<TLabelType>();
            label->AssignShape(shape);
            label->Position = TCoordPoint(Length(v[0]), Length(v[1]));
            label->Size = TCoordPoint(Length(v[2]), Length(v[3]));
            free->AddLabel(std::move(label));
        }
        info = "フリー配置 " + std::to_string(free->GetLabelCount()) + "面";
        paper = std::move(free);
    } else if (kind == "one" && f.size() >= 9) {
        auto one = std::make_unique<TOnePaperType>();
        // The four values are edges measured from the sheet's origin, not margins: 10, 10, 200,
        // 287 describes a label of 190 × 277 mm.
        one->LabelRect = TCoordRect(Length(f[5]), Length(f[6]), Length(f[7]), Length(f[8]));
        SetShape(*one, f, 9);
        info = "ラベルサイズ " + Mm(one->LabelRect.Right() - one->LabelRect.Left()) + "×" +
               Mm(one->LabelRect.Bottom() - one->LabelRect.Top()) + "mm　1面";
        paper = std::move(one);
    } else {
        throw std::runtime_error("unknown or short line");
    }
    paper->Group = QStringToSjis(f[1].trimmed());
    paper->Name = QStringToSjis(f[2].trimmed());
    // The shipped papers have no maker's product numbers: their names stand in, so that
    // 品番で検索 finds a paper by any part of the name the list shows.
    paper->ProductNumbers = paper->Name;
    FillShownNames(*paper);
    paper->InfoText = Utf8ToSjis(info);
    paper->Size = TCoordPoint(Length(f[3]), Length(f[4]));
    paper->System = true;
    return paper;
}

// Labels on the sheet and apart from each other.
void CheckFits(const TPaperType& paper)
{
    std::vector<TLabelGeometry> labels;
    for (int32_t i = 0; i < paper.GetLabelCount(); ++i) {
        TLabelGeometry g;
        paper.GetLabelGeometry(i, false, false, 0, g);
        // For a single-label paper the rectangle from the source line is checked instead of the
        // geometry reported by the call above.
        if (const auto* one = dynamic_cast<const TOnePaperType*>(&paper)) {
            const TCoordRect& r = one->LabelRect;
            g = {r.Left(), r.Top(), r.Right() - r.Left(), r.Bottom() - r.Top()};
        }
        // A label may end exactly on the sheet's edge, as the sums are compared with ">".
        if (g.Width <= 0 || g.Height <= 0 || g.X < 0 || g.Y < 0 ||
            g.X + g.Width > paper.Size.X.Value || g.Y + g.Height > paper.Size.Y.Value)
            throw std::runtime_error("label " + std::to_string(i + 1) + " is not on the sheet");
        for (const TLabelGeometry& o : labels)
            if (g.X < o.X + o.Width && o.X < g.X + g.Width && g.Y < o.Y + o.Height && o.Y < g.Y + g.Height)
                throw std::runtime_error("label " + std::to_string(i + 1) + " overlaps another");
        labels.push_back(g);
    }
}

struct TCategoryLine {
    AnsiString Category;
    AnsiString SubCategory;
    AnsiString Group;
};

// Must run once all papers are in the list, since it writes to the papers a group holds at that
// moment. This is why main collects the category lines first and lets them stand anywhere in the
// source.
void AddCategories(TPaperList& list, const std::vector<TCategoryLine>& lines)
{
    for (const TCategoryLine& line : lines) {
        const AnsiString entry = line.Category + "\t" + line.SubCategory;
        // A tab separates category and sub-category, a carriage return separates entries. Two
        // lines give "A\tB\rA\tC", with no separator at the start or end.
        list.CategoryTable += (list.CategoryTable.empty() ? "" : "\r") + entry;
        TPaperGroup* group = list.FindGroup(line.Group);
        if (!group)
            throw std::runtime_error("category of a group without papers");
        for (int32_t i = 0; i < group->GetCount(); ++i) {
            AnsiString& categories = group->GetPaper(i).Categories;
            // Appended rather than assigned, so a group named on several category lines has its
            // papers filed under each of them.
            categories += (categories.empty() ? "" : "\r") + entry;
        }
    }
}

} // namespace

// Returns 2 for wrong usage, 1 when the source cannot be opened or the build fails, and 0 once the
// catalogue is written.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakePaperCatalogue <catalogue.csv> <LABELP.PPR>\n");
        return 2;
    }
    InstallPaperLibrary();

    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "%s: cannot open\n", argv[1]);
        return 1;
    }
    TPaperList list;
    std::vector<TCategoryLine> categories;
    int lineNumber = 0;
    try {
        while (!source.atEnd()) {
            // Counted before blank and comment lines are skipped, so the number in an error
            // message is the line's position in the source file.
            ++lineNumber;
            const QString line = QString::fromUtf8(source.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QStringList fields = line.split(',');
            // A category line with any other number of fields falls through to ParseLine, which
            // rejects its kind and so reports the line.
            if (fields[0].trimmed() == "category" && fields.size() == 4) {
                categories.push_back({QStringToSjis(fields[1].trimmed()), QStringToSjis(fields[2].trimmed()),
                                      QStringToSjis(fields[3].trimmed())});
                continue;
            }
            std::unique_ptr<TPaperType> paper = ParseLine(fields);
            CheckFits(*paper);
            // Names need to be unique within their group alone; two groups may each have a paper
            // of the same name.
            if (list.FindGroup(paper->Group) && list.FindGroup(paper->Group)->FindPaper(paper->Name))
                throw std::runtime_error("name used twice in its group");
            // The group is looked up before the argument is initialised, so paper->Group is still
            // readable although the same statement moves paper away.
            list.FindOrAddGroup(paper->Group).Add(std::move(paper));
        }
        lineNumber = 0;
        AddCategories(list, categories);
        TSafeFileStream out(NativePathToModel(std::string_view(argv[2])));
        list.SaveToStream(out, DefaultPaperHeader());
        // Reached after the whole list has been written; an exception while saving skips it.
        out.Commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], lineNumber, e.what());
        return 1;
    }
    std::printf("%s: %lld papers in %d groups\n", argv[2], static_cast<long long>(list.GetPaperCount()),
                list.GetCount());
    return 0;
}
