// The whole main window as the program builds it, offscreen: every tool tab shown in turn with
// its property panel filled, the merge tab's pages, the data grid and the print tab of a
// bound design, each checked for captions that do not fit, with a screenshot for a person.

#include "ProgramWindowFixture.h"

#include "editor/ui/CardEditor.h"
#include "foundation/ui/ExPageControl.h"

#include <QRadioButton>

namespace {

class MainWindowFitTest : public ProgramWindowFixture {
protected:
    // The window as it is, then every page of the tool tab's own tabs and notebooks.
    void CheckTab(const QString& step)
    {
        const QString name = QStringLiteral("main-window-") + step;
        Check(*window, name);
        CheckEveryPage(*window, *window->ObjPageControl(), name);
    }
};

TEST_F(MainWindowFitTest, EveryToolTabShowsItsCaptionsWhole)
{
    NewDesign();
    CheckTab(QStringLiteral("sheet"));
    Show(TMainTool::CardEdit);
    CheckTab(QStringLiteral("face"));
    Trigger("ActionChar");
    CheckTab(QStringLiteral("text"));
    Select(AddRectangle());
    Show(TMainTool::Shape);
    CheckTab(QStringLiteral("shape-rectangle"));
    Select(AddLine());
    CheckTab(QStringLiteral("shape-line"));
    Trigger("ActionImage");
    CheckTab(QStringLiteral("image"));
    Trigger("ActionNumbering");
    CheckTab(QStringLiteral("numbering"));
    window->findChild<QRadioButton*>(QStringLiteral("NB_DateTimeRadio"))->click();
    Settle();
    CheckTab(QStringLiteral("numbering-date"));
    Trigger("ActionBarcode");
    CheckTab(QStringLiteral("barcode"));
    Show(TMainTool::Template);
    CheckTab(QStringLiteral("template"));
}

TEST_F(MainWindowFitTest, TheMergeTabDataGridAndPrintTabOfABoundDesignShowTheirCaptionsWhole)
{
    NewDesign();
    BindCsv(Sjis("氏名,コード,写真\r\n山田,4901234567894,a.png\r\n佐藤,4901234567894,b.png\r\n"));
    Show(TMainTool::Putin);
    CheckTab(QStringLiteral("merge"));
    for (int tool : {8, 9, 13}) {
        RegisteredInsertTool(tool).InsertAtCentre(*window->CardEditor(), QStringLiteral("氏名"));
        window->UpdateMainWindow(0);
        Settle();
        CheckTab(QStringLiteral("merge-%1").arg(tool));
    }
    Show(TMainTool::Print);
    CheckTab(QStringLiteral("print"));
}

} // namespace
