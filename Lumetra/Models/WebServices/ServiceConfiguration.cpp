/*
 * Reads the cloud settings file and gives the host or the decrypted client key of one environment.
 * LoadSettings fetches the text, fills a CloudSettings line by line through the Entries table and
 * then checks required entries, hosts and key sizes, so its callers work with settings that passed
 * these checks. GetClientUrl and GetClientKey load the file at each call and pick an entry by
 * Config; GetClientKey then passes it to AesEncryption::Decrypt. Faults in the settings leave
 * through Fail as CloudConfigurationException, while Decrypt reports bad input as
 * std::invalid_argument, which GetClientKey converts.
 */
#include "Lumetra/Models/WebServices/ServiceConfiguration.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "Platform/Text/TextEncoding.h"

namespace Lumetra {

namespace {

// 65536 bytes; a file of exactly this size is still accepted.
constexpr std::uintmax_t MaxSettingsFileBytes = 64 * 1024;

struct Entry
{
    std::string_view Name;
    std::string CloudSettings::*Field;
    bool Required;
};

// The names a settings file may use; LoadSettings refuses others. AES_KEY and AES_IV fill the
// members Key and IV. The optional entries stay empty when not given, and the getters check for
// that.
constexpr std::array<Entry, 8> Entries = {{
    {"CAP_CLIENT_HOST_PROD", &CloudSettings::CAP_CLIENT_HOST_PROD, true},
    {"CAP_CLIENT_HOST_DEV", &CloudSettings::CAP_CLIENT_HOST_DEV, false},
    {"CAP_CLIENT_HOST_QAS", &CloudSettings::CAP_CLIENT_HOST_QAS, false},
    {"CAP_CLIENT_ENC_KEY_PROD", &CloudSettings::CAP_CLIENT_ENC_KEY_PROD, true},
    {"CAP_CLIENT_ENC_KEY_DEV", &CloudSettings::CAP_CLIENT_ENC_KEY_DEV, false},
    {"CAP_CLIENT_ENC_KEY_QAS", &CloudSettings::CAP_CLIENT_ENC_KEY_QAS, false},
    {"AES_KEY", &CloudSettings::Key, true},
    {"AES_IV", &CloudSettings::IV, true},
}};

// Gives a view into the caller's text, empty when there is nothing but blanks. The carriage return
// counts as a blank, so files with CRLF line ends work: " A=1\r" has first 1 and last 3 and gives
// the three characters "A=1".
std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The reason is put into the exception text as it stands, so it must not contain a setting's
// value. Being noreturn, it can end GetClientKey's catch block without a return there.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason)
{
    throw CloudConfigurationException("cloud settings " + file.string() + ": " + reason);
}

// "https://" and a host with an optional port; "http://" only for the loopback host.
bool IsServiceHost(std::string_view value)
{
    std::string_view rest;
    bool plain = false;
    if (value.substr(0, 8) == "https://") {
        rest = value.substr(8);
    } else if (value.substr(0, 7) == "http://") {
        rest = value.substr(7);
        plain = true;
    } else {
        return false;
    }
    if (rest.empty() || rest.find_first_of("/?#@ \t\\") != std::string_view::npos) {
        return false;
    }
    if (!plain) {
        return true;
    }
    // A bracketed IPv6 address has colons of its own, so it is cut after "]" and not at the first
    // colon: "[::1]:8080" gives "[::1]", "localhost:8080" gives "localhost". Without a "]" npos +
    // 1 wraps to 0, and the empty host matches none of the names.
    const std::string_view host =
        rest.front() == '[' ? rest.substr(0, rest.find(']') + 1) : rest.substr(0, rest.find(':'));
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

std::string ReadFile(const std::filesystem::path& file)
{
    // With an error code the failure does not throw a filesystem_error but ends in Fail like the
    // others.
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) {
        Fail(file, "cannot be read (" + error.message() + ")");
    }
    if (size > MaxSettingsFileBytes) {
        Fail(file, "larger than " + std::to_string(MaxSettingsFileBytes) + " bytes");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail(file, std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Strict Base64 (standard alphabet, padded); blanks and line breaks are skipped.
std::vector<unsigned char> DecodeBase64(std::string_view text)
{
    std::string compact;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            compact.push_back(c);
        }
    }
    const auto isAlphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/';
    };
    // Counts the "=" at the end: for "QQ==" the last other character is at 1, so 4 - 1 - 1 = 2.
    // For "====" the search gives npos, the sum wraps to 4, and the check below refuses it.
    const std::size_t padding = compact.size() - compact.find_last_not_of('=') - 1;
    if (compact.empty() || compact.size() % 4 != 0 || padding > 2 ||
        !std::all_of(compact.begin(), compact.end() - static_cast<std::ptrdiff_t>(padding), isAlphabet)) {
        throw std::invalid_argument("the text is not Base64");
    }
    std::vector<unsigned char> bytes(compact.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                       static_cast<int>(compact.size()));
    if (length < 0) {
        throw std::invalid_argument("the text is not Base64");
    }
    // EVP_DecodeBlock counts the padding as decoded bytes: "QQ==" returns 3, and taking off 2
    // leaves the one real byte.
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

} // namespace

std::filesystem::path ServiceConfiguration::SettingsFilePath()
{
    // A variable that is set but empty counts as not set.
    if (const char* path = std::getenv("LUMETRA_CLOUD_CONF"); path != nullptr && *path != '\0') {
        return path;
    }
    return "/etc/lumetra/cloud.conf";
}

CloudSettings ServiceConfiguration::LoadSettings(const std::filesystem::path& file)
{
    const std::string text = ReadFile(file);
    CloudSettings settings;
    std::set<std::string_view> seen;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    // The end is clamped to the text's size, so a last line without a line break is read too. For
    // "A\nB" (size 3) the starts are 0 and 2, and the next, 4, ends the loop.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trim(std::string_view(text).substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(lineNumber);
        // The first "=" separates, so a Base64 value may end in "=" itself.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            Fail(file, where + " is not NAME=value");
        }
        const std::string_view name = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        const auto entry =
            std::find_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Name == name; });
        // A misspelt optional entry is reported here instead of passing for one that was left out.
        if (entry == Entries.end()) {
            Fail(file, where + " names no known setting");
        }
        if (!seen.insert(entry->Name).second) {
            Fail(file, where + ": " + std::string(entry->Name) + " is given twice");
        }
        if (value.empty()) {
            Fail(file, where + ": " + std::string(entry->Name) + " is empty");
        }
        settings.*(entry->Field) = std::string(value);
    }
    for (const Entry& entry : Entries) {
        // An entry given with an empty value was refused above, so an empty field here means that
        // no line named it.
        if (entry.Required && (settings.*(entry.Field)).empty()) {
            Fail(file, std::string(entry.Name) + " is missing");
        }
    }
    for (const auto* name : {"CAP_CLIENT_HOST_PROD", "CAP_CLIENT_HOST_DEV", "CAP_CLIENT_HOST_QAS"}) {
        // The result is used without a check against end(), so these three names must stay in
        // Entries.
        const auto entry =
            std::find_if(Entries.begin(), Entries.end(), [&](const Entry& e) { return e.Name == name; });
        const std::string& host = settings.*(entry->Field);
        if (!host.empty() && !IsServiceHost(host)) {
            Fail(file,
                 std::string(name) +
                     " is not \"https://\" and a host without a trailing slash (\"http://\" only for the "
                     "loopback host)");
        }
    }
    // size() counts bytes, so a character that takes several bytes in UTF-8 counts more than once.
    if (settings.Key.size() != 16) {
        Fail(file, "AES_KEY is not 16 characters");
    }
    if (settings.IV.size() != 16) {
        Fail(file, "AES_IV is not 16 characters");
    }
    return settings;
}

std::string ServiceConfiguration::GetClientUrl(Config config)
{
    const CloudSettings settings = LoadSettings();
    const std::string* host = &settings.CAP_CLIENT_HOST_PROD;
    const char* name = "CAP_CLIENT_HOST_PROD";
    if (config == Config::Dev) {
        host = &settings.CAP_CLIENT_HOST_DEV;
        name = "CAP_CLIENT_HOST_DEV";
    } else if (config == Config::Qas) {
        host = &settings.CAP_CLIENT_HOST_QAS;
        name = "CAP_CLIENT_HOST_QAS";
    }
    // Can happen for development and QA only, since LoadSettings insists on the production host.
    if (host->empty()) {
        Fail(SettingsFilePath(), std::string(name) + " is missing");
    }
    return *host;
}

std::string ServiceConfiguration::GetClientKey(Config config)
{
    const CloudSettings settings = LoadSettings();
    const std::string* encrypted = &settings.CAP_CLIENT_ENC_KEY_PROD;
    const char* name = "CAP_CLIENT_ENC_KEY_PROD";
    if (config == Config::Dev || config == Config::Qas) {
        // Development and QA share one key; a QA entry of its own wins for QA.
        encrypted = &settings.CAP_CLIENT_ENC_KEY_DEV;
        name = "CAP_CLIENT_ENC_KEY_DEV";
        if (config == Config::Qas && !settings.CAP_CLIENT_ENC_KEY_QAS.empty()) {
            encrypted = &settings.CAP_CLIENT_ENC_KEY_QAS;
            name = "CAP_CLIENT_ENC_KEY_QAS";
        }
    }
    // For QA with neither key given, the message names the development entry, the one it falls
    // back to.
    if (encrypted->empty()) {
        Fail(SettingsFilePath(), std::string(name) + " is missing");
    }
    try {
        return AesEncryption::Decrypt(*encrypted, settings.Key, settings.IV);
    } catch (const std::invalid_argument& error) {
        Fail(SettingsFilePath(),
             std::string(name) + " does not decrypt with AES_KEY and AES_IV (" + error.what() + ")");
    }
}

// Reads the settings file first, so it can also throw CloudConfigurationException.
std::string AesEncryption::Decrypt(std::string_view base64Text)
{
    const CloudSettings settings = ServiceConfiguration::LoadSettings();
    return Decrypt(base64Text, settings.Key, settings.IV);
}

std::string AesEncryption::Decrypt(std::string_view base64Text, std::string_view key, std::string_view iv)
{
    // OpenSSL gets bare pointers without lengths and reads 16 bytes from each; a shorter view
    // would be read past its end.
    if (key.size() != 16 || iv.size() != 16) {
        throw std::invalid_argument("the key and the initialisation vector must be 16 bytes each");
    }
    const std::vector<unsigned char> cipherText = DecodeBase64(base64Text);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  &EVP_CIPHER_CTX_free);
    if (!context) {
        throw std::bad_alloc();
    }
    // Room for one block more than the input, which EVP_DecryptUpdate may need.
    std::vector<unsigned char> plain(cipherText.size() + 16);
    int written = 0;
    int last = 0;
    // The order is fixed, and || stops at the first failure. Update holds back the last block
    // until Final has checked and removed its padding: for 16 bytes of cipher text holding 11
    // characters, written is 0 and last is 11.
    if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
        EVP_DecryptUpdate(context.get(), plain.data(), &written, cipherText.data(),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &last) != 1) {
        std::fill(plain.begin(), plain.end(), 0);
        throw std::invalid_argument("the text does not decrypt (wrong key or padding)");
    }
    // The string owns its characters, so the buffer can be overwritten afterwards without changing
    // the result.
    const std::string text = Platform::Text::DecodeTextFile(std::string_view(
        reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(written + last)));
    std::fill(plain.begin(), plain.end(), 0);
    return text;
}

} // namespace Lumetra
