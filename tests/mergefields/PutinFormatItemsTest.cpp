// Format items of merge objects: their strings, captions, fragments and the joined macro.

#include "mergefields/PutinFormatItems.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Takes an item string the whole way to its macro fragment. Parsing comes first because type and
// kind choose the settings class, which then reads the same string again for its own keys. The
// caption is only a by-product here.
AnsiString Formula(const AnsiString& item)
{
    TPutinItemType type;
    TPutinFieldKind kind;
    AnsiString caption;
    ParsePutinFormatItem(item, type, kind, caption);
    auto settings = CreatePutinFormatSettings(type, kind);
    settings->LoadFromText(item);
    return settings->GetFormula();
}

TStrings Joined(const std::vector<const char*>& utf8Items)
{
    TStrings items;
    for (const char* item : utf8Items)
        items.push_back(Sjis(item));
    // The old content shows whether BuildPutinFormula replaces the lines or appends to them.
    TStrings lines{"stale"};
    EXPECT_FALSE(BuildPutinFormula(items, lines));
    return lines;
}

TStrings SjisLines(const std::vector<const char*>& utf8)
{
    TStrings lines;
    for (const char* line : utf8)
        lines.push_back(Sjis(line));
    return lines;
}

// Four characters would be lost in an item string and are stored as "&" and two letters: ";"
// separates pairs, "=" separates key and value, and blanks of both widths are trimmed at the ends.
// The scan goes by whole Shift-JIS characters, so a second byte that looks like ASCII is not
// touched.
TEST(PutinFormatItems, Escapes)
{
    struct Row {
        const char* plain;
        const char* escaped;
    };
    const Row rows[] = {
        {"a;b=c d", "a&CLb&EQc&HSd"},
        {"全角　空白", "全角&ZS空白"},
        {"&", "&"},         // "&" itself is not escaped
        {"ソ表", "ソ表"},   // trail bytes 0x5C and 0x7E stay part of their character
        {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SjisToUtf8(EscapePutinText(Sjis(row.plain))), row.escaped) << row.plain;
        EXPECT_EQ(SjisToUtf8(UnescapePutinText(Sjis(row.escaped))), row.plain) << row.escaped;
    }
    struct Unescape {
        const char* stored;
        const char* plain;
    };
    // Whatever is not a known pair stays as written. In "&&CL" the first "&" starts none and is
    // kept, then "&CL" is read, which gives "&;". "&CR" stays too, since it marks a whole item as
    // a line break and is no escape.
    const Unescape odd[] = {{"&XY", "&XY"}, {"x&", "x&"}, {"&&CL", "&;"}, {"&C", "&C"}, {"&CR", "&CR"},
                            {"&HS&HS", "  "}};
    for (const Unescape& row : odd)
        EXPECT_EQ(SjisToUtf8(UnescapePutinText(row.stored)), row.plain) << row.stored;
}

TEST(PutinFormatItems, ItemStringsAsWritten)
{
    EXPECT_EQ(MakeFieldItem(Sjis("氏 名")), Sjis("type=field;fieldType=none;fieldName=氏&HS名"));
    EXPECT_EQ(MakeFieldItemFromText(Sjis("氏 名")), MakeFieldItem(Sjis("氏 名")));
    EXPECT_EQ(MakeAddedItem(" "), "type=added;addedChar=&HS");
    EXPECT_EQ(MakeAddedItem(Sjis("　")), "type=added;addedChar=&ZS");
    EXPECT_EQ(MakeAddedItem("\r"), "type=added;addedChar=&CR");
    EXPECT_EQ(MakeAddedItem("a b;"), "type=added;addedChar=a&HSb&CL");

    TPutinFormatFieldSettingsToChar chars(TPutinFieldKind::Char);
    chars.FieldName = "N";
    chars.RemoveChars = "- ";
    chars.FullWidth = true;
    // The keys have a fixed order and the switches are written even when false. The blank at the
    // end of "- " becomes &HS, as trimming would remove it on reading.
    EXPECT_EQ(chars.SaveToText(),
              "type=field;fieldType=char;fieldName=N;remove=-&HS;zenkaku=true;supTodoufuken=false;repKansuji=false");
    TPutinFormatFieldSettingsToZip zip(TPutinFieldKind::Zip);
    zip.FieldName = "Z";
    zip.Format = TPutinZipFormat::LastFour;
    zip.Mark = true;
    EXPECT_EQ(zip.SaveToText(), "type=field;fieldType=zip;fieldName=Z;zipFormat=af;zipMark=true");
    TPutinFormatFieldSettingsToNumber number(TPutinFieldKind::Number);
    number.FieldName = "P";
    number.Decimals = 2;
    number.MinusForm = 3;
    EXPECT_EQ(number.SaveToText(), "type=field;fieldType=number;fieldName=P;comma=false;fraction=2;minusStr=3")
        << "the texts only when not empty";
    number.ZeroText = "-";
    number.TextAfter = Sjis("円");
    EXPECT_EQ(number.SaveToText(), Sjis("type=field;fieldType=number;fieldName=P;comma=false;fraction=2;minusStr=3;"
                                        "zeroStr=-;afterStr=円"));
    TPutinFormatFieldSettingsToDateTime date(TPutinFieldKind::DateTime);
    date.FieldName = "D";
    date.IsDate = false;
    date.Format = "hh:nn";
    EXPECT_EQ(date.SaveToText(), "type=field;fieldType=datetime;fieldName=D;isDateFormat=false;datetimeFormat=hh:nn");
}

// A text as the user sees it is cut at the shown names of the line break and the two blanks, and
// each piece becomes an item: "a<半角の空白>b<全角の空白>" gives four. A line break needs an item of its own
// because only an item whose whole value is &CR acts as one. An empty text still gives one item.
TEST(PutinFormatItems, ShownFixedTextsBecomeTheItemsTheyAreMadeOf)
{
    const struct {
        const char* shown;
        std::vector<const char*> items;
    } rows[] = {
        {"様", {"type=added;addedChar=様"}},
        {"", {"type=added;addedChar="}},
        {"<改行>", {"type=added;addedChar=&CR"}},
        {"様<改行>", {"type=added;addedChar=様", "type=added;addedChar=&CR"}},
        {"<改行><改行>", {"type=added;addedChar=&CR", "type=added;addedChar=&CR"}},
        {"a<半角の空白>b<全角の空白>",
         {"type=added;addedChar=a", "type=added;addedChar=&HS", "type=added;addedChar=b", "type=added;addedChar=&ZS"}},
        {"<改行", {"type=added;addedChar=<改行"}}, // no whole name: a text
        {"&CR", {"type=added;addedChar=&CR"}},     // as stored before: a line break
    };
    for (const auto& row : rows) {
        TStrings expected;
        for (const char* item : row.items)
            expected.push_back(Sjis(item));
        EXPECT_EQ(MakeAddedItems(Sjis(row.shown)), expected) << row.shown;
    }
    // A stored "様&CR" is read as it stands: a text, printed as written.
    EXPECT_EQ(Formula(Sjis("type=added;addedChar=様&CR")), Sjis("\"様&CR\""));
}

// Only a plain field without a name and a fixed text without characters count as unset. Any format
// makes the item count as set, even while its field name is empty.
TEST(PutinFormatItems, ItemsThatHoldNothingYet)
{
    const struct {
        const char* item;
        bool unset;
    } rows[] = {
        {"", true},
        {"type=field;fieldType=none;fieldName=", true},
        {"type=added;addedChar=", true},
        {"type=field;fieldType=none;fieldName=N", false},
        {"type=added;addedChar=&HS", false},
        {"type=field;fieldType=zip;fieldName=", false}, // formatted: the user set something
        {"type=field;fieldType=barcode;barcodeType=ean", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsPutinItemUnset(row.item), row.unset) << row.item;
}

TEST(PutinFormatItems, BarcodeItemsAsWrittenAndRead)
{
    TPutinFormatFieldSettingsToBarcode postal(TPutinFieldKind::Barcode);
    postal.FieldName = "Z";
    // Each name is escaped by itself and the commas are added afterwards, so "A 1" becomes "A&HS1"
    // and the comma stays a separator.
    postal.AddressFields = {"A 1", "A2"};
    const AnsiString postalItem = postal.SaveToText();
    EXPECT_EQ(postalItem, "type=field;fieldType=barcode;fieldName=Z;barcodeType=jpc;addressField=A&HS1,A2");

    TPutinFormatFieldSettingsToBarcode ucc(TPutinFieldKind::Barcode);
    ucc.Ucc = true;
    // Slots 1 and 3 are empty and are not written. Reading therefore closes the gap: "(10)" leaves
    // from slot 2 here and comes back in slot 1 below.
    ucc.AICodes = {"(01)", "", "(10)", ""};
    ucc.AIFields = {TStrings{"G"}, TStrings{}, TStrings{"L", "M"}, TStrings{}};
    const AnsiString uccItem = ucc.SaveToText();
    EXPECT_EQ(uccItem, "type=field;fieldType=barcode;barcodeType=ean;aiCode=(01);aiField=G;aiCode=(10);aiField=L,M")
        << "no field name, only the slots in use";

    TPutinFormatFieldSettingsToBarcode read(TPutinFieldKind::Barcode);
    read.LoadFromText(postalItem);
    EXPECT_FALSE(read.Ucc);
    EXPECT_EQ(read.AddressFields, (TStrings{"A 1", "A2"}));
    read.LoadFromText(uccItem);
    EXPECT_TRUE(read.Ucc);
    EXPECT_EQ(read.AICodes[0], "(01)");
    EXPECT_EQ(read.AIFields[1], (TStrings{"L", "M"}));
    EXPECT_EQ(read.AICodes[1], "(10)");

    TPutinFormatFieldSettingsToBarcode many(TPutinFieldKind::Barcode);
    // A slot ends with its aiField, so a code has to stand before its fields. Here a to d use up
    // the four slots without any code, and both "(99)" and "e" come too late.
    many.LoadFromText("type=field;fieldType=barcode;barcodeType=x;aiField=a;aiField=b;aiField=c;aiField=d;"
                      "aiCode=(99);aiField=e");
    EXPECT_TRUE(many.Ucc) << "anything but jpc is UCC/EAN-128";
    EXPECT_EQ(many.AIFields[3], TStrings{"d"});
    for (const AnsiString& code : many.AICodes)
        EXPECT_EQ(code, "") << "keys after the fourth slot are ignored";
}

// Each item gives one expression, in which "|" hands the value on the left to the next command.
// For the postal code 1234567, LT(1,3) takes 123 and RT(1,4) takes 4567, so the format "se" with
// the mark prints 〒123-4567.
TEST(PutinFormatItems, Fragments)
{
    struct Row {
        const char* why;
        const char* item;
        const char* fragment;
    };
    // Missing or unreadable values have fixed results. A zip item without a format prints both
    // halves without a hyphen. A number that cannot be read leaves the value before it:
    // "fraction=x" stays 0, and "minusStr=y" after "minusStr=2" stays 2. An empty zero text
    // becomes "ORG", while the other empty texts stay empty literals. A UCC/EAN-128 slot counts
    // only with both a code and fields, and an item without such a slot still yields a literal, so
    // that the macro has an operand there.
    const Row rows[] = {
        {"fixed text", "type=added;addedChar=様", "\"様\""},
        {"line break", "type=added;addedChar=&CR", "\"\""},
        {"&CR inside a text is three characters", "type=added;addedChar=a&CR", "\"a&CR\""},
        {"a blank", "type=added;addedChar=&HS", "\" \""},
        {"quotes inside literals are doubled", "type=added;addedChar=\"x\"", "\"\"\"x\"\"\""},
        {"kind none", "type=field;fieldType=none;fieldName=N", "FLD( \"N\" )"},
        {"unknown type is a field (I5)", "type=xyz;fieldName=N", "FLD( \"N\" )"},
        {"unknown kind is none", "type=field;fieldType=nope;fieldName=N", "FLD( \"N\" )"},
        {"quoted field name", "type=field;fieldName=a\"b", "FLD( \"a\"\"b\" )"},
        {"char: remove, full width (I10)", "type=field;fieldType=char;fieldName=N;remove=-;zenkaku=true",
         "FLD( \"N\" )| XLD( \"-\" )| ZEN( )"},
        {"char: only exactly true counts", "type=field;fieldType=char;fieldName=N;zenkaku=TRUE;supTodoufuken=true",
         "FLD( \"N\" )| AAT( )"},
        {"char: kanji numerals", "type=field;fieldType=char;fieldName=N;repKansuji=true",
         "FLD( \"N\" )| REP(\"0123456789\",\"〇一二三四五六七八九\") | "
         "REP(\"０１２３４５６７８９\",\"〇一二三四五六七八九\")"},
        {"zip with only the field keys (I4)", "type=field;fieldType=zip;fieldName=N",
         "(FLD( \"N\" )|LT(1,3)) + (FLD( \"N\" )|RT(1,4))"},
        {"zip se with mark", "type=field;fieldType=zip;fieldName=N;zipFormat=se;zipMark=true",
         "\"〒\" + (FLD( \"N\" )|LT(1,3)) + \"-\" + (FLD( \"N\" )|RT(1,4))"},
        {"zip pt", "type=field;fieldType=zip;fieldName=N;zipFormat=pt", "(FLD( \"N\" )|LT(1,3))"},
        {"zip: an unknown format keeps the previous one", "type=field;fieldType=zip;fieldName=N;zipFormat=af;zipFormat=q",
         "(FLD( \"N\" )|RT(1,4))"},
        {"number", "type=field;fieldType=number;fieldName=N;comma=true;fraction=2;minusStr=1;beforeStr=&HS;afterStr=円",
         "FLD( \"N\" )| NUMFMT( \"1\",\"2\",\"1\",\"ORG\",\" \",\"円\" )"},
        {"number: unreadable numbers", "type=field;fieldType=number;fieldName=N;fraction=x;minusStr=2;minusStr=y;zeroStr=-",
         "FLD( \"N\" )| NUMFMT( \"0\",\"0\",\"2\",\"-\",\"\",\"\" )"},
        {"date is the default", "type=field;fieldType=datetime;fieldName=N;datetimeFormat=yyyy/mm/dd",
         "FLD( \"N\" )| DTFMT( \"yyyy/mm/dd\" )"},
        {"time", "type=field;fieldType=datetime;fieldName=N;isDateFormat=false;datetimeFormat=hh:nn",
         "FLD( \"N\" )| TMFMT( \"hh:nn\" )"},
        {"postal barcode", "type=field;fieldType=barcode;fieldName=Z;barcodeType=jpc;addressField=A1,A2",
         "FLD(\"A1\") + FLD(\"A2\") | JPC( FLD( \"Z\" ))"},
        {"postal barcode without address fields starts from an empty text",
         "type=field;fieldType=barcode;fieldName=Z;barcodeType=jpc", "\"\" | JPC( FLD( \"Z\" ))"},
        {"UCC/EAN-128", "type=field;fieldType=barcode;barcodeType=ean;aiCode=(01);aiField=G;aiCode=;aiField=X;"
                        "aiCode=(10);aiField=L,M",
         "\"(01)\"+FLD(\"G\")+\"(10)\"+FLD(\"L\")+FLD(\"M\")"},
        {"UCC/EAN-128 without a complete slot", "type=field;fieldType=barcode;barcodeType=ean;aiCode=(01)", "\"\""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SjisToUtf8(Formula(Sjis(row.item))), row.fragment) << row.why;
}

// Each fragment gets its own brackets; "+" joins fragments within a printed line and "&" joins the
// lines. A line break closes the current group and opens the next, where its own empty literal is
// the first operand: A, B, break, C becomes ( (A)+(B) ) & ( ("")+(C) ). With no line above it, a
// leading break puts an empty literal before the "&". Without any break there are no outer
// brackets.
TEST(PutinFormatItems, RowsJoinedIntoMacroLines)
{
    // I7: the value of A joined with B on the first line and C on the second.
    EXPECT_EQ(Joined({"type=field;fieldType=none;fieldName=A", "type=field;fieldType=none;fieldName=B",
                      "type=added;addedChar=&CR", "type=field;fieldType=none;fieldName=C"}),
              SjisLines({"( ", "(FLD( \"A\" ))", "+", "(FLD( \"B\" ))", " ) & ", "( ", "(\"\")", "+",
                         "(FLD( \"C\" ))", ")"}));
    // I8: a single line break prints two empty lines.
    EXPECT_EQ(Joined({"type=added;addedChar=&CR"}), SjisLines({" \"\" & (", "(\"\")", ")"}));
    // I11
    EXPECT_EQ(Joined({"type=field;fieldType=none;fieldName=氏名", "type=added;addedChar=様"}),
              SjisLines({"(FLD( \"氏名\" ))", " + ", "(\"様\")"}));
    // A leading line break, then two lines.
    EXPECT_EQ(Joined({"type=added;addedChar=&CR", "type=field;fieldName=A", "type=added;addedChar=&CR",
                      "type=field;fieldName=B"}),
              SjisLines({" \"\" & (", "(\"\")", "+", "(FLD( \"A\" ))", " ) & ", "( ", "(\"\")", "+",
                         "(FLD( \"B\" ))", ")"}));
    // I9, mended: an empty UCC/EAN-128 item still gives a literal.
    EXPECT_EQ(Joined({"type=field;fieldType=barcode;barcodeType=ean"}), SjisLines({"(\"\")"}));
    // No items leave no lines; the old content is gone as well.
    EXPECT_EQ(Joined({}), TStrings{});
}

// Only a single field item without a format can do without a macro, and only then is there a
// single field name, given unescaped. A missing fieldType counts as no format. An empty list needs
// a macro and has no name.
TEST(PutinFormatItems, RowsThatNeedAMacro)
{
    struct Row {
        TStrings items;
        bool needsMacro;
        const char* single;
    };
    const Row rows[] = {
        {{MakeFieldItem(Sjis("氏 名"))}, false, "氏 名"},
        {{"type=field;fieldName=A"}, false, "A"},
        {{"type=field;fieldType=char;fieldName=A"}, true, ""},
        {{"type=added;addedChar=A"}, true, ""},
        {{MakeFieldItem("A"), MakeFieldItem("B")}, true, ""},
        {{}, true, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PutinItemsNeedMacro(row.items), row.needsMacro) << row.items.size();
        EXPECT_EQ(SjisToUtf8(GetSingleFieldName(row.items)), row.single);
    }
}

// One item has three texts. The caption puts a field in 【】 with the format in half-width brackets,
// the chain text drops the 【】 and uses full-width brackets, and the combo text is the bare name.
// An unset item shows -未設定- in the first two and nothing in the third. A barcode item without a
// field name is not unset and still shows its format.
TEST(PutinFormatItems, Captions)
{
    struct Row {
        const char* item;
        const char* caption;
        const char* chain;
        const char* comboText;
        TPutinItemType type;
        TPutinFieldKind kind;
    };
    using K = TPutinFieldKind;
    const TPutinItemType F = TPutinItemType::Field;
    const TPutinItemType A = TPutinItemType::Added;
    const Row rows[] = {
        {"type=field;fieldType=none;fieldName=氏名", "【氏名】", "氏名", "氏名", F, K::None},
        {"type=field;fieldType=zip;fieldName=郵便番号", "【郵便番号(〒番号書式)】", "郵便番号（〒番号書式）", "郵便番号", F,
         K::Zip},
        {"type=field;fieldType=char;fieldName=a&HSb", "【a b(文字書式)】", "a b（文字書式）", "a b", F, K::Char},
        {"type=field;fieldType=number;fieldName=N", "【N(数値書式)】", "N（数値書式）", "N", F, K::Number},
        {"type=field;fieldType=datetime;fieldName=N", "【N(日付・時刻書式)】", "N（日付・時刻書式）", "N", F, K::DateTime},
        {"type=field;fieldType=barcode;barcodeType=ean", "【(ﾊﾞｰｺｰﾄﾞ書式)】", "（ﾊﾞｰｺｰﾄﾞ書式）", "", F, K::Barcode},
        {"type=field;fieldType=none", "-未設定-", "-未設定-", "", F, K::None},
        {"type=added;addedChar=&CR", "<改行>", "<改行>", "<改行>", A, K::None},
        {"type=added;addedChar=&HS", "<半角の空白>", "<半角の空白>", "<半角の空白>", A, K::None},
        {"type=added;addedChar=&ZS", "<全角の空白>", "<全角の空白>", "<全角の空白>", A, K::None},
        {"type=added;addedChar=様&HS", "様 ", "様 ", "様 ", A, K::None},
        {"type=added", "-未設定-", "-未設定-", "", A, K::None},
    };
    for (const Row& row : rows) {
        const AnsiString item = Sjis(row.item);
        EXPECT_EQ(SjisToUtf8(PutinFormatItemCaption(item)), row.caption) << row.item;
        TPutinItemType type;
        TPutinFieldKind kind;
        AnsiString chain;
        ParsePutinFormatItem(item, type, kind, chain);
        EXPECT_EQ(SjisToUtf8(chain), row.chain) << row.item;
        EXPECT_EQ(type, row.type) << row.item;
        EXPECT_EQ(kind, row.kind) << row.item;
        EXPECT_EQ(SjisToUtf8(PutinFormatItemText(item)), row.comboText) << row.item;
    }
}

TEST(PutinFormatItems, SettingsRoundTripThroughTheirStrings)
{
    TPutinFormatFieldSettingsToNumber number(TPutinFieldKind::Number);
    number.FieldName = Sjis("金 額;=");
    number.Separators = true;
    number.Decimals = 3;
    number.MinusForm = 2;
    number.ZeroText = Sjis("　");
    number.TextBefore = "$";
    TPutinFormatFieldSettingsToNumber read(TPutinFieldKind::Number);
    read.LoadFromText(number.SaveToText());
    // Equal strings alone would not notice a character lost before the first save, so two values
    // are also compared directly. The zero text is a full-width blank, which survives only because
    // it is escaped.
    EXPECT_EQ(read.SaveToText(), number.SaveToText());
    EXPECT_EQ(read.FieldName, number.FieldName);
    EXPECT_EQ(read.ZeroText, number.ZeroText);

    TPutinFormatAddedSettings lineBreak;
    lineBreak.LoadFromText("type=added;addedChar=&CR");
    EXPECT_TRUE(lineBreak.IsLineBreak());
    // In memory a line break holds the name shown to the user; saving turns it back into &CR.
    EXPECT_EQ(SjisToUtf8(lineBreak.Text), "<改行>");
    EXPECT_EQ(lineBreak.SaveToText(), "type=added;addedChar=&CR");
    TPutinFormatAddedSettings blank;
    blank.LoadFromText("type=added;addedChar=&HS");
    EXPECT_FALSE(blank.IsLineBreak());
    EXPECT_EQ(blank.SaveToText(), "type=added;addedChar=&HS");

    TPutinFormatFieldSettingsToDateTime date(TPutinFieldKind::DateTime);
    // A missing isDateFormat leaves the default, a date; a present key with any other word than
    // true switches to a time.
    date.LoadFromText("type=field;fieldType=datetime;isDateFormat=yes");
    EXPECT_FALSE(date.IsDate) << "a present key counts only as exactly true";
    EXPECT_EQ(PutinAICodeChoices().size(), 11u);
}

// In Shift-JIS the byte after a lead byte belongs to the same character. If "ab\x95" were written
// unchanged, the ";" behind it would become part of the name and the comma setting that follows
// would be lost on reading. Escaping therefore drops a lead byte at the very end of a text, where
// no second byte can follow.
TEST(PutinFormatItems, ALeadByteWithoutTrailByteCannotSwallowTheNextPair)
{
    EXPECT_EQ(EscapePutinText("ab\x95"), "ab");
    EXPECT_EQ(EscapePutinText("\x95"), "");
    EXPECT_EQ(EscapePutinText("\x95;"), "\x95;") << "inside the text the byte after a lead byte is its trail byte";

    TPutinFormatFieldSettingsToNumber number(TPutinFieldKind::Number);
    number.LoadFromText("type=field;fieldType=number;fieldName=ab\x95");
    number.Separators = true;
    number.Decimals = 2;
    TPutinFormatFieldSettingsToNumber read(TPutinFieldKind::Number);
    read.LoadFromText(number.SaveToText());
    EXPECT_TRUE(read.Separators);
    EXPECT_EQ(read.Decimals, 2);
    EXPECT_EQ(read.FieldName, "ab");

    TPutinFormatFieldSettingsToBarcode postal(TPutinFieldKind::Barcode);
    // The same holds inside a list: the lead byte has to go before the comma is added, or "x" and
    // "y" would be read as one name.
    postal.AddressFields = {"x\x95", "y"};
    TPutinFormatFieldSettingsToBarcode readPostal(TPutinFieldKind::Barcode);
    readPostal.LoadFromText(postal.SaveToText());
    EXPECT_EQ(readPostal.AddressFields, (TStrings{"x", "y"}));
}

// Pairs are cut at ";" and then at "=", and both parts are trimmed. Empty pieces are kept, so an
// empty item gives one empty pair and "a=1;" gives two pairs. In "a=1=2" the part after the second
// "=" is dropped.
TEST(PutinFormatItems, PairsOfAnItem)
{
    using TPairs = std::vector<std::pair<AnsiString, AnsiString>>;
    struct Row {
        const char* why;
        AnsiString item;
        TPairs pairs;
    } rows[] = {
        {"in order", "a=1;b=2", {{"a", "1"}, {"b", "2"}}},
        {"blanks of both widths trimmed", " a = 1 ;" + Sjis("　b=2　"), {{"a", "1"}, {"b", "2"}}},
        {"an empty field after the last separator", "a=1;", {{"a", "1"}, {"", ""}}},
        {"a second = ends the value", "a=1=2", {{"a", "1"}}},
        {"the byte after a lead byte is no separator", "\x95;a=1;b=2", {{"\x95;a", "1"}, {"b", "2"}}},
        {"nothing", "", {{"", ""}}},
    };
    for (const Row& row : rows) {
        TPairs pairs;
        for (const TPutinItemPair& pair : SplitPutinItem(row.item))
            pairs.emplace_back(pair.Key, pair.Value);
        EXPECT_EQ(pairs, row.pairs) << row.why;
    }
    AnsiString many = "type=field;fieldType=number";
    for (int i = 0; i < 20000; ++i)
        many += ";fraction=" + std::to_string(i);
    // Two pairs at the start and 20000 appended make 20002. The numbers run from 0, so the last is
    // 19999.
    EXPECT_EQ(SplitPutinItem(many).size(), 20002u);
    EXPECT_EQ(PutinItemValue(many, "fraction"), "19999") << "the last value of a key counts";
}

} // namespace
