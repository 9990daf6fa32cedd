/*
 * Collects the notices of the registered sources and puts them to the user as one question.
 * Sources run in the order they were added, each seeing only its own progress, which is scaled
 * into that of the whole check. A stop during the check discards what was found and ends the job
 * without showing the box.
 */
#include "printing/PrintJobNotices.h"

#include "platform/MessageService.h"

namespace {

std::vector<TPrintNoticeSource>& Sources()
{
    static std::vector<TPrintNoticeSource> sources;
    return sources;
}

// Each source's share of the whole check, in thousandths.
constexpr int64_t kShare = 1000;

} // namespace

void AddPrintNoticeSource(TPrintNoticeSource source)
{
    Sources().push_back(std::move(source));
}

std::optional<std::vector<AnsiString>> GatherPrintNotices(TSheetObject& sheet, const TStepProgress& progress)
{
    const std::vector<TPrintNoticeSource>& sources = Sources();
    const auto total = static_cast<int64_t>(sources.size()) * kShare;
    bool stopped = false;
    std::vector<AnsiString> notices;
    for (size_t i = 0; i < sources.size(); ++i) {
        const int64_t before = static_cast<int64_t>(i) * kShare;
        const TStepProgress share = [&](int64_t done, int64_t steps) {
            // Each source fills 1000 units of the total: with 2 sources, step 50 of 200 in the
            // second reports 1000 + 250 of 2000. Zero steps count as no progress. Once stopped,
            // the caller's progress is not called again, and the answer stays false.
            stopped = stopped || (progress && !progress(before + (steps > 0 ? done * kShare / steps : 0), total));
            return !stopped;
        };
        std::vector<AnsiString> found = sources[i](sheet, progress ? share : TStepProgress());
        // Reports the source's share as complete, even if it told no progress itself, and gives
        // the user one more chance to stop.
        if (stopped || (progress && !share(1, 1)))
            return std::nullopt;
        notices.insert(notices.end(), found.begin(), found.end());
    }
    return notices;
}

bool ConfirmPrintNotices(const std::vector<AnsiString>& notices)
{
    if (notices.empty())
        return true;
    AnsiString text;
    for (const AnsiString& notice : notices)
        text += notice + "\r";
    text += "\r" + Sjis("このまま印刷しますか？");
    return AskConfirmation(text, TMsgButtons::OkCancel) == TMsgResult::Ok;
}

bool ConfirmPrintNotices(TSheetObject& sheet, const TStepProgress& progress)
{
    const std::optional<std::vector<AnsiString>> notices = GatherPrintNotices(sheet, progress);
    return notices && ConfirmPrintNotices(*notices);
}
