#include "printing/PrintJobNotices.h"

#include "platform/MessageService.h"

namespace {

std::vector<TPrintNoticeSource>& Sources()
{
    static std::vector<TPrintNoticeSource> sources;
    return sources;
}

} // namespace

void AddPrintNoticeSource(TPrintNoticeSource source)
{
    Sources().push_back(std::move(source));
}

std::vector<AnsiString> GatherPrintNotices(TSheetObject& sheet)
{
    std::vector<AnsiString> notices;
    for (const TPrintNoticeSource& source : Sources()) {
        std::vector<AnsiString> found = source(sheet);
        notices.insert(notices.end(), found.begin(), found.end());
    }
    return notices;
}

bool ConfirmPrintNotices(TSheetObject& sheet)
{
    const std::vector<AnsiString> notices = GatherPrintNotices(sheet);
    if (notices.empty())
        return true;
    AnsiString text;
    for (const AnsiString& notice : notices)
        text += notice + "\r";
    text += "\r" + Sjis("このまま印刷しますか？");
    return AskConfirmation(text, TMsgButtons::OkCancel) == TMsgResult::Ok;
}
