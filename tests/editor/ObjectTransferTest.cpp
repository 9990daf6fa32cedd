// The transfer manager on the process's clipboard: the formats a copy offers and in which
// order, paste within the process from the live data object, the object data of another
// process, text from other programs, paste special's entries, and the question at exit.

#include "document/character/DrawCharacter.h"
#include "document/illust/DrawIllust.h"
#include "document/line/DrawLine.h"
#include "document/ole/DrawOleObject.h"
#include "document/ole/OleFixtures.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ObjectTransferManager.h"
#include "editor/OleFlavors.h"
#include "editor/SendMimeData.h"
#include "platform/MessageService.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QtEndian>
#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

// Drives the transfer manager through the QGuiApplication clipboard and checks what a copy offers,
// what a paste builds and which messages appear. Objects makes a list, Copy hands it to the
// manager, and the tests then read the clipboard's formats or call Paste. PutForeign and the
// QMimeData made by hand bypass the manager, so a paste has nothing but bytes to work from. A
// paste delivers either finished objects in Objects or one new object in Shape. Clipboard, manager
// and message service are shared by the whole process, so the fixture resets them around each
// test.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The raw pointer has to be taken before the move: afterwards service is empty and the
        // recorder belongs to the message service.
        Messages = service.get();
        SetMessageService(std::move(service));
        QGuiApplication::clipboard()->clear();
    }
    // Undoes what a test may have set in the process-wide manager: a chooser or keeper probe left
    // behind would answer in the next test as well. Messages must not be used once the service is
    // replaced.
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear();
        Manager().SetPasteSpecialChooser({});
        Manager().SetClipboardKeeperProbe({});
        SetMessageService(nullptr);
    }
    static TObjectTransferManager& Manager() { return ObjectTransferManager(); }

    // The frame of 2000 x 800 fixes the size of the exported picture, which a test checks to the
    // pixel. Lines are code-page strings, so Japanese text has to pass through Sjis first.
    static std::unique_ptr<TDrawCharacter> Text(TStrings lines)
    {
        auto text = std::make_unique<TDrawCharacter>();
        text->Frame() = TCoordRect(0, 0, 2000, 800);
        text->Text().Lines = std::move(lines);
        return text;
    }
    // A diagonal from (x, 0) to (x + 500, 500), so the coordinate box tells which line came back:
    // Line(100) gives {100, 0, 600, 500}.
    static std::unique_ptr<TDrawLine> Line(int32_t x)
    {
        auto line = std::make_unique<TDrawLine>();
        line->Ends().Start = TCoordPoint(x, 0);
        line->Ends().End = TCoordPoint(x + 500, 500);
        return line;
    }
    // The coordinate system sets ten units to one pixel with no offset; the expected picture sizes
    // depend on it.
    static void Copy(std::vector<std::unique_ptr<TDrawObject>> objects)
    {
        Manager().CopyToClipboard(std::move(objects), TCoordSystem{10, 10, 1, 1, 0, 0});
    }
    // Uses push_back because an initializer list can't hand over move-only pointers. A null b is
    // left out, so that a single object really makes a list of one, on which the text format
    // depends.
    static std::vector<std::unique_ptr<TDrawObject>> Objects(std::unique_ptr<TDrawObject> a,
                                                             std::unique_ptr<TDrawObject> b = nullptr)
    {
        std::vector<std::unique_ptr<TDrawObject>> list;
        list.push_back(std::move(a));
        if (b)
            list.push_back(std::move(b));
        return list;
    }
    // Foreign data as another process of the program would offer them.
    static void PutForeign(const QByteArray& descriptor, const QByteArray* objects)
    {
        // No delete is needed: the clipboard takes ownership in setMimeData.
        auto data = new QMimeData();
        data->setData("VRK-CF", descriptor);
        // Null leaves the format out altogether, which is a different case from offering it with
        // bad bytes.
        if (objects)
            data->setData("VRK-CD", *objects);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Recorded messages are code-page strings; converting them lets tests compare with UTF-8
    // literals.
    std::vector<std::string> ShownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : Messages->Shown)
            texts.push_back(SjisToUtf8(shown.Text));
        return texts;
    }

    TRecordingMessageService* Messages = nullptr;
};

// The formats are compared in order, not as a set, because paste special lists its entries in the
// clipboard's order. A second object removes text/plain and leaves the rest unchanged.
TEST_F(TransferTest, OneTextObjectOffersItsTextAndTwoObjectsDoNot)
{
    Copy(Objects(Text({"A"})));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(),
              (QStringList{"VRK-CF", "VRK-CD", "text/plain", "image/png"}));
    Copy(Objects(Text({"A"}), Line(0)));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), (QStringList{"VRK-CF", "VRK-CD", "image/png"}));
}

TEST_F(TransferTest, TheTextOfATextObjectGoesOutLineByLine)
{
    Copy(Objects(Text({"A", Sjis("ラベル")})));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("A\nラベル"));
    const QImage picture = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    // 2000 x 800 at ten units a pixel, and the pixel the box starts outside the frame.
    EXPECT_EQ(picture.size(), QSize(201, 81));
}

// Two pastes of one copy must share nothing: moving a line of the first set may show neither in
// the second set nor in the live data object, or a third paste would come out shifted.
TEST_F(TransferTest, PastingTwiceInTheProcessGivesTwoIndependentSets)
{
    Copy(Objects(Line(100), Line(900)));
    EXPECT_TRUE(Manager().CanPaste());
    TDroppedObjects first = Manager().Paste();
    TDroppedObjects second = Manager().Paste();
    ASSERT_EQ(first.Objects.size(), 2u);
    ASSERT_EQ(second.Objects.size(), 2u);
    EXPECT_NE(first.Objects[0].get(), second.Objects[0].get());
    EXPECT_EQ(first.Objects[0]->GetCoordBox(), (TRect{100, 0, 600, 500}));
    EXPECT_EQ(first.Objects[1]->GetCoordBox(), (TRect{900, 0, 1400, 500}));
    first.Objects[0]->MoveBy({50, 50});
    EXPECT_EQ(second.Objects[0]->GetCoordBox(), (TRect{100, 0, 600, 500}));
    EXPECT_EQ(Manager().LiveClipboardData()->Objects()[0]->GetCoordBox(), (TRect{100, 0, 600, 500}));
    EXPECT_TRUE(Messages->Shown.empty());
}

// MakeData is called without touching the clipboard, so the identity comes with the data object
// itself and not with a copy. Version 400 is also what the hand-made descriptors in other tests
// carry when they are meant to be accepted.
TEST_F(TransferTest, EveryDataObjectHasItsOwnNonZeroIdentity)
{
    auto a = Manager().MakeData(TDrawObjList(), TCoordSystem{});
    auto b = Manager().MakeData(TDrawObjList(), TCoordSystem{});
    const auto& da = static_cast<TSendMimeData&>(*a).Descriptor();
    const auto& db = static_cast<TSendMimeData&>(*b).Descriptor();
    EXPECT_NE(da.Identity, 0u);
    EXPECT_NE(da.Identity, db.Identity);
    EXPECT_EQ(da.Version, 400);
    EXPECT_TRUE(Manager().IsLiveIdentity(da.Identity));
    a.reset();
    EXPECT_FALSE(Manager().IsLiveIdentity(da.Identity));
}

TEST_F(TransferTest, DataOfAnotherProcessAreReadFromTheObjectData)
{
    auto line = Line(300);
    TDrawObjList list;
    // The list gets a plain pointer and line keeps the ownership, so line has to live until
    // WriteClipObjects has run.
    list.Add(line.get());
    const QByteArray objects = WriteClipObjects(list);
    // Descriptor and bytes are put up by hand, with no live data object behind them, so the line
    // can only come from decoding the bytes.
    PutForeign(EncodeClipDescriptor({400, 0, 12345, 1.5}), &objects);
    TDroppedObjects pasted = Manager().Paste();
    ASSERT_EQ(pasted.Objects.size(), 1u);
    EXPECT_NE(dynamic_cast<TDrawLine*>(pasted.Objects[0].get()), nullptr);
    EXPECT_EQ(pasted.Objects[0]->GetCoordBox(), (TRect{300, 0, 800, 500}));
}

// One kind of bad data with the message it must produce. The objects pointer isn't owned and may
// be null, in which case VRK-CD isn't offered at all.
struct RefusalCase {
    const char* why;
    QByteArray descriptor;
    const QByteArray* objects;
    const char* message;
};

TEST_F(TransferTest, BadForeignDataPasteNothingAndSayWhy)
{
    auto line = Line(0);
    TDrawObjList list;
    list.Add(line.get());
    const QByteArray objects = WriteClipObjects(list);
    const QByteArray broken = objects.left(objects.size() - 4);
    // The first three rows pair a bad descriptor with good objects, the last two a good descriptor
    // with missing or broken ones, so that just one thing is wrong in each. A later version and a
    // non-zero reserved word share a message.
    const RefusalCase cases[] = {
        {"a later version", EncodeClipDescriptor({401, 0, 1, 0}), &objects, "データのバージョンが違います"},
        {"a reserved word", EncodeClipDescriptor({400, 2, 1, 0}), &objects, "データのバージョンが違います"},
        {"a short descriptor", QByteArray(10, '\1'), &objects, "データが異常です"},
        {"no object data", EncodeClipDescriptor({400, 0, 1, 0}), nullptr, "データを取得できません"},
        {"broken object data", EncodeClipDescriptor({400, 0, 1, 0}), &broken, "データファイルが不正です"},
    };
    for (const RefusalCase& c : cases) {
        // Emptied for each row, since the check below expects exactly one message from this paste.
        Messages->Shown.clear();
        PutForeign(c.descriptor, c.objects);
        TDroppedObjects pasted = Manager().Paste();
        EXPECT_TRUE(pasted.Objects.empty() && !pasted.Shape) << c.why;
        ASSERT_EQ(Messages->Shown.size(), 1u) << c.why;
        EXPECT_EQ(ShownTexts()[0], c.message) << c.why;
    }
}

// CR LF and a lone LF both end a line, and the CR doesn't stay in the text. The final LF opens one
// more, empty line, so two visible lines give three. The text object arrives in Shape, not in
// Objects.
TEST_F(TransferTest, TextOfAnotherProgramBecomesATextObject)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("A\r\nラベル\n"));
    ASSERT_TRUE(Manager().CanPaste());
    TDroppedObjects pasted = Manager().Paste();
    auto* text = dynamic_cast<TDrawCharacter*>(pasted.Shape.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, (TStrings{"A", Sjis("ラベル"), ""}));
}

// The emoji takes two UTF-16 units but becomes a single question mark, half-width kana survive, 김
// becomes a question mark and é falls back to e. Both lines lose something, yet one message covers
// the paste.
TEST_F(TransferTest, TextWithoutACodePageFormKeepsTheRestAndIsToldOnce)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("A😀ﾃｽﾄ\n김é"));
    TDroppedObjects pasted = Manager().Paste();
    auto* text = dynamic_cast<TDrawCharacter*>(pasted.Shape.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, (TStrings{Sjis("A?ﾃｽﾄ"), "?e"}));
    EXPECT_EQ(Messages->Shown.size(), 1u);
}

TEST_F(TransferTest, AnEmptyClipboardPastesNothing)
{
    EXPECT_FALSE(Manager().CanPaste());
    TDroppedObjects pasted = Manager().Paste();
    EXPECT_TRUE(pasted.Objects.empty() && !pasted.Shape);
    EXPECT_TRUE(Messages->Shown.empty());
}

TEST_F(TransferTest, PasteSpecialListsNamedReadableFlavoursInTheClipboardsOrder)
{
    Copy(Objects(Text({"A", "B"})));
    const auto entries = Manager().PasteSpecialEntries();
    // The copy offers four formats but three entries come back: VRK-CD gets no entry of its own.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], &Manager().FormatFlavor());
    EXPECT_EQ(SjisToUtf8(entries[0]->FormatName()), "VARNEK ペルマロ３形式");
    EXPECT_EQ(SjisToUtf8(entries[0]->ResultText()), "VARNEK ペルマロ３のｵﾌﾞｼﾞｪｸﾄあるいはｵﾌﾞｼﾞｪｸﾄ群");
    EXPECT_EQ(entries[1], &Manager().TextFlavor());
    EXPECT_EQ(entries[2], &Manager().PictureFlavor());
    EXPECT_EQ(SjisToUtf8(entries[2]->ResultText()), "PNG形式の画像ｵﾌﾞｼﾞｪｸﾄ");
    // The chooser returns an index into the entries, so 1 picks the text although the objects are
    // listed first. A negative index, as used further down, cancels.
    Manager().SetPasteSpecialChooser([](const std::vector<const TDataFlavor*>&) { return 1; });
    TDroppedObjects asText = Manager().PasteSpecial();
    auto* text = dynamic_cast<TDrawCharacter*>(asText.Shape.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, (TStrings{"A", "B"}));
    Manager().SetPasteSpecialChooser([](const std::vector<const TDataFlavor*>&) { return -1; });
    TDroppedObjects cancelled = Manager().PasteSpecial();
    EXPECT_TRUE(cancelled.Objects.empty() && !cancelled.Shape);
}

// True means the exit may go on. With an empty clipboard or another program's text there is
// nothing of the program's to keep, so no question is asked.
TEST_F(TransferTest, ExitAsksOnlyWhileTheProgramsDataAreOnTheClipboard)
{
    EXPECT_TRUE(Manager().QueryFlushClipboard());
    QGuiApplication::clipboard()->setText("other");
    EXPECT_TRUE(Manager().QueryFlushClipboard());
    EXPECT_TRUE(Messages->Shown.empty());
}

TEST_F(TransferTest, ExitCancelledKeepsTheProgramAndTheClipboard)
{
    Copy(Objects(Line(0)));
    // The answer has to be ready before the call, because the question is asked inside it.
    Messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(Manager().QueryFlushClipboard());
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(ShownTexts()[0], "ﾃﾞｰﾀがｸﾘｯﾌﾟﾎﾞｰﾄﾞにｺﾋﾟｰされています。\rVARNEK ペルマロ３を終了した後に、"
                               "他のｱﾌﾟﾘｹｰｼｮﾝでこのﾃﾞｰﾀを利用しますか?");
    EXPECT_EQ(Messages->Shown[0].Buttons, TMsgButtons::YesNoCancel);
    EXPECT_NE(Manager().LiveClipboardData(), nullptr);
}

TEST_F(TransferTest, ExitWithYesLeavesEveryFormatRenderedAndSaysWhenNothingKeepsIt)
{
    Copy(Objects(Line(0)));
    // Read before the exit question as the reference; the QByteArray stays valid when the
    // clipboard's data object is replaced.
    const QByteArray objects = QGuiApplication::clipboard()->mimeData()->data("VRK-CD");
    Messages->Answers = {TMsgResult::Yes};
    EXPECT_TRUE(Manager().QueryFlushClipboard());
    EXPECT_EQ(Manager().LiveClipboardData(), nullptr);
    const QMimeData* kept = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->data("VRK-CD"), objects);
    EXPECT_FALSE(kept->data("image/png").isEmpty());
    ASSERT_EQ(Messages->Shown.size(), 2u);
    EXPECT_EQ(Messages->Shown[1].Icon, TMsgIcon::Information);

    Copy(Objects(Line(0)));
    // With a keeper reported, the information message is left out. Shown isn't cleared in between,
    // so the second round adds only its question to the first round's question and information: 2
    // + 1 = 3.
    Manager().SetClipboardKeeperProbe([] { return true; });
    Messages->Answers = {TMsgResult::Yes};
    EXPECT_TRUE(Manager().QueryFlushClipboard());
    EXPECT_EQ(Messages->Shown.size(), 3u);
}

TEST_F(TransferTest, ExitWithNoTakesTheDataOffTheClipboard)
{
    Copy(Objects(Line(0)));
    Messages->Answers = {TMsgResult::No};
    EXPECT_TRUE(Manager().QueryFlushClipboard());
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!left || !left->hasFormat("VRK-CF"));
}

// --- pictures

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Vertical stripes two pixels wide, beginning with yellow: x = 0 and 1 are yellow, 2 and 3 blue.
// Tests that look at single pixels count on this.
QImage Stripes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x / 2) % 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 0));
    return image;
}

TEST_F(TransferTest, PicturesOfOtherProgramsBecomeImageObjects)
{
    const struct {
        const char* type;
        const char* format;
    } cases[] = {{"image/png", "PNG"}, {"image/bmp", "BMP"}, {"image/jpeg", "JPEG"}};
    // Pixels aren't compared, because JPEG doesn't keep them exactly; the size of 30 x 10 holds
    // for each of the three formats.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto data = new QMimeData();
        data->setData(c.type, Encoded(Stripes(30, 10), c.format));
        QGuiApplication::clipboard()->setMimeData(data);
        ASSERT_TRUE(Manager().CanPaste());
        TDroppedObjects pasted = Manager().Paste();
        auto* image = dynamic_cast<TDrawIllust*>(pasted.Shape.get());
        ASSERT_NE(image, nullptr) << "a shape the editor sizes to the picture's aspect";
        EXPECT_EQ(image->NaturalSize(), (TPoint{30, 10}));
        EXPECT_TRUE(image->KeepAspectFlag());
    }
    EXPECT_TRUE(Messages->Shown.empty());
}

TEST_F(TransferTest, ADamagedPicturePastesNothingAndSaysWhy)
{
    QByteArray png = Encoded(Stripes(30, 10), "PNG");
    // Half the file still begins with the PNG signature; what is missing is the end.
    png.truncate(png.size() / 2);
    auto data = new QMimeData();
    data->setData("image/png", png);
    QGuiApplication::clipboard()->setMimeData(data);
    TDroppedObjects pasted = Manager().Paste();
    EXPECT_EQ(pasted.Shape, nullptr);
    EXPECT_TRUE(pasted.Objects.empty());
    // The wording differs by one particle from the message for missing object data, so the two
    // texts aren't interchangeable.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"データが取得できません"}));
}

TEST_F(TransferTest, AnImageObjectOffersItsOwnPixels)
{
    auto image = std::make_unique<TDrawIllust>();
    // Drawn at ten units a pixel this frame would give 601 x 201 pixels, far from the image's 30 x
    // 10, so the size check tells the two sources apart.
    image->Frame() = TCoordRect(0, 0, 6000, 2000);
    image->Illust().SetIllust(IllustFromImage(Stripes(30, 10)));
    Copy(Objects(std::move(image)));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), (QStringList{"VRK-CF", "VRK-CD", "image/png"}));
    const QImage picture = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG");
    ASSERT_EQ(picture.size(), QSize(30, 10)) << "the image itself, not the drawing of the frame";
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 0));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(0, 0, 255));

    // An image object without an image offers the drawing of the copy.
    Copy(Objects(std::make_unique<TDrawIllust>()));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->formats(), (QStringList{"VRK-CF", "VRK-CD", "image/png"}));
    TDroppedObjects pasted = Manager().Paste();
    ASSERT_EQ(pasted.Objects.size(), 1u);
    EXPECT_NE(dynamic_cast<TDrawIllust*>(pasted.Objects[0].get()), nullptr);
}

TEST_F(TransferTest, ATransparentImageGoesOutWithAlphaAndItsSizeAndComesBackSo)
{
    // Blue and yellow stripes with a white band, the bottom-left pixel white: transparent.
    QImage stored = Stripes(30, 10);
    for (int x = 10; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            stored.setPixel(x, y, qRgb(255, 255, 255));
    // Row 9 is the last of ten. Left as a stripe, this pixel would be yellow, yellow would become
    // the transparent colour and pixel (1, 1) would lose its alpha.
    stored.setPixel(0, 9, qRgb(255, 255, 255));
    const struct {
        bool transparent;
        QRgb band; // as the PNG has it
    } cases[] = {{true, qRgba(0, 0, 0, 0)}, {false, qRgb(255, 255, 255)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transparent ? "背景透過" : "opaque");
        auto image = std::make_unique<TDrawIllust>();
        // 30 x 10 pixels on 4950 x 1650 units make 165 units per pixel on both axes. The PNG
        // carries that scale as its resolution, from which the size is worked out again after
        // pasting.
        image->Frame() = TCoordRect(0, 0, 4950, 1650);
        image->Illust().SetIllust(IllustFromImage(stored));
        image->Illust().Transparent = c.transparent;
        Copy(Objects(std::move(image)));
        const QImage picture =
            QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png"), "PNG").convertToFormat(
                QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(30, 10));
        EXPECT_EQ(picture.pixel(15, 5), c.band);
        EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 255);
        EXPECT_EQ(PictureSizeOnFace(picture), (TPoint{4950, 1650})) << "the object's size in the resolution";

        auto data = new QMimeData();
        // The bytes are read from the old clipboard data before setMimeData replaces them. Offered
        // alone, without VRK-CF, the picture is pasted as one from another program would be.
        data->setData("image/png", QGuiApplication::clipboard()->mimeData()->data("image/png"));
        QGuiApplication::clipboard()->setMimeData(data);
        TDroppedObjects pasted = Manager().Paste();
        auto* back = dynamic_cast<TDrawIllust*>(pasted.Shape.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pasted.Size, (TPoint{4950, 1650}));
        EXPECT_EQ(back->Illust().Transparent, c.transparent);
        EXPECT_EQ(back->Illust().GetIllust()->GetTransparentColor(), clWhite);
    }
}

TEST_F(TransferTest, ImageObjectsTravelWithTheirImagesBetweenProcesses)
{
    auto shared = IllustFromImage(Stripes(8, 4));
    auto a = std::make_unique<TDrawIllust>();
    a->Illust().SetIllust(shared);
    auto b = std::make_unique<TDrawIllust>();
    b->Illust().SetIllust(shared);
    // Transparency belongs to the object and not to the image, so one of two objects sharing an
    // image may have it without the other.
    b->Illust().Transparent = true;
    TDrawObjList list;
    list.Add(a.get());
    list.Add(b.get());
    const QByteArray objects = WriteClipObjects(list);
    PutForeign(EncodeClipDescriptor({400, 0, 12345, 1.5}), &objects);
    TDroppedObjects pasted = Manager().Paste();
    ASSERT_EQ(pasted.Objects.size(), 2u) << ShownTexts().size();
    auto& first = dynamic_cast<TDrawIllust&>(*pasted.Objects[0]);
    auto& second = dynamic_cast<TDrawIllust&>(*pasted.Objects[1]);
    EXPECT_EQ(first.NaturalSize(), (TPoint{8, 4}));
    EXPECT_EQ(first.Illust().GetIllust(), second.Illust().GetIllust()) << "one image in the data, shared again";
    EXPECT_TRUE(second.Illust().Transparent);
}

TEST_F(TransferTest, EmbeddedObjectsTravelAsTheirOleStreamWithADescriptor)
{
    using namespace olefixtures;
    const TOleBytes stream = OleStream(1, Storage({WmfContent()}));
    auto item = NewOleClientItem();
    item->CreateFromData(stream);
    auto ole = std::make_unique<TDrawOleObject>();
    ole->Frame() = TCoordRect(0, 0, 4000, 2000);
    ole->Ole().SetItem(item);
    Copy(Objects(std::move(ole)));
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    const QString descriptor = OleFormatMimeType(OleObjectDescriptorFormat);
    const QString embedded = OleFormatMimeType(OleEmbeddedObjectFormat);
    EXPECT_EQ(offered->formats(), (QStringList{"VRK-CF", "VRK-CD", descriptor, embedded, "image/png"}));
    const QByteArray bytes = offered->data(embedded);
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.end())), ToHex(stream));

    // Descriptor: size, class id, aspect, extent, pick point, status, offsets, "Worksheet" and the title.
    const QByteArray block = offered->data(descriptor);
    const QString title = QStringLiteral("VARNEK ペルマロ３");
    // 56 is 52 bytes of fixed fields plus two terminators of 2 bytes. The name takes 18 bytes from
    // 52 on and its terminator ends at 72, where the title starts: 12 characters are 24 bytes,
    // ending at 96, and the last terminator makes 98.
    ASSERT_EQ(block.size(), 56 + 2 * 9 + 2 * title.size());
    const auto longAt = [&](int at) { return qFromLittleEndian<int32_t>(block.constData() + at); };
    EXPECT_EQ(longAt(0), block.size());
    EXPECT_EQ(QByteArray(block.constData() + 4, 16), QByteArray(reinterpret_cast<const char*>(SheetClassId.data()), 16));
    EXPECT_EQ(longAt(20), 1);
    EXPECT_EQ(longAt(44), 52);
    EXPECT_EQ(longAt(48), 54 + 18);
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(block.constData() + 52), 9), QStringLiteral("Worksheet"));
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(block.constData() + 72), title.size()), title);

    // Another program's embedded object: a new OLE object with the same bytes.
    auto data = new QMimeData();
    // The descriptor isn't offered this time, so the size of 4000 x 2000 has to come from the
    // stream.
    data->setData(embedded, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
    TDroppedObjects pasted = Manager().Paste();
    auto* back = dynamic_cast<TDrawOleObject*>(pasted.Shape.get());
    ASSERT_NE(back, nullptr) << "a shape the editor sizes to the extent";
    EXPECT_EQ(back->NaturalSize(), (TPoint{4000, 2000}));
    EXPECT_EQ(ToHex(back->Ole().GetItem()->StorageBytes()), ToHex(Storage({WmfContent()})));

    // A damaged stream pastes nothing and says why.
    Bytes wrong = stream;
    // One changed byte at the front is enough for the stream to be refused.
    wrong[0] = 'X';
    // The pointer can be reused, as the previous data object belongs to the clipboard.
    data = new QMimeData();
    data->setData(embedded, QByteArray(reinterpret_cast<const char*>(wrong.data()), int(wrong.size())));
    QGuiApplication::clipboard()->setMimeData(data);
    pasted = Manager().Paste();
    EXPECT_EQ(pasted.Shape, nullptr);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"不正なストリーム フォーマット"}));
}

} // namespace
