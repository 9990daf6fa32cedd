/*
 * Keeps the registry that ties paper classes to kind numbers and editor dialogs, plus a table of
 * built-in sheet sizes. Lookups rest on the position in m_paperTypes: class to number by search,
 * number to class by index, and class to editor by using that number in m_editors. The two lists
 * must therefore keep the same length and order.
 */
#include "paper/PaperManager.h"

#include <string>

// m_editors takes its length from m_paperTypes, which works because m_paperTypes is declared, and
// so initialised, first.
TPaperManager::TPaperManager()
    : m_paperTypes{TFixedPaperType::ClassInfo(), TFreePaperType::ClassInfo(), TOnePaperType::ClassInfo()},
      m_editors(m_paperTypes.size(), nullptr)
{
    // Hundredths of a millimetre: 21000 x 29700 is 210 x 297 mm.
    const struct {
        const char* name;
        int32_t width;
        int32_t height;
    } sizes[] = {
        {"A4", 21000, 29700},          {"B4", 25700, 36400},     {"B5", 18200, 25700},
        {"A3", 29700, 42000},          {"ﾚﾀｰ", 21600, 27940},    {"ﾘｰｶﾞﾙ", 21600, 35560},
        {"ﾀﾌﾞﾛｲﾄﾞ", 27940, 43180},     {"はがき", 10000, 14700}, {"その他", 10000, 10000},
    };
    for (const auto& size : sizes)
        m_defaultPapers.push_back({Sjis(size.name), TCoordPoint(size.width, size.height)});
}

void TPaperManager::SetEditorClasses(const std::vector<TPaperEditorClass>& editors)
{
    if (m_editorsSet || editors.size() != m_paperTypes.size())
        throw EPaperDefException("Initialize");
    m_editors = editors;
    m_editorsSet = true;
}

int32_t TPaperManager::PaperTypeToNumber(TPaperTypeClass paperType) const
{
    for (size_t i = 0; i < m_paperTypes.size(); ++i)
        if (m_paperTypes[i] == paperType)
            return static_cast<int32_t>(i);
    throw EPaperDefException("PaperTypeToNumber");
}

TPaperTypeClass TPaperManager::NumberToPaperType(int32_t number) const
{
    if (number < 0 || static_cast<size_t>(number) >= m_paperTypes.size())
        throw EListError("List index out of bounds (" + std::to_string(number) + ")");
    return m_paperTypes[static_cast<size_t>(number)];
}

TPaperEditorClass TPaperManager::GetEditorClass(TPaperTypeClass paperType) const
{
    // Null until SetEditorClasses has run. An unregistered class raises in PaperTypeToNumber
    // before the index is used.
    return m_editors[static_cast<size_t>(PaperTypeToNumber(paperType))];
}

TDefaultPaper TPaperManager::GetDefaultPaper(int32_t index) const
{
    if (index < 0 || index >= GetDefaultPaperCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return m_defaultPapers[static_cast<size_t>(index)];
}

TPaperManager& PaperManager()
{
    static TPaperManager manager;
    return manager;
}
