// The thumbnail grids in the program's main window: the image grid and the shape grid give the
// one selected object its picture in one undoable step, follow the selection and the folder
// settings.

#include "ProgramWindowFixture.h"

#include "images/ImageFolderFixture.h"

#include "app/MainControl.h"
#include "app/ui/V3SystemState.h"
#include "document/CardObject.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustFixtures.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "images/ui/ImageGridSelector.h"


using namespace image_folder;

namespace {

class ThumbnailGridsInWindowTest : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        ASSERT_TRUE(pictures.isValid());
        WriteSampleFolder(pictures.path());
        WriteFile(Picture("star.emf"), fixtures::StarMetafile());
        NewDesign();
        ASSERT_NE(Face(), nullptr);
    }
    QString Picture(const char* name) const { return QDir(pictures.path()).filePath(QString::fromUtf8(name)); }
    TCardObject* Face() const { return window->CardEditor()->GetCard(); }
    int Steps() const { return Face()->Performer().GetCount(); }
    TImageGridSelector& Grid(const char* name) const
    {
        auto* grid = window->findChild<TImageGridSelector*>(QString::fromLatin1(name));
        EXPECT_NE(grid, nullptr) << name;
        return *grid;
    }
    // The user clicks the file in the grid.
    static void Choose(TImageGridSelector& grid, const QString& path)
    {
        grid.SelectFile(path);
        ASSERT_EQ(grid.GetSelectedFileName(), path);
        grid.ActivateCell();
    }
    TDrawIllust* AddImage(const TCoordRect& frame)
    {
        auto image = std::make_unique<TDrawIllust>();
        image->Frame() = frame;
        return static_cast<TDrawIllust*>(Add(std::move(image)));
    }
    void SelectAll(std::initializer_list<TDrawObject*> objects)
    {
        window->CardEditor()->ClearSelection();
        for (TDrawObject* object : objects)
            window->CardEditor()->AddSelection(object);
        window->UpdateMainWindow(0);
        Settle();
    }

    QTemporaryDir pictures;
};

TEST_F(ThumbnailGridsInWindowTest, TheImageGridGivesTheOneSelectedImageObjectItsPictureInOneStep)
{
    TDrawIllust* first = AddImage(TCoordRect(500, 500, 2500, 2000));
    TDrawIllust* second = AddImage(TCoordRect(500, 2500, 2500, 4000));
    TDrawObject* rectangle = AddRectangle();
    Face()->Performer().Clear();
    Show(TMainTool::Image);
    TImageGridSelector& grid = Grid("IllustSelector");
    grid.SetFolder(pictures.path());

    const struct {
        const char* Why;
        std::vector<TDrawObject*> Selected;
        bool Enabled;
    } enabling[] = {
        {"nothing selected", {}, false},
        {"a rectangle", {rectangle}, false},
        {"an image object", {first}, true},
        {"two image objects", {first, second}, true},
    };
    for (const auto& c : enabling) {
        SCOPED_TRACE(c.Why);
        window->CardEditor()->ClearSelection();
        for (TDrawObject* object : c.Selected)
            window->CardEditor()->AddSelection(object);
        window->UpdateMainWindow(0);
        EXPECT_EQ(grid.SelectorEnabled(), c.Enabled);
    }

    Choose(grid, Picture("b.jpg"));
    EXPECT_FALSE(first->Illust().HasIllust()) << "two selected: nothing";
    EXPECT_FALSE(second->Illust().HasIllust());
    EXPECT_EQ(Steps(), 0);

    SelectAll({first});
    Choose(grid, Picture("b.jpg"));
    ASSERT_TRUE(first->Illust().HasIllust());
    EXPECT_EQ(first->Illust().GetIllust()->GetWidth(), 64);
    EXPECT_EQ(Steps(), 1);
    Choose(grid, Picture("broken.jpg"));
    EXPECT_EQ(first->Illust().GetIllust()->GetWidth(), 64) << "a file that is no picture changes nothing";
    EXPECT_EQ(Steps(), 1);
    window->CardEditor()->Undo();
    EXPECT_FALSE(first->Illust().HasIllust());
    Check(*window, QStringLiteral("main-window-image-grid"));
}

TEST_F(ThumbnailGridsInWindowTest, TheShapeGridGivesTheRegisteredShapeItsPicture)
{
    auto made = std::make_unique<TDrawAutoShape>();
    made->Frame() = TCoordRect(500, 500, 2500, 2500);
    auto* shape = static_cast<TDrawAutoShape*>(Add(std::move(made)));
    TDrawObject* rectangle = AddRectangle();
    Face()->Performer().Clear();
    Show(TMainTool::Shape);
    TImageGridSelector& grid = Grid("ShapeSelector");
    grid.SetFolder(pictures.path());
    EXPECT_EQ(grid.List().Count(), 1) << "only the metafile";

    SelectAll({rectangle});
    EXPECT_FALSE(grid.SelectorEnabled());
    SelectAll({shape});
    EXPECT_TRUE(grid.SelectorEnabled());
    Choose(grid, Picture("star.emf"));
    ASSERT_TRUE(shape->Illust().HasIllust());
    EXPECT_EQ(Steps(), 1);
    window->CardEditor()->Undo();
    EXPECT_FALSE(shape->Illust().HasIllust());
}

TEST_F(ThumbnailGridsInWindowTest, AChangedFolderSettingRePointsTheImageGrid)
{
    auto* state = static_cast<TV3SystemState*>(window->SystemState());
    ASSERT_TRUE(state->Hooks().ImageLibraryFolderChanged);
    state->Hooks().ImageLibraryFolderChanged(QStringToSjis(pictures.path()));
    EXPECT_EQ(Grid("IllustSelector").StartFolder(), pictures.path());
    EXPECT_EQ(Grid("IllustSelector").List().Count(), 5);
}

} // namespace
