/*
 * Holds the macro command reference as a constant table and turns it into the entries a list can
 * show. MacroCommandGuides walks kGuides on its first call, converts each text with Sjis and joins
 * title and syntax into one list line through PadToBytes. Later calls return the same vector, so
 * the table's row order is the list order and the conversion is paid for once.
 */
#include "mergefields/MacroCommandGuide.h"

namespace {

// One table row, pointing at string literals that are still unconverted. The rows are raw literals
// so that quotes and backslashes stand as the user sees them, as in the "\" argument of the NUMFMT
// example.
struct TGuideSource {
    const char* Title;
    const char* Syntax;
    const char* Description;
    const char* Example;
};

// The texts as the program has always shown them, slips included (the time in row 20's
// description, the field name in row 18's remark).
const TGuideSource kGuides[] = {
    {R"x(パイプ)x", R"x(|)x", R"x(コマンドの処理結果(出力値)を次のコマンドの入力値として引き渡します。)x",
     R"x(FLD("郵便番号")|LT(1,3) ←郵便番号ﾌｨｰﾙﾄﾞから前の３桁を取り出す)x"},
    {R"x(結合式)x", R"x(+)x", R"x(複数のコマンドの処理結果(出力値)を結合します。)x",
     R"x(FLD("姓")+FLD("名") ←姓ﾌｨｰﾙﾄﾞと名ﾌｨｰﾙﾄﾞを結合する)x"},
    {R"x(行結合式)x", R"x(&)x", R"x(複数のコマンドの処理結果(出力値)を複数の行に分けて結合します。)x",
     R"x(FLD("住所1")&FLD("住所2") ←住所1を1行目に、住所2を2行目にする)x"},
    {R"x(文字)x", R"x("文字")x", R"x(フィールドから取得しない固定の文字を設定します。)x",
     R"x("〒" +FLD("郵便番号") ←"〒"を郵便番号ﾌｨｰﾙﾄﾞの前に付加する)x"},
    {R"x(フィールド)x", R"x(FLD(フィールド名))x", R"x(差込ﾃﾞｰﾀﾍﾞｰｽの指定したﾃｰﾌﾞﾙからそのﾌｨｰﾙﾄﾞの値を取得します。)x",
     R"x(FLD("氏名") ←"氏名"という名のﾌｨｰﾙﾄﾞから値を取り出す)x"},
    {R"x(左から文字を抽出)x", R"x(LT(切出位置 , 切出桁数))x", R"x(入力値を左から指定文字数分切り出します。)x",
     R"x(FLD("商品番号")|LT(1,5) ←商品番号ﾌｨｰﾙﾄﾞから前の5桁を取り出す)x"},
    {R"x(右から文字を抽出)x", R"x(RT(切出位置 , 切出桁数))x", R"x(入力値を右から指定文字数分切り出します。)x",
     R"x(FLD("商品番号")|RT(1,2) ←商品番号ﾌｨｰﾙﾄﾞから後ろの2桁を取り出す)x"},
    {R"x(郵便番号の５桁→７桁変換)x", R"x(ZIP7(5桁/7桁の郵便番号))x", R"x(入力値を住所として、７桁の郵便番号を取得(変換)します。)x" "\n" R"x(引数に郵便番号ﾌｨｰﾙﾄﾞを指定するとさらに確実に変換できます。)x",
     R"x(FLD("住所")|ZIP7(FLD("旧郵便番号")) ←住所ﾌｨｰﾙﾄﾞと旧郵便番号ﾌｨｰﾙﾄﾞから、７桁の郵便番号を自動生成する)x"},
    {R"x(指定文字の除去)x", R"x(XLD(除去する文字))x", R"x(入力値から指定の文字を除去します。)x",
     R"x(FLD("郵便番号")|XLD("-") ←郵便番号ﾌｨｰﾙﾄﾞから"-"を取り除く)x"},
    {R"x(郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞのﾃﾞｰﾀ生成)x", R"x(JPC(5桁または7桁の郵便番号))x", R"x(入力値を住所とし、郵便番号フィールドを指定することで、郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞのデータを生成します。)x",
     R"x(FLD("住所")|JPC(FLD("郵便番号")) ←住所ﾌｨｰﾙﾄﾞと郵便番号ﾌｨｰﾙﾄﾞから郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞを生成)x"},
    {R"x(半角→全角変換)x", R"x(ZEN())x", R"x(入力値を全角に変換します。)x",
     R"x(FLD("氏名ﾌﾘｶﾞﾅ")|ZEN() ←氏名ﾌﾘｶﾞﾅﾌｨｰﾙﾄﾞを全て全角に変換する)x"},
    {R"x(文字の置き換え)x", R"x(REP(置換前文字 , 置換後文字))x", R"x(入力値の指定の文字を別の文字に置き換えます。)x",
     R"x(FLD("出荷日付")|REP("/",".") ←出荷日付ﾌｨｰﾙﾄﾞの日付区切り("/")を"."に置き換える)x"},
    {R"x(行の切り取り)x", R"x(EXT(行位置))x", R"x(入力値が複数行の場合、指定の位置の行を取り出します。)x",
     R"x(FLD("備考")|EXT(1) ←備考ﾌｨｰﾙﾄﾞの１行目を取り出す)x"},
    {R"x(複数行を一行に結合)x", R"x(CAT())x", R"x(入力値が複数行の場合、全ての行を１行に結合します。)x",
     R"x(FLD("備考")|CAT() ←備考ﾌｨｰﾙﾄﾞを１行に連結する)x"},
    {R"x(都道府県名の除去)x", R"x(AAT())x", R"x(入力値の先頭に都道府県名があった場合、これを除去します。)x",
     R"x(FLD("住所")|AAT() ←住所ﾌｨｰﾙﾄﾞから都道府県名を除去する)x"},
    {R"x(数字を漢数字に変換)x", R"x(ZNUM(区切り文字の変換))x", R"x(入力値に含まれるアラビア数字を漢数字に変換します。)x",
     R"x(FLD("住所")|ZNUM("") ←住所ﾌｨｰﾙﾄﾞの番地を漢数字にする)x"},
    {R"x(日付書式に変換)x", R"x(DTFMT(書式))x", R"x(入力値を指定した書式の日付に変換します。)x",
     R"x(FLD("登録日")|DTFMT("yy.mm.dd") ←登録日ﾌｨｰﾙﾄﾞを"yy.mm.dd"の形式の日付に変換します。)x"},
    {R"x(時刻書式に変換)x", R"x(TMFMT(書式))x", R"x(入力値を指定した書式の時刻に変換します。)x",
     R"x(FLD("出勤時刻")|TMFMT("hh:mm") ←出勤時間ﾌｨｰﾙﾄﾞを"hh:mm"の形式の時刻に変換します。)x"},
    {R"x(年数・月数・日数の加算)x", R"x(DTCALC(年数,月数,日数))x", R"x(入力値に年数・月数・日数を加算し、"yyyy/mm/dd"形式で日付に変換します。)x",
     R"x(FLD("製造日")|DTCALC("0","0","10") ←製造日ﾌｨｰﾙﾄﾞの日付に１０日を加算します。)x"},
    {R"x(数値書式に変換)x", R"x(NUMFMT(ｶﾝﾏ区切り,小数点以下桁数,ﾏｲﾅｽの形式,ｾﾞﾛの形式,前付加文字,後付加文字))x", R"x(入力値を指定した書式の時刻に変換します。)x",
     R"x(FLD("商品単価")|NUMFMT("1","0","0","ORG","\","") ←商品単価ﾌｨｰﾙﾄﾞを"\12,345"の形式の数値に変換します。)x"},
    {R"x(数値の加算・減算)x", R"x(NUMCALC(加減算値))x", R"x(入力値に指定の数値を加減算します。)x",
     R"x(FLD("商品単価")|NUMCALC("12.5") ←商品単価ﾌｨｰﾙﾄﾞに12.5を加算します。)x"},
};

} // namespace

AnsiString PadToBytes(const AnsiString& title, size_t width)
{
    // Width counts bytes, not characters: "パイプ" takes 6 in Shift-JIS and gets 22 blanks for a
    // width of 28. A title of 28 bytes or more would touch its syntax, so a new title should stay
    // at 27 or below to keep a gap.
    return title.size() >= width ? title : title + AnsiString(width - title.size(), ' ');
}

const std::vector<TGuide>& MacroCommandGuides()
{
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid until the program's static objects are destroyed.
    static const std::vector<TGuide> guides = [] {
        std::vector<TGuide> all;
        // The title is converted before it is padded, because the column width is meant in
        // Shift-JIS bytes and the unconverted literal may have another length. The four values
        // follow the member order of TGuide; the empty second one is InsertText.
        for (const TGuideSource& source : kGuides)
            all.push_back({PadToBytes(Sjis(source.Title), MacroGuideTitleBytes) + Sjis(source.Syntax), AnsiString(),
                           Sjis(source.Description), Sjis(source.Example)});
        return all;
    }();
    return guides;
}
