#include "SmsGateway.h"

#include "storage/IniDocument.h"
#include "storage/RealNumber.h"
#include "storage/TextEncoding.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// The text of the gateway file, decoded as the task file is (UTF-8, else Windows-1250);
// nothing when there is no path or no readable file.
std::optional<std::string> LoadGatewayText(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return DecodeFileText(bytes);
}

// The keys of the first section named `name`; an empty list when there is none, so every
// key reads as missing.
IniDocument::KeyList FindSection(std::string_view text, std::string_view name) {
    IniDocument ini(text);
    while (ini.NextSection())
        if (IniDocument::EqualsIgnoringCase(ini.SectionName(), name))
            return ini.Keys();
    return {};
}

bool AddPlusOf(const IniDocument::KeyList& keys) {
    const auto text = keys.Find("AddPlus");
    int32_t value;
    return !(text && ParseIniInteger(*text, value)) || value != 0;
}

std::string PostfixOf(const IniDocument::KeyList& keys) {
    return std::string(keys.Find("Postfix").value_or(""));
}

} // namespace

TSMSGateway::TSMSGateway(std::string name, bool addPlus, std::string postfix)
    : GatewayName(std::move(name)), AddPlus(addPlus), Postfix(std::move(postfix)) {}

void TSMSGateway::ReadAddPlus(const std::string& path) {
    if (const auto text = LoadGatewayText(path))
        AddPlus = AddPlusOf(FindSection(*text, GatewayName));
}

std::string TSMSGateway::ReadPostfix(const std::string& path) {
    const auto text = LoadGatewayText(path);
    if (!text)
        return "";
    Postfix = PostfixOf(FindSection(*text, GatewayName));
    return Postfix;
}

std::vector<TSMSGateway> ReadSmsGateways(const std::string& path) {
    std::vector<TSMSGateway> gateways;
    const auto text = LoadGatewayText(path);
    if (!text)
        return gateways;
    std::vector<std::pair<std::string_view, IniDocument::KeyList>> sections;
    IniDocument ini(*text);
    while (ini.NextSection())
        sections.emplace_back(ini.SectionName(), ini.Keys());
    gateways.reserve(sections.size());
    for (const auto& [name, ownKeys] : sections) {
        // A repeated name reads its values from the first section of that name, as a
        // gateway reading the file by its name does.
        const IniDocument::KeyList* keys = &ownKeys;
        for (const auto& [earlierName, earlierKeys] : sections) {
            if (IniDocument::EqualsIgnoringCase(earlierName, name)) {
                keys = &earlierKeys;
                break;
            }
        }
        gateways.emplace_back(std::string(name), AddPlusOf(*keys), PostfixOf(*keys));
    }
    return gateways;
}

std::string ComposeSmsAddress(const TSMSGateway& gateway, std::string_view countryCode,
                              std::string_view phoneNumber) {
    if (phoneNumber.empty())
        return "";
    std::string address;
    if (gateway.AddPlus)
        address += '+';
    address += countryCode;
    address += phoneNumber;
    address += gateway.Postfix;
    address += '@';
    address += gateway.GatewayName;
    return address;
}
