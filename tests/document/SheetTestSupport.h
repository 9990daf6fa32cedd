#pragma once
// What the sheet tests share: a 12-label grid paper whose record is known byte for byte, the
// recording message box service and a private settings folder for the recent files.

#include "document/SheetObject.h"
#include "paper/PaperManager.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// A paper "A" in group "G" on A4: 2 x 6 labels of 86.4 x 42.3 mm, margins 18.6 / 21.6 mm.
inline const char* const kGrid12Record =
    "00 01 00 00"                                                   // kind word: grid
    " 01 00 00 00 41 01 00 00 00 47"                                // name, group
    " 00 00 00 00 08 52 00 00 00 00 04 74 00 00"                    // size 21000 x 29700
    " 03 00 00 00"                                                  // string flags
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" // five empty strings
    " 01 00"                                                        // grid part version
    " 00 00 00 00 44 07 00 00 00 00 70 08 00 00"                    // margin 1860, 2160
    " 00 00 00 00 00 00 00 00 00 00 00 00 00 00"                    // gap 0, 0
    " 00 00 00 00 C0 21 00 00 00 00 86 10 00 00"                    // label 8640 x 4230
    " 02 00 06 00"                                                  // columns, rows
    " 00 00 00 00 00 00 00 00 00 00 00 00";                         // shape, radius, no pictures

// An empty face: version, background of kind none (printed, fit word), fit 0, no objects.
inline const char* const kEmptyFaceRecord = "00 00 00 C0 00 00 00 00";

inline std::unique_ptr<TFixedPaperType> MakeGridPaper(int32_t columns, int32_t rows)
{
    auto grid = std::make_unique<TFixedPaperType>();
    grid->Name = "A";
    grid->Group = "G";
    grid->Size = TCoordPoint(21000, 29700);
    grid->Margin = TCoordPoint(1860, 2160);
    grid->LabelSize = TCoordPoint(8640, 4230);
    grid->Columns = columns;
    grid->Rows = rows;
    return grid;
}

inline std::unique_ptr<TFixedPaperType> Grid12()
{
    return MakeGridPaper(2, 6);
}

// The catalogue's free-layout "A4 CD・DVD 2面": two discs of 117 x 117 mm, one above the other.
inline std::unique_ptr<TFreePaperType> DiscPaper()
{
    auto paper = std::make_unique<TFreePaperType>();
    paper->Name = "D";
    paper->Group = "G";
    paper->Size = TCoordPoint(21000, 29700);
    for (const int32_t top : {2150, 15850}) {
        auto label = std::make_unique<TLabelType>();
        label->Position = TCoordPoint(4650, top);
        label->Size = TCoordPoint(11700, 11700);
        label->Shape = lsEllipse;
        paper->AddLabel(std::move(label));
    }
    return paper;
}

inline AnsiString ModelPath(const QString& path)
{
    return QStringToSjis(path);
}

inline Bytes FileBytes(const AnsiString& path)
{
    QFile file(SjisToQString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

inline void WriteFileBytes(const AnsiString& path, const Bytes& bytes)
{
    QFile file(SjisToQString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// Message boxes recorded, settings in a temporary folder, files in another.
class SheetFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        savedSheetClass = SheetManager().SheetClass;
        savedDataSheetFactory = SheetManager().DataSheetFactory;
    }
    void TearDown() override
    {
        SetMessageService(nullptr);
        SheetManager().SheetClass = savedSheetClass;
        SheetManager().DataSheetFactory = savedDataSheetFactory;
    }

    AnsiString PathOf(const std::string& name) const
    {
        return ModelPath(files.path() + QLatin1Char('/') + QString::fromUtf8(name.c_str()));
    }

    std::unique_ptr<TSheetObject> NewSheet(std::unique_ptr<TPaperType> paper, const TSheetLayout& layout = {})
    {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(std::move(paper), layout);
        return sheet;
    }

    Bytes SavedBytes(TSheetObject& sheet, const std::string& name = "design.PMD")
    {
        const AnsiString path = PathOf(name);
        EXPECT_TRUE(sheet.SaveToFile(path));
        return FileBytes(path);
    }

    // Writes the bytes as a file and opens it.
    std::unique_ptr<TSheetObject> OpenBytes(const Bytes& bytes, const std::string& name = "in.PMD")
    {
        const AnsiString path = PathOf(name);
        WriteFileBytes(path, bytes);
        return SheetManager().OpenSheet(path);
    }

    std::string ShownTexts() const
    {
        std::string all;
        for (const auto& shown : messages->Shown)
            all += SjisToUtf8(shown.Text) + "|";
        return all;
    }

    TempConfigHome config;
    QTemporaryDir files;
    TRecordingMessageService* messages = nullptr;
    TSheetClass savedSheetClass = nullptr;
    std::function<std::unique_ptr<I_SheetDataSheet>()> savedDataSheetFactory;
};
