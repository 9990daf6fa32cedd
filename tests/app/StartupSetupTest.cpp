// The first start's set-up and the later starts' repair and synchronisation, in a private
// home with a small program data folder.

#include "AppTestSupport.h"

#include "app/DataFolders.h"
#include "app/FileTypeRegistration.h"
#include "app/StartupSetup.h"
#include "foundation/StartupConstants.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"
#include "support/NativeTree.h"
#include "support/SystemNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's bytes, opened by the bytes of its name.
QByteArray NativeFileBytes(const QByteArray& path)
{
    // Opening by descriptor keeps the name as raw bytes; a QFile made from a QString would need it
    // decoded first, which a name that is not UTF-8 does not survive. O_CLOEXEC keeps the
    // descriptor out of the processes that the tests start.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A marker instead of empty bytes keeps an absent file apart from an empty one, and it shows
    // up readably in a failed comparison.
    if (fd < 0)
        return "(missing)";
    QFile file;
    // AutoCloseHandle hands the descriptor to the QFile, which closes it when it goes out of scope
    // on return. Without the flag it would stay open after the call.
    file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    return file.readAll();
}

// A fixed date, long past and in UTC, so that copies can be compared with it exactly and edits and
// updates can be placed days after it.
const QDateTime kShipped = QDateTime(QDate(2020, 4, 1), QTime(12, 0), Qt::UTC);

// Notes the order of the progress calls in Log and counts the steps apart, so that Log stays short
// enough to compare as a whole. Nothing clears it: a test that runs the check twice finds the
// calls of both runs in it.
class TRecordedProgress : public I_SetupProgress {
public:
    void Show() override { Log.push_back("show"); }
    void Hide() override { Log.push_back("hide"); }
    void Begin(int maximum) override { Log.push_back("begin " + std::to_string(maximum)); }
    void Step() override { ++Steps; }
    std::vector<std::string> Log;
    int Steps = 0;
};

// Each test gets its own home, program folder and recorders. A test changes what the program ships
// with Ship, runs the start-up check, and then compares the user's tree below Root with what it
// expects.
class StartupSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PERMARO3_DATA_DIR points at this folder, so the check copies from the few files shipped
        // below and not from an installed program.
        program = home.Path() + QStringLiteral("/program");
        home.Set("PERMARO3_DATA_DIR", program);
        // The xdg tools work out the running desktop from these variables and look for entries
        // along XDG_DATA_DIRS. Left as they are, the answers of xdg-mime and xdg-open would depend
        // on the session in which the tests run.
        for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                                     "KDE_FULL_SESSION", "XDG_DATA_DIRS"})
            home.Set(variable, {});
        // The tree is small but has one case of each kind: a plain file, a file in a subfolder,
        // and a file whose name begins with a dot.
        Ship("Paper/LABELP.PPR", "catalogue");
        Ship("Template/t1.PMD", "template one");
        Ship("Template/sub/t2.PMD", "template two");
        Ship("Parts/p1.emf", "part");
        Ship("Parts/.hidden", "hidden");
        // A link back up the tree would make the copy go round for ever.
        QFile::link(program + QStringLiteral("/ImageLib"), program + QStringLiteral("/ImageLib/loop"));
    }

    // Writes into the program's folder. Shipping a name again replaces its content and date, which
    // is how the tests play a program update.
    void Ship(const QString& name, const QByteArray& bytes, const QDateTime& when = kShipped)
    {
        WriteAt(program + QLatin1Char('/') + name, bytes, when);
    }
    // ASSERT_TRUE needs a function that returns void. A failure leaves only this function, and the
    // calling test goes on.
    static void WriteAt(const QString& path, const QByteArray& bytes, const QDateTime& when)
    {
        // QFile does not create missing folders. mkpath also succeeds when the folder is already
        // there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        file.flush();  // a later flush would date the file now
        // The time can be set only while the file is open, so this comes before the file closes at
        // the end of the function.
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    QString Root() const { return home.Documents() + QStringLiteral("/VARNEK ペルマロ３"); }
    QString User(const QString& name) const { return Root() + QLatin1Char('/') + name; }
    // Gives "(missing)" for a file that cannot be opened, so that an empty file and an absent one
    // compare differently.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    // Returns the trimmed standard output. The exit code and the error output are dropped, and a
    // program that cannot be started gives the same text as one that runs past 30 seconds.
    static std::string Run(const QString& program, const QStringList& arguments)
    {
        // The parameter program hides the fixture's folder of the same name.
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return "(did not finish)";
        return process.readAllStandardOutput().trimmed().toStdString();
    }
    // For tests that need a finished set-up to begin with: it must pass without a message. front()
    // is evaluated only when the expectation fails, so it never runs on an empty list.
    TSetupResult FirstStart()
    {
        TSetupResult result = RunFirstRunCheck(&progress);
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        return result;
    }

    // Declared first, so the private home is there before the other members are built and goes
    // after them.
    TTempHome home;
    TRecordedMessages messages;
    QString program;
    TRecordedProgress progress;
};

// Checks the three results of a set-up in turn: the copied tree, the stored folder paths with the
// marker, and the desktop's knowledge of the file type, asked through xdg-mime itself.
TEST_F(StartupSetupTest, TheFirstStartCopiesTheDataFoldersAndRegistersTheType)
{
    const TSetupResult result = FirstStart();
    EXPECT_TRUE(result.SetUp);
    // SetUp puts files only into Paper, Template and Parts, but every name in the list must end up
    // as a folder with its path stored.
    for (const char* name : DataFolderNames) {
        EXPECT_TRUE(QFileInfo(User(QString::fromLatin1(name))).isDir()) << name;
        // Stored folder paths are Shift-JIS text and have to be decoded before they are compared
        // with a QString.
        EXPECT_EQ(SjisToQString(DataFolderPath(name)), User(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(Read(User(QStringLiteral("Template/sub/t2.PMD"))), "template two");
    EXPECT_EQ(Read(User(QStringLiteral("Parts/.hidden"))), "hidden") << "hidden files too";
    // The copy must carry the shipped date and not the time of copying. A copy dated today would
    // be newer than any update dated 2020, and a later start leaves a file alone when the update
    // is older than the user's copy.
    EXPECT_EQ(QFileInfo(User(QStringLiteral("Template/t1.PMD"))).lastModified(), kShipped) << "the program's date";
    EXPECT_FALSE(QFileInfo::exists(User(QStringLiteral("ImageLib/loop")))) << "links to folders are not followed";
    EXPECT_EQ(StoredSetupMarker(), ExpectedSetupMarker());
    EXPECT_EQ(progress.Log, (std::vector<std::string>{"show", "begin 5", "hide"}));
    // As many steps as the maximum given to Begin, so the bar ends full.
    EXPECT_EQ(progress.Steps, 5);

    // The desktop knows design files by content and by name, and opens them with the program.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) << "scripts/setup.sh installs it";
    // Between them the four files part the two ways of recognition: signed.dat can be known only
    // by its first bytes, OLD.PMD only by its name, and a.PMD and b.pmd show both cases of the
    // extension.
    WriteAt(home.Path() + QStringLiteral("/a.PMD"), "VRK-DT\x90\x01", kShipped);
    WriteAt(home.Path() + QStringLiteral("/signed.dat"), "VRK-DT\x90\x01", kShipped);
    WriteAt(home.Path() + QStringLiteral("/b.pmd"), "VRK-DT\x90\x01", kShipped);
    WriteAt(home.Path() + QStringLiteral("/OLD.PMD"), "[old text design]", kShipped);
    const QString xdgMime = QStringLiteral("xdg-mime");
    for (const char* name : {"a.PMD", "signed.dat", "b.pmd", "OLD.PMD"})
        EXPECT_EQ(Run(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), home.Path() + QLatin1Char('/') +
                                                                                    QLatin1String(name)}),
                  DesignMimeType().toStdString())
            << name;
    // The answer is the file name of the desktop entry, so it must equal DesktopEntryName exactly.
    EXPECT_EQ(Run(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), DesignMimeType()}),
              DesktopEntryName().toStdString());
}

// Homes named beyond Shift-JIS and one whose name is not UTF-8, with the program installed
// under a folder that has no Shift-JIS form either: the first start sets up the user's data
// under the home's own bytes with nothing to say, and records that it did.
TEST_F(StartupSetupTest, AHomeAndAProgramFolderOfAnyNameAreSetUp)
{
    const QString installed = home.Path() + QStringLiteral("/opt/josé 〜 김");
    ASSERT_TRUE(QDir().mkpath(installed));
    // Moves the shipped tree as a whole instead of shipping it again. From here the member program
    // names a folder that is gone, so the variable has to be set to the new place.
    ASSERT_TRUE(QDir().rename(program, installed + QStringLiteral("/share")));
    home.Set("PERMARO3_DATA_DIR", installed + QStringLiteral("/share"));
    // Each name gets a home of its own, so no round finds the marker of the one before and each is
    // a first start.
    for (const TSystemName& systemName : SystemNames()) {
        const QByteArray& name = systemName.Bytes;
        SCOPED_TRACE(name.toStdString());
        // Joined as bytes, because a QString cannot carry a name that is not UTF-8 unchanged. For
        // the same reason the checks below avoid Root, User and Read.
        const QByteArray userHome = QFile::encodeName(home.Path()) + "/" + name;
        ASSERT_EQ(::mkdir(userHome.constData(), 0700), 0);
        // The two XDG variables take precedence over HOME, so all three have to move together or
        // settings and data would go to the fixture's home.
        home.SetBytes("HOME", userHome);
        home.SetBytes("XDG_CONFIG_HOME", userHome + "/.config");
        home.SetBytes("XDG_DATA_HOME", userHome + "/.local/share");
        const TSetupResult result = RunFirstRunCheck(&progress);
        EXPECT_TRUE(result.SetUp);
        EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
        EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
        const QByteArray root = userHome + "/Documents/" + QByteArray("VARNEK ペルマロ３");
        EXPECT_EQ(NativeFileBytes(root + "/Template/sub/t2.PMD"), "template two");
        EXPECT_EQ(NativeFileBytes(root + "/Paper/LABELP.PPR"), "catalogue");
        // The stored path is turned back into the system's bytes before comparing, which shows
        // that nothing of the name was lost on its way through the settings.
        EXPECT_EQ(ModelPathToNative(DataFolderPath("MyLabel")), root + "/MyLabel");
        EXPECT_EQ(StoredSetupMarker(), ExpectedSetupMarker()) << "the settings are kept under that home too";
        EXPECT_FALSE(RunFirstRunCheck(&progress).SetUp) << "a later start finds it done";
        // Removed by its bytes too, before the next name's home is made.
        RemoveTreeByBytes(userHome);
    }
}

// A program installed with its desktop entry and MIME package in <prefix>/share, which the
// desktop reads, is not registered for the user again; the type's default is still set.
// Otherwise the user's entry, with its icon, opens a design through xdg-open where no desktop
// chooses the opener (xdg-utils' generic mode, which splits the Exec line at blanks).
TEST_F(StartupSetupTest, AnInstalledProgramsSystemFilesAreNotWrittenAgainForTheUser)
{
    // One kind of installation and what must follow from it. The user's own files are left out
    // only when installed and read are both true; either one alone is not enough.
    struct Row {
        bool installed;  // the entry and the package in <prefix>/share
        bool read;       // <prefix>/share in $XDG_DATA_DIRS
        bool userFiles;
        const char* why;
    };
    const Row rows[] = {
        {true, true, false, "the system's files serve"},
        {true, false, true, "the desktop does not read the prefix"},
        {false, true, true, "a program without its files, as in the build tree"},
    };
    // Installed into ~/.local, its files are the user's already.
    {
        // XDG_DATA_DIRS still has no value here, so the yes has to come from the user's own data
        // folder. The two files written for this are removed again at the start of the loop below.
        const QString executable = home.Path() + QStringLiteral("/.local/bin/permaro3");
        WriteAt(executable, "#!/bin/sh\n", kShipped);
        WriteAt(home.DataHome() + QStringLiteral("/applications/") + DesktopEntryName(),
                DesignDesktopEntry(executable).toUtf8(), kShipped);
        WriteAt(home.DataHome() + QStringLiteral("/mime/packages/") + DesignMimePackageName(), DesignMimePackage().toUtf8(),
                kShipped);
        EXPECT_TRUE(InstallationProvidesDesignFileType(executable)) << "a prefix of ~/.local";
    }
    // The three places where a registration for the user would write. Their presence or absence is
    // what each row checks.
    const QString userEntry = home.DataHome() + QStringLiteral("/applications/") + DesktopEntryName();
    const QString userPackage = home.DataHome() + QStringLiteral("/mime/packages/") + DesignMimePackageName();
    const QString userIcon = home.DataHome() + QStringLiteral("/icons/hicolor/48x48/apps/") + ProgramIconName() +
                             QStringLiteral(".png");
    // The name has characters beyond ASCII, so the last check of the loop also shows that they
    // reach the program unchanged.
    const QString design = home.Path() + QStringLiteral("/名刺〜josé.PMD");
    home.Set("DISPLAY", QStringLiteral(":0"));  // xdg-open asks the MIME database only with a display
    WriteAt(design, "VRK-DT\x90\x01", kShipped);
    // Numbers a new prefix for each row, so that files installed for one row cannot serve the
    // next.
    int prefixes = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // Clears what the row before left behind; removing a file that is not there merely returns
        // false. Without the removal of mimeapps.list, the default set by an earlier row would
        // answer the query even if this row set none.
        QFile::remove(userEntry);
        QFile::remove(userPackage);
        QFile::remove(userIcon);
        QFile::remove(home.ConfigHome() + QStringLiteral("/mimeapps.list"));
        const QString prefix = home.Path() + QStringLiteral("/prefix%1").arg(++prefixes);
        const QString executable = prefix + QStringLiteral("/bin/permaro3");
        // The program as a script that notes what it was asked to open.
        WriteAt(executable, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.opened\"\n", kShipped);
        // WriteAt gives no permission to execute, and xdg-open could not run the script without
        // it.
        QFile(executable).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (row.installed) {
            WriteAt(prefix + QStringLiteral("/share/applications/") + DesktopEntryName(),
                    DesignDesktopEntry(executable).toUtf8(), kShipped);
            WriteAt(prefix + QStringLiteral("/share/mime/packages/") + DesignMimePackageName(),
                    DesignMimePackage().toUtf8(), kShipped);
        }
        // /usr/share stays in both values, so the system's own MIME data are still found.
        home.Set("XDG_DATA_DIRS", row.read ? prefix + QStringLiteral("/share:/usr/share") : QStringLiteral("/usr/share"));
        // This is the question the registration turns on: where the installation provides the
        // type, no files are written for the user.
        EXPECT_EQ(InstallationProvidesDesignFileType(executable), !row.userFiles);

        // The empty return is expected in all three rows, also in the first, where there is
        // nothing to write for the user.
        EXPECT_TRUE(RegisterDesignFileType(executable).isEmpty());
        EXPECT_EQ(QFileInfo::exists(userEntry), row.userFiles);
        EXPECT_EQ(QFileInfo::exists(userPackage), row.userFiles);
        // A QImage of an absent file is null and measures 0 x 0, so one comparison covers both the
        // absence of the icon and its right size.
        EXPECT_EQ(QImage(userIcon).size(), row.userFiles ? QSize(48, 48) : QSize(0, 0)) << "0 x 0: no icon";
        EXPECT_EQ(Run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), DesignMimeType()}),
                  DesktopEntryName().toStdString());
        if (row.userFiles) {
            const QString entry = QString::fromUtf8(Read(userEntry));
            EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=") + ProgramIconName() + QLatin1Char('\n'))) << entry.toStdString();
            // The path stands without quotes only while it has no reserved character. The prefix
            // adds none, so this relies on the path of the private home having none either.
            EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=") + executable + QStringLiteral(" %F\n"))) << entry.toStdString();
            // Its output is of no use here. What counts is the file that the script writes beside
            // itself.
            Run(QStringLiteral("xdg-open"), {design});
            // The script prints each argument on its own line, so a single line with the whole
            // path means that one argument arrived, unsplit.
            EXPECT_EQ(QString::fromUtf8(Read(executable + QStringLiteral(".opened"))), design + QLatin1Char('\n'));
        }
    }
}

// The dates carry this test. The program's files are of 1 April 2020, the user's edit of 2 April
// and the update of 1 May. The update of t1 is thus newer than the user's file and must still not
// replace it: a newer date alone is no licence to copy.
TEST_F(StartupSetupTest, ASecondStartRunsNormallyAndNeverReplacesWhatTheUserChanged)
{
    FirstStart();
    const QDateTime update = kShipped.addDays(30);
    // The user edits t1 and gives it an older date than the update will have.
    WriteAt(User(QStringLiteral("Template/t1.PMD")), "my own template", kShipped.addDays(1));
    Ship("Template/t1.PMD", "template one, updated", update);
    Ship("Template/sub/t2.PMD", "template two, updated", update);
    Ship("Parts/new.emf", "new part", update);
    Ship("Parts/newsub/x.emf", "in a new folder", update);

    // The marker from the first start is in place, so this start only synchronises and reports
    // SetUp as false.
    const TSetupResult result = RunFirstRunCheck(&progress);
    EXPECT_FALSE(result.SetUp);
    EXPECT_TRUE(result.Failures.empty());
    EXPECT_EQ(Read(User(QStringLiteral("Template/t1.PMD"))), "my own template") << "the user's edit stays";
    EXPECT_EQ(Read(User(QStringLiteral("Template/sub/t2.PMD"))), "template two, updated") << "an untouched copy follows";
    EXPECT_EQ(Read(User(QStringLiteral("Parts/new.emf"))), "new part") << "a new file comes over";
    EXPECT_FALSE(QFileInfo::exists(User(QStringLiteral("Parts/newsub")))) << "a new folder does not";
    EXPECT_TRUE(messages.Texts().empty());

    // An update that is older than the user's copy changes nothing either.
    Ship("Template/sub/t2.PMD", "template two, older", kShipped);
    // The user's t2 came from the update of 1 May and the program now ships one of 1 April, as
    // after going back to an older program.
    RunFirstRunCheck(&progress);
    EXPECT_EQ(Read(User(QStringLiteral("Template/sub/t2.PMD"))), "template two, updated");
}

TEST_F(StartupSetupTest, AFileThatCannotBeReadIsReportedAndTheRestIsSetUp)
{
    // A link to nowhere is listed in the folder but cannot be opened. This holds for root as well,
    // whom missing read permission would not stop.
    const QString broken = program + QStringLiteral("/Template/broken.PMD");
    QFile::link(program + QStringLiteral("/nowhere"), broken);
    // Called directly, because FirstStart expects that no message is shown.
    const TSetupResult result = RunFirstRunCheck(&progress);
    // Fatal on purpose: the next line reads the first element.
    ASSERT_EQ(result.Failures.size(), 1u);
    EXPECT_EQ(SjisToQString(result.Failures[0]), broken + QStringLiteral("がオープンできません\rファイルがありません"))
        << "the copy says why";
    ASSERT_EQ(messages.Texts().size(), 1u);
    // The box shows a heading, a blank line and then the text of the failure. It is compared as
    // UTF-8, while Failures holds Shift-JIS.
    EXPECT_EQ(messages.Texts()[0], "初期設定で次のファイルをコピーできませんでした。\r\r" + broken.toStdString() +
                                       "がオープンできません\rファイルがありません");
    EXPECT_EQ(Read(User(QStringLiteral("Template/t1.PMD"))), "template one") << "the rest is copied";
    EXPECT_EQ(Read(User(QStringLiteral("Paper/LABELP.PPR"))), "catalogue");
    EXPECT_NE(StoredSetupMarker(), ExpectedSetupMarker()) << "an incomplete set-up is not recorded as done";

    QFile::remove(broken);
    messages.Service().Shown.clear();
    // With no marker stored, the whole set-up runs again, now over folders that the first attempt
    // has already filled.
    const TSetupResult again = RunFirstRunCheck(&progress);
    EXPECT_TRUE(again.SetUp) << "tried again at the next start";
    EXPECT_EQ(StoredSetupMarker(), ExpectedSetupMarker());
}

// A path stored before the marker exists stands for a user who chose a folder and is then set up
// again. Only MyLabel has such a choice, so Template shows that the others still get their
// default.
TEST_F(StartupSetupTest, FoldersTheUserChoseSurviveASecondSetUp)
{
    SetDataFolderPath("MyLabel", QStringToSjis(home.Path() + QStringLiteral("/designs")));
    FirstStart();
    EXPECT_EQ(SjisToQString(DataFolderPath("MyLabel")), home.Path() + QStringLiteral("/designs"));
    EXPECT_EQ(SjisToQString(DataFolderPath("Template")), User(QStringLiteral("Template")));
}

TEST_F(StartupSetupTest, AMissingPaperFolderIsMadeAgainFromTheProgramsOwn)
{
    FirstStart();
    // Only the folder goes; the marker and the stored path stay. The next start is therefore a
    // later one that has to repair, not a set-up.
    ASSERT_TRUE(QDir(User(QStringLiteral("Paper"))).removeRecursively());
    const TSetupResult result = RunFirstRunCheck(&progress);
    EXPECT_FALSE(result.SetUp);
    ASSERT_EQ(messages.Texts().size(), 1u);
    // The adjacent literals join into one text, which is compared in full, line breaks included.
    EXPECT_EQ(messages.Texts()[0],
              "　ペルマロ３が初期化時に作成するマイドキュメント内のフォルダ「VARNEK ペルマロ３」が存在しない、または、"
              "このフォルダ内に必要な「Paper」フォルダが存在しません。\r\r"
              "フォルダが移動・削除されたか、あるいは名前が変更された可能性があります。\r\r"
              "ひとまず、「Paper」フォルダをプログラムに付属のもので作り直し、起動します。\r\r"
              "起動しましたら、メニューの<ファイル>-<環境設定>で、「場所の設定」を全て正しい場所に変更してください。");
    EXPECT_EQ(Read(User(QStringLiteral("Paper/LABELP.PPR"))), "catalogue");
    EXPECT_EQ(SjisToQString(DataFolderPath("Paper")), User(QStringLiteral("Paper"))) << "never the program's folder";
}

TEST_F(StartupSetupTest, APaperFolderThatCannotBeMadeWhereItWasGoesBackToTheUserDataRoot)
{
    FirstStart();
    // No folder can be made below a plain file, whatever the user's rights, so making Paper again
    // at the stored path is bound to fail.
    const QString blocked = home.Path() + QStringLiteral("/plain-file");
    WriteAt(blocked, "x", kShipped);
    SetDataFolderPath("Paper", QStringToSjis(blocked + QStringLiteral("/Paper")));
    RunFirstRunCheck(&progress);
    // The stored path itself is put back to the default, so the following starts do not run into
    // the blocked one again.
    EXPECT_EQ(SjisToQString(DataFolderPath("Paper")), User(QStringLiteral("Paper")));
    EXPECT_EQ(Read(User(QStringLiteral("Paper/LABELP.PPR"))), "catalogue");
}

// Two rules of the desktop entry format apply one after the other. Quoting puts a backslash before
// a double quote, a dollar, a backtick or a backslash; then the escaping of string values doubles
// each backslash. A double quote thus gets two backslashes before it, and a single backslash
// becomes four.
TEST(FileTypeRegistrationTest, TheOpenCommandIsQuotedByTheDesktopEntryRulesOnlyWhereItMustBe)
{
    // path is the plain path and exec the exact text for the Exec line. Both are C++ literals, so
    // a backslash in the result is written twice in the rows.
    struct Row {
        const char* path;
        const char* exec;
        const char* why;
    };
    const Row rows[] = {
        {"/usr/bin/permaro3", "/usr/bin/permaro3", "a plain path as it is: openers that split the line find the program"},
        {"/opt/ペルマロ３-2.0/bin/permaro3", "/opt/ペルマロ３-2.0/bin/permaro3", "full-width text reserves nothing"},
        {"/opt/VARNEK ペルマロ３/permaro3", "\"/opt/VARNEK ペルマロ３/permaro3\"", "a blank"},
        {"/a\"b", "\"/a\\\\\"b\"", "a double quote"},
        {"/a'b", "\"/a'b\"", "a single quote"},
        {"/a$b`c", "\"/a\\\\$b\\\\`c\"", "dollar and backtick"},
        {"/a\\b", "\"/a\\\\\\\\b\"", "a backslash takes four"},
        {"/home/~user/p", "\"/home/~user/p\"", "a tilde"},
        {"/a(b)c;d&e|f", "\"/a(b)c;d&e|f\"", "shell characters"},
        {"/x*y?z#w<v>u", "\"/x*y?z#w<v>u\"", "patterns, comment, redirections"},
        {"/100%/p", "/100%%/p", "a percent is no field code, quoted or not"},
        {"/a b%c", "\"/a b%%c\"", "a percent in a quoted path"},
        {"/a\nb", "\"/a\\nb\"", "a line break"},
        {"/a\tb", "\"/a\\tb\"", "a tab"},
    };
    // The paths go in as UTF-8, so the full-width rows test real characters and not single bytes.
    for (const Row& row : rows)
        EXPECT_EQ(QuoteDesktopExecArgument(QString::fromUtf8(row.path)).toStdString(), row.exec) << row.why;
    // The leading line break ties the match to the start of a line. The field code %F follows the
    // argument and is not part of its quoting.
    EXPECT_NE(DesignDesktopEntry(QStringLiteral("/usr/bin/permaro3")).indexOf(QStringLiteral("\nExec=/usr/bin/permaro3 %F\n")), -1);
}

TEST(FileTypeRegistrationTest, TheDesktopEntryValidates)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "scripts/setup.sh installs desktop-file-utils";
    QTemporaryDir dir;
    const QString path = dir.filePath(DesktopEntryName());
    // One plain path and one with a blank and a dollar, so the validator sees an unquoted and a
    // quoted Exec line.
    for (const char* executable : {"/usr/bin/permaro3", "/opt/VARNEK ペルマロ３/perma$ro3"}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DesignDesktopEntry(QString::fromUtf8(executable)).toUtf8());
        // Closing writes out the buffer; the validator, a separate process, could otherwise read
        // an incomplete file. The second round opens the same path and truncates it.
        file.close();
        QProcess process;
        // Merged, so that the message of a failed check holds the validator's words whichever
        // stream it used.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(validator, {path});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << executable << ": " << process.readAll().toStdString();
    }
}

} // namespace
