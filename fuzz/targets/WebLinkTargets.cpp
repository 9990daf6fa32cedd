// The folder lists "addedlst.txt" of the maker's server: every name that passes the filter is
// written inside its folder, so none may leave it, name the list itself or the excluded file.

#include "../FuzzSupport.h"
#include "paper/WebLinkRules.h"

#include <cstdlib>

namespace {

const char* const ExcludedName = "LABELP.PPR";

void RunFolderList(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        const std::string_view list(reinterpret_cast<const char*>(data), size);
        for (const AnsiString& name : ServerListNames(list, ExcludedName)) {
            if (!IsPlainServerName(name) || name == ExcludedName || name == FolderListName ||
                name.find('/') != AnsiString::npos || name.find("..") != AnsiString::npos)
                std::abort();
        }
    });
}

std::vector<TFuzzInput> FolderListSeeds()
{
    return {TextInput("LABELP.PPR\r\nA4-12.emf\r\nnews.txt\r\n"),
            TextInput("../x\na/b\n.x\nok.bmp\nok.bmp\naddedlst.txt\n"),
            TextInput(Sjis("  案内.txt \r\n..\\boot.ini\r\n")), TextInput("")};
}

} // namespace

RM_FUZZ_TARGET(paper_folder_list, RunFolderList, FolderListSeeds);
