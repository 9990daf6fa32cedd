// Dragging one control onto another inside the program: the threshold, the targets asked on
// entering, moving and leaving, the drop onto the last one that said yes, and what cancels.

#include "platform/ui/ControlDragManager.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <string>

namespace {

// Takes drops while Accepts holds, logging what it is asked.
class TTarget : public QWidget, public I_ControlDropTarget {
public:
    // The log is held by reference and shared by both targets, so it gives the order of calls
    // across them; it must outlive the widgets.
    TTarget(QWidget* parent, std::string name, std::string& log) : QWidget(parent), m_name(std::move(name)), m_log(log)
    {
    }
    bool Accepts = true;

    // Writes the name with + for entering, ~ for moving and - for leaving. The answer is Accepts
    // in all three states.
    bool ControlDragOver(QWidget*, const QPoint&, TDragState state) override
    {
        m_log += m_name + (state == TDragState::Enter ? "+" : state == TDragState::Leave ? "-" : "~") + " ";
        return Accepts;
    }
    void ControlDragDrop(QWidget* source, const QPoint& pos) override
    {
        // Only x is logged, in the target's own coordinates.
        m_log += m_name + "!" + source->objectName().toStdString() + "@" + std::to_string(pos.x()) + " ";
    }

private:
    std::string m_name;
    std::string& m_log;
};

class ControlDragManagerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The source covers x 0 to 99, a 150 to 249 and b 300 to 399; the gaps between them belong
        // to no target. The window is the parent of all three and frees them.
        window.resize(400, 100);
        source = new QWidget(&window);
        source->setObjectName("src");
        source->setGeometry(0, 0, 100, 100);
        a = new TTarget(&window, "a", log);
        a->setGeometry(150, 0, 100, 100);
        b = new TTarget(&window, "b", log);
        b->setGeometry(300, 0, 100, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The manager is one instance for the whole process, so a drag left over by a failed test
    // would reach into the next one and point at widgets already freed.
    void TearDown() override { Drags().CancelDrag(); }

    static TControlDragManager& Drags() { return TControlDragManager::Instance(); }

    // Sends the press and then starts the drag by hand, with a threshold of 5 pixels. Until that
    // is passed the drag is only pending.
    void Press(const QPoint& at = {50, 50})
    {
        QTest::mousePress(source, Qt::LeftButton, {}, at);
        Drags().BeginDrag(source, source->mapToGlobal(at), Qt::LeftButton, 5);
    }
    // The pointer over a window point, the press's button still held.
    void MoveTo(const QPoint& windowPoint) { QTest::mouseMove(source, source->mapFrom(&window, windowPoint)); }
    void ReleaseAt(const QPoint& windowPoint)
    {
        // The release goes to the source wherever the pointer is, as the pressed widget keeps the
        // mouse; hence the mapping from window to source coordinates.
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFrom(&window, windowPoint));
    }

    QWidget window;
    QWidget* source = nullptr;
    TTarget* a = nullptr;
    TTarget* b = nullptr;
    std::string log;
};

} // namespace

TEST_F(ControlDragManagerTest, DropsOntoTheLastTargetThatSaidYes)
{
    Press();
    // 3 pixels from the press at 50, under the 5 needed.
    MoveTo({53, 50});
    EXPECT_FALSE(Drags().IsDragging()) << "below the threshold it is a click";
    MoveTo({170, 50});
    EXPECT_TRUE(Drags().IsDragging());
    EXPECT_EQ(Drags().Target(), a);
    EXPECT_TRUE(Drags().Accepted());
    MoveTo({180, 50});
    MoveTo({320, 50});
    EXPECT_EQ(Drags().Target(), b);
    ReleaseAt({330, 50});
    // The moves to 170, 180 and 320 give a+, then a~, then a- b+. The release asks b once more
    // (b~), tells it the drag leaves (b-) and only then drops, at 330 - 300 = 30.
    EXPECT_EQ(log, "a+ a~ a- b+ b~ b- b!src@30 ");
    EXPECT_FALSE(Drags().IsPending());
}

TEST_F(ControlDragManagerTest, ARefusingTargetOrNoTargetDropsNothing)
{
    b->Accepts = false;
    Press();
    MoveTo({320, 50});
    EXPECT_FALSE(Drags().Accepted());
    ReleaseAt({320, 50});
    EXPECT_EQ(log, "b+ b~ b- ") << "refused: no drop";
    log.clear();
    Press();
    // x 120 lies in the gap between the source and a. The drag has begun but has no target.
    MoveTo({120, 50});
    EXPECT_EQ(Drags().Target(), nullptr);
    ReleaseAt({120, 50});
    EXPECT_EQ(log, "") << "between the targets: nobody asked";
}

TEST_F(ControlDragManagerTest, ReleaseBeforeTheThresholdIsAClick)
{
    Press();
    ReleaseAt({52, 50});
    EXPECT_FALSE(Drags().IsPending());
    EXPECT_EQ(log, "");
}

TEST_F(ControlDragManagerTest, EscapeAnotherButtonOrALostSourceCancel)
{
    struct Row {
        const char* why;
        std::function<void(ControlDragManagerTest&)> cancel;
    };
    const Row rows[] = {
        {"Escape", [](ControlDragManagerTest& t) { QTest::keyClick(t.source, Qt::Key_Escape); }},
        {"a second button", [](ControlDragManagerTest& t) { QTest::mousePress(t.a, Qt::RightButton, {}, {10, 10}); }},
        {"the source freed", [](ControlDragManagerTest& t) {
             delete t.source;
             t.source = nullptr;
             // The manager gets an event after the source is gone, and must notice the loss
             // without touching the freed widget.
             QTest::mouseMove(t.a, {30, 30});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A row may have freed the source, and the next one needs a new one. It must be shown
        // explicitly, because a child added to a visible window starts hidden.
        if (!source) {
            source = new QWidget(&window);
            source->setGeometry(0, 0, 100, 100);
            source->show();
        }
        log.clear();
        Press();
        MoveTo({170, 50});
        ASSERT_TRUE(Drags().IsDragging());
        row.cancel(*this);
        EXPECT_FALSE(Drags().IsPending());
        // Compares the first six characters only: the leave must follow the enter directly, and
        // later entries are left open.
        EXPECT_EQ(log.substr(0, 6), "a+ a- ") << "the target hears the drag leave";
    }
}
