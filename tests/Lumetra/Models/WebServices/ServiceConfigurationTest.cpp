/*
 * Checks how client keys are decrypted and how the cloud settings file is read. The two plain
 * tests hand AesEncryption::Decrypt its key and vector directly, while the fixture tests go
 * through ServiceConfiguration, which finds its file by the environment variable
 * LUMETRA_CLOUD_CONF. The base fixture points that variable at a temporary folder before a test
 * and clears it afterwards, but writes no file, so a test that wants settings has to write them
 * before its first getter call. Bad settings are expected to come back as a
 * CloudConfigurationException that tells the file and the reason but none of the secrets.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Lumetra/Models/WebServices/ServiceConfiguration.h"
#include "Lumetra/Models/WebServices/WebServiceTestSupport.h"

namespace Lumetra {
namespace {

using Testing::CloudSettingsTest;
using Testing::DevKeyEncrypted;
using Testing::ProdKeyEncrypted;
using Testing::TestAesIv;
using Testing::TestAesKey;

TEST(AesEncryptionTest, DecryptsTheCipherTextsOfOpensslEnc)
{
    // The plain texts are 13, 12 and 15 bytes long, so openssl pads them with 3, 4 and 1 bytes to
    // one block of 16. Decrypt has to take that padding off again, or the comparison fails on
    // trailing bytes.
    EXPECT_EQ(AesEncryption::Decrypt(ProdKeyEncrypted, TestAesKey, TestAesIv), "prod-secret-1");
    EXPECT_EQ(AesEncryption::Decrypt(DevKeyEncrypted, TestAesKey, TestAesIv), "dev-secret-2");
    EXPECT_EQ(AesEncryption::Decrypt("YNDutdz3r5ZAR4/vGXvtzw==", TestAesKey, TestAesIv), "tavico-key-0042");
}

TEST(AesEncryptionTest, RefusesTextsThatAreNotBase64OrDoNotDecrypt)
{
    // "abc" and the 23-character text are not a multiple of four long, the star is outside the
    // base64 alphabet, and a text of padding signs alone carries no data.
    const char* notBase64[] = {"", "abc", "4MYa1X0FRtOxQiTSAz1VBw=", "4MYa1X0F*tOxQiTSAz1VBw==", "========"};
    for (const char* text : notBase64) {
        EXPECT_THROW(AesEncryption::Decrypt(text, TestAesKey, TestAesIv), std::invalid_argument) << text;
    }
    // CBC has no checksum of its own, so a wrong key shows only when the padding of the decrypted
    // block is invalid. Some other text or key could give valid padding by chance, so check this
    // pair again when changing either.
    EXPECT_THROW(AesEncryption::Decrypt(ProdKeyEncrypted, "6543210987654321", TestAesIv),
                 std::invalid_argument);
    // AES-128 needs a key of exactly 16 bytes; this one has 15.
    EXPECT_THROW(AesEncryption::Decrypt(ProdKeyEncrypted, "123456789012345", TestAesIv),
                 std::invalid_argument);
}

class ServiceConfigurationTest : public CloudSettingsTest
{
};

TEST_F(ServiceConfigurationTest, GoodSettingsGiveEachEnvironmentItsHostAndKey)
{
    // The helper writes the development host with spaces around the equals sign, and a comment and
    // a blank line among the settings, so the expectations below also cover trimming and skipping.
    // Plain http is accepted here for the loopback address.
    WriteGoodSettings("https://support.example.test", "https://dev.example.test:8443",
                      "http://127.0.0.1:8080");
    EXPECT_EQ(ServiceConfiguration::GetClientUrl(Config::Prod), "https://support.example.test");
    EXPECT_EQ(ServiceConfiguration::GetClientUrl(Config::Dev), "https://dev.example.test:8443");
    EXPECT_EQ(ServiceConfiguration::GetClientUrl(Config::Qas), "http://127.0.0.1:8080");
    // A number that is none of the three environments gets production's host, and -1 below gets
    // production's key.
    EXPECT_EQ(ServiceConfiguration::GetClientUrl(static_cast<Config>(7)), "https://support.example.test");

    EXPECT_EQ(ServiceConfiguration::GetClientKey(Config::Prod), "prod-secret-1");
    EXPECT_EQ(ServiceConfiguration::GetClientKey(Config::Dev), "dev-secret-2");
    // The settings hold no separate QA key: QA shares the development key, though it has its own
    // host.
    EXPECT_EQ(ServiceConfiguration::GetClientKey(Config::Qas), "dev-secret-2");
    EXPECT_EQ(ServiceConfiguration::GetClientKey(static_cast<Config>(-1)), "prod-secret-1");
    // Without key and vector arguments, Decrypt depends on the AES_KEY and AES_IV written above.
    EXPECT_EQ(AesEncryption::Decrypt(DevKeyEncrypted), "dev-secret-2");
}

TEST_F(ServiceConfigurationTest, OnlyProductionAndTheAesSettingsAreRequired)
{
    // The key line ends in a carriage return and line feed, and the last line has no line end at
    // all. A carriage return left on the value would spoil its base64.
    WriteSettings("CAP_CLIENT_HOST_PROD=https://support.example.test\n"
                  "CAP_CLIENT_ENC_KEY_PROD=" +
                  std::string(ProdKeyEncrypted) +
                  "\r\n"
                  "AES_KEY=" +
                  std::string(TestAesKey) +
                  "\n"
                  "AES_IV=" +
                  std::string(TestAesIv));
    EXPECT_EQ(ServiceConfiguration::GetClientKey(Config::Prod), "prod-secret-1");
    // An absent optional setting does not stop production from working; it throws only when asked
    // for. The QA key fails here because the development key is absent.
    EXPECT_THROW(ServiceConfiguration::GetClientUrl(Config::Dev), CloudConfigurationException);
    EXPECT_THROW(ServiceConfiguration::GetClientKey(Config::Qas), CloudConfigurationException);
}

TEST_F(ServiceConfigurationTest, MissingOrMalformedSettingsAreNamedWithoutTheirValues)
{
    const std::string prodHost = "CAP_CLIENT_HOST_PROD=https://support.example.test\n";
    const std::string prodKey = "CAP_CLIENT_ENC_KEY_PROD=" + std::string(ProdKeyEncrypted) + "\n";
    const std::string aes =
        "AES_KEY=" + std::string(TestAesKey) + "\nAES_IV=" + std::string(TestAesIv) + "\n";
    struct Case
    {
        const char* name;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"line without equals sign",
         prodHost + prodKey + aes + "CAP_CLIENT_HOST_DEV https://dev.example.test\n",
         "line 5 is not NAME=value"},
        {"unknown setting", prodHost + "CAP_CLIENT_KEY=" + ProdKeyEncrypted + "\n" + prodKey + aes,
         "line 2 names no known setting"},
        {"setting given twice", prodHost + prodKey + prodKey + aes, "CAP_CLIENT_ENC_KEY_PROD is given twice"},
        {"empty value", prodHost + "CAP_CLIENT_ENC_KEY_PROD=\n" + aes, "CAP_CLIENT_ENC_KEY_PROD is empty"},
        {"no key", prodHost + aes, "CAP_CLIENT_ENC_KEY_PROD is missing"},
        {"no vector", prodHost + prodKey + "AES_KEY=" + TestAesKey + "\n", "AES_IV is missing"},
        {"short key", prodHost + prodKey + "AES_KEY=123456789012345\nAES_IV=" + TestAesIv + "\n",
         "AES_KEY is not 16 characters"},
        {"plain http to another host", "CAP_CLIENT_HOST_PROD=http://support.example.test\n" + prodKey + aes,
         "CAP_CLIENT_HOST_PROD is not \"https://\""},
        {"trailing slash", "CAP_CLIENT_HOST_PROD=https://support.example.test/\n" + prodKey + aes,
         "CAP_CLIENT_HOST_PROD is not \"https://\""},
        {"key that does not decrypt",
         prodHost + "CAP_CLIENT_ENC_KEY_PROD=" + DevKeyEncrypted +
             "\nAES_KEY=6543210987654321\nAES_IV=" + TestAesIv + "\n",
         "CAP_CLIENT_ENC_KEY_PROD does not decrypt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so settings remembered from the case before would
        // give the wrong reason.
        WriteSettings(c.text);
        // Both getters stand in the try block because either may be the one that throws; the
        // failure is added only if both return.
        try {
            (void)ServiceConfiguration::GetClientUrl(Config::Prod);
            (void)ServiceConfiguration::GetClientKey(Config::Prod);
            ADD_FAILURE() << "no exception";
        } catch (const CloudConfigurationException& error) {
            const std::string text = error.what();
            EXPECT_NE(text.find(SettingsFile().string()), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            // The last case uses the text of TestAesIv as its AES key, so a message that leaked
            // that key would be caught as well.
            for (const char* secret :
                 {ProdKeyEncrypted, DevKeyEncrypted, TestAesKey, TestAesIv, "prod-secret-1"}) {
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
            }
        }
    }
}

TEST_F(ServiceConfigurationTest, AMissingFileIsNamed)
{
    // Nothing has been written in this test, so the variable names a file that does not exist in a
    // fresh folder.
    try {
        (void)ServiceConfiguration::GetClientUrl(Config::Prod);
        ADD_FAILURE() << "no exception";
    } catch (const CloudConfigurationException& error) {
        EXPECT_NE(std::string(error.what()).find(SettingsFile().string() + ": cannot be read"),
                  std::string::npos)
            << error.what();
    }
    ::unsetenv("LUMETRA_CLOUD_CONF");
    // Only the default path is compared; the system's own file is not read here.
    EXPECT_EQ(ServiceConfiguration::SettingsFilePath(), "/etc/lumetra/cloud.conf");
}

} // namespace
} // namespace Lumetra
