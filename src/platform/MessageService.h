#pragma once
// Every message box of the program goes through one service, so that model code never
// opens a dialog itself and tests can read the texts and give the answers.

#include "platform/AnsiString.h"

#include <memory>
#include <vector>

enum class TMsgIcon { None, Information, Warning, Error, Confirmation };
// YesNoCancelAll adds "No to all" and "Yes to all" for questions asked of several files.
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesCancel, YesNoCancelAll };
enum class TMsgResult { Ok, Cancel, Yes, No, NoToAll, YesToAll };

class I_MessageService {
public:
    virtual ~I_MessageService() = default;
    // text: Shift-JIS; "\r" separates lines as in the program's own texts. While the program
    // only draws (ShowingOnly.h) no box opens: the safe button answers (Cancel, No, OK).
    TMsgResult Show(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons);

protected:
    virtual TMsgResult ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons) = 0;
};

I_MessageService& MessageService();
// Installs another service (nullptr: back to the default). Without a widget service
// installed, the default logs the text and answers the first button.
void SetMessageService(std::unique_ptr<I_MessageService> service);

// Shorthands for the common boxes.
void ShowError(const AnsiString& text);
void ShowInformation(const AnsiString& text);
TMsgResult AskConfirmation(const AnsiString& text, TMsgButtons buttons);

// A service for tests: records every box and answers from a queue (the first button once
// the queue is empty).
class TRecordingMessageService : public I_MessageService {
public:
    struct TShown {
        AnsiString Text;
        TMsgIcon Icon;
        TMsgButtons Buttons;
    };

    std::vector<TShown> Shown;
    std::vector<TMsgResult> Answers;

protected:
    TMsgResult ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons) override;
};
