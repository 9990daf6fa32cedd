/*
 * Binds the settings to the program's own key and lists the five data folders in one table. The
 * path settings take their folder names from that table in row order, so a row's position has to
 * equal its Index, and the fixed numbers in the getters rely on it.
 */
#include "foundation/LBLEnviron.h"

AnsiString LBLBaseKey()
{
    return Sjis("\\Software\\VARNEK\\ペルマロ３\\1.0");
}

const std::vector<TUserDirectory>& UserDirectories()
{
    static const std::vector<TUserDirectory> rows = {
        {Sjis("作成ファイル"), "MyLabel", 0},
        {Sjis("ユーザー登録画像"), "MyIllust", 1},
        {Sjis("テンプレート"), "Template", 2},
        {Sjis("画像ライブラリ"), "ImageLib", 3},
        {Sjis("用紙情報"), "Paper", 4},
    };
    return rows;
}

TLBLPathSettings::TLBLPathSettings()
{
    for (const TUserDirectory& row : UserDirectories())
        Names.push_back(row.FolderName);
}

std::unique_ptr<TObjectExtension> TLBLPathSettings::Clone() const
{
    auto copy = std::make_unique<TLBLPathSettings>(*this);
    // The copy is detached from the settings object that the original belongs to.
    copy->SetEnviron(nullptr);
    return copy;
}

AnsiString TLBLPathSettings::GetDocumentFolder() const
{
    return GetPath(0);
}

AnsiString TLBLPathSettings::GetUserImageFolder() const
{
    return GetPath(1);
}

TLBLEnviron::TLBLEnviron()
{
    BaseKey = LBLBaseKey();
    SetPathSettings(std::make_unique<TLBLPathSettings>());
}
