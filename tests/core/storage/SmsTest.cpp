#include "storage/SmsGateway.h"
#include "storage/SmsText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(SmsText, JoinsLinesAndWritesPolishLettersPlain) {
    struct Case {
        std::string text;
        std::string sms;
    };
    const Case cases[] = {
        {"", ""},
        {"a\r\nb", "a+b"},
        {"\r\n\r\nx\r\n", "++x+"},
        {"a\nb", "a\nb"},         // a lone LF is no line break of the text
        {"a\rb\n\r", "a\rb\n\r"}, // nor a lone CR, nor LF CR
        {"\r\r\n", "\r+"},
        {"\xC5\x81\xC3\xB3\x64\xC5\xBA", "Lodz"}, // Łódź
        // All eighteen: ŚŹŻśźżŁĄłąĆĘŃÓćęńó
        {"\xC5\x9A\xC5\xB9\xC5\xBB\xC5\x9B\xC5\xBA\xC5\xBC\xC5\x81\xC4\x84\xC5\x82"
         "\xC4\x85\xC4\x86\xC4\x98\xC5\x83\xC3\x93\xC4\x87\xC4\x99\xC5\x84\xC3\xB3",
         "SZZszzLAlaCENOceno"},
        // Other letters and signs, some sharing a lead byte with the Polish ones: é, Ä
        // (C3 84), ŀ (C5 80), Ĉ (C4 88), €, and a byte that is not UTF-8 at all.
        {"\xC3\xA9\xC3\x84\xC5\x80\xC4\x88\xE2\x82\xAC\xB3",
         "\xC3\xA9\xC3\x84\xC5\x80\xC4\x88\xE2\x82\xAC\xB3"},
        {"\xC5", "\xC5"}, // a lead byte at the end
        {"Zadzwo\xC5\x84 do \xC5\xBC\x6F\xC5\x82nierza\r\nJutro!", "Zadzwon do zolnierza+Jutro!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SmsText(c.text), c.sms) << testing::PrintToString(c.text);
}

TEST(ComposeSmsAddress, JoinsThePartsWithoutSeparators) {
    struct Case {
        TSMSGateway gateway;
        std::string country;
        std::string phone;
        std::string address;
    };
    const Case cases[] = {
        {{"text.example.pl", true, ""}, "48", "601234567", "+48601234567@text.example.pl"},
        {{"sms.example.com", false, ".sms"}, "48", "601234567", "48601234567.sms@sms.example.com"},
        {{"sms.example.com", true, "x"}, "", "601", "+601x@sms.example.com"},
        {{"sms.example.com", true, "x"}, "48", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeSmsAddress(c.gateway, c.country, c.phone), c.address);
}

class SmsGatewayFile : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "mindlark-sms-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        FDir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(FDir, ignored);
    }
    std::string Write(const std::string& bytes) {
        const auto path = (FDir / "SMS.dat").string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Missing() const { return (FDir / "SMS.dat").string(); }

    std::filesystem::path FDir;
};

struct Read {
    std::string name;
    bool addPlus;
    std::string postfix;
    bool operator==(const Read&) const = default;
};

std::vector<Read> Summary(const std::vector<TSMSGateway>& gateways) {
    std::vector<Read> out;
    for (const auto& g : gateways)
        out.push_back({g.GatewayName, g.AddPlus, g.Postfix});
    return out;
}

void PrintTo(const Read& r, std::ostream* os) {
    *os << r.name << " " << r.addPlus << " \"" << r.postfix << "\"";
}

TEST_F(SmsGatewayFile, ListsTheSectionsInFileOrderWithTheirKeys) {
    const auto path = Write("; gateways\r\n"
                            "[zeta.example]\r\nAddPlus=0\r\nPostfix=.sms\r\n"
                            "[alpha.example]\r\nOther=1\r\n"
                            "[mid.example]\r\naddplus=junk\r\nPOSTFIX= \"+x\" \r\n"
                            "[hex.example]\nAddPlus=0x0\nPostfix=\n"
                            "[one.example]\rAddPlus=7\r"
                            "[ZETA.example]\r\nAddPlus=1\r\nPostfix=late\r\n");
    const std::vector<Read> expected = {
        {"zeta.example", false, ".sms"}, {"alpha.example", true, ""}, // both keys missing
        {"mid.example", true, "+x"}, // not a number counts as on; names in any case
        {"hex.example", false, ""},      {"one.example", true, ""},
        {"ZETA.example", false, ".sms"}, // a repeated name reads the first section
    };
    EXPECT_EQ(Summary(ReadSmsGateways(path)), expected);
}

TEST_F(SmsGatewayFile, ReadsALegacyWindows1250File) {
    // "[bramka.\xB3\xF3d\x9F]" is "bramka.łódź" in the old code page.
    const auto path = Write("[bramka.\xB3\xF3\x64\x9F]\r\nAddPlus=0\r\nPostfix=\xA3\r\n");
    const std::vector<Read> expected = {
        {"bramka.\xC5\x82\xC3\xB3\x64\xC5\xBA", false, "\xC5\x81"},
    };
    EXPECT_EQ(Summary(ReadSmsGateways(path)), expected);

    TSMSGateway gateway("bramka.\xC5\x82\xC3\xB3\x64\xC5\xBA", true, "");
    gateway.ReadAddPlus(path);
    EXPECT_EQ(gateway.ReadPostfix(path), "\xC5\x81");
    EXPECT_FALSE(gateway.AddPlus);
}

TEST_F(SmsGatewayFile, ReadAddPlusAndReadPostfixUseTheGatewaysSection) {
    struct Case {
        const char* file;
        const char* name;
        bool addPlus;
        const char* postfix;
    };
    const Case cases[] = {
        {"[a.example]\nAddPlus=0\nPostfix=p\n", "A.Example", false, "p"},
        {"[a.example]\n[b.example]\nAddPlus=$0\nPostfix=q\n", "b.example", false, "q"},
        // A section without the keys, no such section or an empty file: the defaults.
        {"[a.example]\nOther=0\n", "a.example", true, ""},
        {"[a.example]\nAddPlus=0\nPostfix=p\n", "absent.example", true, ""},
        {"", "a.example", true, ""},
    };
    for (const auto& c : cases) {
        const auto path = Write(c.file);
        TSMSGateway g(c.name, !c.addPlus, "old");
        g.ReadAddPlus(path);
        EXPECT_EQ(g.AddPlus, c.addPlus) << c.file << c.name;
        EXPECT_EQ(g.ReadPostfix(path), c.postfix) << c.file << c.name;
        EXPECT_EQ(g.Postfix, c.postfix) << c.file << c.name;
    }
}

TEST_F(SmsGatewayFile, NoFileGivesNoGatewaysAndChangesNothing) {
    for (const std::string& path : {std::string(), Missing(), FDir.string()}) {
        EXPECT_TRUE(ReadSmsGateways(path).empty()) << path;
        TSMSGateway g("a.example", false, "kept");
        g.ReadAddPlus(path);
        EXPECT_FALSE(g.AddPlus) << path;
        EXPECT_EQ(g.ReadPostfix(path), "") << path;
        EXPECT_EQ(g.Postfix, "kept") << path;
    }
}

TEST_F(SmsGatewayFile, AFileWithoutSectionsHasNoGateways) {
    EXPECT_TRUE(ReadSmsGateways(Write("")).empty());
    EXPECT_TRUE(ReadSmsGateways(Write("AddPlus=0\n")).empty());
}

// The shortest of `runs` reads of the file, in seconds.
double FastestRead(const std::string& path, size_t sections, int runs) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const size_t read = ReadSmsGateways(path).size();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(read, sections);
        best = std::min(best, took.count());
    }
    return best;
}

TEST_F(SmsGatewayFile, ManyGatewaysWithTheirOwnNamesReadAsFastAsOneNameRepeated) {
    // Two files of the same size and layout: 20,000 sections with names of their own, and
    // 20,000 sections of one name. Looking each name up among the earlier ones costs
    // nothing extra for the repeated name (the first section answers) but grows with the
    // square of the sections for names of their own.
    auto file = [](bool ownNames) {
        std::string text;
        char name[32];
        for (int i = 0; i < 20000; ++i) {
            std::snprintf(name, sizeof name, "[gateway%05d.example]", ownNames ? i : 0);
            text += std::string(name) + "\r\nAddPlus=0\r\nPostfix=p\r\n";
        }
        return text;
    };
    const double repeated = FastestRead(Write(file(false)), 20000, 3);
    const double own = FastestRead(Write(file(true)), 20000, 3);
    EXPECT_LT(own, 8 * repeated) << repeated << " s for one name, " << own << " s for many";
}

} // namespace
