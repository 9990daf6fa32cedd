#include "app/EnvSiteLinks.h"

#include "platform/MessageService.h"
#include "platform/Registry.h"

namespace {

constexpr const char* DeveloperSiteValue = "SiteLinkDeveloper";
constexpr const char* MakerSiteValue = "SiteLinkMaker";

// Only web pages are opened for the user; anything else (a file, a program) is no address.
AnsiString WebAddressOrNone(const AnsiString& value)
{
    return value.rfind("https://", 0) == 0 || value.rfind("http://", 0) == 0 ? value : AnsiString();
}

} // namespace

std::unique_ptr<TObjectExtension> TEnvSiteLinks::Clone() const
{
    auto copy = std::make_unique<TEnvSiteLinks>();
    copy->DeveloperSite = DeveloperSite;
    copy->MakerSite = MakerSite;
    return copy;
}

void TEnvSiteLinks::LoadFromRegistry(TRegistry& registry)
{
    for (const auto& [value, slot] : {std::pair{DeveloperSiteValue, &DeveloperSite}, std::pair{MakerSiteValue, &MakerSite}}) {
        try {
            *slot = WebAddressOrNone(registry.ReadString(value));
        } catch (const std::exception&) {
            // Never set: the link stays without an address.
        }
    }
}

void TEnvSiteLinks::SaveToRegistry(TRegistry& registry)
{
    try {
        registry.WriteString(DeveloperSiteValue, DeveloperSite);
        registry.WriteString(MakerSiteValue, MakerSite);
    } catch (const std::exception&) {
        // The addresses are kept where the user set them; nothing is lost by not writing.
    }
}

void ShowSiteInPreparation()
{
    ShowInformation(Sjis("現在、最新の情報をお届けするためのサイトは準備中です。\rサイトの準備ができ次第、お知らせ致しますので、"
                         "今しばらくお待ちください。"));
}
