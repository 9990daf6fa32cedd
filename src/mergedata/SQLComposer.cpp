/*
 * Builds a SELECT statement as a list of lines, together with the typed parameters it refers to.
 * Compose stores its arguments in members, and ComposeAll then runs the select, where and order
 * steps, which append to the same lines. Each compared value is converted to the field's type,
 * gets a fresh parameter name and is stored in the parameter list, so the text holds just the
 * name. The JET composer overrides the naming step to collect declarations along the way and puts
 * them in front once the statement is complete.
 */
#include "mergedata/SQLComposer.h"

#include "foundation/FormatSettings.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinExceptions.h"
#include "platform/NumberText.h"

#include <string_view>

namespace {

// Indexed directly with an item's operator, so the order must follow the constants from coLess to
// coGreaterOrEqual.
const char* const kOperators[] = {"<", "=", ">", "<=", "<>", ">="};

// Calls f with every character of the text, a double-byte one as its two bytes.
template <typename F>
void ForEachSjisChar(const AnsiString& text, F&& f)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // A lead byte at the very end of the text has no partner and is passed on as a single
        // byte.
        const size_t length = IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        f(std::string_view(text).substr(i, length));
        i += length - 1;
    }
}

// Escapes the characters of a "contains" value that the engine's LIKE would take as
// wildcards: bracketed for JET ("*" style), with "!" and an ESCAPE clause otherwise.
// Double-byte characters stay whole, so a trail byte ("_" of ダ, "[" of ゼ) is no wildcard.
AnsiString EscapedLikeValue(const AnsiString& value, char wildcard, bool& escapeClause)
{
    const bool jet = wildcard == '*';
    const std::string_view special = jet ? "*?#[" : "%_";
    auto isSpecial = [&](std::string_view c) { return c.size() == 1 && special.find(c[0]) != std::string_view::npos; };
    bool any = false;
    ForEachSjisChar(value, [&](std::string_view c) { any = any || isSpecial(c); });
    escapeClause = any && !jet;
    // Without a wildcard there is no ESCAPE clause, so a "!" in the value is an ordinary character
    // and must not be doubled.
    if (!any)
        return value;
    AnsiString escaped;
    // For JET, "a*b" becomes "a[*]b". Otherwise "50%!" becomes "50!%!!": once the ESCAPE clause is
    // there, "!" itself needs escaping too.
    ForEachSjisChar(value, [&](std::string_view c) {
        if (isSpecial(c) && jet)
            escaped += "[" + AnsiString(c) + "]";
        else if (!jet && (isSpecial(c) || c == "!"))
            escaped += "!" + AnsiString(c);
        else
            escaped += c;
    });
    return escaped;
}

} // namespace

AnsiString JetTypeName(TFieldType type)
{
    switch (type) {
    case ftString:
        return "TEXT";
    case ftSmallint:
    case ftWord:
        return "SHORT";
    case ftInteger:
        return "LONG";
    case ftBoolean:
        return "BIT";
    case ftFloat:
    case ftBCD:
        return "DOUBLE";
    case ftCurrency:
        return "CURRENCY";
    case ftDate:
    case ftTime:
    case ftDateTime:
        return "DATETIME";
    case ftAutoInc:
        return "COUNTER";
    default:
        return AnsiString();
    }
}

TDataValue ConditionValue(TFieldType type, const AnsiString& text)
{
    // Boolean fields have no case here because ComposeBoolean sets their value without going
    // through text.
    switch (type) {
    case ftString:
        return text;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
        return StrToInt64(text);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return StrToFloat(text);
    case ftDate:
        return StrToDateFixed(text);
    case ftTime:
        return StrToTimeFixed(text);
    case ftDateTime:
        return StrToDateTimeFixed(text);
    default:
        throw Exception(AnsiString("NOT YET"));
    }
}

// --- TSQLComposer

void TSQLComposer::Compose(const TEasySQL& setting, const AnsiString& tableText, bool listFields, TParams& params,
                           TStrings& lines)
{
    // The pointers are meant for this one call. The counter restarts at 0, so composing the same
    // setting again gives the same parameter names.
    m_setting = &setting;
    m_tableText = tableText;
    m_listFields = listFields;
    m_params = &params;
    m_lines = &lines;
    m_paramCounter = 0;
    params.Clear();
    lines.clear();
    ComposeAll();
}

AnsiString TSQLComposer::QuotedName(const AnsiString& name) const
{
    // Checked before the style is looked at, so unquoted names are covered too. Testing single
    // bytes is enough, as a Shift_JIS trail byte is never below 0x40 nor 0x7F.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            throw EPutinInfoException(Sjis("名前「") + name + Sjis("」には使えない文字が含まれています"));
    if (QuoteStyle == TQuoteStyle::None)
        return name;
    const char open = QuoteStyle == TQuoteStyle::Brackets ? '[' : '"';
    const char close = QuoteStyle == TQuoteStyle::Brackets ? ']' : '"';
    AnsiString quoted(1, open);
    // Walks whole characters because "]" can also be the trail byte of a double-byte one. In
    // brackets, a]b becomes [a]]b].
    ForEachSjisChar(name, [&](std::string_view c) {
        if (c.size() == 1 && c[0] == close)
            quoted += close;
        quoted += c;
    });
    return quoted + close;
}

void TSQLComposer::ComposeAll()
{
    ComposeSelect();
    ComposeWhere();
    ComposeOrderBy();
}

void TSQLComposer::ComposeSelect()
{
    AnsiString columns;
    const TFieldList& fields = m_setting->FieldList;
    // Memo, blob and other fields are left out of the list. If no column remains, or no list was
    // asked for, the statement selects "*".
    for (int i = 0; m_listFields && i < fields.Count(); ++i) {
        const TFieldCategory category = FieldCategory(fields.GetFieldType(i));
        if (category == TFieldCategory::Other || category == TFieldCategory::Memo || category == TFieldCategory::Blob)
            continue;
        columns += (columns.empty() ? "" : ",") + QualifiedField(fields.GetFieldName(i));
    }
    Lines().push_back("SELECT " + (columns.empty() ? AnsiString("*") : columns) + " FROM " + QuotedTable());
}

void TSQLComposer::ComposeWhere()
{
    const TFieldList& fields = m_setting->FieldList;
    // Follows the conditions written, not the field index, since fields before the first condition
    // may be skipped. A field with no constraint gives a null pointer, which both casts turn into
    // null.
    bool first = true;
    for (int i = 0; i < fields.Count(); ++i) {
        const TConstraint* condition = fields.GetConstraint(i);
        const auto* general = dynamic_cast<const TGeneralConst*>(condition);
        const auto* boolean = dynamic_cast<const TBooleanConst*>(condition);
        // A condition without alternatives restricts nothing (and would leave "WHERE" alone).
        if (!boolean && (!general || general->Items.empty()))
            continue;
        Lines().push_back(first ? "WHERE" : "AND");
        first = false;
        const AnsiString field = QualifiedField(fields.GetFieldName(i));
        if (boolean)
            ComposeBoolean(field, *boolean);
        else
            ComposeGeneral(field, static_cast<TFieldType>(fields.GetFieldType(i)), *general);
    }
}

void TSQLComposer::ComposeBoolean(const AnsiString& field, const TBooleanConst& condition)
{
    // Typed as the field, so that a declaration names BIT.
    const AnsiString name = NewParamNames(ftBoolean, 1).at(0);
    Lines().push_back("(" + field + " = " + name + ")");
    m_params->CreateParam(ftBoolean, name).Value = condition.Value;
}

void TSQLComposer::ComposeGeneral(const AnsiString& field, TFieldType type, const TGeneralConst& condition)
{
    // The outer parentheses keep the OR alternatives together when another field follows with AND.
    // For a field F, "= 5" and the range 10 to 20 give the lines "(", "(F = :Param0)", "OR", "(F
    // BETWEEN :Param1 AND :Param2)" and ")".
    Lines().push_back("(");
    for (size_t k = 0; k < condition.Items.size(); ++k) {
        const TGeneralConst::TItem& item = condition.Items[k];
        if (k > 0)
            Lines().push_back("OR");
        if (item.Operator >= coLess && item.Operator <= coGreaterOrEqual) {
            const AnsiString name = NewParam(type, item.Value);
            Lines().push_back("(" + field + " " + kOperators[item.Operator] + " " + name + ")");
        } else if (item.Operator == coRange) {
            // Two separate statements fix the numbering, low before high; inside one expression
            // C++ would not guarantee that order.
            const AnsiString low = NewParam(type, item.Value);
            const AnsiString high = NewParam(type, item.SecondValue);
            Lines().push_back("(" + field + " BETWEEN " + low + " AND " + high + ")");
        } else if (item.Operator == coContains) {
            Lines().push_back(ComposeContains(field, type, item.Value));
        } else {
            throw EPutinInfoException(Sjis("抽出条件の比較方法が不正です"));
        }
    }
    Lines().push_back(")");
}

AnsiString TSQLComposer::ComposeContains(const AnsiString& field, TFieldType type, const AnsiString& value)
{
    bool escapeClause = false;
    const AnsiString escaped = EscapedLikeValue(value, Wildcard, escapeClause);
    const AnsiString name = NewParam(type, Wildcard + escaped + Wildcard);
    return "(" + field + " LIKE " + name + (escapeClause ? " ESCAPE '!'" : "") + ")";
}

AnsiString TSQLComposer::NewParam(TFieldType type, const AnsiString& value)
{
    // Converted before a name is taken, so a value that fails uses up no number and leaves no
    // parameter or declaration behind.
    TDataValue typed = ConditionValue(type, value);
    const AnsiString name = NewParamNames(type, 1).at(0);
    m_params->CreateParam(type, name).Value = std::move(typed);
    return name;
}

TStrings TSQLComposer::NewParamNames(TFieldType, int count)
{
    TStrings names;
    for (int i = 0; i < count; ++i)
        names.push_back(":" + ParamPrefix + std::to_string(TakeParamNumber()));
    return names;
}

void TSQLComposer::ComposeOrderBy()
{
    const auto& keys = m_setting->SortKeys;
    // Every key gets its own line, the later ones starting with a comma: "ORDER BY " and the first
    // name, then ", " and the second.
    for (size_t i = 0; i < keys.size(); ++i)
        Lines().push_back((i == 0 ? "ORDER BY " : ", ") + QualifiedField(keys[i].FieldName) +
                          (keys[i].Descending ? " DESC" : ""));
}

// --- TJETSQLComposer

TJETSQLComposer::TJETSQLComposer()
{
    QuoteStyle = TQuoteStyle::Brackets;
    // This character also makes EscapedLikeValue use brackets in place of an ESCAPE clause.
    Wildcard = '*';
}

void TJETSQLComposer::ComposeAll()
{
    // Declarations fill up while the clauses are composed, so leftovers from an earlier call have
    // to go first.
    Declarations.clear();
    TSQLComposer::ComposeAll();
    if (Declarations.empty())
        return;
    // The parameters are known only now, hence the insertion at the front. Two of them give
    // "PARAMETERS [Param0] LONG", ",[Param1] DATETIME" and ";" ahead of the SELECT line.
    Declarations.push_back(";");
    Lines().insert(Lines().begin(), Declarations.begin(), Declarations.end());
}

TStrings TJETSQLComposer::NewParamNames(TFieldType type, int count)
{
    TStrings names;
    for (int i = 0; i < count; ++i) {
        const AnsiString bare = ParamPrefix + std::to_string(TakeParamNumber());
        names.push_back("[" + bare + "]");
        // Declared in the same step as the name is made, so each name handed out has its
        // declaration, in number order.
        Declarations.push_back((Declarations.empty() ? "PARAMETERS [" : ",[") + bare + "] " + JetTypeName(type));
    }
    return names;
}
