// The drives of the computer over an injected mount table: which mounts are drives of which
// kind, the removable drives' names and roots in table order, the mount of a path, whether a
// drive is ready, and the disks' removable flags read from a sysfs tree.

#include "foundation/FakeMountTable.h"

#include "platform/AnsiString.h"
#include "platform/ModelPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The strings are UTF-8, as the labels include Japanese ones. The defaults describe an ordinary
// fixed disk that can be read, so a row names the two flags only where it departs from that.
TMountEntry Mount(const char* root, const char* device, const char* type, const char* label, bool removable = false,
                  bool ready = true)
{
    return {QString::fromUtf8(root), QString::fromUtf8(device), QString::fromUtf8(type), QString::fromUtf8(label),
            removable, ready};
}

// A machine with a system disk, a home partition, a USB stick, a DVD, a RAM disk, the
// runtime's tmpfs, a USB disk the kernel calls fixed, and a stick gone bad.
std::vector<TMountEntry> MachineTable()
{
    return {
        Mount("/", "/dev/sda1", "ext4", ""),
        Mount("/proc", "proc", "proc", ""),
        Mount("/home", "/dev/sda2", "ext4", "home"),
        Mount("/media/taro/USB", "/dev/sdb1", "vfat", "USBメモリ", true),
        Mount("/run/user/1000", "tmpfs", "tmpfs", ""),
        Mount("/media/taro/DVD", "/dev/sr0", "iso9660", "写真DVD"),
        Mount("/mnt/ram", "/dev/ram0", "ext2", ""),
        Mount("/run/media/taro/BACKUP", "/dev/sdc1", "ext4", ""),
        Mount("/mnt/stick", "/dev/sdd1", "vfat", "", true, false),
    };
}

} // namespace

TEST(DriveList, EachMountHasItsKind)
{
    // Many rows satisfy more than one rule and so fix the order of precedence. The root is Fixed
    // even on an overlay, an optical file system wins over the /media folder, and /run/media is
    // exempt from the rule that makes the rest of /run a system mount. "/mediaX" shows that
    // folders are compared as whole names.
    const struct {
        TMountEntry mount;
        TDriveType type;
        const char* why;
    } cases[] = {
        {Mount("/", "overlay", "overlay", ""), TDriveType::Fixed, "the root is always a drive, whatever holds it"},
        {Mount("/home", "/dev/sda2", "ext4", ""), TDriveType::Fixed, "a partition of the system disk"},
        {Mount("/media/taro/USB", "/dev/sdb1", "vfat", "", true), TDriveType::Removable, "the disk's removable flag"},
        {Mount("/media/taro/HDD", "/dev/sdc1", "ext4", ""), TDriveType::Removable, "mounted for the user below /media"},
        {Mount("/run/media/taro/X", "/dev/sdc1", "ext4", ""), TDriveType::Removable, "below /run/media"},
        {Mount("/srv/usb", "/dev/sdb1", "vfat", "", true), TDriveType::Removable, "removable, wherever mounted"},
        {Mount("/media/cdrom", "/dev/sr0", "udf", ""), TDriveType::CdRom, "udf before the media folder"},
        {Mount("/mnt/iso", "/dev/loop3", "iso9660", ""), TDriveType::CdRom, "an ISO image"},
        {Mount("/mnt/disc", "/dev/sr1", "auto", ""), TDriveType::CdRom, "an optical drive's device"},
        {Mount("/mnt/ram", "/dev/ram0", "ext2", ""), TDriveType::RamDisk, "a RAM block device"},
        {Mount("/tmp", "tmpfs", "tmpfs", ""), TDriveType::System, "tmpfs holds nothing a user carries"},
        {Mount("/run/user/1000", "tmpfs", "tmpfs", ""), TDriveType::System, "the runtime folder"},
        {Mount("/run/lock", "/dev/sda1", "ext4", ""), TDriveType::System, "below /run but not /run/media"},
        {Mount("/sys/fs/cgroup", "cgroup2", "cgroup2", ""), TDriveType::System, "the kernel's"},
        {Mount("/dev/shm", "shm", "ext4", ""), TDriveType::System, "below /dev"},
        {Mount("/mediaX", "/dev/sde1", "ext4", ""), TDriveType::Fixed, "a name that only begins like /media"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DriveTypeOf(c.mount), c.type) << c.mount.RootPath.toStdString() << ": " << c.why;
}

TEST(DriveList, TakesTheRemovableOpticalAndRamDrivesInTableOrder)
{
    // The drive functions take no table as an argument; the fake stands in for the system's own
    // table while it lives.
    TFakeMountTable table(MachineTable());
    TStrings names;
    // The names go to the caller's list and the roots to Paths, one for one in table order. A
    // drive without a label is called by the last folder of its root, as "/mnt/ram" becomes "ram".
    // Fixed disks such as /home are left out, and the stick that is not ready is still listed.
    const TNoFixedDriveList drives(&names);
    const TStrings expectedNames = {Sjis("USBメモリ"), Sjis("写真DVD"), "ram", "BACKUP", "stick"};
    const TStrings expectedPaths = {"/media/taro/USB", "/media/taro/DVD", "/mnt/ram", "/run/media/taro/BACKUP",
                                    "/mnt/stick"};
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(drives.Paths, expectedPaths);

    // A drive taken out is gone after a refresh; without a names list nothing is listed.
    TNoFixedDriveList again(&names);
    // Index 3 is the USB stick, after "/", "/proc" and "/home", so four of the five drives remain
    // and the DVD moves to the front.
    table.Entries().erase(table.Entries().begin() + 3);
    again.Refresh();
    EXPECT_EQ(again.Paths.size(), 4u);
    EXPECT_EQ(again.Paths.front(), "/media/taro/DVD");
    const TNoFixedDriveList none(nullptr);
    EXPECT_TRUE(none.Paths.empty());
}

// A volume's label and folder are names of the system: any characters, kept as they are.
TEST(DriveList, DrivesOfAnyNameAreListedAsTheyAre)
{
    // Neither the emoji nor é exists in Shift-JIS, in which the program keeps its texts, so these
    // names can only survive in the escaped form that the ModelPath functions read back. The
    // second and third mounts have no label and are named after their folders.
    TFakeMountTable table({Mount("/media/a", "/dev/sdb1", "vfat", "\xF0\x9F\x98\x80", true),
                           Mount("/media/\xC3\xA9t\xC3\xA9", "/dev/sdc1", "vfat", "", true),
                           Mount("/media/b", "/dev/sdd1", "vfat", "", true)});
    TStrings names;
    const TNoFixedDriveList drives(&names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(ModelPathToQString(names[0]), QStringLiteral("\U0001F600"));
    EXPECT_EQ(ModelPathToQString(names[1]), QStringLiteral("été"));
    EXPECT_EQ(names[2], "b");
    ASSERT_EQ(drives.Paths.size(), 3u);
    EXPECT_EQ(ModelPathToNative(drives.Paths[1]), "/media/\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(drives.Paths[2], "/media/b");
}

TEST(DriveList, DrivesAreTheMountsThatAreNoSystemMounts)
{
    TFakeMountTable table(MachineTable());
    QStringList roots;
    // Of the nine mounts only /proc and the runtime tmpfs are system mounts. Fixed disks count as
    // drives here, and so does the stick that cannot be read.
    for (const TMountEntry& m : DriveMounts())
        roots << m.RootPath;
    EXPECT_EQ(roots, (QStringList{"/", "/home", "/media/taro/USB", "/media/taro/DVD", "/mnt/ram",
                                  "/run/media/taro/BACKUP", "/mnt/stick"}));
}

TEST(DriveList, APathBelongsToTheLongestMountRootHoldingIt)
{
    TFakeMountTable table(MachineTable());
    // A root holds a path only at a folder boundary, so "/homework" is not below "/home".
    // "/media/taro" lies above two mounts but inside neither, which leaves the root.
    const struct {
        const char* path;
        const char* root;
    } cases[] = {
        {"/home/taro/x", "/home"},
        {"/home", "/home"},
        {"/homework", "/"},
        {"/media/taro/USB/photos/1.jpg", "/media/taro/USB"},
        {"/media/taro", "/"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        const auto mount = MountOfPath(QString::fromLatin1(c.path));
        // The next line dereferences the result, so an empty one has to end the test here.
        ASSERT_TRUE(mount.has_value()) << c.path;
        EXPECT_EQ(mount->RootPath.toStdString(), c.root) << c.path;
    }
    // The second fake takes over from the first although that one still lives. Without a mount at
    // "/" a path outside every root belongs to none.
    TFakeMountTable noRoot({Mount("/home", "/dev/sda2", "ext4", "")});
    EXPECT_FALSE(MountOfPath(QStringLiteral("/usr")).has_value());
}

TEST(DriveList, DisplayNamesAreLabelsOfMountRootsOrTheFoldersOwnNames)
{
    TFakeMountTable table(MachineTable());
    // A label is used for the mount's root itself, with or without a trailing slash. A folder
    // inside the mount keeps its own name, a root without a label is named after its folder, and
    // "/" has no last folder, so it stays "/".
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/media/taro/USB", "USBメモリ"},
        {"/media/taro/USB/", "USBメモリ"},
        {"/media/taro/USB/写真", "写真"},
        {"/", "/"},
        {"/home", "home"},
        {"/mnt/ram", "ram"},
        {"/home/taro", "taro"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetShellDisplayName(QString::fromUtf8(c.path)).toStdString(), c.name) << c.path;
}

TEST(DriveList, CheckDriveReadyAsksTheMountOfThePath)
{
    TFakeMountTable table(MachineTable());
    // Two kinds of "not ready" are told apart. A path that names no drive is simply refused, while
    // a mount that exists but cannot be read also sets the general failure flag, for any depth
    // below its root.
    const struct {
        const char* path;
        bool ready;
        bool generalFailure;
        const char* why;
    } cases[] = {
        {"1abc", false, false, "begins with a digit: no drive at all"},
        {"abc/def", false, false, "not absolute"},
        {"", false, false, "empty"},
        {"/media/taro/USB/photos", true, false, "a readable stick"},
        {"/home/taro", true, false, "the home partition"},
        {"/mnt/stick", false, true, "there but not readable"},
        {"/mnt/stick/a/b", false, true, "inside it"},
    };
    for (const auto& c : cases) {
        bool failure = !c.generalFailure;  // the call must set it either way
        EXPECT_EQ(CheckDriveReady(c.path, failure), c.ready) << c.path << ": " << c.why;
        EXPECT_EQ(failure, c.generalFailure) << c.path << ": " << c.why;
    }
    bool failure = true;
    // 0x82 starts a two-byte character and nothing follows it. The flag is preset to true to show
    // that a refused path clears it.
    EXPECT_FALSE(CheckDriveReady("/media/\x82", failure)) << "a cut Shift-JIS character names no path";
    EXPECT_FALSE(failure);
}

TEST(DriveList, TheSystemTableHasTheRootAsAFixedDrive)
{
    // No fake is set up here, so this reads the machine's real mounts. It holds inside a container
    // too, since the root is Fixed whatever file system it is on.
    const auto root = MountOfPath(QStringLiteral("/"));
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->RootPath, QStringLiteral("/"));
    EXPECT_EQ(DriveTypeOf(*root), TDriveType::Fixed);
    bool failure = true;
    EXPECT_TRUE(CheckDriveReady("/", failure));
    EXPECT_FALSE(failure);
}

TEST(DriveList, RemovableFlagsAreReadForTheDiskOfAPartition)
{
    // The kernel's layout: class/block/<name> links to the device's folder; a partition's
    // folder lies inside its disk's and has a "partition" file; the disk has "removable".
    QTemporaryDir sysfs;
    // Parent folders are made first because opening a file for writing does not create them. The
    // ASSERT leaves only this lambda.
    const auto write = [&sysfs](const QString& file, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(sysfs.filePath(file)).path());
        QFile out(sysfs.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    write("devices/usb/sdb/removable", "1\n");
    write("devices/usb/sdb/sdb1/partition", "1\n");
    write("devices/ata/sda/removable", "0\n");
    // A partition's file holds its number, here 2, and there is no "removable" beside it; the
    // answer must come from the disk's folder one level up.
    write("devices/ata/sda/sda2/partition", "2\n");
    // The content begins with 1 but is not a bare flag, so sdz must not count as removable.
    write("devices/odd/sdz/removable", "1 and more than a flag\n");
    QDir().mkpath(sysfs.filePath("class/block"));
    for (const char* link : {"usb/sdb", "usb/sdb/sdb1", "ata/sda", "ata/sda/sda2", "odd/sdz"}) {
        const QString target = sysfs.filePath(QStringLiteral("devices/") + QString::fromLatin1(link));
        // The link is named after the last part of its target: class/block/sdb1 points to
        // devices/usb/sdb/sdb1, whose parent folder is the disk.
        ASSERT_TRUE(QFile::link(target, sysfs.filePath("class/block/" + QFileInfo(target).fileName())));
    }
    // The nvme device has no entry in this tree and the last row names no device; both answer
    // false instead of failing.
    const struct {
        const char* device;
        bool removable;
    } cases[] = {
        {"/dev/sdb", true}, {"/dev/sdb1", true}, {"/dev/sda", false}, {"/dev/sda2", false},
        {"/dev/sdz", false}, {"/dev/nvme0n1p1", false}, {"", false},
    };
    // Passing the temporary folder keeps the real /sys out of the result.
    for (const auto& c : cases)
        EXPECT_EQ(IsRemovableDisk(QString::fromLatin1(c.device), sysfs.path()), c.removable) << c.device;
}
