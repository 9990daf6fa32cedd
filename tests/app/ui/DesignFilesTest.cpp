// Designs saved and opened in the window where their files meet the system's limits: a name
// as long as the folder takes, what a killed save left beside the design, a link put in the
// design's place, a save that cannot make its file, a data-folder path damaged in the file,
// and a long read of the bound CSV stopped by the user.

#include "BoundDesigns.h"
#include "CataloguePaper.h"

#include "app/ui/LPMainForm.h"
#include "document/CardObject.h"
#include "foundation/Environ.h"
#include "foundation/ui/ModalDialog.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/RMSheetObject.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/ui/ReadProgressDlg.h"
#include "mergefields/DrawPutin.h"
#include "platform/MessageService.h"
#include "platform/ModelPath.h"
#include "platform/TempConfigHome.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Enough records that a read of them shows its box for a while.
constexpr int kLongReadRecords = 400000;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A name of exactly length bytes in UTF-8, Japanese but for the padding and the extension.
QString NameOfBytes(int length)
{
    const QString extension = QStringLiteral(".PMD");
    QString name;
    while ((name + extension).toUtf8().size() + 3 <= length)
        name += QStringLiteral("名");
    while ((name + extension).toUtf8().size() < length)
        name += QLatin1Char('a');
    return name + extension;
}

class DesignFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        window = std::make_unique<TLPMainForm>();
        window->resize(1000, 700);
        window->show();
        DocumentDialogs().NewSheet = [] { return NewSheetOnCataloguePaper(); };
        SetModalHandler([](QDialog& dialog) { dialog.accept(); }); // one-time hints
        DocumentDialogs().SaveDesignFile = [this](const TSheetObject&, AnsiString& path) {
            if (saveNames.empty())
                return false;
            path = PathToModel(Path(saveNames.front()));
            saveNames.erase(saveNames.begin());
            return true;
        };
    }
    void TearDown() override
    {
        SetModalHandler({});
        window.reset();
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }

    QString Path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }
    void Trigger(const char* action) { window->Action(QString::fromLatin1(action))->trigger(); }
    QStringList Shown() const
    {
        QStringList texts;
        for (const auto& shown : messages->Shown)
            texts << ModelPathToDisplay(shown.Text);
        return texts;
    }
    // A new design saved under the name with 名前を付けて保存; true when it was.
    bool SaveNewDesign(const QString& name)
    {
        Trigger("ActionNew");
        saveNames.push_back(name);
        Trigger("ActionSaveAsFile");
        return QFile::exists(Path(name));
    }
    // 上書き保存 of the current design after a change.
    void SaveAgain()
    {
        window->GetCurrentSheet()->SetModified();
        window->UpdateMainWindow(0); // as an edit does: 上書き保存 is enabled
        Trigger("ActionSaveFile");
    }
    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    TempConfigHome config;
    QTemporaryDir folder;
    TRecordingMessageService* messages = nullptr;
    std::unique_ptr<TLPMainForm> window;
    std::vector<QString> saveNames;
};

TEST_F(DesignFilesTest, ADesignWhoseNameTakesAllTheFolderAllowsIsSavedAgainAndAgain)
{
    for (const int length : {249, 252, 255}) {
        SCOPED_TRACE(length);
        const QString name = NameOfBytes(length);
        ASSERT_TRUE(SaveNewDesign(name)) << Shown().join(u'|').toStdString();
        const QByteArray first = ReadAll(Path(name));
        SaveAgain();
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u'|').toStdString();
        EXPECT_EQ(ReadAll(Path(name)), first);
        EXPECT_FALSE(window->GetCurrentSheet()->IsModified());
        Trigger("ActionCloseFile");
        ASSERT_TRUE(window->OpenSheetFile(PathToModel(Path(name))));
        Trigger("ActionCloseFile");
        QFile::remove(Path(name));
        EXPECT_TRUE(Entries().isEmpty()) << Entries().join(u' ').toStdString();
    }
}

TEST_F(DesignFilesTest, ASaveThatCannotMakeItsFileSaysWhy)
{
    Trigger("ActionNew");
    saveNames.push_back(NameOfBytes(256));
    Trigger("ActionSaveAsFile");
    ASSERT_EQ(Shown().size(), 1) << Shown().join(u'|').toStdString();
    EXPECT_EQ(Shown()[0], QStringLiteral("ファイルを作成できません: ") + Path(NameOfBytes(256)) +
                              QStringLiteral("\rファイル名が長すぎます"));
    EXPECT_TRUE(window->GetCurrentSheet()->FileName.empty()) << "the design stays untitled";
}

// A save killed before its end leaves its new file ".<name>.~XXXXXX" beside the design;
// opening the design or saving it again removes that, and nothing the user named alike.
TEST_F(DesignFilesTest, OpeningOrSavingADesignRemovesWhatAKilledSaveOfItLeft)
{
    const QString name = QStringLiteral("宛名 ソフト.PMD");
    ASSERT_TRUE(SaveNewDesign(name));
    Trigger("ActionCloseFile");
    const QStringList users = {name + QStringLiteral(".a1B2c3"), name + QStringLiteral(".backup"),
                               QStringLiteral(".") + name + QStringLiteral(".~abc"),
                               QStringLiteral(".") + name + QStringLiteral(".~a1B2c3d"),
                               QStringLiteral(".他.PMD.~a1B2c3")};
    for (const QString& user : users)
        WriteAll(Path(user), "the user's own");
    const QString leftover = QStringLiteral(".") + name + QStringLiteral(".~Xy12Zq");
    WriteAll(Path(leftover), "VRK-DT half a design");
    ASSERT_TRUE(window->OpenSheetFile(PathToModel(Path(name))));
    EXPECT_FALSE(QFile::exists(Path(leftover))) << "opening removes it";

    WriteAll(Path(leftover), "VRK-DT half a design");
    SaveAgain();
    EXPECT_FALSE(QFile::exists(Path(leftover))) << "saving removes it";
    QStringList expected = users;
    expected << name;
    expected.sort();
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join(u'|').toStdString();
}

// The design's file replaced by a link while it is open: the question names the file the
// save would really write, and キャンセル leaves it as it was.
TEST_F(DesignFilesTest, ADesignReplacedByALinkAsksAboutTheFileTheLinkLeadsTo)
{
    const QString name = QStringLiteral("表紙.PMD");
    ASSERT_TRUE(SaveNewDesign(name));
    QTemporaryDir elsewhere;
    const QString other = elsewhere.path() + QStringLiteral("/他人の.PMD");
    WriteAll(other, "another design");
    ASSERT_TRUE(QFile::remove(Path(name)));
    ASSERT_TRUE(QFile::link(other, Path(name)));

    messages->Answers = {TMsgResult::Cancel};
    SaveAgain();
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown()[0], Path(name) + QStringLiteral(" は開いた後にほかのプログラムで変更されています\r保存先はリンク先の ") +
                              QFileInfo(other).canonicalFilePath() + QStringLiteral(" です\r上書きして良いのですね？"));
    EXPECT_EQ(ReadAll(other), "another design");

    messages->Answers = {TMsgResult::Yes};
    SaveAgain();
    EXPECT_TRUE(ReadAll(other).startsWith("VRK-DT")) << "saved where the question said";
    EXPECT_TRUE(QFileInfo(Path(name)).isSymLink()) << "the link stays a link";
}

// A 12-up design bound to the CSV in the folder, with a merge text of its field "名前",
// saved at path; false when it did not bind or save.
bool SaveCsvDesign(const QString& path, const QString& csvFolder, const QString& csv)
{
    TMergeBindingCopy binding;
    binding.Kind = dkText;
    binding.Path = PathToModel(csvFolder);
    binding.Table = PathToModel(csv);
    auto name = std::make_unique<TDrawPutin>();
    name->Frame() = TCoordRect(500, 500, 8000, 2000);
    name->Putin().FieldName = Sjis("名前");
    return SaveBoundDesign(PathToModel(path), binding, std::move(name));
}

TPutinInfo* BindingOf(TSheetObject* sheet)
{
    auto* rm = dynamic_cast<TRMSheetObject*>(sheet);
    return rm ? rm->PutinExt().PutinInfo() : nullptr;
}

// One damaged byte in the file, the data folder's path cut inside an escape: the design
// opens, and the path is shown as it is, as a source that is not there.
TEST_F(DesignFilesTest, ADesignWhoseDataFolderPathEndsInACutEscapeOpensWithoutItsData)
{
    const QString data = Path(QStringLiteral("dataQ"));
    ASSERT_TRUE(QDir().mkpath(data));
    WriteAll(data + QStringLiteral("/名簿.csv"), QStringLiteral("名前\r\n山田\r\n").toUtf8());
    const QString design = Path(QStringLiteral("差込.PMD"));
    ASSERT_TRUE(SaveCsvDesign(design, data, QStringLiteral("名簿.csv")));
    QByteArray bytes = ReadAll(design);
    const QByteArray stored = QFile::encodeName(data);
    ASSERT_TRUE(bytes.contains(stored));
    // 0xF0 leads the first of an escape's two characters; nothing follows it here.
    bytes.replace(stored, stored.chopped(1) + '\xF0');
    WriteAll(design, bytes);

    ASSERT_TRUE(window->OpenSheetFile(PathToModel(design))) << Shown().join(u'|').toStdString();
    EXPECT_EQ(window->OpenSheetList()->Count(), 1);
    TPutinInfo* binding = BindingOf(window->GetCurrentSheet());
    ASSERT_NE(binding, nullptr);
    EXPECT_FALSE(binding->IsOpen());
    ASSERT_EQ(Shown().size(), 1) << Shown().join(u'|').toStdString();
    const QString shown = Shown()[0];
    EXPECT_TRUE(shown.startsWith(QStringLiteral("差込ファイルを読み出すことができませんでした。"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(data.chopped(1) + QChar(0xFFFD))) << "the damaged path as it is: " << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("差込ファイルが削除・移動された可能性があります。再度、差込ファイル読み込みを行ってください")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Shift-JIS"))) << shown.toStdString();
}

// The program's box of a long read, whose 中止 is pressed at the first report that the read
// has come to a given share of its bytes. Each report before it takes longer than the read's
// pause between two reports, so that the box hears of every block however fast the machine
// reads: the stop comes at the same point of the read on any machine.
class TStoppingReadWindow final : public I_ReadProgressWindow {
public:
    explicit TStoppingReadWindow(double stopAt) : StopAt(stopAt) {}
    void BeginRead(const AnsiString& name, uint64_t total) override
    {
        ++Reads;
        m_total = total;
        ProgramReadProgressWindow().BeginRead(name, total);
    }
    bool ShowRead(uint64_t done) override
    {
        if (Pressed.isValid()) {
            ++ReportsAfterStop;
            return false;
        }
        const bool shown = ProgramReadProgressWindow().ShowRead(done);
        if (Reads == 1 && done >= StopAt * static_cast<double>(m_total)) {
            Pressed.start();
            StoppedAt = done;
            return false;
        }
        std::this_thread::sleep_for(kLongerThanTheReportPause);
        return shown;
    }
    void EndRead() override { ProgramReadProgressWindow().EndRead(); }

    const double StopAt;
    int Reads = 0;
    int ReportsAfterStop = 0;
    uint64_t StoppedAt = 0;
    QElapsedTimer Pressed;

private:
    static constexpr std::chrono::milliseconds kLongerThanTheReportPause{60};
    uint64_t m_total = 0;
};

// 中止 pressed at the start, in the middle and near the end of a long read of the bound CSV:
// the read stops at once, nothing reads the file again, and the design opens without its data.
TEST_F(DesignFilesTest, StoppingTheLongReadOfTheBoundCsvOpensTheDesignWithoutItsData)
{
    const auto restore = qScopeGuard([] { SetReadProgressWindow(nullptr); });
    const QString data = Path(QStringLiteral("名簿"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString csvPath = data + QStringLiteral("/大きな名簿.csv");
    {
        QFile csv(csvPath);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write(QStringLiteral("番号,名前,住所\r\n").toUtf8());
        const QByteArray row = QStringLiteral(",山田 太郎,東京都千代田区千代田一丁目一番一号\r\n").toUtf8();
        for (int i = 0; i < kLongReadRecords; ++i)
            csv.write(QByteArray::number(i) + row);
    }
    const auto size = static_cast<double>(QFileInfo(csvPath).size());
    const QString design = Path(QStringLiteral("大きな差込.PMD"));
    ASSERT_TRUE(SaveCsvDesign(design, data, QStringLiteral("大きな名簿.csv")));

    for (const double stopAt : {0.0, 0.3, 0.6}) {
        TStoppingReadWindow presser(stopAt);
        SCOPED_TRACE(presser.StopAt);
        SetReadProgressWindow(&presser);
        messages->Shown.clear();
        ASSERT_TRUE(window->OpenSheetFile(PathToModel(design)));
        const QElapsedTimer& pressed = presser.Pressed;
        ASSERT_TRUE(pressed.isValid()) << "中止 was pressed while the file was read";
        EXPECT_LT(static_cast<double>(presser.StoppedAt), size) << "pressed before the read's end";
        EXPECT_LT(pressed.elapsed(), 1000) << "the open ends within a second of 中止";
        EXPECT_EQ(presser.ReportsAfterStop, 0) << "the read stops at the report 中止 answered";
        EXPECT_EQ(presser.Reads, 1) << "nothing reads the file again after 中止";
        EXPECT_EQ(window->OpenSheetList()->Count(), 1);
        TPutinInfo* binding = BindingOf(window->GetCurrentSheet());
        ASSERT_NE(binding, nullptr);
        EXPECT_FALSE(binding->IsOpen()) << "the design has none of the data";
        EXPECT_EQ(Shown(), QStringList{QStringLiteral("差込ファイルを読み出すことができませんでした。\r読み込みを中止しました")});
        Trigger("ActionCloseFile");
    }
}

} // namespace
