// The object sections of an older design and the objects they make.

#include "barcode/DrawBarcode.h"
#include "barcode/OldDesignReader.h"
#include "barcode/OldDesignSources.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/numbering/DrawNumbering.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "mergefields/DrawPutin.h"
#include "platform/MessageService.h"
#include "platform/ShowingOnly.h"

#include <limits>

namespace {

// Where a caption's character that starts at byte i ends.
size_t CharEnd(const AnsiString& text, size_t i)
{
    // A lead byte takes its trail byte with it. One that is the last byte of the text counts as a
    // character of its own, so the result does not pass the end of the text.
    return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? i + 2 : i + 1;
}

// Starts with one line, so n ESC bytes give n + 1 lines and an empty text gives one empty line.
// Testing single bytes is enough, since a CP932 trail byte is 0x40 or higher and cannot be ESC
// (0x1B).
TStrings SplitAtEscape(const AnsiString& text)
{
    TStrings lines(1);
    for (const char c : text) {
        if (c == '\x1B')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// Indexed by the file's Alignment value. SetCharSettings checks for 0 to 3 before it looks here,
// so the table and that check must change together.
constexpr TCharShift kAlignments[] = {csLeft, csRight, csCenter, csInterval};
constexpr int32_t kLineIntervals[] = {200, 0, 400};
constexpr int32_t kCharIntervals[] = {0, 100, 200};

// The table's entry for value, or the value of custom for the last step (3); other values
// keep current.
int32_t Spacing(const int32_t (&table)[3], int32_t value, int32_t custom, int32_t current)
{
    // With kLineIntervals, value 2 gives 400, value 3 gives custom, and value 7 leaves current as
    // it was.
    if (value >= 0 && value < 3)
        return table[value];
    return value == 3 ? custom : current;
}

} // namespace

TStrings OldCaptionLines(const AnsiString& caption)
{
    if (caption.empty())
        return TStrings(1);
    // The caption is walked from its start because a trail byte can look like a lead byte or a
    // plain character, so the last character cannot be found reliably from the end. For AB in
    // double quotes (four bytes), first is 1, last ends at 3, and the two bytes from 1 give AB.
    const size_t first = CharEnd(caption, 0);
    size_t last = first;
    for (size_t i = first; i < caption.size(); i = CharEnd(caption, i))
        last = i;
    if (first >= caption.size())
        return TStrings(1);
    return SplitAtEscape(caption.substr(first, last - first));
}

AnsiString OldNumberingFormat(const AnsiString& caption)
{
    // The length check keeps a lone quote from counting as both the opening and the closing one;
    // such a caption comes back unchanged.
    if (caption.size() >= 2 && caption.front() == '"' && caption.back() == '"')
        return caption.substr(1, caption.size() - 2);
    return caption;
}

// ReadObjects has already taken the header line, so each section reader starts at the first key of
// its section. An unknown header fails the import instead of being skipped.
std::unique_ptr<TDrawObject> TOldDesignReader::ReadObject(const AnsiString& header)
{
    if (header == "[Label]")
        return ReadLabel();
    if (header == "[Line]")
        return ReadLine();
    if (header == "[Shape]")
        return ReadShape();
    if (header == "[Image]")
        return ReadImage();
    if (header == "[Jan Code]")
        return ReadJanCode();
    Fail();
}

int32_t TOldDesignReader::ReadFlags(TDrawObject* object)
{
    // Without a "Face" entry the answer is 0, which FaceOf takes for the front.
    int32_t face = 0;
    for (;;) {
        const TEntry entry = Next();
        if (entry.Key == "Non Print" || entry.Key == "Lock") {
            // A null object stands for a picture the user gave up. Its flags are still read, so
            // that ReadObjects finds the next header where it expects it.
            if (object)
                (entry.Key == "Lock" ? object->Flags().Locked : object->Flags().NoPrint) = entry.Value == "-1";
        } else if (entry.Key == "Face") {
            face = Integer(entry.Value);
        } else {
            m_lines.PushBack(entry.Line);
            return face;
        }
    }
}

TCoordRect TOldDesignReader::Frame(const TOldKeyValues& values) const
{
    const TCoordPoint topLeft = Point(values["Left"], values["Top"]);
    const TCoordPoint size = Point(values["Width"], values["Height"]);
    // The edges are summed in 64 bits: a left edge of 2000000000 and a width of 200000000 give
    // 2200000000, above the int32_t limit of 2147483647. Such a frame fails the import instead of
    // wrapping round.
    const int64_t right = int64_t{topLeft.X.Value} + size.X.Value;
    const int64_t bottom = int64_t{topLeft.Y.Value} + size.Y.Value;
    if (right > std::numeric_limits<int32_t>::max() || bottom > std::numeric_limits<int32_t>::max() ||
        right < std::numeric_limits<int32_t>::min() || bottom < std::numeric_limits<int32_t>::min())
        Fail();
    return TCoordRect(topLeft.X.Value, topLeft.Y.Value, static_cast<int32_t>(right), static_cast<int32_t>(bottom));
}

std::unique_ptr<TDrawObject> TOldDesignReader::ReadLabel()
{
    const TOldKeyValues values = Required({"Alignment", "AutoSize", "Color", "Caption", "Bold", "Italic", "Strike",
                                           "Underline", "Font", "Size", "Left", "Top", "Width", "Height", "Style"});
    const TOldKeyValues options =
        Optional({"dataField", "LST", "LS", "CST", "CS", "Default Value", "Step Value"});
    std::unique_ptr<TDrawCharacter_Template> object;
    // Either numbering key makes a numbering text, even when dataField is there too. dataField
    // without them makes a merge text, whose caption is read but not used; with none of the three
    // the caption becomes plain text.
    if (options.Has("Default Value") || options.Has("Step Value")) {
        auto numbering = CreateDrawObjectOf<TDrawNumbering>();
        numbering->Numbering().Format = OldNumberingFormat(values["Caption"]);
        numbering->Numbering().InitialValue = Integer(options["Default Value"]);
        numbering->Numbering().Step = Integer(options["Step Value"]);
        numbering->Numbering().FullWidth = false;
        object = std::move(numbering);
    } else if (options.Has("dataField")) {
        auto putin = CreateDrawObjectOf<TDrawPutin>();
        putin->Putin().FieldName = options["dataField"];
        object = std::move(putin);
    } else {
        auto text = CreateDrawObjectOf<TDrawCharacter>();
        text->Text().Lines = OldCaptionLines(values["Caption"]);
        object = std::move(text);
    }
    object->Frame() = Frame(values);
    SetCharSettings(*object, values, options);
    return object;
}

void TOldDesignReader::SetCharSettings(TDrawCharacter_Template& object, const TOldKeyValues& values,
                                       const TOldKeyValues& options) const
{
    TCharProperty& chars = object.Char();
    chars.FixedFrame = false;
    chars.Vertical = Integer(values["Style"]) == 1;
    const int32_t alignment = Integer(values["Alignment"]);
    // Other numbers keep the alignment the object's class starts with.
    if (alignment >= 0 && alignment < 4)
        chars.CharShift = kAlignments[alignment];
    chars.FontName = values["Font"];
    // A size outside the limits fails the import; it is not clamped.
    chars.FontSize = Count(values["Size"], TCharProperty::MinFontSize, TCharProperty::MaxFontSize);
    chars.FontColor = Integer(values["Color"]);
    chars.Bold = values["Bold"] == "-1";
    chars.Italic = values["Italic"] == "-1";
    chars.Underline = values["Underline"] == "-1";
    if (options.Has("LST")) {
        const int32_t kind = Integer(options["LST"]);
        // LS is parsed only for kind 3, so with the fixed steps a missing or malformed LS does not
        // matter. CS follows the same rule below.
        const int32_t custom = kind == 3 ? Integer(options["LS"]) : 0;
        chars.LineInterval.Value = Spacing(kLineIntervals, kind, custom, chars.LineInterval.Value);
    }
    if (options.Has("CST")) {
        const int32_t kind = Integer(options["CST"]);
        const int32_t custom = kind == 3 ? Integer(options["CS"]) : 0;
        chars.CharInterval.Value = Spacing(kCharIntervals, kind, custom, chars.CharInterval.Value);
    }
}

void TOldDesignReader::SetLineSettings(TLineProperty& line, const TOldKeyValues& values) const
{
    line.Color = Integer(values["Color"]);
    const int32_t style = Integer(values["Style"]);
    // File styles 1 to 5 become pen styles 0 to 4 by position, so this relies on the order of
    // TPenStyle. Other values keep the default pen.
    if (style >= 1 && style <= 5)
        line.PenStyle = static_cast<TPenStyle>(style - 1);
    // A BorderWidth of 3 gives 78. The product is formed in 64 bits so that the check below sees
    // the true value: 82595524 is the largest width that passes (2147483624), and negative widths
    // fail.
    const int64_t width = int64_t{Integer(values["BorderWidth"])} * 26;
    if (width < 0 || width > std::numeric_limits<int32_t>::max())
        Fail();
    line.Width.Value = static_cast<int32_t>(width);
}

std::unique_ptr<TDrawObject> TOldDesignReader::ReadLine()
{
    // The file lists both x values before the y values, and Required insists on that order; the
    // pairs are put together below.
    const TOldKeyValues values = Required({"Color", "Style", "BorderWidth", "x1", "x2", "y1", "y2"});
    auto line = CreateDrawObjectOf<TDrawLine>();
    line->Ends().Start = Point(values["x1"], values["y1"]);
    line->Ends().End = Point(values["x2"], values["y2"]);
    SetLineSettings(line->Line(), values);
    return line;
}

std::unique_ptr<TDrawObject> TOldDesignReader::ReadShape()
{
    const TOldKeyValues values = Required(
        {"Color", "Style", "BackStyle", "BorderWidth", "Shape", "BackColor", "Left", "Top", "Width", "Height"});
    const int32_t shape = Integer(values["Shape"]);
    std::unique_ptr<TDrawRectShape> object;
    // These point into the shape itself and are taken while its concrete class is still known.
    // Moving the unique_ptr into object passes on ownership without moving the shape, so they stay
    // valid.
    TLineProperty* line = nullptr;
    TFillProperty* fill = nullptr;
    if (shape == 0) {
        auto rectangle = CreateDrawObjectOf<TDrawRectangle>();
        line = &rectangle->Line();
        fill = &rectangle->Fill();
        object = std::move(rectangle);
    } else if (shape == 2) {
        auto ellipse = CreateDrawObjectOf<TDrawEllipse>();
        line = &ellipse->Line();
        fill = &ellipse->Fill();
        object = std::move(ellipse);
    } else {
        Fail();
    }
    object->Frame() = Frame(values);
    SetLineSettings(*line, values);
    fill->Color = Integer(values["BackColor"]);
    const int32_t backStyle = Integer(values["BackStyle"]);
    // Other values keep the default brush, though the colour above is set all the same.
    if (backStyle == 0 || backStyle == 1)
        fill->BrushStyle = backStyle == 0 ? bsClear : bsSolid;
    return object;
}

std::unique_ptr<TDrawObject> TOldDesignReader::ReadImage()
{
    const TOldKeyValues values = Required({"Left", "Top", "Width", "Height", "Picture"});
    auto image = CreateDrawObjectOf<TDrawIllust>();
    image->Frame() = Frame(values);
    // Null tells ReadObjects to place nothing. The frame is parsed first, so a malformed one fails
    // before the user is asked about the picture.
    if (!LoadPicture(*image, values["Picture"]))
        return nullptr;
    return image;
}

bool TOldDesignReader::LoadPicture(TDrawIllust& image, const AnsiString& value)
{
    AnsiString path;
    // Shown when the path cannot be resolved; a load that fails puts its own message here for the
    // next question.
    AnsiString error = value + Sjis(" は読み込めません");
    bool readable = ResolveOldPicturePath(value, m_path, path);
    for (;;) {
        if (readable) {
            try {
                image.Illust().LoadFromFile(path);
                return true;
            } catch (const Exception& e) {
                error = e.Message();
            }
        }
        // A thumbnail or preview asks nothing: the placeholder stands for the picture, and
        // the question comes when the design is opened.
        if (ShowingOnly())
            return true;
        if (AskConfirmation(error + "\r" + Sjis("パスを指定して読込みますか？"), TMsgButtons::YesCancel) !=
            TMsgResult::Yes)
            return false;
        const auto& choose = OldDesignHooks().ChoosePicture;
        // Each round offers the design's path as the starting point, even after a chosen file
        // failed to load.
        path = m_path;
        if (!choose || !choose(path))
            return false;
        // The chosen file goes straight to the load, without ResolveOldPicturePath. If it fails
        // too, the loop asks again.
        readable = true;
    }
}

std::unique_ptr<TDrawObject> TOldDesignReader::ReadJanCode()
{
    // The font and colour keys must be present in this order, though the barcode takes nothing
    // from them.
    const TOldKeyValues values =
        Required({"Color", "Caption", "Bold", "Italic", "Strike", "Underline", "Font", "Size", "Left", "Top", "Width",
                  "Height", "Code Style", "Number", "Border Style"});
    auto barcode = CreateDrawObjectOf<TDrawNumberingBarcode>();
    barcode->Frame() = Frame(values);
    TBarcodeRecord& record = barcode->Barcode().BarcodeRecord;
    record.BarType = 0;
    record.Rotate = 0;
    record.DrawOCR = values["Number"] != "0";
    // The object is of the numbering class, so numbering is switched off and the caption goes in
    // as the data text.
    barcode->Barcode().Numbering = false;
    barcode->Barcode().Text = values["Caption"];
    barcode->Line().Color = clBlack;
    barcode->Line().Width.Value = 1;
    // A border style of "0" hides the border with a clear pen; any other text gives a solid line.
    barcode->Line().PenStyle = values["Border Style"] == "0" ? psClear : psSolid;
    return barcode;
}
