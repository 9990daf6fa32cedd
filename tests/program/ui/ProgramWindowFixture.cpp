/*
 * Drives the program's real main window for UI tests. SetUp builds and shows the window, the
 * helpers act on it through its actions, tool buttons and card editor, and most of them end in
 * Settle so that a test sees the layout that resulted. The page walk wraps three kinds of page
 * container in one TPages, finds the outermost ones in an area and recurses into their pages.
 * Helpers that reach the current card or sheet need a design, which NewDesign makes by answering
 * the paper dialog's hook.
 */
#include "ProgramWindowFixture.h"

#include "document/line/DrawLine.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "mergedata/PutinDatabase.h"
#include "mergefields/MergeBindingChange.h"
#include "support/WidgetFitSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The pages of a tab widget, of a stacked widget of its own (not the one inside a tab
// widget) or of the program's page control.
struct TPages {
    int Count;
    // A snapshot taken by PagesOf. Turn does not change it, so it still names the page to go back
    // to after a walk.
    int Current;
    // The functions hold a bare pointer to the widget, so a TPages must not outlive it.
    std::function<void(int)> Turn;
    std::function<QWidget*(int)> Page;
    std::function<QString(int)> Name;
};

std::optional<TPages> PagesOf(QWidget& w)
{
    if (auto* tabs = qobject_cast<QTabWidget*>(&w))
        return TPages{tabs->count(), tabs->currentIndex(), [tabs](int i) { tabs->setCurrentIndex(i); },
                      [tabs](int i) { return tabs->widget(i); }, [tabs](int i) { return tabs->tabText(i); }};
    if (auto* control = qobject_cast<TExPageControl*>(&w)) {
        int current = 0;
        // The control gives its active page as a pointer, so the index is found by comparison:
        // with the third page active the loop stops at 2.
        while (current < control->PageCount() && control->GetPage(current) != control->ActivePage())
            ++current;
        return TPages{control->PageCount(), current, [control](int i) { control->SetActivePage(control->GetPage(i)); },
                      [control](int i) { return control->GetPage(i); },
                      [control](int i) { return control->objectName() + QString::number(i); }};
    }
    auto* stack = qobject_cast<QStackedWidget*>(&w);
    // A QTabWidget keeps its pages in a QStackedWidget of its own. Taking that one too would list
    // the same pages twice.
    if (!stack || qobject_cast<QTabWidget*>(stack->parentWidget()))
        return std::nullopt;
    return TPages{stack->count(), stack->currentIndex(), [stack](int i) { stack->setCurrentIndex(i); },
                  [stack](int i) { return stack->widget(i); },
                  [stack](int i) { return stack->objectName() + QString::number(i); }};
}

// The page containers shown inside area and not inside another one there.
std::vector<TPages> OuterPages(QWidget& area)
{
    std::vector<TPages> outer;
    for (QWidget* w : area.findChildren<QWidget*>()) {
        std::optional<TPages> pages = PagesOf(*w);
        if (!pages || !w->isVisible())
            continue;
        QWidget* up = w->parentWidget();
        // The walk ends at area at the latest, since w is a descendant of it. A stack on a tab
        // page climbs to the tab widget and stops there, so it is not an outer one. Area is
        // compared first and may be a container itself.
        while (up != &area && !PagesOf(*up))
            up = up->parentWidget();
        if (up == &area)
            outer.push_back(*pages);
    }
    return outer;
}

} // namespace

void ProgramWindowFixture::SetUp()
{
    SheetFileTest::SetUp();
    window = std::make_unique<TLPMainForm>();
    window->show();
    window->SetMainWindowOpaque();
    Settle();
}

void ProgramWindowFixture::TearDown()
{
    // The window goes while AppEnviron still exists. The dialog hooks go next, as NewDesign's
    // captures this fixture.
    window.reset();
    DocumentDialogs() = {};
    AppEnviron.reset();
    SheetFileTest::TearDown();
}

void ProgramWindowFixture::Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

void ProgramWindowFixture::NewDesign()
{
    // The hook stays set until TearDown or until a test replaces it.
    DocumentDialogs().NewSheet = [this] { return NewSheet(MakeGridPaper(2, 5)); };
    Trigger("ActionNew");
}

void ProgramWindowFixture::BindCsv(const std::string& bytes)
{
    // The name is fixed and WriteOnly truncates, so a second call replaces the first list.
    QFile file(csvFolder.filePath(QStringLiteral("list.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    TMergeBindingCopy copy;
    copy.Kind = dkText;
    // Path is the folder and Table the file in it.
    copy.Path = QStringToSjis(csvFolder.path());
    copy.Table = "list.csv";
    ASSERT_EQ(ApplyMergeBinding(*window->GetCurrentSheet(), copy), TApplyResult::Applied);
    window->UpdateMainWindow(0);
    Settle();
}

TDrawObject* ProgramWindowFixture::Add(std::unique_ptr<TDrawObject> object)
{
    // Taken before the move empties the pointer. The card owns the object from then on.
    TDrawObject* raw = object.get();
    window->CardEditor()->GetCard()->AddObject(std::move(object));
    return raw;
}

TDrawObject* ProgramWindowFixture::AddRectangle()
{
    auto rectangle = std::make_unique<TDrawRectangle>();
    rectangle->Frame() = TCoordRect(500, 500, 2500, 1500);
    return Add(std::move(rectangle));
}

TDrawObject* ProgramWindowFixture::AddLine()
{
    auto line = std::make_unique<TDrawLine>();
    line->Ends().Start = TCoordPoint(500, 2000);
    line->Ends().End = TCoordPoint(2500, 2500);
    line->Arrow().ArrowKind = TArrowKind::AtEnd;
    return Add(std::move(line));
}

void ProgramWindowFixture::Select(TDrawObject* object)
{
    window->CardEditor()->ClearSelection();
    window->CardEditor()->AddSelection(object);
    window->UpdateMainWindow(0);
    Settle();
}

void ProgramWindowFixture::Trigger(const char* action)
{
    window->Action(QString::fromLatin1(action))->trigger();
    Settle();
}

void ProgramWindowFixture::Show(TMainTool tool)
{
    window->MainToolButton(tool)->click();
    Settle();
}

void ProgramWindowFixture::Check(QWidget& root, const QString& name)
{
    SaveScreenshot(root, name);
    EXPECT_TRUE(TextsFit(root)) << name.toStdString();
}

void ProgramWindowFixture::CheckEveryPage(QWidget& root, QWidget& area, const QString& name)
{
    for (const TPages& pages : OuterPages(area)) {
        for (int i = 0; i < pages.Count; ++i) {
            // Names grow with the depth: page "B" inside page "A" of "main" gives "main-A-B".
            const QString page = name + QLatin1Char('-') + pages.Name(i);
            if (i != pages.Current) {
                pages.Turn(i);
                Settle();
                Check(root, page);
            }
            CheckEveryPage(root, *pages.Page(i), page);
        }
        // Put back before the next container's turn, so that one is checked with this one as it
        // was.
        pages.Turn(pages.Current);
        Settle();
    }
}
