#pragma once

// What the web-service tests share: running a task to its end on the manual
// scheduler, and a cloud settings file pointing at a loopback server.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Lumetra/Base/Task.h"
#include "Lumetra/Doubles/ManualScheduler.h"
#include "Lumetra/Models/WebServices/HttpService.h"
#include "common/TestEnvironment.h"

namespace Lumetra::Testing {

// Key, vector and client keys of the test settings. The cipher texts were made with
//   printf '%s' TEXT | openssl enc -aes-128-cbc -K 31323334353637383930313233343536
//       -iv 36353433323130393837363534333231 | base64
// (one command line).
inline constexpr const char* TestAesKey = "1234567890123456";
inline constexpr const char* TestAesIv = "6543210987654321";
inline constexpr const char* ProdKeyPlain = "prod-secret-1";
inline constexpr const char* ProdKeyEncrypted = "4MYa1X0FRtOxQiTSAz1VBw==";
inline constexpr const char* DevKeyPlain = "dev-secret-2";
inline constexpr const char* DevKeyEncrypted = "m3cKQMbtUqD5VbKipKJDOA==";

// Runs the scheduler's queued work (no timers) and hands back the task's result.
template <class T> T Finish(ManualScheduler& scheduler, Base::Task<T>& task)
{
    scheduler.RunAll();
    EXPECT_TRUE(task.IsCompleted());
    return task.Get();
}

// A test with its own cloud settings file ($LUMETRA_CLOUD_CONF), no proxy from
// the environment and fresh shared HTTP handlers.
class CloudSettingsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
            ::unsetenv(name);
        }
        ::setenv("LUMETRA_CLOUD_CONF", SettingsFile().c_str(), 1);
        HttpService::ResetSharedHandlers();
    }
    void TearDown() override
    {
        ::unsetenv("LUMETRA_CLOUD_CONF");
        HttpService::ResetSharedHandlers();
    }

    std::filesystem::path SettingsFile() const { return m_folder / "cloud.conf"; }

    void WriteSettings(const std::string& text) const { WriteFile(SettingsFile(), text); }

    // Production at prodHost, development and QA at their own hosts.
    void WriteGoodSettings(const std::string& prodHost,
                           const std::string& devHost = "https://dev.example.test",
                           const std::string& qasHost = "https://qas.example.test") const
    {
        WriteSettings("# test cloud settings\n"
                      "CAP_CLIENT_HOST_PROD=" +
                      prodHost +
                      "\n"
                      "CAP_CLIENT_HOST_DEV = " +
                      devHost +
                      "\n"
                      "CAP_CLIENT_HOST_QAS=" +
                      qasHost +
                      "\n"
                      "\n"
                      "CAP_CLIENT_ENC_KEY_PROD=" +
                      std::string(ProdKeyEncrypted) +
                      "\n"
                      "CAP_CLIENT_ENC_KEY_DEV=" +
                      std::string(DevKeyEncrypted) +
                      "\n"
                      "AES_KEY=" +
                      std::string(TestAesKey) +
                      "\n"
                      "AES_IV=" +
                      std::string(TestAesIv) + "\n");
    }

    ManualScheduler scheduler;

  private:
    TemporaryFolder m_folder{"lumetra-cloud"};
};

} // namespace Lumetra::Testing
