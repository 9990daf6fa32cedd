/*
 * Puts a metafile through the general image holder: it is read from an image block, written back
 * and offered as a flavour. Reading keeps the file's bytes, which is why the written block can be
 * compared with them directly. What suits only bitmaps is refused, by a null object or an
 * exception.
 */
#include "document/illust/HyperMetafile.h"
#include "document/illust/Illust.h"
#include "platform/metafile/EmfWriter.h"
#include "support/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

Bytes RedSquareEmf()
{
    TEmfPaintDevice device(20, 20);
    {
        QPainter painter(&device);
        painter.fillRect(QRect(5, 5, 10, 10), Qt::red);
    }
    const auto bytes = device.Bytes();
    return Bytes(bytes.begin(), bytes.end());
}

std::shared_ptr<I_Illust> HolderOf(const Bytes& emf)
{
    // Format code 1 and a zero reserved word; the byte count follows, low byte first.
    Bytes block = {1, 0, 0, 0};
    const uint32_t n = static_cast<uint32_t>(emf.size());
    for (int k = 0; k < 4; ++k)
        block.push_back(static_cast<uint8_t>(n >> (8 * k)));
    block.insert(block.end(), emf.begin(), emf.end());
    auto illust = NewIllust();
    TMemoryStream s(block);
    illust->ReadBlock(s);
    return illust;
}

TEST(IllustMetafile, BlockFlavoursAndTransparency)
{
    const Bytes emf = RedSquareEmf();
    auto illust = HolderOf(emf);
    EXPECT_EQ(illust->GetFormatCode(), 1);
    EXPECT_TRUE(illust->GetDefaultTransparent()) << "metafiles draw transparent by default";
    const Bytes block = Written([&](TStream& s) { illust->WriteBlock(s); });
    EXPECT_EQ(Bytes(block.begin() + 8, block.end()), emf) << "saved byte for byte";

    std::vector<TImageFlavor> flavors;
    illust->GetDataFlavors(flavors);
    EXPECT_EQ(flavors, std::vector<TImageFlavor>{TImageFlavor::EnhMetafile});
    // Set against the expected result, so the check proves that the call writes it.
    bool owned = true;
    EXPECT_EQ(illust->GetFlavorObject(TImageFlavor::Bitmap, owned), nullptr) << "no bitmap from a metafile";
    EXPECT_FALSE(owned);
    auto metafile = illust->GetFlavorObject(TImageFlavor::EnhMetafile, owned);
    ASSERT_NE(metafile, nullptr);
    EXPECT_TRUE(owned);
    EXPECT_EQ(metafile->GetWidth(), illust->GetWidth());

    EXPECT_THROW(illust->SetTransparentColor(clRed), EInvalidCast);
}

} // namespace
