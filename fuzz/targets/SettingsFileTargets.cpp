// Files of the user's and the desktop's that other programs, older versions or a crash may
// have left in any state: the settings tree, the desktop's recent documents and the list of
// data files the first start copied. Whatever they hold, what the program writes back must
// read again.

#include "../FuzzHome.h"
#include "../FuzzSupport.h"
#include "app/DataTreeCopy.h"
#include "foundation/FileHistory.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"

#include <QDir>
#include <cstdlib>

namespace {

// --- the settings tree

constexpr int MaxKeyDepth = 8;

// The getter follows the type the registry reports, and rdUnknown reads nothing. Binary data is
// also read as a float and as a date, each under its own guard, so that one refusing the bytes
// does not keep the other from being tried.
void ReadValue(const TRegistry& registry, const AnsiString& name)
{
    switch (registry.GetDataType(name)) {
    case TRegDataType::rdString:
        registry.ReadString(name);
        break;
    case TRegDataType::rdInteger:
        registry.ReadBool(name);
        break;
    case TRegDataType::rdBinary:
        registry.ReadBinaryData(name);
        FuzzGuard([&] { registry.ReadFloat(name); });
        FuzzGuard([&] { registry.ReadDateTime(name); });
        break;
    case TRegDataType::rdUnknown:
        break;
    }
}

// Goes down the tree depth first, always with the full path of the key. A key's own values are
// read before its children, because each recursive call opens another key on the same registry
// object.
void ReadEveryValue(TRegistry& registry, const AnsiString& key, int depth)
{
    // The root has depth 0, so keys down to depth 8 are read and depth 9 ends the walk; without
    // the limit a deeply nested file could exhaust the stack. OpenKey gets false, so reading
    // creates no keys.
    if (depth > MaxKeyDepth || !registry.OpenKey(key, false))
        return;
    for (const AnsiString& name : registry.GetValueNames())
        FuzzGuard([&] { ReadValue(registry, name); });
    for (const AnsiString& child : registry.GetKeyNames())
        ReadEveryValue(registry, key + "\\" + child, depth + 1);
}

void RunSettingsFile(const uint8_t* data, size_t size)
{
    const TFuzzHome home;
    home.WriteFile(QStringLiteral("VARNEK/registry.json"), data, size);
    // Walk and write share one guard: an exception that cuts the block short before Flush leaves
    // the value unwritten, and the check below then aborts.
    FuzzGuard([] {
        TRegistry registry;
        ReadEveryValue(registry, "\\", 0);
        registry.OpenKey("\\Fuzz", true);
        registry.WriteString("Name", Sjis("値"));
        registry.Flush();
    });
    // Nothing the file held may keep a change from being saved and read back.
    TRegistry again;
    // A second registry object does the check and opens the key without creating it, so a lost key
    // counts as a failure just as a wrong value does. It stands outside the guard.
    if (!again.OpenKey("\\Fuzz", false) || again.ReadString("Name") != Sjis("値"))
        std::abort();
}

std::vector<TFuzzInput> SettingsFileSeeds()
{
    const TFuzzHome home;
    {
        // The inner block ends the registry's life before the file is read for the seed.
        TRegistry registry;
        registry.OpenKey("\\Software\\VARNEK\\" + Sjis("ペルマロ３"), true);
        registry.WriteString("Text", Sjis("ラベル"));
        // 82 begins a two-byte Shift-JIS character and FF cannot end one, so the seed holds a
        // string that is no valid text.
        registry.WriteString("Bytes", "\x82\xFF");
        registry.WriteInteger("Count", -7);
        registry.WriteBool("Shown", true);
        registry.WriteFloat("Zoom", 1.25);
        registry.WriteDateTime("When", 45292.5);
        // The length is given because the first byte is a NUL, at which a plain literal would end
        // as an empty string.
        registry.WriteBinaryData("Blob", std::string("\0\1\2", 3));
        registry.OpenKey("FileHistories", true);
        registry.WriteString("File1", "/tmp/a.lbx");
        registry.Flush();
    }
    return {FileBytes(TRegistry::FileName())};
}

// --- the desktop's recent documents

TRecentDocument SomeDocument(const char* href)
{
    // Type and time are fixed, so two calls with the same href give equal documents.
    return {QString::fromLatin1(href), QStringLiteral("application/x-permaro3-design"),
            QStringLiteral("2024-05-01T10:20:30.456Z")};
}

void RunRecentDocuments(const uint8_t* data, size_t size)
{
    const QByteArray list(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TRecentDocument document = SomeDocument("file:///home/u/%E8%A1%A8.lbx");
    QByteArray once;
    try {
        // A list that cannot be parsed may be refused here, and the run ends quietly; after a
        // success the same exception is a failure.
        once = WithRecentDocument(list, document);
    } catch (const Exception&) {
        return;  // left alone
    }
    // What was written is a list the desktop and the next save can read.
    try {
        // The same document goes in again, so this also covers a list that already has an entry
        // for it.
        WithRecentDocument(once, document);
    } catch (const Exception&) {
        std::abort();
    }
}

std::vector<TFuzzInput> RecentDocumentsSeeds()
{
    const QByteArray one = WithRecentDocument(QByteArray(), SomeDocument("file:///tmp/a.lbx"));
    const QByteArray two = WithRecentDocument(one, SomeDocument("file:///home/u/%E8%A1%A8.lbx"));
    // The third seed adds an href the list already holds, the first two a new one each.
    const QByteArray again = WithRecentDocument(two, SomeDocument("file:///home/u/%E8%A1%A8.lbx"));
    return {TFuzzInput(one.begin(), one.end()), TFuzzInput(two.begin(), two.end()),
            TFuzzInput(again.begin(), again.end())};
}

// --- the list of copied data files

void RunDataManifest(const uint8_t* data, size_t size)
{
    const TFuzzHome home;
    const QString manifestFile = home.WriteFile(QStringLiteral("copied-data-files.json"), data, size);
    const uint8_t content[] = {'A', ',', 'B', '\n'};
    const AnsiString copy = PathToModel(home.WriteFile(QStringLiteral("data/a.csv"), content, sizeof content));
    TDataManifest manifest(manifestFile);
    // The answers are ignored, since a manifest of arbitrary bytes may say either. The calls only
    // have to cope with it, the second with a folder in place of a file.
    manifest.IsUnchangedCopy(copy);
    manifest.IsUnchangedCopy(PathToModel(home.Path()));
    manifest.Record(copy);
    // A fresh manifest is built from the saved file, so the answer comes from what Save wrote and
    // not from the entry still in memory.
    if (!manifest.Save() || !TDataManifest(manifestFile).IsUnchangedCopy(copy))
        std::abort();
}

std::vector<TFuzzInput> DataManifestSeeds()
{
    const TFuzzHome home;
    const uint8_t content[] = {'1'};
    const QString manifestFile = QDir(home.Path()).filePath(QStringLiteral("copied-data-files.json"));
    TDataManifest manifest(manifestFile);
    manifest.Record(PathToModel(home.WriteFile(QStringLiteral("data/a.csv"), content, sizeof content)));
    // A name outside ASCII brings the path conversion and its spelling in the saved list into the
    // seed.
    manifest.Record(PathToModel(home.WriteFile(QString::fromUtf8("data/表/b.txt"), content, sizeof content)));
    manifest.Save();
    return {FileBytes(manifestFile)};
}

} // namespace

RM_FUZZ_TARGET(settings_file, RunSettingsFile, SettingsFileSeeds);
RM_FUZZ_TARGET(recent_documents, RunRecentDocuments, RecentDocumentsSeeds);
RM_FUZZ_TARGET(data_manifest, RunDataManifest, DataManifestSeeds);
