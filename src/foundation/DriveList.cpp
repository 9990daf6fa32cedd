/*
 * Presents the mounted volumes as drives, sorts them into types and finds the volume a path lies
 * on. The mounts come from MountTable, which gives the table installed by SetMountTable or else
 * the system's own, and they are asked for anew on each call. DriveTypeOf makes the
 * classification: DriveMounts uses it to drop system mounts, and TNoFixedDriveList narrows the
 * rest to removable, optical and RAM disks. MountOfPath, and CheckDriveReady through it, search
 * the whole table, system mounts included.
 */
#include "foundation/DriveList.h"

#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace {

// A removable flag is one digit; anything longer is not such a file.
constexpr qint64 FlagFileLimit = 16;

bool IsPseudoFileSystem(const QString& type)
{
    static const QStringList pseudo = {
        QStringLiteral("tmpfs"), QStringLiteral("devtmpfs"), QStringLiteral("ramfs"), QStringLiteral("proc"),
        QStringLiteral("sysfs"), QStringLiteral("devpts"), QStringLiteral("cgroup"),
        QStringLiteral("cgroup2"), QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"), QStringLiteral("mqueue"), QStringLiteral("hugetlbfs"),
        QStringLiteral("pstore"), QStringLiteral("bpf"), QStringLiteral("configfs"),
        QStringLiteral("fusectl"), QStringLiteral("autofs"), QStringLiteral("efivarfs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("nsfs"),
    };
    return pseudo.contains(type);
}

// Folders the kernel and the session keep for themselves; media mounted by the desktop
// live below /run/media and stay drives.
bool IsSystemFolder(const QString& root)
{
    // Has to come before the loop, whose "/run" would match these paths as well.
    if (IsPathInFolder(root, QStringLiteral("/run/media")))
        return false;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"})
        if (IsPathInFolder(root, QString::fromLatin1(folder)))
            return true;
    return false;
}

bool IsMediaFolder(const QString& root)
{
    return IsPathInFolder(root, QStringLiteral("/media")) || IsPathInFolder(root, QStringLiteral("/run/media"));
}

// The table used while none is installed; it queries QStorageInfo on each call and keeps nothing.
class TSystemMountTable : public I_MountTable {
public:
    std::vector<TMountEntry> Mounts() const override
    {
        std::vector<TMountEntry> mounts;
        for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
            TMountEntry entry;
            entry.RootPath = volume.rootPath();
            // Files bound into place (containers bind single files) are no folders to browse.
            if (!QFileInfo(entry.RootPath).isDir())
                continue;
            entry.Device = QString::fromLocal8Bit(volume.device());
            entry.FileSystem = QString::fromLatin1(volume.fileSystemType());
            entry.Label = volume.name();
            entry.Ready = volume.isValid() && volume.isReady();
            // Only names below /dev/ are looked up in sysfs; for other devices, such as network
            // shares, the flag stays false.
            entry.RemovableDisk = entry.Device.startsWith(QLatin1String("/dev/")) && IsRemovableDisk(entry.Device);
            mounts.push_back(std::move(entry));
        }
        return mounts;
    }
};

// Holds the installed table; null means that the system's own is in use. Being a local static, it
// exists as soon as anyone asks for it, whatever the start-up order.
std::unique_ptr<I_MountTable>& InstalledTable()
{
    static std::unique_ptr<I_MountTable> table;
    return table;
}

// Gives an empty string when the file cannot be opened, which the caller's comparison with "1"
// turns into false. Trimming removes the line end after the digit.
QString ReadFlagFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.read(FlagFileLimit)).trimmed();
}

} // namespace

bool IsPathInFolder(const QString& path, const QString& folder)
{
    // The root needs its own case, because appending a slash would give "//". For other folders
    // the slash keeps "/media" from matching "/mediafiles".
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// A reference to an installed table is valid only until the next SetMountTable.
const I_MountTable& MountTable()
{
    static const TSystemMountTable system;
    const auto& installed = InstalledTable();
    return installed ? *installed : static_cast<const I_MountTable&>(system);
}

// Destroys the table installed before; passing null brings the system's table back.
void SetMountTable(std::unique_ptr<I_MountTable> table)
{
    InstalledTable() = std::move(table);
}

bool IsRemovableDisk(const QString& device, const QString& sysfsRoot)
{
    // /dev/mapper and /dev/disk names are links to the kernel's own device name.
    const QString real = QFileInfo(device).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the name is then taken from
    // device as given.
    const QString name = QFileInfo(real.isEmpty() ? device : real).fileName();
    if (name.isEmpty())
        return false;
    // The entry under class/block is a link into the device tree. It is resolved so that the
    // parent folder below is the disk and not "block".
    const QString node = QFileInfo(sysfsRoot + QStringLiteral("/class/block/") + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    // The removable flag belongs to the whole disk. A partition's folder lies inside its disk's,
    // so for sdb1 the flag is read from the folder of sdb.
    const QString disk = QFileInfo::exists(node + QStringLiteral("/partition")) ? QFileInfo(node).path() : node;
    return ReadFlagFile(disk + QStringLiteral("/removable")) == QLatin1String("1");
}

// The order of the tests decides. The root comes first and stays Fixed whatever its file system
// is, and the disc tests precede the media folders, so /dev/sr0 mounted at /media/cdrom is CdRom
// and not Removable.
TDriveType DriveTypeOf(const TMountEntry& mount)
{
    const QString& root = mount.RootPath;
    if (root == QLatin1String("/"))
        return TDriveType::Fixed;
    if (IsPseudoFileSystem(mount.FileSystem) || IsSystemFolder(root))
        return TDriveType::System;
    if (mount.Device.startsWith(QLatin1String("/dev/ram")))
        return TDriveType::RamDisk;
    if (mount.FileSystem == QLatin1String("iso9660") || mount.FileSystem == QLatin1String("udf") ||
        mount.Device.startsWith(QLatin1String("/dev/sr")))
        return TDriveType::CdRom;
    if (mount.RemovableDisk || IsMediaFolder(root))
        return TDriveType::Removable;
    return TDriveType::Fixed;
}

// The remaining mounts keep the order of the table.
std::vector<TMountEntry> DriveMounts()
{
    std::vector<TMountEntry> drives = MountTable().Mounts();
    drives.erase(std::remove_if(drives.begin(), drives.end(),
                                [](const TMountEntry& m) { return DriveTypeOf(m) == TDriveType::System; }),
                 drives.end());
    return drives;
}

std::optional<TMountEntry> MountOfPath(const QString& absolutePath)
{
    // Every candidate contains the path, so the longest root is the innermost mount: with "/" and
    // "/home" mounted, "/home/a" belongs to "/home".
    std::optional<TMountEntry> best;
    for (TMountEntry& mount : MountTable().Mounts()) {
        if (!IsPathInFolder(absolutePath, mount.RootPath))
            continue;
        // A later mount over the same root hides the earlier one.
        if (!best || mount.RootPath.size() >= best->RootPath.size())
            best = std::move(mount);
    }
    return best;
}

QString GetShellDisplayName(const QString& path)
{
    // Cleaning removes a trailing slash, so "/media/usb/" still equals the mount's root
    // "/media/usb".
    const QString clean = QDir::cleanPath(path);
    for (const TMountEntry& mount : MountTable().Mounts())
        if (mount.RootPath == clean && !mount.Label.isEmpty())
            return mount.Label;
    // The root has no last component, so fileName would give an empty name.
    if (clean == QLatin1String("/"))
        return clean;
    return QFileInfo(clean).fileName();
}

// The list keeps the pointer and writes through it on each Refresh, so names must outlive it or be
// null.
TNoFixedDriveList::TNoFixedDriveList(TStrings* names) : m_names(names)
{
    Refresh();
}

void TNoFixedDriveList::Refresh()
{
    if (!m_names)
        return;
    // Names and Paths are cleared and filled together: the same index means the same drive in
    // both.
    m_names->clear();
    Paths.clear();
    for (const TMountEntry& mount : DriveMounts()) {
        const TDriveType type = DriveTypeOf(mount);
        if (type != TDriveType::Removable && type != TDriveType::CdRom && type != TDriveType::RamDisk)
            continue;
        // A volume's label is the name of its folder: any name the system holds.
        m_names->push_back(PathToModel(GetShellDisplayName(mount.RootPath)));
        Paths.push_back(PathToModel(mount.RootPath));
    }
}

// generalFailure tells the two kinds of false apart. It is true only when a mount was found but is
// not ready; a path that cannot be converted, is relative or lies on no mount leaves it false.
bool CheckDriveReady(const AnsiString& path, bool& generalFailure)
{
    generalFailure = false;
    QString folder;
    try {
        folder = ModelPathToQString(path);
    } catch (const Exception&) {
        return false;
    }
    if (!QDir::isAbsolutePath(folder))
        return false;
    // MountOfPath compares plain text, so "." and ".." parts have to be resolved first.
    const std::optional<TMountEntry> mount = MountOfPath(QDir::cleanPath(folder));
    if (!mount)
        return false;
    generalFailure = !mount->Ready;
    return mount->Ready;
}
