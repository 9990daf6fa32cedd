#pragma once
// The computer's mounted volumes as the folder choosers, the design file dialog and the image
// browser see them: which mounts are drives and of what kind, the removable, optical and RAM
// drives (the ones a user carries files to), the names the folder tree shows, and whether a
// drive can be read now. The mount table is the system's (its mounted volumes and the disks'
// removable flags under /sys); tests put in a table of their own.

#include "platform/AnsiString.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// System mounts (pseudo file systems, tmpfs, the kernel's and the runtime's folders) are no
// drives; the others are fixed disks unless they are one of the three the drive list takes.
enum class TDriveType { System, Fixed, Removable, CdRom, RamDisk };

struct TMountEntry {
    QString RootPath;    // "/media/taro/USB"
    QString Device;      // "/dev/sdb1"
    QString FileSystem;  // "vfat"
    QString Label;       // the volume's name; may be empty
    bool RemovableDisk = false;  // the kernel marks the disk under the volume removable
    bool Ready = true;           // mounted and readable now
};

class I_MountTable {
public:
    virtual ~I_MountTable() = default;
    // Read anew on every call, in the system's mount order.
    virtual std::vector<TMountEntry> Mounts() const = 0;
};

// The table in use: the system's unless another was installed.
const I_MountTable& MountTable();
// Installs another table (nullptr: back to the system's).
void SetMountTable(std::unique_ptr<I_MountTable> table);

// The path is the folder or lies inside it (both clean and absolute).
bool IsPathInFolder(const QString& path, const QString& folder);

// Whether the kernel marks the disk that holds the block device removable, looked up below
// sysfsRoot ("/sys" on a running system): a partition answers for its disk.
bool IsRemovableDisk(const QString& device, const QString& sysfsRoot = QStringLiteral("/sys"));

TDriveType DriveTypeOf(const TMountEntry& mount);
// Every mount that is no system mount, in table order.
std::vector<TMountEntry> DriveMounts();
// The mount whose root holds the absolute path (the longest such root); none when the table
// has no such mount.
std::optional<TMountEntry> MountOfPath(const QString& absolutePath);

// The name the folder tree and the drive lists show for a folder: a mount root's volume
// label when it has one, "/" for the root, otherwise the folder's own name.
QString GetShellDisplayName(const QString& path);

// The removable, CD-ROM and RAM-disk drives with their display names. A drive whose root or
// name has no Shift-JIS form cannot be named by the program and is left out.
class TNoFixedDriveList {
public:
    // names: filled with the display names (not owned); without one nothing is listed.
    explicit TNoFixedDriveList(TStrings* names);
    // Lists the drives again.
    void Refresh();

    // Entry i is the root folder of names entry i.
    TStrings Paths;

private:
    TStrings* m_names;
};

// True when the drive that holds the path can be read now. A path that is not absolute (or
// has no file-system form) is false with the flag clear; a drive that is there but cannot be
// read is false with generalFailure set.
bool CheckDriveReady(const AnsiString& path, bool& generalFailure);
