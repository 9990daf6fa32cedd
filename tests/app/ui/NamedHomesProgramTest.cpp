// The whole program on Xvfb from fresh homes whose names have no Shift-JIS form, one a name
// that is not even UTF-8: the first start sets up the user's data under that home and shows
// the start dialog; designs in a folder of the same name open from the command line, save,
// are handed over by a later start, come back from the recent files and save as; a design
// whose pictures lie in such a folder, read again by another process, finds them. From a home
// named josé the image tab shows the picture library and the paper dialog's refresh says in
// Japanese where its server is set.

#include "BoundDesigns.h"
#include "ProgramSteps.h"
#include "XDoTool.h"

#include "document/CardObject.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustCreator.h"
#include "mergedata/DataSheet.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/RMSheetObject.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"
#include "platform/Stream.h"
#include "support/NativeTree.h"
#include "support/SystemNames.h"
#include "support/XvfbSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <sys/stat.h>

namespace {

AnsiString Model(const QByteArray& native)
{
    return ModelPathOf(native);
}

// QProcess passes only UTF-8: each value goes as its bytes in printf's octal escapes, and the
// shell below gives the program the bytes themselves.
QString Escaped(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte >= 0x80 || byte == '\\' ? QStringLiteral("\\0%1").arg(byte, 3, 8, QLatin1Char('0')) : QChar(byte);
    }
    return text;
}

// $1 the home, $2 the working folder, $3 the program, then its arguments, all escaped.
const char* const kWithNativeNames = R"sh(d() { printf '%b' "$1"; }
HOME="$(d "$1")"; export HOME XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
cd "$(d "$2")" || exit 97
p=$3; shift 3
for a; do set -- "$@" "$(d "$a")"; shift; done
exec "$p" "$@")sh";

bool IsNativeFile(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsNativeFolder(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QByteArray NativeFileBytes(const QByteArray& path)
{
    try {
        TFileStream in(Model(path), TFileMode::fmOpenRead);
        QByteArray bytes(static_cast<qsizetype>(in.GetSize()), '\0');
        in.ReadBuffer(bytes.data(), bytes.size());
        return bytes;
    } catch (const std::exception&) {
        return {};
    }
}

int ObjectsOnTheFirstFace(const QByteArray& design)
{
    try {
        const std::unique_ptr<TSheetObject> sheet = TSheetObject::ReadDesignFile(Model(design));
        return sheet ? sheet->FrontCards().GetItem(0)->Objects.Count() : -1;
    } catch (const std::exception&) {
        return -1;  // not written completely yet
    }
}

// How the settings file spells a path it keeps (its model form as text).
QByteArray SettingsForm(const QByteArray& path)
{
    return SjisToQString(Model(path)).toUtf8();
}

// The shown name of a design: the file's name without its extension.
QString TitleOf(const QByteArray& name)
{
    return ModelPathToDisplay(Model(name)) + QStringLiteral(" - ");
}

// A picture of one colour in the file of that name.
void WritePicture(const QByteArray& path, const QColor& colour)
{
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "BMP"));
    TSafeFileStream out(Model(path));
    out.WriteBuffer(bytes.constData(), bytes.size());
    out.Commit();
}

// Pixels of the picture that the test picks.
int PixelsLike(const QImage& picture, const std::function<bool(QRgb)>& picked)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picked(picture.pixel(x, y));
    return count;
}

int PixelsOf(const QImage& picture, QRgb colour)
{
    return PixelsLike(picture, [colour](QRgb c) { return (c & 0xFFFFFF) == (colour & 0xFFFFFF); });
}

// The lines of dark text in a message box's picture: bands of rows with dark pixels right of
// its icon and above its buttons.
int TextLinesIn(const QImage& box)
{
    constexpr int kIconWidth = 64;
    constexpr int kButtonRow = 48;
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < box.height() - kButtonRow; ++y) {
        bool dark = false;
        for (int x = kIconWidth; x < box.width() && !dark; ++x)
            dark = qGray(box.pixel(x, y)) < 100;
        lines += dark && !inLine;
        inLine = dark;
    }
    return lines;
}

class NamedHomesProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start (scripts/setup.sh installs it)";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    }
    void TearDown() override
    {
        EndFirst();
        bus.reset();
        if (base)
            RemoveTreeByBytes(QFile::encodeName(base->path()));
    }

    void EndFirst()
    {
        if (first.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
            first.waitForFinished(5000);
        }
    }
    // A fresh home of the name beside a private runtime folder, as a desktop session has.
    void NewHome(const QByteArray& name)
    {
        EndFirst();
        bus.reset();
        if (base)
            RemoveTreeByBytes(QFile::encodeName(base->path()));
        base = std::make_unique<QTemporaryDir>();
        const QByteArray root = QFile::encodeName(base->path());
        home = root + "/" + name;
        ASSERT_EQ(::mkdir(home.constData(), 0700), 0);
        ASSERT_EQ(::mkdir((root + "/run").constData(), 0700), 0);
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_LOGGING_RULES"})
            environment.remove(QString::fromLatin1(variable));
        environment.insert(QStringLiteral("DISPLAY"), xvfb.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base->path() + QStringLiteral("/run"));
        environment.insert(QStringLiteral("CUPS_SERVER"), base->path() + QStringLiteral("/no-cups.sock"));
        bus = std::make_unique<TSessionBus>(base->path() + QStringLiteral("/run"));
        ASSERT_FALSE(bus->Address().isEmpty()) << "dbus-daemon did not start (scripts/setup.sh installs it)";
        bus->AddTo(environment);
    }
    void Start(QProcess& process, const QList<QByteArray>& arguments, const QByteArray& folder)
    {
        QStringList command = {QStringLiteral("-c"), QString::fromLatin1(kWithNativeNames), QStringLiteral("sh"),
                               Escaped(home), Escaped(folder), QStringLiteral(RM_PROGRAM_PATH)};
        for (const QByteArray& argument : arguments)
            command << Escaped(argument);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(QStringLiteral("sh"), command);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // A later start to its end; its exit code (-1 when it did not end in time).
    int Run(const QList<QByteArray>& arguments, const QByteArray& folder)
    {
        QProcess process;
        Start(process, arguments, folder);
        return ExitCodeAtItsEnd(process);
    }
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs = TProgramSteps::DefaultTimeout)
    {
        return steps.WaitFor(condition, timeoutMs);
    }
    QString WindowNamed(const QString& title) { return ShownWindowNamed(environment, title); }
    QString Title(const QString& window) { return WindowTitle(environment, window); }
    std::function<bool()> ScreenChanged()
    {
        return [this] { return steps.ScreenChanged(); };
    }
    std::function<bool()> TitleStarts(const QString& window, const QString& start)
    {
        return [this, window, start] { return Title(window).startsWith(start); };
    }
    QByteArray Settings() const { return NativeFileBytes(home + "/.config/VARNEK/registry.json"); }
    // Keeps the screen for a person to look at; never compared.
    void Screenshot(const QString& step)
    {
        QDir().mkpath(QStringLiteral(RM_SCREENSHOT_DIR));
        xvfb.Grab().save(QStringLiteral(RM_SCREENSHOT_DIR "/named-home-") + step + QStringLiteral(".png"));
    }
    // The first start from the fresh home: set-up, then the start dialog, which Escape leaves.
    void SetUpAndLeaveTheStartDialog()
    {
        Start(first, {}, home);
        QString start;
        ASSERT_TRUE(WaitFor([&] { return !(start = WindowNamed(QStringLiteral("^ペルマロ３$"))).isEmpty(); }, 30000))
            << "the start dialog";
        ASSERT_TRUE(steps.Settled(start, QStringLiteral("the start dialog")));
        const QByteArray user = home + "/Documents/VARNEK ペルマロ３";
        EXPECT_TRUE(IsNativeFile(user + "/Paper/LABELP.PPR")) << "the user's data under the home's own name";
        EXPECT_TRUE(IsNativeFile(user + "/Template/名刺.PMD"));
        EXPECT_TRUE(IsNativeFolder(user + "/MyLabel"));
        ASSERT_TRUE(steps.Keys(start, {QStringLiteral("Escape")}, QStringLiteral("the program's end"),
                               [&] { return first.state() == QProcess::NotRunning; }));
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
    }
    // Opened from the command line, given a text and saved: the main window.
    QString OpenChangeAndSave(const TSystemName& row, const QByteArray& design)
    {
        Start(first, {design}, home);
        QString window;
        if (!WaitFor([&] {
                window = WindowNamed(QStringLiteral("VARNEK"));
                return !window.isEmpty() && Title(window).startsWith(TitleOf(row.Bytes));
            }, 30000)) {
            ADD_FAILURE() << "opened from the command line";
            return {};
        }
        const bool saved = steps.Settled(window, QStringLiteral("the opened design's window")) &&
                           steps.Keys(window, {QStringLiteral("alt+o")}, QStringLiteral("the object menu"), ScreenChanged()) &&
                           // The text tool inserts at once.
                           steps.Keys(window, {QStringLiteral("t")}, QStringLiteral("the new text object on the face"),
                                      ScreenChanged()) &&
                           steps.Type(window, QStringLiteral("PERMARO"), QStringLiteral("the typed text on the face"),
                                      ScreenChanged()) &&
                           steps.Keys(window, {QStringLiteral("ctrl+s")}, QStringLiteral("the design saved under its own name"),
                                      [&] { return ObjectsOnTheFirstFace(design) == 1; });
        return saved ? window : QString();
    }
    // Read again in a process of its own, the design finds the pictures of its two records.
    void PicturesFoundByAnotherProcess(const QByteArray& folder, const QByteArray& name)
    {
        const QByteArray pictures = folder + "/" + name;
        ASSERT_EQ(::mkdir(pictures.constData(), 0700), 0);
        WritePicture(pictures + "/" + name + ".bmp", Qt::red);
        WritePicture(pictures + "/" + name + "-3.BMP", Qt::green);
        const QByteArray design = folder + "/pictures.PMD";
        TMergeBindingCopy binding;
        binding.Kind = dkDataSheet;
        binding.Path = "$$INNER_PATH";
        binding.Table = "$$INNER_TABLE";
        binding.ImageFolder = Model(pictures);
        binding.ImageLinkFields[0] = Sjis("項目2");
        auto image = std::make_unique<TDrawPutinIllust>();
        image->Frame() = TCoordRect(300, 300, 8300, 3900);
        image->Putin().FieldName = Sjis("項目2");
        ASSERT_TRUE(SaveBoundDesign(Model(design), binding, std::move(image), [&](TSheetObject& sheet) {
            TDataSheet& data = GetSheetDataSheet(sheet);
            data.GetRecord(0).SetValue(0, "R1");
            data.GetRecord(0).SetValue(1, Model(name + ".bmp"));
            TDataSheetRecord& second = data.AppendNewRecord();
            second.SetValue(0, "R2");
            second.SetValue(1, Model(name + "-3"));  // without its extension: looked for
        }));
        QProcess child;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("RM_LINKED_DESIGN_HEX"), QString::fromLatin1(design.toHex()));
        child.setProcessEnvironment(variables);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("--gtest_filter=LinkedPicturesInAnotherProcess.*")});
        const QString output = RunChildToEnd(child);
        EXPECT_TRUE(ChildPassed(output, 1)) << output.toStdString();
    }

    TXvfbServer xvfb;
    std::unique_ptr<QTemporaryDir> base;
    std::unique_ptr<TSessionBus> bus; // its folder is in base
    QByteArray home;
    QProcessEnvironment environment;
    QProcess first;
    TProgramSteps steps{xvfb, environment, first};
};

TEST_F(NamedHomesProgramTest, EveryNameServesAsHomeFolderAndFileName)
{
    for (const TSystemName& row : SystemNames()) {
        SCOPED_TRACE(row.Bytes.toStdString());
        NewHome(row.Bytes);
        SetUpAndLeaveTheStartDialog();

        const QByteArray folder = home + "/" + row.Bytes;
        ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
        const QByteArray design = folder + "/" + row.Bytes + ".PMD";
        const QByteArray handed = folder + "/" + row.Bytes + "-2.PMD";
        ASSERT_TRUE(TwelveUpSheet()->SaveAs(Model(design)));
        ASSERT_TRUE(TwelveUpSheet()->SaveAs(Model(handed)));
        const QString window = OpenChangeAndSave(row, design);
        ASSERT_FALSE(window.isEmpty());

        EXPECT_EQ(Run({row.Bytes + "-2.PMD"}, folder), 0) << "handed over, relative to its own folder";
        EXPECT_TRUE(WaitFor([&] { return Title(window).startsWith(TitleOf(row.Bytes + "-2")); })) << "opened by the running one";
        EXPECT_TRUE(WaitFor([&] { return Settings().contains(SettingsForm(design)) && Settings().contains(SettingsForm(handed)); }))
            << "both in the recent files";
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+w")}, QStringLiteral("the handed design closed"),
                               TitleStarts(window, TitleOf(row.Bytes))));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+w")}, QStringLiteral("both closed"),
                               [&] { return Title(window) == QStringLiteral("VARNEK ペルマロ３"); }));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+f")}, QStringLiteral("the file menu"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("r")}, QStringLiteral("the recent files"), ScreenChanged()));
        EXPECT_TRUE(steps.Keys(window, {QStringLiteral("1")}, QStringLiteral("again from the recent files"),
                               TitleStarts(window, TitleOf(row.Bytes + "-2"))));

        // The save dialog's tree names folders in UTF-8, as Qt does.
        if (row.QtReaches()) {
            QString dialog;
            ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+shift+s")}, QStringLiteral("the save dialog"), [&] {
                return !(dialog = WindowNamed(QStringLiteral("^デザインをファイルに保存する$"))).isEmpty();
            }));
            // The dialog looks for its folder once it is on the screen.
            ASSERT_TRUE(steps.Settled(dialog, QStringLiteral("the save dialog")));
            ASSERT_TRUE(steps.Type(dialog, QStringLiteral("copy"), QStringLiteral("the name typed over its own"),
                                   ScreenChanged(), {QStringLiteral("ctrl+a")}));
            EXPECT_TRUE(steps.Keys(dialog, {QStringLiteral("Return")}, QStringLiteral("saved as, into the design's folder"),
                                   [&] { return IsNativeFile(folder + "/copy.PMD"); }));
            EXPECT_TRUE(WaitFor([&] { return Title(window).startsWith(QStringLiteral("copy - ")); }));
        }
        EXPECT_EQ(first.state(), QProcess::Running);
        EndFirst();
        PicturesFoundByAnotherProcess(folder, row.Bytes);
    }
}

// The other process of the test above: the design named in the variable, read from its file,
// loads the picture of each record from the folder it keeps.
TEST(LinkedPicturesInAnotherProcess, TheDesignFindsThePicturesOfItsRecords)
{
    const QByteArray design = QByteArray::fromHex(qgetenv("RM_LINKED_DESIGN_HEX"));
    if (design.isEmpty())
        GTEST_SKIP() << "run by NamedHomesProgramTest in a process of its own";
    InstallMergeFieldsLibrary();
    const std::unique_ptr<TSheetObject> sheet = TSheetObject::ReadDesignFile(Model(design));
    ASSERT_TRUE(sheet);
    const TPutinInfo* binding = dynamic_cast<TRMSheetObject&>(*sheet).PutinExt().PutinInfo();
    ASSERT_NE(binding, nullptr);
    TDataSheet& data = GetSheetDataSheet(*sheet);
    for (int record = 0; record < 2; ++record) {
        SCOPED_TRACE(record);
        const AnsiString picture = LinkedImagePath(binding->ImageFolder, data.GetRecord(record).GetValue(1));
        ASSERT_TRUE(FileFactsOf(picture).IsFile) << ModelPathToDisplay(picture).toStdString();
        const std::unique_ptr<TDrawIllust> image = NewIllustObjectFromFile(picture);
        ASSERT_TRUE(image);
    }
}

// A home named josé, as the user's settings name its folders: the image tab shows the library
// of the user's data (a picture of its own colour), and the paper dialog's refresh tells in
// Japanese where the paper server is set, naming the settings file as it is.
TEST_F(NamedHomesProgramTest, TheImageTabAndThePaperRefreshServeAHomeNamedJose)
{
    const QByteArray name = "jos\xC3\xA9";
    NewHome(name);
    SetUpAndLeaveTheStartDialog();
    const QRgb marker = qRgb(255, 0, 255);
    WritePicture(home + "/Documents/VARNEK ペルマロ３/ImageLib/marker.bmp", marker);
    const QByteArray design = home + "/" + name + ".PMD";
    ASSERT_TRUE(TwelveUpSheet()->SaveAs(Model(design)));
    Start(first, {design}, home);
    QString window;
    ASSERT_TRUE(WaitFor([&] {
        window = WindowNamed(QStringLiteral("VARNEK"));
        return !window.isEmpty() && Title(window).startsWith(TitleOf(name));
    }, 30000));
    ASSERT_TRUE(steps.Settled(window, QStringLiteral("the main window")));
    ASSERT_EQ(PixelsOf(xvfb.Grab(), marker), 0);

    // The image tool shows the image tab.
    EXPECT_TRUE(steps.Keys(window, {QStringLiteral("alt+o"), QStringLiteral("i")}, QStringLiteral("the library's picture listed"),
                           [&] { return PixelsOf(xvfb.Grab(), marker) > 200; }));
    Screenshot(QStringLiteral("image-tab"));
    steps.Key(QStringLiteral("Escape"));

    QString paper;
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+f"), QStringLiteral("u")}, QStringLiteral("the paper dialog"),
                           [&] { return !(paper = WindowNamed(QStringLiteral("^用紙設定$"))).isEmpty(); }));
    ASSERT_TRUE(steps.Settled(paper, QStringLiteral("the paper dialog")));
    Screenshot(QStringLiteral("paper-dialog"));
    QString box;
    const bool told = steps.ClickOn(QStringLiteral("用紙情報の更新"), QStringLiteral("a message"),
                                    [&] { return !(box = WindowNamed(QStringLiteral("^VARNEK ペルマロ３$"))).isEmpty(); },
                                    QStringLiteral("push button"));
    Screenshot(QStringLiteral("paper-refresh"));
    ASSERT_TRUE(told) << "a message";
    ASSERT_TRUE(steps.Settled(box, QStringLiteral("the message")));
    // The Japanese text runs over several lines beside the information icon; the refusal in
    // English was one line beside the error icon's red.
    const QImage shown = xvfb.Grab().copy(steps.Geometry(box));
    EXPECT_GE(TextLinesIn(shown), 4) << "the no-server message";
    EXPECT_EQ(PixelsLike(shown, [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; }), 0)
        << "no error";
    EXPECT_TRUE(steps.Keys(box, {QStringLiteral("Return")}, QStringLiteral("the message closed"),
                           [&] { return WindowNamed(QStringLiteral("^VARNEK ペルマロ３$")).isEmpty(); }));
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
