#pragma once
// The main window offscreen over a new design on a 2 x 5 grid paper, as ファイル → 新規作成
// makes it, with its messages recorded and a configuration home of its own.

#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto recording = std::make_unique<TRecordingMessageService>();
        messages = recording.get();
        SetMessageService(std::move(recording));
        window = std::make_unique<TLPMainForm>();
        DocumentDialogs().NewSheet = [] {
            std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
            sheet->NewType(MakeGridPaper(2, 5), {});
            return sheet;
        };
        window->Action(QStringLiteral("ActionNew"))->trigger();
        ASSERT_NE(Editor().GetCard(), nullptr);
    }
    void TearDown() override
    {
        SetModalHandler({});
        window.reset();
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }
    TCardEditor& Editor() const { return *window->CardEditor(); }
    int Steps() const { return Editor().GetCard()->Performer().GetCount(); }

    TempConfigHome config;
    std::unique_ptr<TLPMainForm> window;
    TRecordingMessageService* messages = nullptr;
};
