// The picture chooser of an older design's import: after the question the open dialog for
// picture files, in Japanese, whose chosen file the import reads.

#include "barcode/OldDesignFormat.h"
#include "barcode/ui/OldDesignPictureChooser.h"
#include "document/SheetObject.h"
#include "document/illust/DrawIllust.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "support/OldDesignWriter.h"
#include "support/SystemNames.h"
#include "support/WidgetFitSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stands in for the user: a recording message service answers the question, and a modal handler
// works the file dialog. What the dialog showed is collected in the lists and checked after the
// import has returned.
class OldDesignPictureChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The service is handed over on the next line, so a plain pointer is kept to set its
        // answers. It holds until TearDown replaces the service.
        messages = service.get();
        SetMessageService(std::move(service));
        // A size of 5 by 2 pixels identifies this picture later, when the test asks which file the
        // import read.
        QImage picture(5, 2, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("chosen.bmp")), "BMP"));
    }
    void TearDown() override
    {
        // The handler captures this fixture and the hooks are global, so both are cleared before
        // the fixture goes.
        SetModalHandler(nullptr);
        OldDesignHooks() = {};
        SetMessageService(nullptr);
    }
    // The dialog chooses the file (or is cancelled with an empty name) once it has been looked at.
    void AnswerWith(const QString& file)
    {
        // The name is captured by copy, because the handler runs later, when the dialog opens and
        // AnswerWith has long returned.
        SetModalHandler([this, file](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            titles << files->windowTitle();
            folders << files->directory().absolutePath();
            filters = files->nameFilters();
            EXPECT_TRUE(TextsFit(*files));
            SaveScreenshot(*files, QStringLiteral("OldDesignPictureChooser"));
            // Returning without accepting leaves the dialog cancelled.
            if (file.isEmpty())
                return;
            // The name field inside Qt's own file dialog, found by its object name.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(file);
            // accept() is protected in QFileDialog, so it is invoked by name. The direct
            // connection closes the dialog before the handler returns.
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        });
    }

    QTemporaryDir dir;
    TRecordingMessageService* messages = nullptr;
    QStringList titles;
    QStringList filters;
    QStringList folders;
};

TEST_F(OldDesignPictureChooserTest, YesOpensTheDialogAndTheImportReadsTheChosenPicture)
{
    InstallOldDesignPictureChooser();
    // A name without a folder: it is resolved against the folder the dialog opened in, so it is
    // found if that is the design's folder.
    AnswerWith(QStringLiteral("chosen.bmp"));
    // Has to be set before the import, which asks its question while it runs.
    messages->Answers = {TMsgResult::Yes};
    const QString design = dir.filePath(QStringLiteral("old.txt"));
    QFile file(design);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The design names a picture under another path and name, so the image that arrives in the
    // sheet can be told to come from the dialog.
    file.write(QByteArray::fromStdString(OldDesignBytes(OldHeader() + OldGridPaper("1", "1") + OldOptionBody() +
                                                        OldImage("C:\\labels\\logo.bmp") + TOldLines{"END"})));
    // Writes out what is still buffered, so that the import finds the whole design on disk.
    file.close();
    auto sheet = SheetManager().NewSheet();
    ImportOldDesign(*sheet, QStringToSjis(design));

    EXPECT_EQ(titles, QStringList{QStringLiteral("開く")});
    EXPECT_EQ(folders, QStringList{dir.path()}) << "it opens in the design's folder";
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("画像ファイル ("))) << filters[0].toStdString();
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*.BMP")));
    const TDrawObjList& objects = sheet->FrontCards().GetItem(0)->Objects;
    // One message, the question itself: reading the chosen picture raised no complaint.
    EXPECT_EQ(messages->Shown.size(), 1u);
    ASSERT_EQ(objects.Count(), 1);
    auto* image = dynamic_cast<TDrawIllust*>(objects[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Illust().ImageSize(), (TPoint{5, 2}));
}

// A design and a picture of any name Qt's dialog can name, in a folder of any such name.
TEST_F(OldDesignPictureChooserTest, ADesignAndAPictureOfAnyNameAreOpenedAndRead)
{
    InstallOldDesignPictureChooser();
    // 3 by 4 pixels, unlike the 5 by 2 of the fixture's chosen.bmp, so a picture taken from the
    // wrong folder would show.
    QImage picture(3, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (const TSystemName& name : QtReachableNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        // Folder, picture and design all carry the name under test, so each round tries it in all
        // three places.
        const QString folder = dir.filePath(name.Text());
        ASSERT_TRUE(QDir().mkdir(folder));
        ASSERT_TRUE(picture.save(folder + QLatin1Char('/') + name.Text() + QStringLiteral(".bmp"), "BMP"));
        const QString design = folder + QLatin1Char('/') + name.Text() + QStringLiteral(".txt");
        QFile file(design);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(OldDesignBytes(OldHeader() + OldGridPaper("1", "1") + OldOptionBody() +
                                                            OldImage("C:\\labels\\logo.bmp") + TOldLines{"END"})));
        file.close();
        // The fixture gathers folders over the whole test, so the list is emptied for this round's
        // comparison.
        folders.clear();
        AnswerWith(name.Text() + QStringLiteral(".bmp"));
        messages->Answers = {TMsgResult::Yes};
        auto sheet = SheetManager().NewSheet();
        ImportOldDesign(*sheet, PathToModel(design));
        EXPECT_EQ(folders, QStringList{folder}) << "it opens in the design's folder";
        const TDrawObjList& objects = sheet->FrontCards().GetItem(0)->Objects;
        ASSERT_EQ(objects.Count(), 1);
        auto* image = dynamic_cast<TDrawIllust*>(objects[0]);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Illust().ImageSize(), (TPoint{3, 4}));
    }
}

TEST_F(OldDesignPictureChooserTest, CancellingTheDialogChoosesNothing)
{
    AnswerWith(QString());
    // The path goes in and comes out through the same argument. After a cancel the function
    // answers false and the caller's path has to be unchanged.
    AnsiString path = QStringToSjis(dir.filePath(QStringLiteral("old.txt")));
    const AnsiString before = path;
    EXPECT_FALSE(ChooseOldDesignPicture(path));
    EXPECT_EQ(path, before);
    EXPECT_EQ(titles.size(), 1);
}

} // namespace
