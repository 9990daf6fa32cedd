#pragma once
// What the design file dialog tells of a design file: its paper, how many labels the paper
// has and how they lie, and the texts it shows of them.

#include "platform/AnsiString.h"

#include <cstdint>
#include <memory>

class TSheetObject;

struct TFileInfo {
    AnsiString Path;
    // Empty until the file has been read.
    AnsiString PaperName;
    int32_t PaperWidth = 0;   // 1/100 mm
    int32_t PaperHeight = 0;  // 1/100 mm
    AnsiString LabelCountText;
    // One label of a grid of more than one label; 0 otherwise.
    int32_t LabelWidth = 0;
    int32_t LabelHeight = 0;
    // Set once a read for its picture failed: the pages with pictures do not show it.
    bool Unreadable = false;
};

// The design, or none when it cannot be read (nothing is asked or shown).
std::unique_ptr<TSheetObject> OpenSheetQuietly(const AnsiString& path);
// Takes the paper details of the design into the info.
void FillFileInfo(TFileInfo& info, const TSheetObject& sheet);
// The standard name of the paper size, else "縦 h mm × 横 w mm " (with its trailing blank).
AnsiString PaperSizeText(const TFileInfo& info);
// "縦 h mm × 横 w mm" of one label.
AnsiString LabelSizeText(const TFileInfo& info);
