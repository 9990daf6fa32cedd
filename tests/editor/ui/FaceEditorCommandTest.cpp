// The face editor's editing commands and context menu on the design of the fixture (face
// order R1, R2, R3 locked, text, line, R1 frontmost): the enabled tests for the selection
// cases, the refusals that change nothing, centring, the clipboard in face order, cut and
// paste as undoable steps, the menu's tables and its enabling at popup, the delete key, and
// foreign data dropped onto the editor through the real transfer manager.

#include "FaceEditorFixture.h"

#include "document/DrawGroup.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/ole/DrawOleObject.h"
#include "document/ole/OleFixtures.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ObjectTransferManager.h"
#include "editor/SendMimeData.h"
#include "editor/ui/CardEdCommands.h"
#include "editor/ui/CardEdContextMenu.h"
#include "platform/MessageService.h"
#include "support/FacePicture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Adds to the face fixture a message service that records instead of showing, an empty clipboard
// and the editor's context menu. Tests read the outcome from the face's objects, the number of
// undo steps and the recorded messages.
class CommandTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        auto service = std::make_unique<TRecordingMessageService>();
        // The service is owned by the global slot after the next line. This plain pointer is good
        // only until TearDown sets the slot to null.
        Messages = service.get();
        SetMessageService(std::move(service));
        // The clipboard belongs to the whole process, so contents left by another test would make
        // CanPaste answer true.
        QGuiApplication::clipboard()->clear();
        InstallEditingModules(*Editor);
        // The menu is fetched after the editing modules are installed on the editor. The cast is
        // unchecked and relies on the popup menu being of this type.
        Menu = static_cast<TCardEdContextMenu*>(Editor->EdPopupMenu());
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        SetMessageService(nullptr);
        FaceEditorTest::TearDown();
    }
    // "12T" selects R1, R2 and the text, in that order.
    void Select(const std::string& names)
    {
        // AddSelection adds to what is already selected, so the old selection has to go first. An
        // empty string therefore selects nothing.
        Editor->ClearSelection();
        // A character other than T, L, 1 and 2 selects R3, so a mistyped name does not fail here.
        // The cast gives the branches one common pointer type.
        for (char c : names)
            Editor->AddSelection(c == 'T' ? Text : c == 'L' ? static_cast<TDrawObject*>(Line)
                                 : c == '1' ? R1 : c == '2' ? R2 : R3);
    }
    // Messages are kept in Shift-JIS and the expected texts here are UTF-8. at() throws when fewer
    // messages were shown than the test expects.
    std::string ShownText(size_t i) const { return SjisToUtf8(Messages->Shown.at(i).Text); }

    TRecordingMessageService* Messages = nullptr;
    TCardEdContextMenu* Menu = nullptr;
};

// One selection and the answers expected for it, as a string of twelve digits, so that a failure
// prints the whole pattern at once.
struct EnabledCase {
    const char* selection;
    // Cut, copy, up, must up, down, must down, lock, unlock, arrange, centring, grouping,
    // ungrouping: 1 enabled.
    const char* enabled;
};

// Moving up is refused as soon as the frontmost object is in the selection, and moving down as
// soon as the backmost is, so "1L" allows neither. A locked object may still be cut, copied,
// restacked and grouped, but one in the selection rules out arranging and centring. With "123"
// both locking and unlocking are enabled, since the selection holds objects of both kinds.
TEST_F(CommandTest, EveryTestAnswersForTheSelection)
{
    const EnabledCase cases[] = {
        {"", "000000000000"},
        {"1", "110011100100"},
        {"2", "111111100100"},
        {"L", "111100100100"},
        {"12", "110011101110"},
        {"1L", "110000101110"},
        {"3", "111111010000"},
        {"123", "110011110010"},
        {"2T", "111111101110"},
    };
    // The digits are gathered in the order the struct lists them. Pasting is checked apart,
    // because it depends on the clipboard, which stays empty here, and not on the selection.
    for (const EnabledCase& c : cases) {
        Select(c.selection);
        const bool answers[] = {Editor->CanCut(),          Editor->CanCopy(),   Editor->CanUpObject(),
                                Editor->CanMustUpObject(), Editor->CanDownObject(), Editor->CanMustDownObject(),
                                Editor->CanLock(),         Editor->CanUnlock(), Editor->CanArrange(),
                                Editor->CanCentering(),    Editor->CanGrouping(), Editor->CanUnGrouping()};
        std::string got;
        for (bool b : answers)
            got += b ? '1' : '0';
        EXPECT_EQ(got, c.enabled) << "selection " << c.selection;
        EXPECT_FALSE(Editor->CanPaste());
    }
}

// Ungrouping needs exactly one selected object, and that one a group. Adding the text to the
// selection is enough to disable it.
TEST_F(CommandTest, UngroupingOnlyForOneSelectedGroup)
{
    TDrawObjList pair;
    pair.Add(R1);
    pair.Add(R2);
    Face->GroupObjects(pair);
    // The new group is expected at the front of the face, index 0. The assertion stops the test
    // before a null group could be selected.
    auto* group = dynamic_cast<TDrawGroup*>(Face->Objects[0]);
    ASSERT_NE(group, nullptr);
    Editor->ClearSelection();
    Editor->AddSelection(group);
    EXPECT_TRUE(Editor->CanUnGrouping());
    Editor->AddSelection(Text);
    EXPECT_FALSE(Editor->CanUnGrouping());
    Editor->ClearSelection();
    Editor->AddSelection(group);
    Editor->UnGrouping();
    // Grouping two of the five objects left four, and ungrouping brings back five. Contains
    // compares pointers, so the very same R1 and R2 return, not copies.
    EXPECT_EQ(Face->Objects.Count(), 5);
    EXPECT_TRUE(Face->Objects.Contains(R1) && Face->Objects.Contains(R2));
}

// A command called on a selection it cannot handle, with the text it is expected to raise.
struct RefusalCase {
    const char* selection;
    std::function<void(TCardEditor&)> command;
    const char* message;
};

TEST_F(CommandTest, CommandsThatDoNotFitTheSelectionRaiseAndChangeNothing)
{
    // Some commands report under a shared name: the two "must" moves use the plain move's name,
    // ShiftLeft reports as Arrange and VerCenter as Centering. Grouping refuses a single object.
    // Ungrouping refuses an empty selection, two objects, and one object that is no group.
    const RefusalCase cases[] = {
        {"", [](TCardEditor& e) { e.Cut(); }, "TCardEditor.SendToClipBoard"},
        {"", [](TCardEditor& e) { e.Copy(); }, "TCardEditor.SendToClipBoard"},
        {"", [](TCardEditor& e) { e.Clear(); }, "TCardEditor.Clear"},
        {"", [](TCardEditor& e) { e.UpObject(); }, "TCardEditor.UpObject"},
        {"", [](TCardEditor& e) { e.MustUpObject(); }, "TCardEditor.UpObject"},
        {"", [](TCardEditor& e) { e.DownObject(); }, "TCardEditor.DownObject"},
        {"", [](TCardEditor& e) { e.MustDownObject(); }, "TCardEditor.DownObject"},
        {"", [](TCardEditor& e) { e.Lock(); }, "TCardEditor.Lock"},
        {"", [](TCardEditor& e) { e.Unlock(); }, "TCardEditor.Unlock"},
        {"", [](TCardEditor& e) { e.ShiftLeft(); }, "TCardEditor.Arrange"},
        {"", [](TCardEditor& e) { e.VerCenter(); }, "TCardEditor.Centering"},
        {"1", [](TCardEditor& e) { e.Grouping(); }, "TCardEditor.Grouping"},
        {"", [](TCardEditor& e) { e.UnGrouping(); }, "TCardEditor.UnGrouping"},
        {"12", [](TCardEditor& e) { e.UnGrouping(); }, "TCardEditor.UnGrouping"},
        {"1", [](TCardEditor& e) { e.UnGrouping(); }, "TCardEditor.UnGrouping"},
    };
    for (const RefusalCase& c : cases) {
        Select(c.selection);
        EXPECT_EQ(Utf8MessageOf([&] { c.command(*Editor); }), c.message) << c.message << " on " << c.selection;
        // No step and an unchanged count show that the refusal comes before the face is touched.
        // The steps are never cleared in the loop, so one made by an earlier case would fail the
        // later ones too.
        EXPECT_EQ(Steps(), 0) << c.message;
        EXPECT_EQ(Face->Objects.Count(), 5) << c.message;
    }
    // Checked once after the loop, as the refused Cut and Copy must not have left anything on the
    // clipboard either.
    EXPECT_EQ(ObjectTransferManager().LiveClipboardData(), nullptr);
}

// With flags 2 the box moves only sideways, with 1 only up or down, and with 3 both ways. The
// offset is the expected shift of the whole box, whose size stays the same.
struct CentringCase {
    TRect frame;
    int flags;
    TPoint moved;
};

// The first box runs from 100 to 301, so its shift is (8640 - 100 - 301) / 2 = 4119.5, cut to
// 4119. Halving the face and the box separately would give 4320 - 200 = 4120, so the rows pin down
// where the truncation happens.
TEST_F(CommandTest, CentringPutsTheBoxsCentreOnTheFacesCentre)
{
    // The face is 8640 x 4240; division truncates.
    const CentringCase cases[] = {
        {{100, 100, 301, 300}, 2, {4119, 0}},
        {{100, 100, 301, 300}, 1, {0, 1920}},
        {{100, 100, 301, 300}, 3, {4119, 1920}},
        {{1000, 400, 1200, 500}, 3, {3220, 1670}},
    };
    for (const CentringCase& c : cases) {
        TDrawRectangle* r = AddRectangle("C", c.frame);
        // Drops the steps recorded so far, so that the count below covers the centring alone. The
        // rectangles of earlier cases stay on the face.
        Face->Performer().Clear();
        Select("");
        Editor->AddSelection(r);
        Editor->Centering(c.flags);
        EXPECT_EQ(r->GetCoordBox(), (TRect{c.frame.Left + c.moved.X, c.frame.Top + c.moved.Y,
                                           c.frame.Right + c.moved.X, c.frame.Bottom + c.moved.Y}))
            << c.flags;
        EXPECT_EQ(Steps(), 1);
    }
}

// R2 starts at index 1, goes to the front at 0 and then to the back at 4. Locking two objects
// counts as one step, which makes three in all, and the single undo takes back the lock.
TEST_F(CommandTest, StackingAndLockingAreOneStepEach)
{
    Select("2");
    Editor->UpObject();
    EXPECT_EQ(Face->Objects.IndexOf(R2), 0);
    Editor->MustDownObject();
    EXPECT_EQ(Face->Objects.IndexOf(R2), 4);
    Select("12");
    Editor->Lock();
    EXPECT_TRUE(R1->Flags().Locked && R2->Flags().Locked);
    EXPECT_EQ(Steps(), 3);
    Editor->Undo();
    EXPECT_FALSE(R1->Flags().Locked);
}

// The text is selected before R2, yet R2 comes first on the clipboard because it lies further
// forward on the face.
TEST_F(CommandTest, TheClipboardGetsTheSelectionInFaceOrder)
{
    Select("T2");
    Editor->Copy();
    const TSendMimeData* copied = ObjectTransferManager().LiveClipboardData();
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->Objects().Count(), 2);
    EXPECT_EQ(copied->Objects()[0]->GetCoordBox(), R2->GetCoordBox());
    // An equal box but another address means that the clipboard holds a copy, which later changes
    // to R2 cannot reach.
    EXPECT_NE(copied->Objects()[0], R2);
    EXPECT_NE(dynamic_cast<TDrawCharacter*>(copied->Objects()[1]), nullptr);
    EXPECT_TRUE(Editor->CanPaste());
    // Copying leaves the face as it is, so it must not add something to undo.
    EXPECT_EQ(Steps(), 0);
}

// Cutting and pasting are separate steps, so two undos are needed to get R1 itself back. The
// pasted object is a new one at the front with R1's width of 1600.
TEST_F(CommandTest, CutThenPasteBringsTheObjectBackInTheMiddleOfTheView)
{
    Select("1");
    Editor->Cut();
    EXPECT_FALSE(Face->Objects.Contains(R1));
    EXPECT_EQ(Steps(), 1);
    Editor->Paste();
    ASSERT_EQ(Face->Objects.Count(), 5);
    EXPECT_EQ(Steps(), 2);
    const TRect pasted = Face->Objects[0]->GetCoordBox();
    EXPECT_EQ(pasted.Right - pasted.Left, 1600);
    const QWidget* viewport = Editor->ScrollBox()->viewport();
    // The viewport's centre is mapped into the editor's coordinates, as the editor is scrolled
    // inside it. One pixel of difference is allowed for rounding between face units and pixels.
    const QPoint centre = Editor->mapFrom(viewport, QPoint(viewport->width() / 2, viewport->height() / 2));
    const QPoint middle = Middle(Face->Objects[0]);
    EXPECT_LE(std::abs(middle.x() - centre.x()), 1);
    EXPECT_LE(std::abs(middle.y() - centre.y()), 1);
    Editor->Undo();
    Editor->Undo();
    EXPECT_TRUE(Face->Objects.Contains(R1));
}

// A green picture of w x h pixels at the resolution, with a transparent hole in its middle
// third.
QImage PictureWithAHole(int w, int h, int dotsPerMetre)
{
    // The format needs an alpha channel, or the hole could not be stored. The hole covers a third
    // of each side, so for 600 x 300 pixels it spans x 200 to 399 and y 100 to 199.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgba(0, 128, 0, 255));
    for (int y = h / 3; y < h * 2 / 3; ++y)
        for (int x = w / 3; x < w * 2 / 3; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// Puts the picture on the clipboard only as PNG bytes, the way a foreign program would. The
// assertion returns from this helper alone, so after a failed save the calling test still runs on,
// with the clipboard unchanged.
void PutPng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    // Not freed here, because the clipboard takes ownership in setMimeData.
    auto* data = new QMimeData();
    data->setData("image/png", bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Sizes are in hundredths of a millimetre. 600 pixels at 11811 per metre are 50.8 mm, hence 5080.
// 2000 x 1000 pixels at 3780 per metre would be about 52910 x 26455, so the picture is shrunk to
// the face's height of 4240, and its 2:1 shape then gives a width of 8480.
TEST_F(CommandTest, APastedPictureKeepsItsSizeAndItsTransparencyAndFitsTheFace)
{
    const struct {
        const char* what;
        std::function<void(CommandTest&)> put;
        bool special; // 形式を選択して貼り付け, choosing PNG
        TPoint size;
    } cases[] = {
        {"a transparent picture of the program 49.5 x 37 mm, cut",
         [](CommandTest& t) {
             // This case passes 0 as the resolution, so the expected size comes from the object's
             // frame, 4950 x 3700. The cut takes the object off the face again, and the paste has
             // to bring it back.
             auto image = std::make_unique<TDrawIllust>();
             image->Frame() = TCoordRect(1000, 500, 5950, 4200);
             image->Illust().SetIllust(IllustFromImage(PictureWithAHole(198, 148, 0)));
             t.Face->AddObject(std::move(image));
             t.Editor->ClearSelection();
             t.Editor->AddSelection(t.Face->Objects[0]);
             t.Editor->Cut();
         },
         true, {4950, 3700}},
        {"another program's PNG at 300 dpi", [](CommandTest&) { PutPng(PictureWithAHole(600, 300, 11811)); }, false,
         {5080, 2540}},
        {"the same chosen in 形式を選択して貼り付け", [](CommandTest&) { PutPng(PictureWithAHole(600, 300, 11811)); },
         true, {5080, 2540}},
        {"a picture larger than the face, made smaller to fit",
         [](CommandTest&) { PutPng(PictureWithAHole(2000, 1000, 3780)); }, false, {8480, 4240}},
    };
    int chosen = 0;
    // Answers in place of the user with the index of the PNG entry, or -1 when none is offered.
    // The counter shows whether the choice was asked for at all, which a plain paste must not do.
    ObjectTransferManager().SetPasteSpecialChooser([&](const std::vector<const TDataFlavor*>& entries) {
        ++chosen;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->FormatName() == "PNG")
                return static_cast<int>(i);
        return -1;
    });
    constexpr int PerMm = 4;
    const QRgb faceColour = qRgb(255, 255, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Editor->ClearSelection();
        // The objects are collected in a list of their own first, since deleting them changes the
        // list being walked.
        TDrawObjList all;
        for (TDrawObject* object : Face->Objects)
            all.Add(object);
        Face->DeleteObjects(all);
        c.put(*this);
        chosen = 0;
        if (c.special)
            Editor->PasteSpecial();
        else
            Editor->Paste();
        EXPECT_EQ(chosen, c.special ? 1 : 0);
        // The face was emptied before the case, so the one object left must be the pasted one.
        ASSERT_EQ(Face->Objects.Count(), 1);
        auto* image = dynamic_cast<TDrawIllust*>(Face->Objects[0]);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->Illust().Transparent);
        const TRect box = image->Frame().AsRect();
        // Three units, 0.03 mm, are allowed for rounding between pixels, resolution and face
        // units.
        EXPECT_NEAR(box.Width(), c.size.X, 3);
        EXPECT_NEAR(box.Height(), c.size.Y, 3);
        const TLabelGeometry g = Face->GetGeometry();
        EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= g.Width && box.Bottom <= g.Height) << "on the face";
        // The face is drawn in a colour that differs from the picture's green and from black and
        // white. A hole painted with some default background would therefore show up.
        const QImage face = face_picture::FacePicture(*Face, PerMm, faceColour);
        const TPoint centre{(box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2};
        EXPECT_EQ(face_picture::FacePixel(face, PerMm, centre), faceColour) << "the hole shows the face";
        // A sixth of the width in from the left is the middle of the opaque left third, so this
        // point has to be green. It proves that the picture was drawn and the centre is not just
        // bare face.
        EXPECT_EQ(face_picture::FacePixel(face, PerMm, {box.Left + box.Width() / 6, centre.Y}), qRgb(0, 128, 0));
    }
    EXPECT_TRUE(Messages->Shown.empty());
    // The chooser refers to a local counter, so it must be taken off before this test's variables
    // go away.
    ObjectTransferManager().SetPasteSpecialChooser({});
}

TEST_F(CommandTest, APasteWithAnEmptyClipboardDoesNothing)
{
    Editor->Paste();
    Editor->PasteSpecial();
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(Messages->Shown.empty());
}

// A plain rectangle that claims to be open for editing, so that the rule can be tested without any
// OLE document.
class TOpenObject : public TDrawRectangle {
public:
    bool IsOpen() const override { return true; }
};

// One open object stops the whole cut, so R1 stays as well. Unlike the refusals above, this one is
// shown through the message service and not raised.
TEST_F(CommandTest, AnObjectOpenForEditingIsNeitherCopiedNorCut)
{
    auto open = std::make_unique<TOpenObject>();
    open->Frame() = TCoordRect(100, 100, 500, 500);
    TDrawObject* raw = open.get();
    Face->AddObject(std::move(open));
    // Forgets steps recorded while the object was set up, so that the count of 0 below speaks for
    // the cut alone.
    Face->Performer().Clear();
    Select("1");
    Editor->AddSelection(raw);
    Editor->Cut();
    EXPECT_TRUE(Face->Objects.Contains(R1) && Face->Objects.Contains(raw));
    EXPECT_EQ(Steps(), 0);
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "編集中のOLEオブジェクトをクリップボードに\rコピーすることはできません");
    EXPECT_EQ(ObjectTransferManager().LiveClipboardData(), nullptr);
}

// The same rule with a real OLE object, made from a small text file and opened through its own
// verb.
TEST_F(CommandTest, AnOleObjectWhoseCopyIsOpenIsNotCopied)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("note.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("note");
    file.close();
    // The opener is global and replaced for this test, so that the verb opens a held copy instead
    // of starting a program. It is set back right after the verb has run.
    OleDocumentOpener() = [](const AnsiString&, const TOleBytes& bytes) {
        return std::make_unique<olefixtures::THeldCopy>(bytes);
    };
    std::unique_ptr<TDrawOleObject> ole = CreateOleObjectFromFile(QStringToSjis(file.fileName()));
    ole->Frame() = TCoordRect(100, 100, 500, 500);
    ole->Ole().GetItem()->DoVerb(0);
    OleDocumentOpener() = nullptr;
    // The object has to stay open after the opener is gone, or the copy below would test nothing.
    ASSERT_TRUE(ole->IsOpen());
    // The face takes over ownership in the next line, so the address needed for the selection is
    // taken first.
    TDrawObject* raw = ole.get();
    Face->AddObject(std::move(ole));
    Editor->AddSelection(raw);
    Editor->Copy();
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "編集中のOLEオブジェクトをクリップボードに\rコピーすることはできません");
    EXPECT_EQ(ObjectTransferManager().LiveClipboardData(), nullptr);
}

// --- the context menu

std::vector<std::tuple<int, std::string, std::string>> Rows(const QList<QAction*>& actions)
{
    // One row for each action with its tag, text and shortcut. A separator or an action without a
    // tag would appear as a row with 0, so the comparison finds those too.
    std::vector<std::tuple<int, std::string, std::string>> rows;
    for (const QAction* a : actions)
        rows.emplace_back(a->data().toInt(), a->text().toStdString(),
                          a->shortcut().toString(QKeySequence::PortableText).toUpper().toStdString());
    return rows;
}

// The rows follow the order on screen, not that of the tags: cut, tag 2, comes after paste, tag 4.
// Texts are compared exactly, including the blank at the end of some of them.
TEST_F(CommandTest, TheMenuHoldsItsThreeTables)
{
    QMenu* menu = Menu->Menu();
    using Row = std::tuple<int, std::string, std::string>;
    EXPECT_EQ(Rows(menu->actions()), (std::vector<Row>{
        {1, "既定値に設定", ""}, {3, "コピー", "CTRL+C"}, {4, "貼り付け", "CTRL+V"}, {2, "切り取り", "CTRL+X"},
        {26, "削除", "DEL"}, {5, "グループ化", ""}, {6, "グループ解除 ", ""}, {7, "ロック", ""},
        {8, "ロック解除", ""}, {9, "前面に移動", "CTRL+F"}, {10, "背面に移動", "CTRL+B"},
        {24, "最前面に移動", "CTRL+SHIFT+F"}, {25, "再背面に移動", "CTRL+SHIFT+B"}, {11, "整列", ""},
        {12, "位置合わせ", ""}}));
    ASSERT_NE(Menu->FindItem(11)->menu(), nullptr);
    EXPECT_EQ(Rows(Menu->FindItem(11)->menu()->actions()), (std::vector<Row>{
        {13, "左揃え", ""}, {14, "右揃え", ""}, {15, "上揃え", ""}, {16, "下揃え", ""},
        {17, "水平等間隔 ", ""}, {18, "垂直等間隔 ", ""}, {19, "上下中央", ""}, {20, "左右中央", ""}}));
    EXPECT_EQ(Rows(Menu->FindItem(12)->menu()->actions()),
              (std::vector<Row>{{21, "上下中央", ""}, {22, "左右中央", ""}, {23, "上下左右", ""}}));
    // FindItem also reaches into submenus, so a caller needs only the tag and not the menu that
    // holds it. An unknown tag gives null.
    EXPECT_TRUE(Menu->FindItem(11)->menu()->actions().contains(Menu->FindItem(13)));
    EXPECT_EQ(Menu->FindItem(100), nullptr);
}

TEST_F(CommandTest, ItemsAreEnabledAtPopupAndDisabledParentsKeepTheirChildren)
{
    // Two unlocked objects enable arranging and its children. This first update also sets the
    // state that the check on item 13 below relies on.
    Select("12");
    Menu->UpdateItems();
    EXPECT_TRUE(Menu->FindItem(11)->isEnabled());
    EXPECT_TRUE(Menu->FindItem(13)->isEnabled());
    EXPECT_FALSE(Menu->FindItem(1)->isEnabled()) << "two selected";
    Select("");
    Menu->UpdateItems();
    EXPECT_FALSE(Menu->FindItem(11)->isEnabled());
    EXPECT_FALSE(Menu->FindItem(12)->isEnabled());
    // The update skips the children of a disabled parent, so item 13 keeps the state from the
    // first update. It cannot be reached by the user, as its submenu does not open.
    EXPECT_TRUE(Menu->FindItem(13)->isEnabled()) << "not visited under a disabled parent";
    EXPECT_FALSE(Menu->FindItem(4)->isEnabled()) << "the clipboard is empty";
    // Any text can be pasted, so foreign clipboard contents enable the item without an object of
    // the program being there.
    QGuiApplication::clipboard()->setText("A");
    Menu->UpdateItems();
    EXPECT_TRUE(Menu->FindItem(4)->isEnabled());
    Select("3");
    // Emits the signal Qt sends before a menu opens, which must run the same update without a call
    // to UpdateItems. R3 is locked, so locking goes off and unlocking on.
    emit Menu->Menu()->aboutToShow();
    EXPECT_FALSE(Menu->FindItem(7)->isEnabled());
    EXPECT_TRUE(Menu->FindItem(8)->isEnabled());
    EXPECT_TRUE(Menu->FindItem(1)->isEnabled());
}

// trigger() does nothing on a disabled action, so an item that is wrongly disabled when the menu
// is built fails here as well.
TEST_F(CommandTest, ItemsRunTheirCommands)
{
    Select("12");
    Menu->FindItem(14)->trigger();
    EXPECT_EQ(R1->GetCoordBox().Right, R2->GetCoordBox().Right);
    Select("2");
    Menu->FindItem(23)->trigger();
    // R2 is 1600 x 1600, so on the 8640 x 4240 face its corner goes to (8640 - 1600) / 2 = 3520
    // and (4240 - 1600) / 2 = 1320.
    EXPECT_EQ(R2->GetCoordBox(), (TRect{3520, 1320, 5120, 2920}));
    Menu->FindItem(26)->trigger();
    EXPECT_FALSE(Face->Objects.Contains(R2));
}

// The look is read through an object created afterwards, not from the stored default itself.
TEST_F(CommandTest, SetAsDefaultGivesNewObjectsTheLookOfTheSelectedOne)
{
    R1->Fill().Color = clRed;
    Select("1");
    Menu->ExecuteItem(1);
    auto fresh = CreateDrawObjectOf<TDrawRectangle>();
    EXPECT_EQ(fresh->Fill().Color, clRed);
    // Makes the default fill white again, so that it is not left red when the test ends.
    R1->Fill().Color = clWhite;
    Menu->ExecuteItem(1);
}

// With 27 tags and 26 actions the call raises before anything is bound, so item 3 is still the
// menu's own.
TEST_F(CommandTest, BindingActionsNeedsArraysOfOneLength)
{
    QAction copy("copy");
    std::vector<int32_t> tags(27, 3);
    std::vector<QAction*> actions(26, &copy);
    EXPECT_EQ(Utf8MessageOf([&] { Menu->SetPopupActions(tags, actions); }),
              "SetPopupActions. TagsとActionsの配列数が異なります。");
    EXPECT_NE(Menu->FindItem(3), &copy);
    // A tag the menu does not have and a null action are both accepted. The new action takes over
    // item 3's place at index 1, and the menu keeps its 15 entries.
    Menu->SetPopupActions({3, 100, 4}, {&copy, nullptr, nullptr});
    EXPECT_EQ(Menu->FindItem(3), &copy);
    EXPECT_EQ(Menu->Menu()->actions().at(1), &copy);
    EXPECT_EQ(Menu->Menu()->actions().size(), 15);
    Select("1");
    copy.trigger();
    // The bound action has no handler here, so a filled clipboard would mean that the menu still
    // ran its own copy command for it.
    EXPECT_EQ(ObjectTransferManager().LiveClipboardData(), nullptr) << "the action's own command runs";
}

// With nothing selected the key is silently ignored, while Clear called directly on an empty
// selection raises. The key handling therefore has to check the selection first.
TEST_F(CommandTest, TheDeleteKeyWorksWhileTheEditorHasTheFocus)
{
    Editor->setFocus();
    Select("");
    QTest::keyClick(Editor, Qt::Key_Delete);
    EXPECT_TRUE(Messages->Shown.empty());
    Select("1");
    QTest::keyClick(Editor, Qt::Key_Delete);
    EXPECT_FALSE(Face->Objects.Contains(R1));
    EXPECT_EQ(Steps(), 1);
}

// --- drops through the transfer manager

class ManagerDropTest : public CommandTest {
protected:
    // Plays a whole drag in Qt's order, as enter, move and drop. The events go to the top-level
    // window, so the point is mapped there from the editor, and Qt finds the widget under it. The
    // caller keeps ownership of the data, which must live until this returns.
    Qt::DropAction DropAt(QMimeData* data, const QPoint& editorPoint)
    {
        QWidget* window = View->Window.get();
        const QPoint p = Editor->mapTo(window, editorPoint);
        const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(p, allowed, data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(p, allowed, data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &move);
        // No button is held any more, since letting go of it is what causes the drop.
        QDropEvent drop(p, allowed, data, Qt::NoButton, {});
        QApplication::sendEvent(window, &drop);
        // An event nobody accepted may still carry a proposed action, so a refused drop is
        // reported as IgnoreAction.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

// The line break splits the text into two lines of one object, which are stored in Shift-JIS. The
// new object lies at the front, and the drop is a single undo step.
TEST_F(ManagerDropTest, ForeignTextBecomesATextObject)
{
    QMimeData data;
    data.setData("text/plain;charset=utf-8", QString::fromUtf8("宛先\n様").toUtf8());
    EXPECT_EQ(DropAt(&data, Px(4000, 2000)), Qt::CopyAction);
    auto* text = dynamic_cast<TDrawCharacter*>(Face->Objects[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, (TStrings{Sjis("宛先"), Sjis("様")}));
    EXPECT_EQ(Steps(), 1);
}

// An opaque picture in one colour, for tests that look only at its size and at whether it can be
// read.
QByteArray PngOf(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgba(0, 128, 0, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The frame must keep the 300:100 shape, a ratio of 3. The tolerance of 0.01 allows for a frame
// made of whole units.
TEST_F(ManagerDropTest, APngBecomesOneImageObjectOfThePicturesAspect)
{
    QMimeData data;
    data.setData("image/png", PngOf(300, 100));
    EXPECT_EQ(DropAt(&data, Px(4000, 2000)), Qt::CopyAction);
    ASSERT_EQ(Face->Objects.Count(), 6);
    auto* image = dynamic_cast<TDrawIllust*>(Face->Objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->NaturalSize(), (TPoint{300, 100}));
    const TRect box = image->Frame().AsRect();
    EXPECT_NEAR(static_cast<double>(box.Right - box.Left) / (box.Bottom - box.Top), 3.0, 0.01);
    EXPECT_TRUE(image->MatchesImageAspect(image->Frame()));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(Messages->Shown.empty());
}

TEST_F(ManagerDropTest, ADamagedPngDropsNothingAndItsMessageFollowsTheDrop)
{
    QByteArray png = PngOf(300, 100);
    // This removes the 12 bytes of the closing IEND chunk and the end of the chunk before it, so
    // the signature and header are still good and the fault shows only on decoding.
    png.truncate(png.size() - 20);
    QMimeData data;
    data.setData("image/png", png);
    EXPECT_EQ(DropAt(&data, Px(4000, 2000)), Qt::IgnoreAction);
    EXPECT_EQ(Face->Objects.Count(), 5);
    // The drop is handled inside sendEvent, where a message box would block the drag. The message
    // is queued instead and appears once events are processed.
    EXPECT_TRUE(Messages->Shown.empty()) << "nothing shows while the drop runs";
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "データが取得できません");
    EXPECT_EQ(Steps(), 0);
}

// The same rule for the program's own object format: data that cannot be read add no object, and
// the message waits for the event loop. Only the number of messages is checked, not the text.
TEST_F(ManagerDropTest, BadObjectDataDropNothingAndTheMessageFollowsTheDrop)
{
    QMimeData data;
    data.setData("VRK-CF", EncodeClipDescriptor({400, 0, 1, 0}));
    data.setData("VRK-CD", QByteArray("\x02\x00\x01\x00", 4));
    EXPECT_EQ(DropAt(&data, Px(4000, 2000)), Qt::IgnoreAction);
    EXPECT_EQ(Face->Objects.Count(), 5);
    EXPECT_TRUE(Messages->Shown.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(Messages->Shown.size(), 1u);
}

// DropAt allows moving as well as copying, and the editor must choose the copy. R2 stays on the
// face, so the count goes from 5 to 6, and the new front object has R2's width but another
// address.
TEST_F(ManagerDropTest, ObjectsDraggedFromAnotherEditorArriveAsCopies)
{
    TDrawObjList list;
    list.Add(R2);
    std::unique_ptr<QMimeData> data = ObjectTransferManager().MakeData(list, Editor->CoordSystem());
    EXPECT_EQ(DropAt(data.get(), Px(4000, 2000)), Qt::CopyAction);
    ASSERT_EQ(Face->Objects.Count(), 6);
    EXPECT_NE(Face->Objects[0], R2);
    const TRect a = Face->Objects[0]->GetCoordBox();
    EXPECT_EQ(a.Right - a.Left, 1600);
}

} // namespace
