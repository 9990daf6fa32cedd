/*
 * Names a sheet by comparing its sides with a table of standard sizes, first upright and then
 * turned. Both public functions share one search and differ in the name column they take.
 */
#include "paper/PaperSizeNames.h"

#include <cmath>

namespace {

struct TPaperNames {
    const char* Name;
    const char* ShortName;
    double Width; // the shorter side
    double Height;
};

constexpr TPaperNames StandardSizes[] = {
    {"A6ｻｲｽﾞ", "A6", 105, 148.5},          {"A5ｻｲｽﾞ", "A5", 148.5, 210},
    {"A4ｻｲｽﾞ", "A4", 210, 297},            {"A3ｻｲｽﾞ", "A3", 297, 420},
    {"B5ｻｲｽﾞ", "B5", 182, 257},            {"B4ｻｲｽﾞ", "B4", 257, 364},
    {"B3ｻｲｽﾞ", "B3", 364, 514},            {"はがき", "はがき", 100, 148},
    {"往復はがき", "往復はがき", 148, 200}, {"ﾚﾀｰ", "ﾚﾀｰ", 215.9, 279.4},
    {"ﾘｰｶﾞﾙ", "ﾘｰｶﾞﾙ", 215.9, 355.6},      {"ﾀﾌﾞﾛｲﾄﾞ", "ﾀﾌﾞﾛｲﾄﾞ", 279.4, 431.8},
};

// The limit itself does not count as near: a width of 102.5 mm matches neither A6 (105) nor the
// postcard (100).
bool Near(double a, double b)
{
    return std::fabs(a - b) < 2.5;
}

AnsiString LookUp(double width, double height, bool shortNames)
{
    for (const TPaperNames& size : StandardSizes) {
        const AnsiString name = Sjis(shortNames ? size.ShortName : size.Name);
        if (Near(width, size.Width) && Near(height, size.Height))
            return name;
        // A sheet of 297 x 210 mm fails the upright test for A4 and passes here, giving the name
        // with the suffix.
        if (Near(width, size.Height) && Near(height, size.Width))
            return name + Sjis("(横)");
    }
    return {};
}

} // namespace

AnsiString GetStandardPaperName(double widthMM, double heightMM)
{
    return LookUp(widthMM, heightMM, false);
}

AnsiString StandardSizeName(double widthMM, double heightMM)
{
    return LookUp(widthMM, heightMM, true);
}
