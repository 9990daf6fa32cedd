#pragma once
// The main window as the program builds it (every library's panels in their places), shown
// offscreen over settings of its own, with a design on a 2 x 5 paper: the fixture of the
// caption checks of the window and of the dialogs it opens.

#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "platform/TempConfigHome.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class QWidget;

class ProgramWindowFixture : public SheetFileTest {
public:
    // Runs the events a layout change posts: its requests pass up the tree one level a round.
    static void Settle();

protected:
    void SetUp() override;
    void TearDown() override;

    // A new design on a 2 x 5 paper, made without the paper dialog.
    void NewDesign();
    // Binds the current design to a CSV file of the Shift-JIS bytes.
    void BindCsv(const std::string& bytes);
    TDrawObject* Add(std::unique_ptr<TDrawObject> object);
    TDrawObject* AddRectangle();
    TDrawObject* AddLine();
    // Selects the object alone and refreshes the window.
    void Select(TDrawObject* object);
    void Trigger(const char* action);
    void Show(TMainTool tool);
    // Keeps a screenshot of root and expects every caption in it to fit.
    void Check(QWidget& root, const QString& name);
    // Every other page of the tab widgets, stacked widgets and page controls shown inside
    // area, nested ones too, shown in turn and checked as root; each goes back to the page it
    // showed.
    void CheckEveryPage(QWidget& root, QWidget& area, const QString& name);

    TempConfigHome config;
    QTemporaryDir csvFolder;
    std::unique_ptr<TLPMainForm> window;
};
