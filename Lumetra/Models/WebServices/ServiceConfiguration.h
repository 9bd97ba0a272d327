#pragma once

// The cloud environments of the maker's support server. The service hosts, the
// encrypted client keys and the key and initialisation vector that decrypt them
// are deployment settings, read from the cloud settings file at every call:
// $LUMETRA_CLOUD_CONF when set, else /etc/lumetra/cloud.conf.
//
// The file holds lines "NAME=value" (blanks around both are ignored; empty lines
// and lines starting with "#" are skipped):
//
//   CAP_CLIENT_HOST_PROD      base URL of the production server: "https://" and
//                             a host (with an optional port), no trailing slash
//   CAP_CLIENT_HOST_DEV       the same for development (optional)
//   CAP_CLIENT_HOST_QAS       the same for QA (optional)
//   CAP_CLIENT_ENC_KEY_PROD   the production client key, AES-encrypted, Base64
//   CAP_CLIENT_ENC_KEY_DEV    the development and QA client key (optional)
//   CAP_CLIENT_ENC_KEY_QAS    the QA client key when it differs (optional;
//                             otherwise the development key)
//   AES_KEY                   the AES-128 key: 16 characters
//   AES_IV                    the initialisation vector: 16 characters
//
// A host may use "http://" only when it is the loopback host (127.0.0.1,
// localhost, [::1]), since the client key travels with every query. The file
// should be readable only by the users of the app. Qt-free.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Lumetra {

enum class Config : int32_t
{
    Prod = 0,
    Dev = 1,
    Qas = 2,
};

// The cloud settings are missing, unreadable or malformed, or the client key
// does not decrypt. The text names the file and the entry or line, never a value.
class CloudConfigurationException : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

struct CloudSettings
{
    std::string CAP_CLIENT_HOST_PROD;
    std::string CAP_CLIENT_HOST_DEV;
    std::string CAP_CLIENT_HOST_QAS;
    std::string CAP_CLIENT_ENC_KEY_PROD;
    std::string CAP_CLIENT_ENC_KEY_DEV;
    std::string CAP_CLIENT_ENC_KEY_QAS;
    std::string Key; // AES_KEY
    std::string IV;  // AES_IV
};

class ServiceConfiguration
{
  public:
    // Sent as the user name of the Basic authentication.
    static constexpr std::string_view ClientName = "tavico";

    static std::filesystem::path SettingsFilePath();
    // Reads and checks the settings file; throws CloudConfigurationException.
    static CloudSettings LoadSettings(const std::filesystem::path& file);
    static CloudSettings LoadSettings() { return LoadSettings(SettingsFilePath()); }

    // Dev and Qas give their hosts; Prod and every other value the production host.
    static std::string GetClientUrl(Config config);
    // The client key of the environment (Dev and Qas share the development key),
    // decrypted anew at every call; nothing keeps the plain key.
    static std::string GetClientKey(Config config);
};

class AesEncryption
{
  public:
    // AES-128-CBC with PKCS #7 padding over the Base64 text, under the deployment's
    // key and initialisation vector; the bytes read as UTF-8 text.
    static std::string Decrypt(std::string_view base64Text);
    // The same under the given key and vector (16 bytes each). Throws
    // std::invalid_argument for a text that is not Base64 or does not decrypt.
    static std::string Decrypt(std::string_view base64Text, std::string_view key, std::string_view iv);
};

} // namespace Lumetra
