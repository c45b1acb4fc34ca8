/*
 * Feeds fixed texts to the checks of a server address and of a port, with one table of accepted
 * texts and one of refused texts for either check. The empty text passes both. A failing row
 * prints its text and the loop goes on.
 */
#include "storage/ServerAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ServerAddress, AcceptsNoServerIPv4AndHostNames) {
    const std::string label63(63, 'a');
    // 4 x 63 + 3 dots = 255 is too long; three full labels and one of 61 give 253.
    const std::string name253 =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    for (const std::string& text : std::vector<std::string>{
             "", "0.0.0.0", "192.168.1.10", "255.255.255.255", "smtp.example.com", "localhost",
             "mail-1.example.org", "SMTP.Example.COM.", "1and1.de", "a", label63 + ".com",
             name253}) {
        EXPECT_TRUE(IsValidServerAddress(text)) << text;
    }
}

TEST(ServerAddress, RefusesWhatIsNeitherAddressNorName) {
    // 63 + 63 + 63 + 62 letters and 3 dots make 254, one more than the longest name accepted
    // above.
    const std::string name254 = std::string(63, 'a') + "." + std::string(63, 'a') + "." +
                                std::string(63, 'a') + "." + std::string(62, 'b');
    for (const std::string& text : std::vector<std::string>{
             "256.1.1.1", "1.2.3", "1.2.3.4.5", "10", "1.2.3.4.", "1..2.3", ".example.com",
             "example..com", "-mail.example.com", "mail-.example.com", "mail_1.example.com",
             "smtp.example.com ", " smtp.example.com", "smtp example", "host:25", ".",
             std::string(64, 'a') + ".com", name254, "1234.1.1.1"}) {
        EXPECT_FALSE(IsValidServerAddress(text)) << text;
    }
}

TEST(ServerAddress, PortIsEmptyOrOneTo65535) {
    for (const std::string text : {"", "1", "25", "587", "65535", "025"})
        EXPECT_TRUE(IsValidServerPort(text)) << text;
    // The twenty-digit number does not fit in 64 bits, so a check that let the value wrap could
    // take it for a port.
    for (const std::string text : {"0", "65536", "99999999999999999999", "-25", "+25", "2 5", "x"})
        EXPECT_FALSE(IsValidServerPort(text)) << text;
}

} // namespace
