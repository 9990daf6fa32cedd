/*
 * Keeps a tree of keys and typed values in one JSON file and offers it through a registry-like
 * interface. Each TRegistry holds the tree as last read plus a list of pending changes; a write
 * goes into both, so reads see it at once. Saving takes a lock file, reads the file again, replays
 * the list on that fresh tree and replaces the file, so entries other processes wrote meanwhile
 * survive. Changing keys, Flush and the destructor save; a write batch holds back the first and
 * last of these. Names and strings are Shift-JIS towards the caller and Unicode in the file.
 */
#include "platform/Registry.h"

#include "platform/ModelFiles.h"
#include "platform/SafeFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLockFile>
#include <QStringList>
#include <QtDebug>

#include <cctype>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <cerrno>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr auto FormatTag = "VARNEK registry";
constexpr int FormatRevision = 1;
constexpr qint64 MaxFileSize = 32 * 1024 * 1024;  // far beyond any settings tree
constexpr int LockTimeoutMs = 5000;
constexpr int LockRetryMs = 50;
constexpr qint64 UnnamedLockGraceMs = 1000;

// The type tells which member carries the data: number for rdInteger, bytes for rdString and
// rdBinary. The other stays empty or 0.
struct Value {
    QString name;
    TRegDataType type = TRegDataType::rdUnknown;
    std::string bytes;  // Shift-JIS text, or binary data
    int32_t number = 0;
};

// One key with its values and subkeys. Names are unique under SameName, because additions go
// through PutValue and MakeNode, which look for an existing entry first. Subkeys sit on the heap,
// so a Node pointer stays good while its siblings' vector grows.
struct Node {
    QString name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Node>> keys;

    Node() = default;
    // Copies the whole subtree, since the owning pointers cannot be copied. Declaring the copy
    // operations also leaves Node without implicit moves, so assigning a temporary tree copies it
    // too.
    Node(const Node& other) : name(other.name), values(other.values)
    {
        for (const auto& k : other.keys)
            keys.push_back(std::make_unique<Node>(*k));
    }
    Node& operator=(const Node& other)
    {
        if (this != &other) {
            // The copy is complete before anything here is replaced: a failed copy leaves this
            // node as it was, and a source lying below this node is not destroyed while being
            // read.
            Node copy(other);
            name = std::move(copy.name);
            values = std::move(copy.values);
            keys = std::move(copy.keys);
        }
        return *this;
    }
};

// The registry folds only ASCII letters; Japanese names compare as they are.
bool SameName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

Node* FindChild(Node& node, const QString& name)
{
    for (auto& k : node.keys)
        if (SameName(k->name, name))
            return k.get();
    return nullptr;
}

// An empty path gives the root itself; a missing part anywhere gives nullptr.
Node* FindNode(Node& root, const QStringList& path)
{
    Node* node = &root;
    for (const QString& part : path) {
        node = FindChild(*node, part);
        if (!node)
            return nullptr;
    }
    return node;
}

// Walks the path and creates what is missing on the way. Existing keys keep the case they were
// first stored with.
Node& MakeNode(Node& root, const QStringList& path)
{
    Node* node = &root;
    for (const QString& part : path) {
        Node* child = FindChild(*node, part);
        if (!child) {
            node->keys.push_back(std::make_unique<Node>());
            child = node->keys.back().get();
            child->name = part;
        }
        node = child;
    }
    return *node;
}

Value* FindValue(Node& node, const QString& name)
{
    for (auto& v : node.values)
        if (SameName(v.name, name))
            return &v;
    return nullptr;
}

void PutValue(Node& node, const Value& value)
{
    if (Value* old = FindValue(node, value.name)) {
        // The assignment below overwrites the name too, so the stored spelling is put back:
        // writing WIDTH over Width changes type and data, and the value is still listed as Width.
        QString keepName = old->name;
        *old = value;
        old->name = keepName;
    } else {
        node.values.push_back(value);
    }
}

bool RemoveValue(Node& node, const QString& name)
{
    for (auto it = node.values.begin(); it != node.values.end(); ++it)
        if (SameName(it->name, name)) {
            node.values.erase(it);
            // Returns at once because erase invalidates the iterator; unique names mean there is
            // no second match.
            return true;
        }
    return false;
}

// Removes the key with everything below it. The root, an empty path, cannot be removed.
bool RemoveKey(Node& root, const QStringList& path)
{
    if (path.isEmpty())
        return false;
    // The parent is the path without its last part: A\B looks in A, and a path of one part looks
    // in the root.
    Node* parent = FindNode(root, path.mid(0, path.size() - 1));
    if (!parent)
        return false;
    for (auto it = parent->keys.begin(); it != parent->keys.end(); ++it)
        if (SameName((*it)->name, path.back())) {
            parent->keys.erase(it);
            return true;
        }
    return false;
}

// Case as stored, for CurrentPath.
QStringList StoredPath(Node& root, const QStringList& path)
{
    QStringList result;
    Node* node = &root;
    for (const QString& part : path) {
        // Once a part is missing the node stays null, and the remaining parts keep the caller's
        // spelling.
        node = node ? FindChild(*node, part) : nullptr;
        result << (node ? node->name : part);
    }
    return result;
}

// By the environment's own bytes: a home whose name is not UTF-8 has its settings too.
QString ConfigHome()
{
    // A relative XDG_CONFIG_HOME is invalid by the base directory rules and is ignored.
    QByteArray dir = qgetenv("XDG_CONFIG_HOME");
    // An unset variable reads as empty and so takes the same fallback as a relative one.
    if (!dir.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        dir = (home.startsWith('/') ? home : QFile::encodeName(QDir::homePath())) + "/.config";
    }
    return QtReachableFolder(dir);
}

// Turns a failed conversion into the registry's own exception, which OpenKey and KeyExists catch
// to answer false.
QString NameText(const AnsiString& name)
{
    try {
        return SjisToQString(name);
    } catch (const EConvertError&) {
        throw ERegistryException("Invalid registry name");
    }
}

// Builds the error text without raising a second error: a name that cannot be written in Shift-JIS
// is left out, and the quotes stay empty.
AnsiString InvalidType(const QString& name)
{
    AnsiString text = "Invalid data type for '";
    try {
        text += QStringToSjis(name);
    } catch (const EConvertError&) {
    }
    return text + "'";
}

// --- file form ---

QJsonObject ToJson(const Node& node)
{
    QJsonArray values;
    for (const Value& v : node.values) {
        QJsonObject o;
        o[QStringLiteral("name")] = v.name;
        switch (v.type) {
        case TRegDataType::rdString:
            o[QStringLiteral("type")] = QStringLiteral("string");
            // Text goes into "data" as Unicode; the conversion throws before "data" is set, so an
            // entry has either "data" or "hex", and FromJson tells them apart by that.
            try {
                o[QStringLiteral("data")] = SjisToQString(v.bytes);
            } catch (const EConvertError&) {
                // not valid Shift-JIS: keep the bytes exactly
                o[QStringLiteral("hex")] = QString::fromLatin1(QByteArray::fromStdString(v.bytes).toHex());
            }
            break;
        case TRegDataType::rdInteger:
            o[QStringLiteral("type")] = QStringLiteral("integer");
            o[QStringLiteral("data")] = v.number;
            break;
        default:
            o[QStringLiteral("type")] = QStringLiteral("binary");
            o[QStringLiteral("hex")] = QString::fromLatin1(QByteArray::fromStdString(v.bytes).toHex());
            break;
        }
        values.append(o);
    }
    // Values are an array and keep their order, but a QJsonObject sorts its members, so subkeys
    // come back sorted by name after a reload.
    QJsonObject keys;
    for (const auto& k : node.keys)
        keys[k->name] = ToJson(*k);
    QJsonObject o;
    // Empty parts are left out; FromJson reads a missing member as an empty one.
    if (!values.isEmpty())
        o[QStringLiteral("values")] = values;
    if (!keys.isEmpty())
        o[QStringLiteral("keys")] = keys;
    return o;
}

// Checks the digits itself because QByteArray::fromHex silently skips characters that are not hex.
// "0a1f" gives two bytes, "0a1" is refused for its odd length, and an empty string gives empty
// data.
bool HexBytes(const QJsonValue& v, std::string& out)
{
    if (!v.isString())
        return false;
    QByteArray hex = v.toString().toLatin1();
    if (hex.size() % 2 != 0)
        return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    out = QByteArray::fromHex(hex).toStdString();
    return true;
}

// Entries that do not parse are skipped; the rest of the tree still counts.
void FromJson(const QJsonObject& o, Node& node, int& skipped)
{
    const QJsonArray values = o.value(QStringLiteral("values")).toArray();
    for (const QJsonValue& item : values) {
        const QJsonObject vo = item.toObject();
        Value v;
        v.name = vo.value(QStringLiteral("name")).toString();
        const QString type = vo.value(QStringLiteral("type")).toString();
        // Names must convert to Shift-JIS, since GetValueNames and GetKeyNames hand them out in
        // it.
        bool ok = vo.value(QStringLiteral("name")).isString() && IsSjisRepresentable(v.name);
        if (type == QLatin1String("string")) {
            v.type = TRegDataType::rdString;
            if (vo.contains(QStringLiteral("hex"))) {
                ok = ok && HexBytes(vo.value(QStringLiteral("hex")), v.bytes);
            } else {
                const QJsonValue data = vo.value(QStringLiteral("data"));
                ok = ok && data.isString();
                if (ok) {
                    try {
                        v.bytes = QStringToSjis(data.toString());
                    } catch (const EConvertError&) {
                        ok = false;
                    }
                }
            }
        } else if (type == QLatin1String("integer")) {
            v.type = TRegDataType::rdInteger;
            const QJsonValue data = vo.value(QStringLiteral("data"));
            const double d = data.toDouble();
            // The range is tested before the cast, which is undefined for a double that does not
            // fit. 2147483648 fails the range and 1.5 fails the last comparison, as it casts to 1.
            ok = ok && data.isDouble() && d >= INT32_MIN && d <= INT32_MAX && d == static_cast<int32_t>(d);
            v.number = ok ? static_cast<int32_t>(d) : 0;
        } else if (type == QLatin1String("binary")) {
            v.type = TRegDataType::rdBinary;
            ok = ok && HexBytes(vo.value(QStringLiteral("hex")), v.bytes);
        } else {
            ok = false;
        }
        // PutValue replaces an equal name, so of two entries differing only in ASCII case the
        // later one's data counts.
        if (ok)
            PutValue(node, v);
        else
            ++skipped;
    }
    const QJsonObject keys = o.value(QStringLiteral("keys")).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        // The backslash separates path parts and Resolve drops empty parts, so keys with such
        // names could not be reached. A refused key is skipped with its whole subtree and counted
        // once.
        if (!it.value().isObject() || it.key().isEmpty() || it.key().contains(QLatin1Char('\\'))
            || !IsSjisRepresentable(it.key())) {
            ++skipped;
            continue;
        }
        // Members differing only in ASCII case are merged into one key here.
        Node& child = MakeNode(node, QStringList{it.key()});
        FromJson(it.value().toObject(), child, skipped);
    }
}

// Saving treats these differently: Missing starts from an empty tree, Corrupt does so after the
// old file is copied aside, and Unreadable stops the save.
enum class TLoadResult { Missing, Loaded, Corrupt, Unreadable };

// The tree is re-read at every key change; say what is wrong with one state of the file once.
bool FirstReport(const QString& fileName)
{
    static QString lastReported;
    const QFileInfo info(fileName);
    // Name, size and modification time stand for the state. Only the last one is remembered, for
    // all registry objects of the process together.
    const QString state = fileName + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    if (state == lastReported)
        return false;
    lastReported = state;
    return true;
}

TLoadResult LoadTree(const QString& fileName, Node& root)
{
    // Cleared first, so any result other than Loaded leaves an empty tree.
    root = Node();
    QFile file(fileName);
    if (!file.exists())
        return TLoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        if (FirstReport(fileName))
            qWarning("registry: cannot read %s: %s", qPrintable(fileName), qPrintable(file.errorString()));
        return TLoadResult::Unreadable;
    }
    // Tested before readAll, so that an oversized file is not pulled into memory.
    if (file.size() > MaxFileSize) {
        if (FirstReport(fileName))
            qWarning("registry: %s is too large to be a settings file; ignored", qPrintable(fileName));
        return TLoadResult::Corrupt;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject top = doc.object();
    // Valid JSON without the format tag counts as damaged as well, and so gets copied aside before
    // a save replaces it.
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || top.value(QStringLiteral("format")).toString() != QLatin1String(FormatTag)) {
        if (FirstReport(fileName))
            qWarning("registry: %s is damaged (%s); settings start empty", qPrintable(fileName),
                     qPrintable(error.errorString()));
        return TLoadResult::Corrupt;
    }
    int skipped = 0;
    FromJson(top.value(QStringLiteral("root")).toObject(), root, skipped);
    if (skipped && FirstReport(fileName))
        qWarning("registry: %d damaged entries of %s skipped", skipped, qPrintable(fileName));
    return TLoadResult::Loaded;
}

// A damaged file is kept beside the new one, so that nothing the user had is lost unseen.
void KeepDamagedFile(const QString& fileName)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = fileName + QStringLiteral(".corrupt-") + stamp;
    // Two copies within one second would share a stamp, so the later ones get -2, -3 and so on.
    for (int n = 2; QFile::exists(target); ++n)
        target = fileName + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    // A copy, not a rename: the file stays in place until SaveTree replaces it. Throwing here
    // stops the save, so the damaged content is not overwritten without a copy.
    if (!QFile::copy(fileName, target))
        throw ERegistryException("Cannot keep the damaged settings file");
    qWarning("registry: damaged %s kept as %s", qPrintable(fileName), qPrintable(target));
}

// To be called with the settings lock held, as SaveWithChanges does; otherwise two writers could
// each replace the other's result.
void SaveTree(const QString& fileName, const Node& root)
{
    QJsonObject top;
    top[QStringLiteral("format")] = QLatin1String(FormatTag);
    top[QStringLiteral("revision")] = FormatRevision;
    top[QStringLiteral("root")] = ToJson(root);
    try {
        ReplaceFileContents(fileName, QJsonDocument(top).toJson(QJsonDocument::Indented));
    } catch (const Exception& e) {
        throw ERegistryException("Cannot write the settings file: " + e.Message());
    }
}

// A lock file that names no owner: a writer killed between making it and writing into it.
// One whose owner lives is held by that owner's file lock, so only a dead writer's is removed;
// a second's grace covers a live writer between the two steps.
bool LeftByAKilledWriter(QLockFile& lock, const QString& lockName)
{
    qint64 pid = 0;
    QString host, application;
    // A lock that names its owner is left to the stale test within tryLock.
    if (lock.getLockInfo(&pid, &host, &application))
        return false;
    const QFileInfo info(lockName);
    // The age is checked before removal: a nameless lock 400 ms old may belong to a live writer,
    // one 1000 ms old or more is tried for removal. A false answer only means that the caller goes
    // on waiting.
    return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) >= UnnamedLockGraceMs
           && lock.removeStaleLockFile();
}

// Why no lock file can be written into the folder (0: one can), from a probe of a lock's size.
int LockWriteError(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder + QStringLiteral("/.registry-probe-XXXXXX"));
    std::vector<char> path(name.begin(), name.end());
    // mkstemp wants a null-terminated buffer it can write to, since it replaces the X characters
    // in place.
    path.push_back('\0');
    const int fd = ::mkstemp(path.data());
    if (fd < 0)
        return errno;
    // An empty file can often still be created on a full disk, so the probe has to write bytes to
    // find out.
    const char probe[128] = {};
    int error = 0;
    for (size_t done = 0; done < sizeof probe && error == 0;) {
        // A short write is continued from where it stopped. A write of 0 bytes sets no errno and
        // would loop for ever, so it is taken as a full disk.
        const ssize_t written = ::write(fd, probe + done, sizeof probe - done);
        if (written > 0)
            done += static_cast<size_t>(written);
        else
            error = written < 0 ? errno : ENOSPC;
    }
    ::close(fd);
    ::unlink(path.data());
    // The code was saved before close and unlink, either of which may change errno.
    return error;
}

// Taken at once when free or left by a dead writer (Qt's own test removes a lock that names a
// process no longer running); a live writer holds it for one write, which is waited for. A
// lock that cannot be written says why.
void TakeSettingsLock(QLockFile& lock)
{
    const QString lockName = lock.fileName();
    const QString folder = QFileInfo(lockName).absolutePath();
    QElapsedTimer waited;
    waited.start();
    // Each try waits up to 50 ms, so a held lock is tried about a hundred times before the 5000 ms
    // limit.
    while (!lock.tryLock(LockRetryMs)) {
        // Qt answers a lock it could not write (a full disk) as one held, and removes it.
        if (lock.error() != QLockFile::LockFailedError || !QFileInfo::exists(lockName)) {
            // A result of 0 means the folder takes files, so the lock was probably just released
            // between the try and the check; the loop goes on.
            if (const int error = LockWriteError(folder))
                throw ERegistryException("Cannot write the settings lock file: " + WriteFailureReason(error));
        }
        // The dead lock is gone, so the next try follows without looking at the time limit.
        if (LeftByAKilledWriter(lock, lockName))
            continue;
        if (waited.elapsed() >= LockTimeoutMs)
            throw ERegistryException("The settings file is locked");
    }
}

// The file as it is now with the changes applied, written under the settings lock.
Node SaveWithChanges(const QString& fileName, const std::function<void(Node&)>& applyChanges)
{
    // The lock file lies in the same folder, which therefore has to exist before the lock is
    // taken.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw ERegistryException("Cannot create the settings folder");
    // The lock's destructor releases it on return and on every exception below.
    QLockFile lock(fileName + QStringLiteral(".lock"));
    TakeSettingsLock(lock);
    Node fresh;
    // Read only once the lock is held, so that no other writer using it can change the file
    // between this read and the replacement.
    switch (LoadTree(fileName, fresh)) {
    case TLoadResult::Unreadable:
        // Going on with the empty tree would replace a file that could not be read with one
        // holding just the pending changes.
        throw ERegistryException("Cannot read the settings file");
    case TLoadResult::Corrupt:
        KeepDamagedFile(fileName);
        break;
    default:
        break;
    }
    applyChanges(fresh);
    SaveTree(fileName, fresh);
    // Includes what other processes had saved, so the caller's tree is brought up to date as well.
    return fresh;
}

} // namespace

// The state behind a TRegistry. The rule to keep is that root equals the file as last read plus
// pending in order, so changes are made through Record and not on root directly.
struct TRegistry::Impl {
    // One replayable change. DeleteValue uses only the name within value; the two key operations
    // use only path.
    struct Op {
        enum Kind { CreateKey, WriteValue, DeleteValue, DeleteKey } kind;
        QStringList path;
        Value value;
    };

    Node root;  // the file as last read, with the pending changes applied
    std::vector<Op> pending;
    QStringList current;
    bool failureTold = false; // the pending changes were already said to be unsaved
    int batches = 0;          // key changes write nothing while one is open

    void WritePending()
    {
        if (pending.empty())
            return;
        // Replays the changes instead of writing root, which may be older than the file. If this
        // throws, root and pending are untouched and the next save tries the same changes again.
        root = SaveWithChanges(TRegistry::FileName(), [this](Node& tree) {
            for (const Op& op : pending)
                Apply(tree, op);
        });
        pending.clear();
        failureTold = false;
    }

    // Later tries of changes already said to be unsaved are not logged again.
    void WritePendingOrLog(const char* when)
    {
        if (batches > 0)
            return;
        try {
            WritePending();
        } catch (const std::exception& e) {
            // exchange sets the flag and returns its old state, so only the first failure is
            // logged until a save succeeds and clears it.
            if (!std::exchange(failureTold, true))
                qWarning("registry: %s: %s", when, e.what());
        }
    }

    // Runs on root and again on the freshly read file, where another process may have changed
    // things. Deletions therefore ignore what is missing, and WriteValue recreates a key that has
    // gone.
    static void Apply(Node& tree, const Op& op)
    {
        switch (op.kind) {
        case Op::CreateKey:
            MakeNode(tree, op.path);
            break;
        case Op::WriteValue:
            PutValue(MakeNode(tree, op.path), op.value);
            break;
        case Op::DeleteValue:
            if (Node* n = FindNode(tree, op.path))
                RemoveValue(*n, op.value.name);
            break;
        case Op::DeleteKey:
            RemoveKey(tree, op.path);
            break;
        }
    }

    // Shows the change to later reads at once; it reaches the file only with the next save.
    void Record(Op op)
    {
        Apply(root, op);
        pending.push_back(std::move(op));
    }

    void Reload()
    {
        // Reading goes on with an empty tree when the file cannot be opened; only saving treats
        // that as an error.
        if (LoadTree(TRegistry::FileName(), root) == TLoadResult::Unreadable)
            root = Node();
        // The loaded tree lacks the unsaved changes, so they are applied again, in their original
        // order.
        for (const Op& op : pending)
            Apply(root, op);
    }

    // A leading backslash starts at the root, anything else at the current key. With A\B current,
    // \C gives C, C gives A\B\C, and an empty key gives A\B. Doubled and trailing backslashes are
    // dropped.
    QStringList Resolve(const AnsiString& key) const
    {
        const QString text = NameText(key);
        QStringList parts = text.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
        if (text.startsWith(QLatin1Char('\\')))
            return parts;
        return current + parts;
    }

    // nullptr when the current key has been deleted, here or by another process as seen by Reload.
    // An empty path gives the root.
    Node* CurrentNode() { return FindNode(root, current); }

    // Converts nothing between types: a missing value and one of another type raise the same
    // error. The reference points into root, so callers copy from it before the next change or
    // reload.
    const Value& Get(const AnsiString& name, TRegDataType type)
    {
        const QString n = NameText(name);
        Node* node = CurrentNode();
        const Value* v = node ? FindValue(*node, n) : nullptr;
        if (!v || v->type != type)
            throw ERegistryException(InvalidType(n));
        return *v;
    }

    void Put(const AnsiString& name, TRegDataType type, std::string bytes, int32_t number)
    {
        // The name is converted while the operation is built, so an invalid one throws before
        // anything is recorded.
        Op op{Op::WriteValue, current, Value{NameText(name), type, std::move(bytes), number}};
        Record(std::move(op));
    }
};

TRegistry::TRegistry() : d(std::make_unique<Impl>())
{
    // Loads at once, so values of the root can be read without an OpenKey.
    d->Reload();
}

TRegistry::~TRegistry()
{
    // Logs a failure, because an exception leaving a destructor would end the program.
    d->WritePendingOrLog("settings not saved");
}

QString TRegistry::FileName()
{
    return ConfigHome() + QStringLiteral("/VARNEK/registry.json");
}

void TRegistry::Flush()
{
    try {
        // Saves even while a batch is open, since only WritePendingOrLog looks at the batch count.
        d->WritePending();
    } catch (const std::exception&) {
        // Keeps later automatic saves from logging a failure the caller already got as an
        // exception.
        d->failureTold = true; // the caller hears of it
        throw;
    }
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate)
{
    QStringList path;
    try {
        // Resolved before saving and reloading, so an invalid name returns false without touching
        // the file or the tree.
        path = d->Resolve(key);
    } catch (const ERegistryException&) {
        return false;
    }
    // A failed open leaves the previous key current, as the platform's registry does.
    d->WritePendingOrLog("settings not saved yet");
    // Picks up what other processes wrote since the last load, also when the save above failed or
    // was held back.
    d->Reload();
    if (!FindNode(d->root, path)) {
        if (!canCreate)
            return false;
        // The new key is only recorded here; a later save writes it to the file.
        d->Record(Impl::Op{Impl::Op::CreateKey, path, Value{}});
    }
    d->current = StoredPath(d->root, path);
    return true;
}

// Makes the root current again, without reading the file anew.
void TRegistry::CloseKey()
{
    d->WritePendingOrLog("settings not saved yet");
    d->current.clear();
}

bool TRegistry::KeyExists(const AnsiString& key)
{
    QStringList path;
    try {
        path = d->Resolve(key);
    } catch (const ERegistryException&) {
        return false;
    }
    // Reads the file again, so keys made by other processes are seen. Pending changes are kept and
    // the current key stays.
    d->Reload();
    return FindNode(d->root, path) != nullptr;
}

// Works on the tree as held, without a reload, and unlike OpenKey lets the exception for an
// invalid name through. If the current key goes with it, reads find nothing there, while a write
// creates it again.
bool TRegistry::DeleteKey(const AnsiString& key)
{
    const QStringList path = d->Resolve(key);
    if (path.isEmpty() || !FindNode(d->root, path))
        return false;
    d->Record(Impl::Op{Impl::Op::DeleteKey, path, Value{}});
    return true;
}

AnsiString TRegistry::CurrentPath() const
{
    // Has no leading backslash, and is empty at the root.
    return QStringToSjis(d->current.join(QLatin1Char('\\')));
}

bool TRegistry::ValueExists(const AnsiString& name) const
{
    const QString n = NameText(name);
    Node* node = d->CurrentNode();
    return node && FindValue(*node, n);
}

bool TRegistry::DeleteValue(const AnsiString& name)
{
    const QString n = NameText(name);
    Node* node = d->CurrentNode();
    // Checked first, so that deleting an absent value records nothing.
    if (!node || !FindValue(*node, n))
        return false;
    d->Record(Impl::Op{Impl::Op::DeleteValue, d->current, Value{n, TRegDataType::rdUnknown, {}, 0}});
    return true;
}

TRegDataType TRegistry::GetDataType(const AnsiString& name) const
{
    const QString n = NameText(name);
    Node* node = d->CurrentNode();
    const Value* v = node ? FindValue(*node, n) : nullptr;
    return v ? v->type : TRegDataType::rdUnknown;
}

TStrings TRegistry::GetValueNames() const
{
    TStrings names;
    if (Node* node = d->CurrentNode())
        for (const Value& v : node->values)
            names.push_back(QStringToSjis(v.name));
    return names;
}

TStrings TRegistry::GetKeyNames() const
{
    TStrings names;
    if (Node* node = d->CurrentNode())
        for (const auto& k : node->keys)
            names.push_back(QStringToSjis(k->name));
    return names;
}

AnsiString TRegistry::ReadString(const AnsiString& name) const
{
    return d->Get(name, TRegDataType::rdString).bytes;
}

int32_t TRegistry::ReadInteger(const AnsiString& name) const
{
    return d->Get(name, TRegDataType::rdInteger).number;
}

bool TRegistry::ReadBool(const AnsiString& name) const
{
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const AnsiString& name) const
{
    const Value& v = d->Get(name, TRegDataType::rdBinary);
    double result = 0;
    // Any binary value passes the type check, so the length must be that of a double before the
    // bytes are copied.
    if (v.bytes.size() != sizeof result)
        throw ERegistryException(InvalidType(v.name));
    std::memcpy(&result, v.bytes.data(), sizeof result);  // little-endian, as the platform stores it
    return result;
}

TDateTime TRegistry::ReadDateTime(const AnsiString& name) const
{
    return ReadFloat(name);
}

std::string TRegistry::ReadBinaryData(const AnsiString& name) const
{
    return d->Get(name, TRegDataType::rdBinary).bytes;
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value)
{
    d->Put(name, TRegDataType::rdString, value, 0);
}

void TRegistry::WriteInteger(const AnsiString& name, int32_t value)
{
    d->Put(name, TRegDataType::rdInteger, {}, value);
}

void TRegistry::WriteBool(const AnsiString& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const AnsiString& name, double value)
{
    // Stored as the double's raw bytes under rdBinary. On a little-endian machine 1.0 appears in
    // the file as 000000000000f03f.
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    d->Put(name, TRegDataType::rdBinary, std::move(bytes), 0);
}

void TRegistry::WriteDateTime(const AnsiString& name, TDateTime value)
{
    WriteFloat(name, value);
}

void TRegistry::WriteBinaryData(const AnsiString& name, const std::string& data)
{
    d->Put(name, TRegDataType::rdBinary, data, 0);
}

// Batches on one registry may nest: two of them take the count to 2, and only the end of the outer
// one brings it to 0 and saves. The registry must outlive the batch, which keeps a reference to
// it.
TRegistryWriteBatch::TRegistryWriteBatch(TRegistry& registry) : m_registry(registry)
{
    ++m_registry.d->batches;
}

TRegistryWriteBatch::~TRegistryWriteBatch()
{
    if (--m_registry.d->batches == 0)
        m_registry.d->WritePendingOrLog("settings not saved");
}
