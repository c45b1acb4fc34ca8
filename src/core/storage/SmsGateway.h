#pragma once

#include <string>
#include <string_view>
#include <vector>

// One e-mail-to-SMS gateway of SMS.dat. The file is an INI file with one section per
// gateway, named after the gateway's mail domain; its keys AddPlus (integer, non-zero =
// true, default true) and Postfix (default "") say how the address is written.
class TSMSGateway {
public:
    TSMSGateway(std::string name, bool addPlus, std::string postfix);

    // From the file at `path`: AddPlus of the first section named GatewayName, true when
    // the key or section is missing or the value is not a number. An empty path or a file
    // that cannot be read leaves AddPlus as it is.
    void ReadAddPlus(const std::string& path);
    // From the file at `path`: Postfix of the first section named GatewayName ("" when
    // missing), stored and returned. An empty path or a file that cannot be read returns ""
    // and leaves Postfix as it is.
    std::string ReadPostfix(const std::string& path);

    std::string GatewayName;
    bool AddPlus = true;
    std::string Postfix;
};

// Every section of the file at `path`, in file order, with AddPlus and Postfix read;
// nothing when the path is empty or the file cannot be read. The file is read once.
std::vector<TSMSGateway> ReadSmsGateways(const std::string& path);
// The same from the file's bytes (UTF-8, else Windows-1250).
std::vector<TSMSGateway> ParseSmsGateways(std::string_view fileBytes);

// The gateway's mail address for a phone: "+" when AddPlus, then the country code, the
// phone number, Postfix, "@" and the gateway name, without separators; "" when there is no
// phone number.
std::string ComposeSmsAddress(const TSMSGateway& gateway, std::string_view countryCode,
                              std::string_view phoneNumber);
