// The YAML settings files from arbitrary bytes: the bytes are a file that
// YamlFileUtil reads as each kind of record; a record that reads is saved,
// read back and must equal what was saved (and write the same text).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "Tasks/Shared/YamlFileUtil.h"
#include "Tasks/Shared/YamlRecords.h"

using namespace Tasks::Shared;

namespace {

std::string g_inputPath;
std::string g_savedPath;

template <YamlRecord R> void RoundTrip()
{
    const std::optional<R> record =
        YamlFileUtil::GetYamlContentFromPath<R>(LogName::USERINTERFACE, g_inputPath);
    if (!record) {
        return;
    }
    YamlFileUtil::SaveYamlContentFromPath(LogName::USERINTERFACE, g_savedPath, *record);
    const std::optional<R> again =
        YamlFileUtil::GetYamlContentFromPath<R>(LogName::USERINTERFACE, g_savedPath);
    Lumetra::Fuzz::Expect(again.has_value(), "a saved record does not read back");
    const std::string text = SerializeYaml(*record);
    const std::string textAgain = SerializeYaml(*again);
    // A NaN number never equals itself; the text comparison covers it.
    if (textAgain != text || !(*again == *record || text.find(".nan") != std::string::npos)) {
        Lumetra::Fuzz::Broken(std::string("a ") + std::string(R::YamlTypeName) +
                              " read back differs from the record saved; saved:\n" + text + "read back:\n" +
                              textAgain);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Lumetra::Fuzz::PrepareEnvironment();
    g_inputPath = YamlFileUtil::GetYamlPath("FuzzInput.yml");
    g_savedPath = YamlFileUtil::GetYamlPath("FuzzSaved.yml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(g_inputPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) {
            Lumetra::Fuzz::Broken("cannot write the input file " + g_inputPath);
        }
    }
    RoundTrip<PrintSettingYamlFile>();
    RoundTrip<OnlyUISettingYamlFile>();
    RoundTrip<WatermarkYamlFile>();
    RoundTrip<UserDefinedColorYamlFile>();
    RoundTrip<UserDefinedSizeYamlFile>();
    RoundTrip<FontNameYamlFile>();
    RoundTrip<PrintProfileYamlFile>();
    return 0;
}
