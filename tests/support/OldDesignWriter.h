#pragma once
// Designs of the earlier product's text format as the tests and the fuzz seeds write them:
// lines of "key=value" and section headers (UTF-8 here), stored in CP932 with CR LF. The
// pieces follow the file's order: header, paper, body, objects, "END".

#include "platform/AnsiString.h"

#include <algorithm>
#include <string>
#include <vector>

using TOldLines = std::vector<std::string>;

inline TOldLines& operator+=(TOldLines& lines, const TOldLines& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

inline TOldLines operator+(TOldLines lines, const TOldLines& more)
{
    return lines += more;
}

inline std::string OldDesignBytes(const TOldLines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += Utf8ToSjis(line) + "\r\n";
    return text;
}

// The first line whose key is key; lines.end() without one.
inline TOldLines::iterator FindOldKey(TOldLines& lines, const std::string& key)
{
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(key + "=", 0) == 0; });
}

inline TOldLines OldHeader()
{
    return {"Major=3", "Minor=1", "ID=ﾌﾟﾙﾒﾘ!!タグ・ワークス", "[Paper]", "Paper1=A4 12面", "[Paper Information]",
            "Name=A4 12面", "Group=ラベル", "backBmp=", "Paper Width=210", "Paper Height=297", "Label Type=1",
            "Pattern Draw=0"};
}

// A grid of columns x rows labels of 80 x 40 mm, then the given layout keys.
inline TOldLines OldGridPaper(const std::string& columns, const std::string& rows, const TOldLines& layout = {})
{
    return TOldLines{"Card Width=80", "Card Height=40", "Left Margin=10", "Top Margin=12.5", "Right Margin=2",
                     "Bottom Margin=3", "Card H Count=" + columns, "Card V Count=" + rows, "Paper Rotate=0"} +
           layout;
}

// count free labels of 50 x 30 mm, 60 mm apart.
inline TOldLines OldFreePaper(int count)
{
    TOldLines lines{"Label Count=" + std::to_string(count)};
    for (int i = 0; i < count; ++i)
        lines += {"Label Number=" + std::to_string(i), "Label Left=" + std::to_string(10 + 60 * i), "Label Top=20",
                  "Label Width=50", "Label Height=30"};
    return lines;
}

inline TOldLines OldOptionBody()
{
    return {"[Option Infomation]", "gridF Enable=0", "gridF Disp=0", "gridF Style=0", "gridF Step=1",
            "gridB Enable=0",      "gridB Disp=0",   "gridB Style=0", "gridB Step=1"};
}

inline TOldLines OldPrintBody()
{
    return {"[Prt Infomation]",  "prtHedarStr=",         "prtMidasi=0",           "prtPagePrint=0",
            "prtHedarFontName=ＭＳ 明朝", "prtHedarFontSize=10", "prtHedarFontBold=0",    "prtHedarFontItalic=0",
            "prtHedarFontStrikethru=0", "prtHedarFontUnderline=0", "prtPageFontName=ＭＳ 明朝", "prtPageFontSize=10",
            "prtPageFontBold=0", "prtPageFontItalic=0",  "prtPageFontStrikethru=0", "prtPageFontUnderline=0"};
}

inline TOldLines OldDatabaseBody(const std::string& driver, const std::string& connect, const std::string& database,
                                 const std::string& table)
{
    return {"[Database Information]", "linkDBname=" + driver, "linkConnect=" + connect, "linkDBName=" + database,
            "linkRSName=" + table};
}

inline TOldLines OldFaceBlock(int face)
{
    return {"[Label Face]", "Face Number=" + std::to_string(face)};
}

// A text, merge text or numbering object by the optional keys given.
inline TOldLines OldLabel(const std::string& caption, const TOldLines& options = {}, const std::string& alignment = "1")
{
    return TOldLines{"[Label]",   "Alignment=" + alignment, "AutoSize=0", "Color=255",   "Caption=" + caption,
                     "Bold=-1",   "Italic=0",  "Strike=-1",  "Underline=-1", "Font=ＭＳ ゴシック",
                     "Size=12",   "Left=5",    "Top=6.5",    "Width=40",  "Height=10",  "Style=1"} +
           options;
}

inline TOldLines OldLine()
{
    return {"[Line]", "Color=65280", "Style=3", "BorderWidth=2", "x1=1", "x2=31", "y1=2.5", "y2=12"};
}

// Shape 0 a rectangle, 2 an ellipse.
inline TOldLines OldShape(const std::string& shape, const std::string& backStyle = "1")
{
    return {"[Shape]",     "Color=16711680",   "Style=2",  "BackStyle=" + backStyle, "BorderWidth=1", "Shape=" + shape,
            "BackColor=12345", "Left=3", "Top=4", "Width=20", "Height=8"};
}

inline TOldLines OldImage(const std::string& picture)
{
    return {"[Image]", "Left=2", "Top=3", "Width=30", "Height=20", "Picture=" + picture};
}

inline TOldLines OldJanCode(const std::string& borderStyle)
{
    return {"[Jan Code]", "Color=0",  "Caption=4901234567894", "Bold=0",   "Italic=0",       "Strike=0",
            "Underline=0", "Font=OCRB", "Size=9", "Left=10", "Top=20", "Width=40", "Height=15", "Code Style=0",
            "Number=1",  "Border Style=" + borderStyle};
}

// A grid design of 2 x 3 labels with one object of each kind on the first front face (the
// picture a file beside none, so that it asks).
inline TOldLines OldSampleDesign()
{
    return OldHeader() + OldGridPaper("2", "3") + OldOptionBody() + OldLabel("\"見本\"") +
           OldLabel("氏名", {"dataField=氏名"}) + OldLabel("\"No.\"000", {"Default Value=5", "Step Value=2"}) + OldLine() +
           OldShape("0") + OldShape("2", "0") + OldJanCode("0") + TOldLines{"Lock=-1", "Non Print=-1"} + TOldLines{"END"};
}
