/*
 * Prepares the user's data folders at start-up and reports in one message what went wrong.
 * RunFirstRunCheck compares the stored marker with the expected one: when they differ
 * FirstRunSetup copies the program's folders, otherwise only a missing paper folder is repaired,
 * and both ways end in SyncDataFolders. One manifest passes through these steps and is saved once
 * after the last. The steps don't stop at a failure but collect texts in a list, and an empty list
 * after the set-up is what allows the marker to be written.
 */
#include "app/StartupSetup.h"

#include "app/DataFolders.h"
#include "app/FileTypeRegistration.h"
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"
#include "platform/Exceptions.h"
#include "platform/MessageService.h"
#include "platform/ModelFiles.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr size_t kFailuresShown = 10;

// A file that failed in the set-up fails again in the synchronisation: say it once.
void Append(TStrings& to, const TStrings& from)
{
    // The order of the first appearance is kept, since the message shows only the front of the
    // list.
    for (const AnsiString& failure : from)
        if (std::find(to.begin(), to.end(), failure) == to.end())
            to.push_back(failure);
}

// Hides the progress however the set-up ends.
class TProgressShown {
public:
    explicit TProgressShown(I_SetupProgress* progress) : m_progress(progress)
    {
        // A null progress is allowed, and then neither Show nor Hide is called.
        if (m_progress)
            m_progress->Show();
    }
    ~TProgressShown()
    {
        if (m_progress)
            m_progress->Hide();
    }
    TProgressShown(const TProgressShown&) = delete;
    TProgressShown& operator=(const TProgressShown&) = delete;

private:
    I_SetupProgress* m_progress;
};

} // namespace

AnsiString MissingPaperFolderMessage()
{
    return Sjis("　ペルマロ３が初期化時に作成するマイドキュメント内のフォルダ「") + AppTitle +
           Sjis("」が存在しない、または、このフォルダ内に必要な「Paper」フォルダが存在しません。\r\r"
                "フォルダが移動・削除されたか、あるいは名前が変更された可能性があります。\r\r"
                "ひとまず、「Paper」フォルダをプログラムに付属のもので作り直し、起動します。\r\r"
                "起動しましたら、メニューの<ファイル>-<環境設定>で、「場所の設定」を全て正しい場所に変更してください。");
}

AnsiString CopyFailureMessage(const TStrings& failures)
{
    AnsiString text = Sjis("初期設定で次のファイルをコピーできませんでした。\r");
    for (size_t i = 0; i < failures.size() && i < kFailuresShown; ++i)
        text += "\r" + failures[i];
    // With 13 failures the loop lists 10 and this line reports the other 3; with exactly 10 there
    // is no such line.
    if (failures.size() > kFailuresShown)
        text += "\r" + Sjis("ほか") + std::to_string(failures.size() - kFailuresShown) + Sjis("件");
    return text;
}

TStrings FirstRunSetup(I_SetupProgress* progress, TDataManifest& manifest)
{
    WriteMissingDataFolderPaths();
    const AnsiString root = UserDataRoot();
    MakeFolderPath(root);
    int total = 0;
    // The files are counted before any copying, because Begin needs the total up front. A folder
    // the program doesn't have adds nothing.
    for (const char* name : DataFolderNames)
        if (QFileInfo(ProgramDataFolder(name)).isDir())
            total += TDataTreeCopier::CountFiles(ProgramDataFolder(name));
    if (progress)
        progress->Begin(total);

    TDataTreeCopier copier(manifest, progress);
    TStrings failures;
    for (const char* name : DataFolderNames) {
        const AnsiString folder = PathCombine(root, name);
        if (!MakeFolderPath(folder)) {
            failures.push_back(folder + Sjis("が作成できません"));
            // One folder that cannot be made doesn't keep the others from being copied.
            continue;
        }
        if (QFileInfo(ProgramDataFolder(name)).isDir())
            copier.CopyTree(folder, ProgramDataFolder(name));
    }
    Append(failures, copier.Failures());
    RegisterDesignFileType(QCoreApplication::applicationFilePath());
    return failures;
}

bool CheckDataFolders(bool& paperPresent)
{
    paperPresent = true;
    int present = 0;
    for (size_t i = 0; i < DataFolderNames.size(); ++i) {
        const bool exists = IsDirectory(DataFolderPath(DataFolderNames[i]));
        present += exists ? 1 : 0;
        // The loop runs on after a miss, so paperPresent is right whichever other folders are
        // absent.
        if (static_cast<int>(i) == PaperDataFolder && !exists)
            paperPresent = false;
    }
    return present == static_cast<int>(DataFolderNames.size());
}

TStrings RepairPaperFolder(TDataManifest& manifest)
{
    const char* paper = DataFolderNames[PaperDataFolder];
    AnsiString folder = DataFolderPath(paper);
    if (!MakeFolderPath(folder)) {
        // Where DataPaths pointed cannot be made again: back to the user data root.
        folder = PathCombine(UserDataRoot(), paper);
        if (!MakeFolderPath(folder))
            return {folder + Sjis("が作成できません")};
        // The new path is stored only after the folder was made, so a failed repair leaves the
        // stored path as it was.
        SetDataFolderPath(paper, folder);
    }
    TDataTreeCopier copier(manifest, nullptr);
    if (QFileInfo(ProgramDataFolder(paper)).isDir())
        copier.CopyTree(folder, ProgramDataFolder(paper));
    return copier.Failures();
}

TStrings SyncDataFolders(TDataManifest& manifest)
{
    // Without the user data root nothing is created or copied, and that does not count as a
    // failure.
    if (!IsDirectory(UserDataRoot()))
        return {};
    TStrings paths;
    int present = 0;
    for (const char* name : DataFolderNames) {
        paths.push_back(DataFolderPath(name));
        present += IsDirectory(paths.back()) ? 1 : 0;
    }
    TStrings failures;
    TDataTreeCopier copier(manifest, nullptr);
    for (size_t i = 0; i < DataFolderNames.size(); ++i) {
        const AnsiString& path = paths[i];
        if (path.empty())
            continue;
        // When all folders were present at the count above, the first test already fails and no
        // folder is made. Otherwise each missing one is created, and a failure skips only that
        // folder.
        if (present < static_cast<int>(paths.size()) && !IsDirectory(path) && !MakeFolderPath(path)) {
            failures.push_back(path + Sjis("が作成できません"));
            continue;
        }
        const QString program = ProgramDataFolder(DataFolderNames[i]);
        if (IsDirectory(path) && QFileInfo(program).isDir())
            copier.SyncTree(path, program);
    }
    Append(failures, copier.Failures());
    return failures;
}

TSetupResult RunFirstRunCheck(I_SetupProgress* progress)
{
    TSetupResult result;
    TDataManifest manifest(TDataManifest::DefaultFileName());
    if (StoredSetupMarker() != ExpectedSetupMarker()) {
        result.SetUp = true;
        {
            // The inner block ends the progress display before the synchronisation and before an
            // error box can open.
            TProgressShown shown(progress);
            result.Failures = FirstRunSetup(progress, manifest);
        }
        // Only a complete set-up is recorded; an incomplete one is tried again at the next
        // start, and the program can be used meanwhile.
        if (result.Failures.empty())
            WriteSetupMarker();
    } else {
        bool paperPresent = true;
        // Other missing folders pass without a message here; SyncDataFolders creates them below.
        if (!CheckDataFolders(paperPresent) && !paperPresent) {
            ShowInformation(MissingPaperFolderMessage());
            Append(result.Failures, RepairPaperFolder(manifest));
        }
    }
    Append(result.Failures, SyncDataFolders(manifest));
    // Saved after the synchronisation, so the file holds what all the steps above recorded in the
    // manifest.
    manifest.Save();
    if (!result.Failures.empty())
        ShowError(CopyFailureMessage(result.Failures));
    return result;
}

TSetupResult StartupSetup(I_SetupProgress* progress)
{
    // Set first, so that whatever asks Qt for the application name during the check gets this one.
    QCoreApplication::setApplicationName(SjisToQString(AppTitle));
    return RunFirstRunCheck(progress);
}
