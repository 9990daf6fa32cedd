// Test programs run side by side: one holding the build's paper catalogue (locked while it is
// read) must not keep another from making its designs on the catalogue's first paper.

#include "CataloguePaper.h"

#include "paper/PaperCatalogueFile.h"
#include "paper/PaperType.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

TEST(CataloguePaper, ComesWhileAnotherProgramHoldsTheBuildsCatalogue)
{
    // A lock on the file taken through a descriptor of its own, as another process's would be.
    const std::unique_ptr<TFileStream> held = OpenLockedCatalogue(QStringLiteral(RM_PROGRAM_DATA "/Paper/LABELP.PPR"));
    const std::unique_ptr<TPaperType> paper = FirstCataloguePaper();
    ASSERT_NE(paper, nullptr);
    EXPECT_GT(paper->GetLabelCount(), 0);
    EXPECT_NE(NewSheetOnCataloguePaper(), nullptr);
}
