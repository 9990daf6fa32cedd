// The whole main window as the program builds it, offscreen: every tool tab shown in turn with
// its property panel filled, the merge tab's pages, the data grid and the print tab of a
// bound design, each checked for captions that do not fit, with a screenshot for a person.

#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ExPageControl.h"
#include "mergedata/PutinDatabase.h"
#include "mergefields/MergeBindingChange.h"
#include "platform/TempConfigHome.h"
#include "support/WidgetFitSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindowFitTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        window = std::make_unique<TLPMainForm>();
        window->show();
        window->SetMainWindowOpaque();
        Settle();
    }
    void TearDown() override
    {
        window.reset();
        DocumentDialogs() = {};
        AppEnviron.reset();
        SheetFileTest::TearDown();
    }
    // Layout requests pass up the tree one level an event round.
    static void Settle()
    {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }
    void NewDesign()
    {
        DocumentDialogs().NewSheet = [this] { return NewSheet(MakeGridPaper(2, 5)); };
        window->Action(QStringLiteral("ActionNew"))->trigger();
        Settle();
    }
    void BindCsv(const std::string& bytes)
    {
        QFile file(csvFolder.filePath(QStringLiteral("list.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        TMergeBindingCopy copy;
        copy.Kind = dkText;
        copy.Path = QStringToSjis(csvFolder.path());
        copy.Table = "list.csv";
        ASSERT_EQ(ApplyMergeBinding(*window->GetCurrentSheet(), copy), TApplyResult::Applied);
        window->UpdateMainWindow(0);
        Settle();
    }
    TDrawObject* Add(std::unique_ptr<TDrawObject> object)
    {
        TDrawObject* raw = object.get();
        window->CardEditor()->GetCard()->AddObject(std::move(object));
        return raw;
    }
    TDrawObject* AddRectangle()
    {
        auto rectangle = std::make_unique<TDrawRectangle>();
        rectangle->Frame() = TCoordRect(500, 500, 2500, 1500);
        return Add(std::move(rectangle));
    }
    TDrawObject* AddLine()
    {
        auto line = std::make_unique<TDrawLine>();
        line->Ends().Start = TCoordPoint(500, 2000);
        line->Ends().End = TCoordPoint(2500, 2500);
        line->Arrow().ArrowKind = TArrowKind::AtEnd;
        return Add(std::move(line));
    }
    void Select(TDrawObject* object)
    {
        window->CardEditor()->ClearSelection();
        window->CardEditor()->AddSelection(object);
        window->UpdateMainWindow(0);
        Settle();
    }
    void Show(TMainTool tool)
    {
        window->MainToolButton(tool)->click();
        Settle();
    }
    void Check(const QString& step)
    {
        SaveScreenshot(*window, QStringLiteral("main-window-") + step);
        EXPECT_TRUE(TextsFit(*window)) << step.toStdString();
    }

    // The tab widgets inside area that are shown and not inside another tab widget there.
    static QList<QTabWidget*> OuterTabWidgets(QWidget& area)
    {
        QList<QTabWidget*> outer;
        for (QTabWidget* tabs : area.findChildren<QTabWidget*>()) {
            QWidget* up = tabs->parentWidget();
            while (up != &area && !qobject_cast<QTabWidget*>(up))
                up = up->parentWidget();
            if (up == &area && tabs->isVisible())
                outer << tabs;
        }
        return outer;
    }
    // Every page of the tab widgets the tool tab shows, nested ones too, checked in turn.
    void CheckTabPages(QWidget& area, const QString& step)
    {
        for (QTabWidget* tabs : OuterTabWidgets(area)) {
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                const QString page = step + QLatin1Char('-') + tabs->tabText(i);
                if (i != shown) {
                    tabs->setCurrentIndex(i);
                    Settle();
                    Check(page);
                }
                CheckTabPages(*tabs->widget(i), page);
            }
            tabs->setCurrentIndex(shown);
            Settle();
        }
    }
    // The window as it is, then every page of the tool tab's own tabs.
    void CheckTab(const QString& step)
    {
        Check(step);
        CheckTabPages(*window->ObjPageControl(), step);
    }

    TempConfigHome config;
    QTemporaryDir csvFolder;
    std::unique_ptr<TLPMainForm> window;
};

TEST_F(MainWindowFitTest, EveryToolTabShowsItsCaptionsWhole)
{
    NewDesign();
    CheckTab(QStringLiteral("sheet"));
    Show(TMainTool::CardEdit);
    CheckTab(QStringLiteral("face"));
    window->Action(QStringLiteral("ActionChar"))->trigger();
    Settle();
    CheckTab(QStringLiteral("text"));
    Select(AddRectangle());
    Show(TMainTool::Shape);
    CheckTab(QStringLiteral("shape-rectangle"));
    Select(AddLine());
    CheckTab(QStringLiteral("shape-line"));
    window->Action(QStringLiteral("ActionImage"))->trigger();
    Settle();
    CheckTab(QStringLiteral("image"));
    window->Action(QStringLiteral("ActionNumbering"))->trigger();
    Settle();
    CheckTab(QStringLiteral("numbering"));
    window->findChild<QRadioButton*>(QStringLiteral("NB_DateTimeRadio"))->click();
    Settle();
    CheckTab(QStringLiteral("numbering-date"));
    window->Action(QStringLiteral("ActionBarcode"))->trigger();
    Settle();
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
