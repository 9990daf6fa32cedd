/*
 * Sends notices and questions through I_MessageService::Show, which either answers by itself while
 * the program only draws or passes the box on to the installed service's ShowBox. The service sits
 * in one static slot that MessageService fills with the logging default whenever it finds it
 * empty.
 */
#include "platform/MessageService.h"

#include "platform/ModelPath.h"
#include "platform/ShowingOnly.h"

#include <QDebug>

namespace {

TMsgResult FirstButton(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok:
    case TMsgButtons::OkCancel:
        return TMsgResult::Ok;
    case TMsgButtons::YesNo:
    case TMsgButtons::YesNoCancel:
    case TMsgButtons::YesCancel:
    case TMsgButtons::YesNoCancelAll:
        return TMsgResult::Yes;
    }
    // Reached just for a value outside the enumerators; with no default case, a compiler that
    // checks enum switches can point out a newly added one.
    return TMsgResult::Ok;
}

// The button that leaves everything as it is.
TMsgResult SafeButton(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok:
        return TMsgResult::Ok;
    case TMsgButtons::YesNo:
        return TMsgResult::No;
    case TMsgButtons::OkCancel:
    case TMsgButtons::YesNoCancel:
    case TMsgButtons::YesCancel:
    case TMsgButtons::YesNoCancelAll:
        // Where Cancel exists it wins over No, so YesNoCancel gives Cancel here but Yes in
        // FirstButton.
        return TMsgResult::Cancel;
    }
    return TMsgResult::Cancel;
}

class TLogMessageService : public I_MessageService {
protected:
    TMsgResult ShowBox(const AnsiString& text, TMsgIcon, TMsgButtons buttons) override
    {
        qWarning().noquote() << "message:" << ModelPathToDisplay(text);
        return FirstButton(buttons);
    }
};

std::unique_ptr<I_MessageService>& InstalledService()
{
    static std::unique_ptr<I_MessageService> instance;
    return instance;
}

} // namespace

TMsgResult I_MessageService::Show(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons)
{
    if (ShowingOnly()) {
        // ShowBox is not reached on this path, so a recording service neither lists the text nor
        // uses up an answer.
        NoteAskedWhileShowingOnly(ModelPathToDisplay(text));
        return SafeButton(buttons);
    }
    return ShowBox(text, icon, buttons);
}

I_MessageService& MessageService()
{
    auto& instance = InstalledService();
    if (!instance)
        instance = std::make_unique<TLogMessageService>();
    return *instance;
}

void SetMessageService(std::unique_ptr<I_MessageService> service)
{
    // Destroys the previous service, so a reference obtained earlier from MessageService() must
    // not be used afterwards.
    InstalledService() = std::move(service);
}

void ShowError(const AnsiString& text)
{
    MessageService().Show(text, TMsgIcon::Error, TMsgButtons::Ok);
}

void ShowInformation(const AnsiString& text)
{
    MessageService().Show(text, TMsgIcon::Information, TMsgButtons::Ok);
}

TMsgResult AskConfirmation(const AnsiString& text, TMsgButtons buttons)
{
    return MessageService().Show(text, TMsgIcon::Confirmation, buttons);
}

TMsgResult TRecordingMessageService::ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons)
{
    Shown.push_back({text, icon, buttons});
    if (Answers.empty())
        return FirstButton(buttons);
    // Copied before the erase shifts the queue: with Answers {No, Yes} the first box gets No, the
    // second Yes, the third its first button.
    const TMsgResult answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
}
