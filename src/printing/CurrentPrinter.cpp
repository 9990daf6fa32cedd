/*
 * Compares the printer's paper with the size a design needs, and turns the device's figures into
 * millimetres. Paper sizes come in tenths of a millimetre without regard to orientation, so they
 * are converted and turned before FitPaper judges them. Orientation has two sources: ConfirmPaper
 * reads and may change the process's platform printer, while SelectMatchingPaper reads and changes
 * the record held here. ConfirmPaper asks the user; SelectMatchingPaper asks nothing and alters
 * the record's selection itself.
 */
#include "printing/CurrentPrinter.h"

#include "platform/MessageService.h"
#include "platform/PlatformPrinters.h"
#include "printing/PrinterControl.h"

#include <cmath>
#include <utility>

namespace {

// Millimetres per inch as the printable area is computed.
constexpr float PrintableMillimetresPerInch = 25.3999f;

// The design's size as it will lie on the paper: 100 x 148 becomes 148 x 100 when rotated. The
// size is taken by value, so the swap doesn't touch the caller's.
TFloatPoint Wanted(TFloatPoint sizeMM, bool rotated)
{
    if (rotated)
        std::swap(sizeMM.X, sizeMM.Y);
    return sizeMM;
}

// A size of 2100 x 2970 tenths gives 210 x 297 mm, or 297 x 210 when landscape.
TFloatPoint InMillimetres(TPoint tenths, bool landscape)
{
    TFloatPoint mm{tenths.X / 10.0f, tenths.Y / 10.0f};
    if (landscape)
        std::swap(mm.X, mm.Y);
    return mm;
}

bool AskToStart()
{
    return AskConfirmation(Sjis("印刷を開始します\r準備はよろしいですか？"), TMsgButtons::YesCancel) ==
           TMsgResult::Yes;
}

// Yes flips the platform printer's orientation and lets the job go on, No lets it go on with the
// paper as it lies, and only Cancel gives false.
bool AskToTurn()
{
    const TMsgResult answer = AskConfirmation(
        Sjis("プリンタ用紙の縦横が違います\rプリンタ用紙の向きを自動的に変更しますか？\r「いいえ」を押すとこのまま印刷します"),
        TMsgButtons::YesNoCancel);
    if (answer == TMsgResult::Yes) {
        TPlatformPrinter& printer = PlatformPrinter();
        printer.SetOrientation(printer.Orientation() == TPaperOrientation::Landscape ? TPaperOrientation::Portrait
                                                                                     : TPaperOrientation::Landscape);
    }
    return answer != TMsgResult::Cancel;
}

// Why no paper of the printer's fits: it takes no size of the user's, or not this one, and
// which papers it has.
AnsiString PapersOfPrinter(const TPrinterPapers& papers)
{
    return (papers.TakesOwnSizes() ? Sjis("この大きさの用紙はこのプリンタで使えません。")
                                   : Sjis("このプリンタは用紙の大きさを指定して印刷できません。")) +
           Sjis("使える用紙：") + papers.ListedNames();
}

bool AskToSetUp(const TPrinterPapers& papers)
{
    const TMsgResult answer = AskConfirmation(Sjis("プリンタの用紙サイズが違います\r") + PapersOfPrinter(papers) +
                                                  Sjis("\rプリンタ設定を行いますか？\r「いいえ」を押すとこのまま印刷します"),
                                              TMsgButtons::YesNoCancel);
    // After the set-up the user starts the job again.
    if (answer == TMsgResult::Yes)
        PrinterControl().ShowSetupDialog();
    // Only No prints now; Yes and Cancel both give false.
    return answer == TMsgResult::No;
}

} // namespace

// The uncrossed fit is tested first, so a nearly square paper that fits both ways is not turned:
// 100 x 101 against 101 x 100 with a tolerance of 1 is Same.
TPaperFit FitPaper(TFloatPoint paper, TFloatPoint wanted, float tolerance)
{
    if (std::fabs(paper.X - wanted.X) <= tolerance && std::fabs(paper.Y - wanted.Y) <= tolerance)
        return TPaperFit::Same;
    if (std::fabs(paper.Y - wanted.X) <= tolerance && std::fabs(paper.X - wanted.Y) <= tolerance)
        return TPaperFit::Turned;
    return TPaperFit::Different;
}

TCurrentPrinter::TCurrentPrinter(std::unique_ptr<TPrinterRecord> record) : m_record(std::move(record)) {}

TPrinterPapers& TCurrentPrinter::GetPapers()
{
    // Built from the record at first use and kept, so later calls give the same object with its
    // selection.
    if (!m_papers)
        m_papers = std::make_unique<TPrinterPapers>(*m_record);
    return *m_papers;
}

TPoint TCurrentPrinter::GetPaperSize()
{
    const int selected = GetPapers().GetSelectedIndex();
    if (selected >= 0)
        return GetPapers().GetSize(selected);
    const auto& settings = m_record->Settings();
    // Width goes to X and length to Y, as for a listed paper. Without settings the size is 0 x 0.
    return settings ? TPoint{settings->PaperWidth, settings->PaperLength} : TPoint{};
}

int TCurrentPrinter::GetDeviceCaps(TDeviceCapsIndex index)
{
    const std::optional<TPrinterDeviceCaps> caps = PlatformPrinter().Caps();
    if (!caps)
        return 0;
    switch (index) {
    case TDeviceCapsIndex::LogPixelsX:
        return caps->ResolutionX;
    case TDeviceCapsIndex::LogPixelsY:
        return caps->ResolutionY;
    case TDeviceCapsIndex::PhysicalOffsetX:
        // An offset the device does not report counts as 0, which puts the printable area at the
        // paper's edge on that axis.
        return caps->OffsetX.value_or(0);
    case TDeviceCapsIndex::PhysicalOffsetY:
        return caps->OffsetY.value_or(0);
    case TDeviceCapsIndex::HorzRes:
        return caps->PrintableWidth;
    case TDeviceCapsIndex::VertRes:
        return caps->PrintableHeight;
    }
    return 0;
}

TPoint TCurrentPrinter::GetResolution()
{
    return {GetDeviceCaps(TDeviceCapsIndex::LogPixelsX), GetDeviceCaps(TDeviceCapsIndex::LogPixelsY)};
}

TFloatRect TCurrentPrinter::GetPrintableArea()
{
    const TPoint dpi = GetResolution();
    // The resolution is 0 when the printer tells no caps; leaving here also keeps the divisions
    // below from dividing by zero.
    if (dpi.X <= 0 || dpi.Y <= 0) {
        const TFloatPoint paper =
            InMillimetres(GetPaperSize(), PlatformPrinter().Orientation() == TPaperOrientation::Landscape);
        return FloatRect(0, 0, paper.X, paper.Y);
    }
    // At 600 dots per inch one dot is about 0.0423 mm, so an offset of 100 dots gives 4.23 mm and
    // 4760 printable dots give 201.5 mm. Each axis has its own factor because the two resolutions
    // may differ.
    const float mmX = PrintableMillimetresPerInch / dpi.X;
    const float mmY = PrintableMillimetresPerInch / dpi.Y;
    const float left = GetDeviceCaps(TDeviceCapsIndex::PhysicalOffsetX) * mmX;
    const float top = GetDeviceCaps(TDeviceCapsIndex::PhysicalOffsetY) * mmY;
    return FloatRect(left, top, left + GetDeviceCaps(TDeviceCapsIndex::HorzRes) * mmX,
                     top + GetDeviceCaps(TDeviceCapsIndex::VertRes) * mmY);
}

bool TCurrentPrinter::ConfirmPaper(TFloatPoint sizeMM, bool rotated)
{
    const int selected = GetPapers().GetSelectedIndex();
    // With no listed paper selected there is no size to compare, so only the start question is
    // asked.
    if (selected < 0)
        return AskToStart();
    const TFloatPoint paper = InMillimetres(GetPapers().GetSize(selected),
                                            PlatformPrinter().Orientation() == TPaperOrientation::Landscape);
    switch (FitPaper(paper, Wanted(sizeMM, rotated), 1)) {
    case TPaperFit::Same:
        return AskToStart();
    case TPaperFit::Turned:
        return AskToTurn();
    case TPaperFit::Different:
        break;
    }
    return AskToSetUp(GetPapers());
}

// A record without the orientation capability counts as portrait, and its orientation is then not
// asked for.
bool TCurrentPrinter::RecordIsLandscape() const
{
    return m_record->GetCapabilities().Has(TDeviceCapability::Orientation) && m_record->GetOrientation();
}

bool TCurrentPrinter::SelectMatchingPaper(TFloatPoint sizeMM, bool rotated)
{
    TPrinterPapers& papers = GetPapers();
    if (papers.GetSelectedIndex() < 0)
        return true;
    const TFloatPoint wanted = Wanted(sizeMM, rotated);
    const bool landscape = RecordIsLandscape();
    // The first paper that fits wins, not the closest one, and a crossed fit early in the list
    // goes before an uncrossed fit further down.
    for (int i = 0; i < papers.Count(); ++i) {
        const TPaperFit fit = FitPaper(InMillimetres(papers.GetSize(i), landscape), wanted, 2);
        if (fit == TPaperFit::Different)
            continue;
        papers.SelectPaper(i);
        // In portrait, a wanted 297 x 210 meets a listed 2100 x 2970 crossed: that paper is
        // selected and the record set to landscape.
        if (fit == TPaperFit::Turned)
            m_record->SetOrientation(!landscape);
        return true;
    }
    // A queue taking sizes of the user's gets the paper's own size, as it will be turned.
    const TFloatPoint own = landscape ? TFloatPoint{wanted.Y, wanted.X} : wanted;
    // In landscape a wanted 148.5 x 100 mm is asked for as 1000 x 1485 tenths. Rounding keeps a
    // float just below a whole tenth from losing one in the cast.
    return papers.SelectOwnSize({static_cast<int32_t>(std::lround(own.X * 10)), static_cast<int32_t>(std::lround(own.Y * 10))});
}
