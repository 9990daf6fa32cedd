// The menus of the data grid's object buttons and the main window's field menus: their
// captions and tags as the entries' data, the image-link filter and the stop before the field
// processing tag.

#include "DataGridTestSupport.h"

#include "mergefields/ui/PutinItemMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace {

// The tests turn a filled QMenu into a tree of plain entries and compare it whole with an expected
// table, so a wrong caption, tag, order, separator or submenu fails one comparison. Tree reads the
// menu recursively, and Dump prints what it found when the comparison fails. The first tests fill
// bare menus. Those on MainFieldMenuTest first write a CSV and bind it through the fixture,
// because the field menus take their entries from that binding.
struct TShownEntry {
    std::string Caption; // UTF-8; "-" for a separator
    int Tag;
    std::vector<TShownEntry> Sub;
    bool operator==(const TShownEntry&) const = default;
};

std::vector<TShownEntry> Tree(const QMenu& menu)
{
    std::vector<TShownEntry> entries;
    for (const QAction* action : menu.actions()) {
        // A separator gets tag -1 because an action without data would read as 0, which is a real
        // tag in the record selection menu.
        if (action->isSeparator()) {
            entries.push_back({"-", -1, {}});
            continue;
        }
        // An entry without a submenu and one with an empty submenu both get an empty Sub, so Tree
        // alone cannot tell them apart.
        entries.push_back({action->text().toStdString(), action->data().toInt(),
                           action->menu() ? Tree(*action->menu()) : std::vector<TShownEntry>{}});
    }
    return entries;
}

std::string Dump(const std::vector<TShownEntry>& entries, const std::string& indent = "")
{
    // One line per entry, indented two spaces per level: the blank entry gives "空白を追加する:1199" with
    // "  （半角の空白）:1101" below it.
    std::string text;
    for (const TShownEntry& e : entries)
        text += indent + e.Caption + ":" + std::to_string(e.Tag) + "\n" + Dump(e.Sub, indent + "  ");
    return text;
}

// An entry's tag ends in 99 and its sub-entries use the same hundred, as 1199 over 1100 and 1101.
// The signs here start at 1215, above those of the other side, so a tag alone identifies a sign:
// "－" is 1221 here and 1213 there.
const std::vector<TShownEntry> kAfterMenu = {
    {"フィールドを追加する", 1099, {}},
    {"空白を追加する", 1199, {{"　（全角の空白）", 1100, {}}, {"（半角の空白）", 1101, {}}}},
    {"記号や文字を追加する",
     1299,
     {{"様", 1215, {}},
      {"殿", 1216, {}},
      {"御中", 1217, {}},
      {"先生", 1218, {}},
      {"君", 1219, {}},
      {"円", 1220, {}},
      {"－", 1221, {}}}},
    {"任意の文字を追加する", 1399, {}},
    {"改行を追加する", 1499, {}},
};

const std::vector<TShownEntry> kBeforeMenu = {
    {"フィールドを挿入する", 1099, {}},
    {"空白を挿入する", 1199, {{"　（全角の空白）", 1100, {}}, {"（半角の空白）", 1101, {}}}},
    {"記号や文字を挿入する",
     1299,
     {{"〒", 1202, {}},
      {"\\（半角）", 1203, {}},
      {"￥（全角）", 1204, {}},
      {"$（半角）", 1205, {}},
      {"＄（全角）", 1206, {}},
      {"No.", 1207, {}},
      {"ID", 1208, {}},
      {"℡", 1209, {}},
      {"Tel", 1210, {}},
      {"Fax", 1211, {}},
      {"E-Mail", 1212, {}},
      {"－", 1213, {}},
      {"＋", 1214, {}}}},
    {"任意の文字を挿入する", 1399, {}},
    {"改行を挿入する", 1499, {}},
};

// A CSV header line of the names (UTF-8) and one record.
std::string CsvOf(const std::vector<std::string>& names)
{
    // The comma goes in only once the line has text, so the first name must not be empty. Names
    // are not quoted, so a comma inside one would split it. {"氏名", "写真"} gives the header "氏名,写真"
    // and the record "x,x".
    std::string header, record;
    for (const std::string& name : names) {
        header += (header.empty() ? "" : ",") + name;
        record += (record.empty() ? "" : ",") + std::string("x");
    }
    return Sjis(header + "\r\n" + record + "\r\n");
}

} // namespace

TEST(PutinItemMenusTest, TheItemMenusHoldTheTableRowsOfTheirSideWithTheirTags)
{
    for (const auto& [side, expected] :
         {std::pair{TInsertSide::After, kAfterMenu}, std::pair{TInsertSide::Before, kBeforeMenu}}) {
        QMenu menu;
        BuildPutinItemMenu(menu, side);
        EXPECT_EQ(Tree(menu), expected) << Dump(Tree(menu));
        // The field entry has an empty Sub in both tables, which would also match an entry with no
        // submenu, so its submenu is checked separately.
        EXPECT_EQ(FieldEntryOf(menu), menu.actions().front());
        ASSERT_NE(FieldEntryOf(menu)->menu(), nullptr) << "the field entry lists the fields below it";
    }
}

TEST(PutinItemMenusTest, TheRecordSelectionMenuHasItsThreeCommands)
{
    QMenu menu;
    AddRecordSelectEntries(menu);
    const std::vector<TShownEntry> expected = {
        {"全レコードのチェックをOFFにする", 0, {}}, {"全レコードのチェックをONにする", 1, {}}, {"ON/OFFを反転する", 2, {}}};
    EXPECT_EQ(Tree(menu), expected);
}

// Adds nothing to the fixture; it gives these tests their own suite name along with the CSV and
// binding helpers.
class MainFieldMenuTest : public DataGridTest {};

TEST_F(MainFieldMenuTest, TextAndBarcodeMenusListEveryFieldThenTheProcessingEntry)
{
    WriteCsv("list.csv", CsvOf({"氏名", "写真", "A&B"}));
    BindCsv("list.csv");
    QMenu menu;
    // This entry is missing from the expected table, so the comparison also proves that filling
    // clears the menu first.
    menu.addAction(QStringLiteral("left from before"));
    // The 8 is the thousands part of the tags: field 2 gets 8 * 1000 + 2 = 8002, and the
    // processing entry gets 8999.
    FillMainFieldMenu(menu, Binding(), 8, false);
    const std::vector<TShownEntry> expected = {
        {"氏名", 8000, {}}, {"写真", 8001, {}}, {"A&&B", 8002, {}}, {"-", -1, {}}, {"項目の加工...", 8999, {}}};
    EXPECT_EQ(Tree(menu), expected) << Dump(Tree(menu));
    // "&" is doubled, so the name shows as itself and gives no mnemonic.
    EXPECT_TRUE(QKeySequence::mnemonic(menu.actions()[2]->text()).isEmpty());

    FillMainFieldMenu(menu, nullptr, 8, false);
    EXPECT_TRUE(menu.actions().isEmpty()) << "without a binding the menu is emptied";
}

TEST_F(MainFieldMenuTest, ImageMenusListOnlyTheImageLinkFieldsByTheirIndex)
{
    WriteCsv("list.csv", CsvOf({"氏名", "写真", "地図"}));
    BindCsv("list.csv");
    QMenu menu;
    FillMainFieldMenu(menu, Binding(), 10, true);
    EXPECT_TRUE(menu.actions().isEmpty()) << "no image-link field, nothing to list";

    // The links are set in the opposite order to the columns, yet the menu follows the columns.
    // The tag keeps the index in the full field list: 写真 is column 1 and gets 10001 although it is
    // the first entry shown.
    Binding()->SetImageLinkField(0, Sjis("地図"));
    Binding()->SetImageLinkField(2, Sjis("写真"));
    FillMainFieldMenu(menu, Binding(), 10, true);
    const std::vector<TShownEntry> expected = {{"写真", 10001, {}}, {"地図", 10002, {}}};
    EXPECT_EQ(Tree(menu), expected) << Dump(Tree(menu));
}

TEST_F(MainFieldMenuTest, FieldMenusStopAt998FieldsSoNoTagReachesTheProcessingEntry)
{
    std::vector<std::string> names;
    for (int i = 0; i < 1001; ++i)
        names.push_back("f" + std::to_string(i));
    WriteCsv("wide.csv", CsvOf(names));
    BindCsv("wide.csv");
    // Checks that the binding really holds all 1001 fields, so the shorter list below is the
    // menu's doing and not a cut in reading the CSV.
    ASSERT_EQ(Binding()->SQLSetting->GetFieldList().Count(), 1001);
    QMenu menu;
    FillMainFieldMenu(menu, Binding(), 9, false);
    const QList<QAction*> actions = menu.actions();
    // 998 fields, then the separator and the processing entry. The last field is f997 with tag
    // 9000 + 997 = 9997, which stays below the processing tag 9999.
    ASSERT_EQ(actions.size(), 998 + 2);
    EXPECT_EQ(actions[997]->text(), QStringLiteral("f997"));
    EXPECT_EQ(actions[997]->data().toInt(), 9997);
    EXPECT_TRUE(actions[998]->isSeparator());
    EXPECT_EQ(actions[999]->data().toInt(), 9999);
    // The entry list has the same limit but counts fields only, without the separator and the
    // processing entry.
    EXPECT_EQ(FieldMenuEntries(Binding(), false).size(), 998u);
}
