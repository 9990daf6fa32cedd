#include "app/WindowProcedure.h"

#include "app/MainControl.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"


#include <filesystem>

namespace {

constexpr int kWheelNotch = 120;

} // namespace

bool IsCommandLineSwitch(const std::string& parameter)
{
    return parameter.size() > 1 && parameter[0] == '-';
}

TCommandLineNames AbsoluteCommandLine(const TCommandLineNames& parameters, const std::string& workingFolder)
{
    TCommandLineNames names;
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string& parameter = parameters[i];
        if (parameter.empty())
            continue;  // names no file, and would end the block's list early
        const std::string absolute =
            workingFolder.empty() ? parameter : workingFolder + (workingFolder.back() == '/' ? "" : "/") + parameter;
        // A file whose name begins with "-" is a name, also in the place of the switch.
        std::error_code error;
        const bool switchFirst = names.empty() && IsCommandLineSwitch(parameter) &&
                                 !(!workingFolder.empty() && std::filesystem::exists(absolute, error));
        names.push_back(parameter[0] == '/' || switchFirst ? parameter : absolute);
    }
    return names;
}

void TWindowProcedure::ReceiveCommandLine(const TCommandLineMessage& message)
{
    TMainControl* owner = Owner();
    if (!owner)
        return;
    if (message.Sender == TCommandLineSender::RestoreOnly) {
        owner->RestoreMainWindow();
        return;
    }
    m_names = message.Names;
    m_atStartup = message.Sender != TCommandLineSender::SecondInstance;
    // A switch alone names nothing to open: the start dialog runs, and the window it leads to
    // must be there to keep the program running once the dialog has gone.
    if (m_atStartup)
        m_startsHidden = m_names.size() > 1 && IsCommandLineSwitch(m_names.front());
    m_queue.push_back({m_names, m_atStartup});
    owner->PostToMainWindow([this] { ProcessCommandLine(); });
}

void TWindowProcedure::ProcessCommandLine()
{
    TMainControl* owner = Owner();
    if (!owner)
        return;
    if (owner->IsModalDialogUp()) {
        owner->ActivateModalDialog();
        return;
    }
    // Taken off before it opens: a question while it opens may run the next step.
    while (!m_queue.empty() && !owner->IsModalDialogUp()) {
        const THandOver next = std::move(m_queue.front());
        m_queue.pop_front();
        OpenHandOver(next);
    }
    owner->SetMainWindowOpaque();
}

void TWindowProcedure::OpenHandOver(const THandOver& handOver)
{
    TMainControl* owner = Owner();
    try {
        // Names handed over by a later start show a window that was started hidden.
        if (!handOver.AtStartup)
            owner->RestoreMainWindow();
        owner->BringMainWindowToFront();
        OpenFiles(handOver.Names, handOver.AtStartup);
    } catch (const std::exception& e) {
        const auto* own = dynamic_cast<const Exception*>(&e);
        ShowError(own ? own->Message() : AnsiString(e.what()));
    }
}

void TWindowProcedure::RetryPendingCommandLine()
{
    if (HasPendingCommandLine() && Owner() && !Owner()->IsModalDialogUp())
        ProcessCommandLine();
}

void TWindowProcedure::OpenFiles(const TCommandLineNames& names, bool atStartup)
{
    TMainControl* owner = Owner();
    const size_t first = !names.empty() && IsCommandLineSwitch(names.front()) ? 1 : 0;
    if (names.size() > first) {
        for (size_t i = first; i < names.size(); ++i)
            owner->OpenSheetFile(NativePathToModel(names[i]));
        owner->UpdateMainWindow(0);
    } else if (atStartup && !StartWithoutFiles() && m_queue.empty()) {
        // Files handed over while the start dialog was up keep the window for them.
        owner->CloseMainWindow();
    }
}

bool TWindowProcedure::StartWithoutFiles()
{
    return true;
}

TPoint TWindowProcedure::MinimumTrackSize() const
{
    return {0, 0};
}

bool TWindowProcedure::HandleWheel(int angleDelta)
{
    m_wheelRest += angleDelta;
    const int notches = m_wheelRest / kWheelNotch;
    m_wheelRest -= notches * kWheelNotch;
    TMainControl* owner = Owner();
    if (notches == 0 || !owner)
        return true;
    // A turn away from the user (positive) scrolls up.
    const int32_t steps = -notches;
    switch (owner->GetEditorState()) {
    case TEditorState::OneFace:
        owner->ScrollCardEditor(steps);
        break;
    case TEditorState::WholeSheet:
        if (I_SheetEditor* editor = owner->GetSheetEditor())
            editor->ScrollLines(steps);
        break;
    case TEditorState::None:
        break;
    }
    return true;
}
