#include "SmsGateway.h"

#include "storage/IniDocument.h"
#include "storage/RealNumber.h"
#include "storage/TextEncoding.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>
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

// The name with ASCII capitals made small: names equal without regard to ASCII letter case
// fold to the same text.
std::string FoldCase(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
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

namespace {

// Every section of the decoded text, in file order.
std::vector<TSMSGateway> GatewaysOf(std::string_view text) {
    std::vector<TSMSGateway> gateways;
    // A repeated name reads its values from the first section of that name, as a gateway
    // reading the file by its name does. Names are looked up by their case-folded form.
    std::unordered_map<std::string, size_t> firstOfName;
    IniDocument ini(text);
    while (ini.NextSection()) {
        const std::string_view name = ini.SectionName();
        const auto [first, isFirst] = firstOfName.try_emplace(FoldCase(name), gateways.size());
        if (isFirst) {
            gateways.emplace_back(std::string(name), AddPlusOf(ini.Keys()), PostfixOf(ini.Keys()));
        } else {
            const TSMSGateway& earlier = gateways[first->second];
            gateways.emplace_back(std::string(name), earlier.AddPlus, earlier.Postfix);
        }
    }
    return gateways;
}

} // namespace

std::vector<TSMSGateway> ReadSmsGateways(const std::string& path) {
    const auto text = LoadGatewayText(path);
    if (!text)
        return {};
    return GatewaysOf(*text);
}

std::vector<TSMSGateway> ParseSmsGateways(std::string_view fileBytes) {
    return GatewaysOf(DecodeFileText(fileBytes));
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
