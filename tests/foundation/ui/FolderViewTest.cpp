// The folder tree over a private home with a desktop folder and a USB stick mounted outside
// it: the desktop tree's places, lazy filling, the selected path and the places without a
// folder, finding deep folders, renaming in place, refreshing and a tree given its own root.

#include "foundation/FakeMountTable.h"
#include "foundation/ui/FolderView.h"
#include "support/TempHome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lists only the nodes that exist already and expands nothing, so a node not filled yet gives an
// empty list.
QStringList ChildTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Looks at direct children only and compares the shown text exactly. The answer is null when no
// child matches or the node is not filled yet, so tests should check it before use.
QTreeWidgetItem* ChildNamed(const QTreeWidgetItem* node, const QString& text)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

// The node just below the root on the way to the node.
const QTreeWidgetItem* TopPlaceOf(const QTreeWidgetItem* node)
{
    // Stops at the node whose parent is the root. For root, コンピュータ, USBメモリ, 写真 it climbs from 写真
    // to コンピュータ. The root itself and null come back unchanged.
    while (node && node->parent() && node->parent()->parent())
        node = node->parent();
    return node;
}

} // namespace

class FolderViewTest : public ::testing::Test {
protected:
    // mounts is built from media's path, so it has to stay declared after media.
    FolderViewTest() : mounts(RootAndStick(media.path())) {}
    // The desktop folder has to exist before a test builds its view; without it the tree takes the
    // home as its root.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Desktop())); }

    QString Desktop() const { return home.Path() + QStringLiteral("/Desktop"); }
    void MakeFolders(const QString& base, const QStringList& relative) const
    {
        // mkpath makes the whole chain, so "a/b/c" gives three folders. A failed ASSERT returns
        // from MakeFolders only, and the calling test goes on.
        for (const QString& folder : relative)
            ASSERT_TRUE(QDir().mkpath(base + QLatin1Char('/') + folder)) << folder.toStdString();
    }

    TTempHome home;
    QTemporaryDir media;
    TFakeMountTable mounts;
};

TEST_F(FolderViewTest, TheDesktopTreeHoldsTheHomeTheComputerAndTheDesktopsFoldersSorted)
{
    // The names are picked to show the order: by character code B1 would come before a2, but with
    // case ignored a2 is first. The hidden folder is listed too.
    MakeFolders(Desktop(), {"B1", "a2", ".hidden", "漢字", "あ"});
    TFolderView view;
    ASSERT_EQ(view.topLevelItemCount(), 1);
    QTreeWidgetItem* root = view.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("デスクトップ"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(view.currentItem(), root);
    EXPECT_EQ(view.GetSelectedPath(), Desktop());
    EXPECT_FALSE(view.IsVirtualSelected()) << "the root is the desktop folder";
    EXPECT_EQ(ChildTexts(root), (QStringList{QFileInfo(home.Path()).fileName(), "コンピュータ", ".hidden", "a2", "B1",
                                             "あ", "漢字"}))
        << "home and computer first, then the folders in Japanese order, letter case aside";
    // The fixed places cannot be edited, while a plain folder can; the editable flag is what lets
    // a user rename a node in place.
    EXPECT_FALSE(root->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(ChildNamed(root, "a2")->flags() & Qt::ItemIsEditable);

    QTreeWidgetItem* computer = view.ComputerNode();
    ASSERT_NE(computer, nullptr);
    EXPECT_FALSE(computer->flags() & Qt::ItemIsEditable);
    // The mounts become child nodes only on expansion, so this has to come before the children are
    // read.
    view.expandItem(computer);
    EXPECT_EQ(ChildTexts(computer), (QStringList{"/", "USBメモリ"}));
    // The stick is shown by its label, but its path is still the mount point.
    EXPECT_EQ(view.PathOf(computer->child(1)), media.path());
}

TEST_F(FolderViewTest, WithoutADesktopFolderTheHomeIsTheRoot)
{
    // Removes the folder SetUp made, before the view is built and picks its root.
    ASSERT_TRUE(QDir(Desktop()).removeRecursively());
    MakeFolders(home.Path(), {"Documents"});
    TFolderView view;
    QTreeWidgetItem* root = view.topLevelItem(0);
    EXPECT_EQ(view.PathOf(root), QDir::cleanPath(home.Path()));
    // The home is the root here, so it is not listed again among the places. The run folder is not
    // made by this test: it depends on what the private home starts with.
    EXPECT_EQ(ChildTexts(root), (QStringList{"コンピュータ", "Documents", "run"})) << "no second node for the home";
}

// Three folders cover the cases: a has a sub-folder, leaf has none, and soon-empty loses its only
// one between listing and expanding.
TEST_F(FolderViewTest, NodesAreFilledWhenFirstExpanded)
{
    MakeFolders(Desktop(), {"a/b/c", "leaf", "soon-empty/gone"});
    TFolderView view;
    QTreeWidgetItem* a = ChildNamed(view.topLevelItem(0), "a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(view.IsFilled(a));
    EXPECT_EQ(a->childCount(), 0);
    // The node has no children yet, and Qt's default policy would show no button for it. The
    // forced indicator is what lets a user open it and so fill it.
    EXPECT_EQ(a->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    view.expandItem(a);
    EXPECT_TRUE(view.IsFilled(a));
    EXPECT_EQ(ChildTexts(a), QStringList{"b"});
    EXPECT_FALSE(view.IsFilled(a->child(0))) << "only the expanded node is filled";

    QTreeWidgetItem* leaf = ChildNamed(view.topLevelItem(0), "leaf");
    // A folder without sub-folders gets no button from the start, before it has been filled.
    EXPECT_EQ(leaf->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

    // The folder lost its only sub-folder since it was listed: its button goes at the first
    // expansion.
    QTreeWidgetItem* soonEmpty = ChildNamed(view.topLevelItem(0), "soon-empty");
    EXPECT_EQ(soonEmpty->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    ASSERT_TRUE(QDir(Desktop() + "/soon-empty").rmdir("gone"));
    view.expandItem(soonEmpty);
    EXPECT_EQ(soonEmpty->childCount(), 0);
    EXPECT_EQ(soonEmpty->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(FolderViewTest, PlacesWithoutAFolderAreVirtual)
{
    TFolderView view;
    QTreeWidgetItem* root = view.topLevelItem(0);
    // Has to come before the table below, which takes the computer's first child; an unfilled node
    // has none.
    view.expandItem(view.ComputerNode());
    const struct {
        QTreeWidgetItem* node;
        QString path;
        bool isVirtual;
    } cases[] = {
        {root, Desktop(), false},
        {view.ComputerNode(), {}, true},
        {root->child(0), QDir::cleanPath(home.Path()), false},
        {view.ComputerNode()->child(0), "/", false},
        {nullptr, {}, true},
    };
    for (const auto& c : cases) {
        // The null case clears the current item; a tree with nothing selected then counts as
        // virtual, with an empty path.
        view.setCurrentItem(c.node);
        EXPECT_EQ(view.GetSelectedPath(), c.path) << (c.node ? c.node->text(0).toStdString() : "nothing");
        EXPECT_EQ(view.IsVirtualSelected(), c.isVirtual) << (c.node ? c.node->text(0).toStdString() : "nothing");
    }
}

// Many of these folders can be reached in more than one way, since "/" also contains the home and
// the desktop. The place column tells which way has to be taken: the closest place wins, and the
// computer serves what lies outside the desktop and the home.
TEST_F(FolderViewTest, SelectPathFindsDeepFoldersBelowTheirPlace)
{
    MakeFolders(Desktop(), {"a/b/c"});
    MakeFolders(home.Path(), {"Documents/x/y"});
    MakeFolders(media.path(), {"写真/2024"});
    // A folder in neither the home nor the stick, so it can be found only through "/" below the
    // computer.
    QTemporaryDir elsewhere;
    MakeFolders(elsewhere.path(), {"deep/er"});
    TFolderView view;
    const QString homeName = QFileInfo(home.Path()).fileName();
    const struct {
        QString path;
        QString place;  // the node below the root the folder is found under
    } cases[] = {
        {Desktop() + "/a/b/c", "a"},
        {Desktop() + "/a/b/c/", "a"},
        {Desktop() + "/a/../a/b", "a"},
        {home.Path() + "/Documents/x/y", homeName},
        {media.path() + "/写真/2024", "コンピュータ"},
        {elsewhere.path() + "/deep/er", "コンピュータ"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(view.SelectPath(c.path)) << c.path.toStdString();
        // The selection is compared with the cleaned path: a trailing slash is dropped and
        // "a/../a/b" ends at "a/b".
        EXPECT_EQ(view.GetSelectedPath(), QDir::cleanPath(c.path)) << c.path.toStdString();
        EXPECT_EQ(TopPlaceOf(view.currentItem())->text(0), c.place) << c.path.toStdString();
    }
    view.SelectPath(media.path() + "/写真");
    EXPECT_EQ(view.currentItem()->parent()->text(0), QStringLiteral("USBメモリ")) << "below the stick, not below /";

    const QString before = view.GetSelectedPath();
    // A missing last part, a relative path and an empty one are all refused. In the first case the
    // parent a exists, yet the selection does not move to it.
    for (const QString& unknown : {Desktop() + "/a/none", QStringLiteral("relative/a"), QString()}) {
        EXPECT_FALSE(view.SelectPath(unknown)) << unknown.toStdString();
        EXPECT_EQ(view.GetSelectedPath(), before) << unknown.toStdString();
    }
}

TEST_F(FolderViewTest, RenamingKeepsTheFolderInItsPlaceOrRefuses)
{
    MakeFolders(Desktop(), {"old/child", "taken", "other"});
    TFolderView view;
    QTreeWidgetItem* old = ChildNamed(view.topLevelItem(0), "old");
    // Fills the node so that it has a child, whose path is checked after the rename.
    view.expandItem(old);
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"taken", "an empty folder of that name would be replaced"},
        {"other/old", "a \"/\" would move the folder into another"},
        {"../escaped", "so would a way out of the folder"},
        {".", "the folder itself"},
        {"..", "its parent"},
        {"", "no name"},
    };
    // After each refusal both sides are checked, the text of the node and the folders on disk,
    // since either could change without the other.
    for (const auto& r : refused) {
        EXPECT_FALSE(view.RenameNode(old, QString::fromUtf8(r.name))) << r.why;
        EXPECT_EQ(old->text(0), QStringLiteral("old")) << r.why;
        EXPECT_TRUE(QFileInfo(Desktop() + "/old/child").isDir()) << r.why;
        EXPECT_TRUE(QFileInfo(Desktop() + "/taken").isDir()) << r.why;
        EXPECT_FALSE(QFileInfo::exists(Desktop() + "/other/old")) << r.why;
    }

    EXPECT_TRUE(view.RenameNode(old, QStringLiteral("新しい名前")));
    EXPECT_EQ(old->text(0), QStringLiteral("新しい名前"));
    EXPECT_TRUE(QFileInfo(Desktop() + "/新しい名前/child").isDir());
    EXPECT_FALSE(QFileInfo::exists(Desktop() + "/old"));
    EXPECT_EQ(view.PathOf(old->child(0)), Desktop() + "/新しい名前/child") << "the children follow";

    // Editing in place ends in the same rename; a refused edit shows the old name again.
    old->setText(0, QStringLiteral("edited"));
    EXPECT_TRUE(QFileInfo(Desktop() + "/edited").isDir());
    // taken exists, so the folder stays as it is and the node's text, already changed by setText,
    // is put back to "edited".
    old->setText(0, QStringLiteral("taken"));
    EXPECT_EQ(old->text(0), QStringLiteral("edited"));
    EXPECT_TRUE(QFileInfo(Desktop() + "/edited").isDir());
}

TEST_F(FolderViewTest, RefreshTellsOfEveryNodeAndKeepsTheSelection)
{
    MakeFolders(Desktop(), {"a/b"});
    TFolderView view;
    // Finding a/b fills the nodes on the way, so it has to come before the count below.
    ASSERT_TRUE(view.SelectPath(Desktop() + "/a/b"));
    int nodes = 0;
    for (QTreeWidgetItemIterator it(&view); *it; ++it)
        ++nodes;
    int deleted = 0;
    // Hooked up after the count, so deleted starts at zero for exactly the nodes counted. Refresh
    // has to tell of each of them once, whatever new nodes it makes.
    view.OnDeleting = [&deleted](TFolderView*, QTreeWidgetItem*) { ++deleted; };
    // Made after the root was filled, so the node can appear only if Refresh reads the disk again.
    MakeFolders(Desktop(), {"new"});
    view.Refresh();
    EXPECT_EQ(deleted, nodes);
    EXPECT_EQ(view.GetSelectedPath(), Desktop() + "/a/b");
    EXPECT_NE(ChildNamed(view.topLevelItem(0), "new"), nullptr);

    // Takes away the selected folder along with its parent, so the old selection cannot be
    // restored.
    ASSERT_TRUE(QDir(Desktop() + "/a").removeRecursively());
    view.Refresh();
    EXPECT_EQ(view.currentItem(), view.topLevelItem(0)) << "a folder that is gone leaves the root selected";
}

TEST_F(FolderViewTest, ChangesAreToldForSelectionsNotWhileFilling)
{
    MakeFolders(Desktop(), {"a", "b"});
    TFolderView view;
    int changes = 0;
    // Set after the view is built, so the selection of the root at the start is not counted.
    view.OnChange = [&changes](TFolderView*) { ++changes; };
    QTreeWidgetItem* root = view.topLevelItem(0);
    view.expandItem(view.ComputerNode());
    EXPECT_EQ(changes, 0) << "filling is no change";
    view.setCurrentItem(ChildNamed(root, "a"));
    view.setCurrentItem(ChildNamed(root, "b"));
    EXPECT_EQ(changes, 2);
    // After choosing a and then b, LastSelected is the current node b and PreviousSelected the one
    // before it, a.
    EXPECT_EQ(view.LastSelected(), ChildNamed(root, "b"));
    EXPECT_EQ(view.PreviousSelected(), ChildNamed(root, "a"));
}

TEST_F(FolderViewTest, ATreeGivenARootShowsOnlyThatFolder)
{
    MakeFolders(home.Path(), {"Templates/季節/春", "Templates/業務", "Other"});
    TFolderView view;
    // The trailing slash must not reach the node's text, which is the last part of the path, nor
    // keep paths below it from being found.
    view.SetRootPath(home.Path() + "/Templates/");
    QTreeWidgetItem* root = view.topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Templates"));
    EXPECT_EQ(ChildTexts(root), (QStringList{"季節", "業務"}));
    EXPECT_EQ(view.ComputerNode(), nullptr);
    EXPECT_TRUE(view.SelectPath(home.Path() + "/Templates/季節/春"));
    // Both folders exist, but they lie outside the given root, and SelectPath does not leave it.
    EXPECT_FALSE(view.SelectPath(home.Path() + "/Other"));
    EXPECT_FALSE(view.SelectPath(Desktop()));

    // An empty path brings back the desktop tree along with its computer node. The top item is
    // asked for again below instead of being used through root.
    view.SetRootPath({});
    EXPECT_EQ(view.topLevelItem(0)->text(0), QStringLiteral("デスクトップ"));
    EXPECT_NE(view.ComputerNode(), nullptr);
}
