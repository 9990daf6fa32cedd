#pragma once
// Exact, font-free metrics for layout tests: a double-byte character is one em wide, a single
// byte half an em; a set width is the half-width advance. The cell is one em high.

#include "document/text/CharDevice.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

class TFakeCharMeasurer : public I_CharMeasurer {
public:
    void SelectFont(const TCharFont& font) override
    {
        Font = font;
        ++Selections;
    }
    bool GetTextExtent(const AnsiString& text, TTextExtent& extent) override
    {
        int64_t em = std::llabs(Font.Height);
        int64_t half = Font.Width != 0 ? Font.Width : em / 2;
        int64_t cx = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (IsSjisLeadByte(c) && i + 1 < text.size()) {
                cx += Advance(text.substr(i, 2), half);
                ++i;
            } else {
                cx += Advance(text.substr(i, 1), half);
            }
        }
        extent.Cx = static_cast<int32_t>(std::min<int64_t>(cx, 32767));
        extent.Cy = static_cast<int32_t>(std::min<int64_t>(em, 32767));
        ++Measurements;
        MeasuredBytes += static_cast<long>(text.size());
        return true;
    }

    TCharFont Font;
    int Selections = 0;
    long Measurements = 0;
    // Bytes of all the texts measured: the work of measuring.
    long MeasuredBytes = 0;

protected:
    // The advance of one character from the half-width advance.
    virtual int64_t Advance(const AnsiString& ch, int64_t half) const { return ch.size() == 2 ? 2 * half : half; }
};

// Proportional metrics: narrow Latin letters and marks take a quarter of an em, wide ones three
// quarters, the full-width punctuation marks half an em; everything else as above.
class TProportionalCharMeasurer : public TFakeCharMeasurer {
protected:
    int64_t Advance(const AnsiString& ch, int64_t half) const override
    {
        static const std::vector<AnsiString> narrow = {"i", "l", ".", ",", " ", "1"};
        static const std::vector<AnsiString> wide = {"W", "M", "m"};
        static const std::vector<AnsiString> marks = {Sjis("。"), Sjis("、"), Sjis("，")};
        const auto in = [&](const std::vector<AnsiString>& set) {
            return std::find(set.begin(), set.end(), ch) != set.end();
        };
        if (in(narrow))
            return half / 2;
        if (in(wide))
            return 3 * half / 2;
        if (in(marks))
            return half;
        return TFakeCharMeasurer::Advance(ch, half);
    }
};

struct TTextOutCall {
    int32_t X;
    int32_t Y;
    AnsiString Text;
    TCharFont Font;
};

class TFakeCharDevice : public I_CharDevice {
public:
    void SelectFont(const TCharFont& font, TColor color) override
    {
        Font = font;
        Color = color;
    }
    int32_t SpaceWidth() override { return Font.Width != 0 ? Font.Width : std::abs(Font.Height) / 2; }
    void TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override
    {
        Calls.push_back({x, y, text, Font});
        Clip = clip;
    }
    void TextOutBaselineCentre(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) override
    {
        CentredCalls.push_back({x, y, text, Font});
        Clip = clip;
    }

    // The calls that drew characters (not underline spaces).
    std::vector<TTextOutCall> Glyphs() const
    {
        std::vector<TTextOutCall> out;
        for (const TTextOutCall& c : Calls)
            if (c.Text.find_first_not_of(' ') != AnsiString::npos)
                out.push_back(c);
        return out;
    }

    TCharFont Font;
    TColor Color = 0;
    TRect Clip;
    std::vector<TTextOutCall> Calls;
    // Placed by the middle of the baseline.
    std::vector<TTextOutCall> CentredCalls;
};
