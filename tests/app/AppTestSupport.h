#pragma once
// What the shell's tests share: a main control whose window services are recorded instead of
// shown, editors that are only visible or not, the recording message service and a private
// home (settings, data, documents and runtime folders) for each test.

#include "app/MainControl.h"
#include "platform/MessageService.h"
#include "support/TempHome.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Lets the event loop run until the condition holds or the time is over; answers the condition.
inline bool ProcessEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class TFakeEditorView : public I_EditorView {
public:
    bool GetVisible() const override { return Visible; }
    void SetVisible(bool visible) override { Visible = visible; }
    bool Visible = false;
};

class TFakeSheetEditor : public I_SheetEditor {
public:
    bool GetVisible() const override { return Visible; }
    void SetVisible(bool visible) override { Visible = visible; }
    void Invalidate() override {}
    void ScrollLines(int32_t n) override { Scrolled.push_back(n); }
    int32_t GetZoom(int32_t defaultZoom) const override { return defaultZoom; }
    void SetZoom(int32_t) override {}
    void SetFocus() override {}
    TEditingUnit* GetEditingUnit() const override { return nullptr; }
    void SetEditingUnit(TEditingUnit*) override {}
    void Refresh() override {}

    bool Visible = false;
    std::vector<int32_t> Scrolled;
};

// The main window's part answered by a log of calls ("update", "close", "opaque", ...).
class TTestMainControl : public TMainControl {
public:
    TTestMainControl()
    {
        EditingUnit().SetCardEditor(&CardEditor);
        EditingUnit().SetSheetEditor(&SheetEditor);
    }
    ~TTestMainControl() override
    {
        EditingUnit().SetCardEditor(nullptr);
        EditingUnit().SetSheetEditor(nullptr);
    }

    void EnterCardEditorState() override { Calls.push_back("enter card"); }
    void EnterSheetEditorState() override { Calls.push_back("enter sheet"); }
    void UpdateMainWindow(int) override { Calls.push_back("update"); }
    void CurrentSheetChanged(TSheetObject* sheet) override { Calls.push_back(sheet ? "sheet changed" : "no sheet"); }
    void CloseMainWindow() override { Calls.push_back("close"); }
    void BringMainWindowToFront() override { Calls.push_back("front"); }
    void RestoreMainWindow() override { Calls.push_back("restore"); }
    void SetMainWindowOpaque() override { Calls.push_back("opaque"); }
    void SetMainWindowAlpha(int alpha) override { Alphas.push_back(alpha); }
    bool IsModalDialogUp() const override { return ModalUp; }
    void ActivateModalDialog() override { Calls.push_back("activate modal"); }
    void PostToMainWindow(std::function<void()> step) override { Posted.push_back(std::move(step)); }
    void AcceptFileDrops() override { Calls.push_back("accept drops"); }
    void FocusCardEditorKeepingScroll() override { Calls.push_back("focus card"); }
    void ScrollCardEditor(int32_t steps) override { CardScrolled.push_back(steps); }
    void StoreWindowPlacement() override { Calls.push_back("store placement"); }
    bool InsertImageFile(const AnsiString& path, const TPoint&) override
    {
        Inserted.push_back(path);
        return InsertAnswer;
    }
    bool InsertOleFile(const AnsiString& path, const TPoint&) override
    {
        OleInserted.push_back(path);
        return OleInsertAnswer;
    }

    // Runs the posted steps in order, also those posted meanwhile; answers how many ran.
    int RunPosted()
    {
        int ran = 0;
        while (!Posted.empty()) {
            auto step = std::move(Posted.front());
            Posted.pop_front();
            step();
            ++ran;
        }
        return ran;
    }
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(Calls.begin(), Calls.end(), call));
    }

    TFakeEditorView CardEditor;
    TFakeSheetEditor SheetEditor;
    std::vector<std::string> Calls;
    std::deque<std::function<void()>> Posted;
    std::vector<int32_t> CardScrolled;
    std::vector<int> Alphas;
    std::vector<AnsiString> Inserted;
    bool ModalUp = false;
    bool InsertAnswer = false;
    std::vector<AnsiString> OleInserted;
    bool OleInsertAnswer = false;
};

// An open-document list that records what it was asked to open instead of opening it.
class TRecordingOpenSheetList : public TOpenSheetList {
public:
    bool OpenOneFile(const AnsiString& path) override
    {
        Opened.push_back(path);
        if (ThrowOnOpen)
            throw Exception(AnsiString("broken"));
        return true;
    }
    std::vector<AnsiString> Opened;
    bool ThrowOnOpen = false;
};

// Installs a recording message service for the test's life.
class TRecordedMessages {
public:
    TRecordedMessages()
    {
        auto service = std::make_unique<TRecordingMessageService>();
        m_service = service.get();
        SetMessageService(std::move(service));
    }
    ~TRecordedMessages() { SetMessageService(nullptr); }
    TRecordedMessages(const TRecordedMessages&) = delete;
    TRecordedMessages& operator=(const TRecordedMessages&) = delete;

    TRecordingMessageService& Service() const { return *m_service; }
    // The texts shown so far, as UTF-8.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : m_service->Shown)
            texts.push_back(SjisToUtf8(shown.Text));
        return texts;
    }

private:
    TRecordingMessageService* m_service;
};
