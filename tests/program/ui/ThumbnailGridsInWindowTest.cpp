// The thumbnail grids in the program's main window: the image grid and the shape grid give the
// one selected object its picture in one undoable step, follow the selection and the folder
// settings; the template tab's chooser puts a template's design or a background on the face.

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
#include "foundation/ui/MyColorComboBox.h"
#include "images/ui/ImageGridSelector.h"
#include "images/ui/TemplateWithBackImageSelector.h"
#include "platform/ModelPath.h"
#include "support/SystemNames.h"

#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace image_folder;

namespace {

// Sets the main window up with a new design and a folder of sample pictures. The tests choose
// files in the window's own grids and read the result from the face's objects and its count of
// undo steps.
class ThumbnailGridsInWindowTest : public ProgramWindowFixture {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        ASSERT_TRUE(pictures.isValid());
        // The folder must be filled before a grid is pointed at it. The metafile is added to the
        // sample pictures because the shape grid lists nothing else of them.
        WriteSampleFolder(pictures.path());
        WriteFile(Picture("star.emf"), fixtures::StarMetafile());
        NewDesign();
        ASSERT_NE(Face(), nullptr);
    }
    QString Picture(const char* name) const { return QDir(pictures.path()).filePath(QString::fromUtf8(name)); }
    // Looked up at each call, so it follows the editor's current card.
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
        // If the grid did not take the file, the helper returns here and no other picture is
        // applied by mistake.
        ASSERT_EQ(grid.GetSelectedFileName(), path);
        grid.ActivateCell();
    }
    TDrawIllust* AddImage(const TCoordRect& frame)
    {
        auto image = std::make_unique<TDrawIllust>();
        image->Frame() = frame;
        // The cast holds because Add returns the very object it was given.
        return static_cast<TDrawIllust*>(Add(std::move(image)));
    }
    void SelectAll(std::initializer_list<TDrawObject*> objects)
    {
        // The old selection is dropped first, so the list given is the whole selection, in its
        // order.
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
    // Adding the objects is preparation. Clearing the history makes Steps count from 0 what the
    // grid does.
    Face()->Performer().Clear();
    Show(TMainTool::Image);
    TImageGridSelector& grid = Grid("IllustSelector");
    grid.SetFolder(pictures.path());

    // The grid is enabled for two image objects as well, though choosing a file then changes
    // nothing. That is why the picture is chosen below with both still selected from the last row.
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
        // Checked right after the refresh without Settle, so the grid has to be switched within
        // UpdateMainWindow itself.
        EXPECT_EQ(grid.SelectorEnabled(), c.Enabled);
    }

    Choose(grid, Picture("b.jpg"));
    EXPECT_FALSE(first->Illust().HasIllust()) << "two selected: nothing";
    EXPECT_FALSE(second->Illust().HasIllust());
    EXPECT_EQ(Steps(), 0);

    SelectAll({first});
    Choose(grid, Picture("b.jpg"));
    ASSERT_TRUE(first->Illust().HasIllust());
    // The sample's width serves as its mark: still 64 after the broken file means the first
    // picture was kept, not cleared or replaced.
    EXPECT_EQ(first->Illust().GetIllust()->GetWidth(), 64);
    EXPECT_EQ(Steps(), 1);
    Choose(grid, Picture("broken.jpg"));
    EXPECT_EQ(first->Illust().GetIllust()->GetWidth(), 64) << "a file that is no picture changes nothing";
    EXPECT_EQ(Steps(), 1);
    // One Undo is enough to leave the object without a picture, as the broken file added no step.
    window->CardEditor()->Undo();
    EXPECT_FALSE(first->Illust().HasIllust());
    Check(*window, QStringLiteral("main-window-image-grid"));
}

TEST_F(ThumbnailGridsInWindowTest, TheShapeGridGivesTheRegisteredShapeItsPicture)
{
    // The object starts without a picture, so HasIllust after the choice can only come from the
    // grid.
    auto made = std::make_unique<TDrawAutoShape>();
    made->Frame() = TCoordRect(500, 500, 2500, 2500);
    auto* shape = static_cast<TDrawAutoShape*>(Add(std::move(made)));
    TDrawObject* rectangle = AddRectangle();
    Face()->Performer().Clear();
    Show(TMainTool::Shape);
    TImageGridSelector& grid = Grid("ShapeSelector");
    grid.SetFolder(pictures.path());
    EXPECT_EQ(grid.List().Count(), 1) << "only the metafile";

    // A rectangle has no picture to give, so the grid is off for it and on for the auto shape.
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

TEST_F(ThumbnailGridsInWindowTest, AChangedFolderSettingRePointsTheImageAndTemplateGrids)
{
    auto* state = static_cast<TV3SystemState*>(window->SystemState());
    // The hooks are called directly below, so the test stops here if the window has not set them.
    ASSERT_TRUE(state->Hooks().ImageLibraryFolderChanged);
    ASSERT_TRUE(state->Hooks().TemplateFolderChanged);
    state->Hooks().ImageLibraryFolderChanged(QStringToSjis(pictures.path()));
    EXPECT_EQ(Grid("IllustSelector").StartFolder(), pictures.path());
    // The four pictures of the sample folder and the metafile that SetUp adds.
    EXPECT_EQ(Grid("IllustSelector").List().Count(), 5);
    state->Hooks().TemplateFolderChanged(QStringToSjis(pictures.path()));
    EXPECT_EQ(Grid("TemplateSelector").StartFolder(), pictures.path());
}

// The settings keep a folder whose name Shift-JIS cannot spell as an escape: the image grid
// shows the folder itself.
TEST_F(ThumbnailGridsInWindowTest, AnImageLibraryOfAnyNameIsTheFolderShown)
{
    auto* state = static_cast<TV3SystemState*>(window->SystemState());
    for (const TSystemName& name : QtReachableNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        const QString folder = QDir(pictures.path()).filePath(name.Text());
        // Each name gets a folder of its own below pictures. The count of 4 is thus that folder's
        // alone, without the metafile in the folder above.
        ASSERT_TRUE(QDir().mkdir(folder));
        WriteSampleFolder(folder);
        // The hook takes the path in the model's encoding, and StartFolder must give back the very
        // folder it was made from.
        state->Hooks().ImageLibraryFolderChanged(PathToModel(folder));
        EXPECT_EQ(Grid("IllustSelector").StartFolder(), folder);
        EXPECT_EQ(Grid("IllustSelector").List().Count(), 4) << "the pictures of the folder";
    }
}

// Adds the template tab to the fixture: a folder with one good and one unreadable template, and
// the chooser pointed at it and at the sample pictures.
class TemplateChooserInWindowTest : public ThumbnailGridsInWindowTest {
protected:
    void SetUp() override
    {
        ThumbnailGridsInWindowTest::SetUp();
        Show(TMainTool::Template);
        chooser = window->findChild<TTemplateWithBackImageSelector*>();
        ASSERT_NE(chooser, nullptr);
        // A template twice as wide as the 86.4 x 42.3 mm face and about as high.
        std::unique_ptr<TFixedPaperType> paper = MakeGridPaper(1, 1);
        // 17280 is twice the face's 8640, so the template has to be halved to fit across. Its
        // height of 4232 then becomes 2116, which leaves room above and below.
        paper->LabelSize = TCoordPoint(17280, 4232);
        std::unique_ptr<TSheetObject> sheet = NewSheet(std::move(paper));
        TCardObject& face = *sheet->FrontCards().GetItem(0);
        auto band = std::make_unique<TDrawRectangle>();
        band->Frame() = TCoordRect(1000, 1000, 3000, 2000);
        face.AddObject(std::move(band));
        // A colour unlike the face's empty background, so the tests can see that the template
        // brings its background along with its objects.
        face.Background->SetColor(0x00FF00);
        ASSERT_TRUE(sheet->SaveToFile(QStringToSjis(Template("wide.PMD"))));
        WriteFile(Template("broken.PMD"), Text("no design"));
        chooser->TemplateSelector()->SetFolder(templates.path());
        chooser->BackgroundSelector()->SetFolder(pictures.path());
    }
    QString Template(const char* name) const { return QDir(templates.path()).filePath(QString::fromUtf8(name)); }
    // The objects' boxes in the order of the card's list. Comparing them tells a replaced design
    // from a kept one without holding pointers to objects that a replacement may remove.
    std::vector<TRect> Boxes() const
    {
        std::vector<TRect> boxes;
        for (const TDrawObject* object : Face()->Objects)
            boxes.push_back(object->GetCoordBox());
        return boxes;
    }

    QTemporaryDir templates;
    // The window owns the chooser, so the pointer is good only until TearDown destroys the window.
    TTemplateWithBackImageSelector* chooser = nullptr;
};

TEST_F(TemplateChooserInWindowTest, AnEmptyFaceTakesTheFittedTemplateWithoutAskingAndUndoGivesItBack)
{
    ASSERT_EQ(chooser->TemplateSelector()->List().Count(), 2);
    Check(*window, QStringLiteral("main-window-template-chooser"));
    Choose(*chooser->TemplateSelector(), Template("wide.PMD"));
    EXPECT_TRUE(messages->Shown.empty()) << "nothing to ask about on an empty face";
    // The band at (1000, 1000, 3000, 2000) halves to (500, 500, 1500, 1000). The halved template
    // is 2116 high on a face of 4230, so (4230 - 2116) / 2 = 1057 is added to top and bottom: 1557
    // and 2057.
    const std::vector<TRect> fitted = {TRect(500, 1557, 1500, 2057)};
    EXPECT_EQ(Boxes(), fitted) << "half the size, centred vertically";
    // In these tests Kind is 0 for no background, 1 for a colour and 2 for a picture.
    EXPECT_EQ(Face()->Background->Kind, 1);
    EXPECT_EQ(Face()->Background->Color, 0x00FF00);
    EXPECT_TRUE(chooser->ColorRadio()->isChecked()) << "the refresh shows the new background";
    EXPECT_TRUE(window->GetCurrentSheet()->IsModified());
    // The objects and the background change in one step, so the single Undo below takes back both.
    EXPECT_EQ(Steps(), 1);
    window->CardEditor()->Undo();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Face()->Background->Kind, 0);
    window->CardEditor()->Redo();
    EXPECT_EQ(Boxes(), fitted);
    EXPECT_EQ(Face()->Background->Kind, 1);
}

TEST_F(TemplateChooserInWindowTest, AFaceWithObjectsIsAskedFirstAndNoKeepsIt)
{
    AddRectangle();
    Face()->Performer().Clear();
    const std::vector<TRect> before = Boxes();
    // The recorder gives this answer in place of the user when the question comes up.
    messages->Answers = {TMsgResult::No};
    Choose(*chooser->TemplateSelector(), Template("wide.PMD"));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("このテンプレートのデザインに置き換えますか？"));
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ(Steps(), 0);

    messages->Answers = {TMsgResult::Yes};
    // The file is still selected after the No, so activating the cell again is enough to repeat
    // the question.
    chooser->TemplateSelector()->ActivateCell();
    EXPECT_EQ(Boxes(), std::vector<TRect>{TRect(500, 1557, 1500, 2057)});
    EXPECT_EQ(Steps(), 1);
    window->CardEditor()->Undo();
    EXPECT_EQ(Boxes(), before) << "undo gives back the objects";

    messages->Answers = {TMsgResult::Yes};
    Choose(*chooser->TemplateSelector(), Template("broken.PMD"));
    EXPECT_EQ(Boxes(), before) << "an unreadable template changes nothing";
    // One question for the No, one for the Yes and one for the broken file. A message about the
    // failure would have made it four.
    EXPECT_EQ(messages->Shown.size(), 3u) << "asked, and nothing more said";
}

TEST_F(TemplateChooserInWindowTest, TheBackgroundPageSetsNoneAColourOrAPictureEachAsOneStep)
{
    chooser->PageControl()->setCurrentIndex(1);
    Settle();
    // The radios start from the face's background, which is empty in a new design.
    EXPECT_TRUE(chooser->NoneRadio()->isChecked());
    EXPECT_FALSE(chooser->ColorCombo()->isEnabled());
    EXPECT_FALSE(chooser->BackgroundSelector()->SelectorEnabled()) << "only while the picture radio is checked";
    EXPECT_EQ(Steps(), 0) << "showing the page changes nothing";

    chooser->ColorRadio()->click();
    EXPECT_EQ(Face()->Background->Kind, 1);
    EXPECT_EQ(Face()->Background->Color, TColor(clWhite)) << "the combo's white";
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(chooser->ColorCombo()->isEnabled());

    // Choosing the picture radio only opens the grid. The step is made when a file is chosen, so
    // the count stays at 1.
    chooser->ImageRadio()->click();
    EXPECT_EQ(Steps(), 1) << "no picture chosen yet";
    EXPECT_TRUE(chooser->BackgroundSelector()->SelectorEnabled());
    Choose(*chooser->BackgroundSelector(), Picture("a.bmp"));
    EXPECT_EQ(Face()->Background->Kind, 2);
    ASSERT_NE(Face()->Background->Image, nullptr);
    EXPECT_EQ(Face()->Background->Image->GetWidth(), 40);
    EXPECT_EQ(Face()->Background->FitMode, 0);
    chooser->WholeButton()->click();
    EXPECT_EQ(Face()->Background->FitMode, 1);
    // The colour, the picture and the fit mode, one step each.
    EXPECT_EQ(Steps(), 3);
    Check(*window, QStringLiteral("main-window-background-chooser"));

    chooser->NoneRadio()->click();
    EXPECT_EQ(Face()->Background->Kind, 0);
    window->CardEditor()->Undo();
    EXPECT_EQ(Face()->Background->Kind, 2);
    // The radio and the button follow the undo with no refresh called here. The fit mode is still
    // 1, as only the last step was taken back.
    EXPECT_TRUE(chooser->ImageRadio()->isChecked());
    EXPECT_TRUE(chooser->WholeButton()->isChecked());
}

TEST_F(TemplateChooserInWindowTest, ShowingTheFacesBackgroundChangesNothing)
{
    // Set on the card directly, past the undo history, so a step counted below could only come
    // from the chooser writing back what it was shown.
    Face()->Background->SetColor(0x0000FF);
    window->UpdateMainWindow(0);
    Settle();
    EXPECT_TRUE(chooser->ColorRadio()->isChecked());
    EXPECT_EQ(chooser->ColorCombo()->Color(), TColor(0x0000FF));
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Face()->Background->Color, TColor(0x0000FF));
    // The same the other way: going back to no background must move the radio without its change
    // being taken for a user's click.
    Face()->Background->Clear();
    window->UpdateMainWindow(0);
    EXPECT_TRUE(chooser->NoneRadio()->isChecked());
    EXPECT_EQ(Steps(), 0);
}

} // namespace
