#include "Platform/Printing/MakerKeywordNamespace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace Platform::Printing {
namespace {

// Sets the variable for one test and puts the earlier value back.
class MakerKeywordNamespaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* value = std::getenv(MakerKeywordNamespaceVariable)) {
            m_saved = value;
        }
    }
    void TearDown() override
    {
        if (m_saved) {
            setenv(MakerKeywordNamespaceVariable, m_saved->c_str(), 1);
        } else {
            unsetenv(MakerKeywordNamespaceVariable);
        }
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(MakerKeywordNamespaceTest, DefaultUnlessConfigured)
{
    unsetenv(MakerKeywordNamespaceVariable);
    EXPECT_EQ(MakerKeywordNamespace(), "http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords");

    setenv(MakerKeywordNamespaceVariable, "", 1);
    EXPECT_EQ(MakerKeywordNamespace(), DefaultMakerKeywordNamespace);

    setenv(MakerKeywordNamespaceVariable, "http://printing.example.org/zln/printing/2006/11/printschemakeywords", 1);
    EXPECT_EQ(MakerKeywordNamespace(), "http://printing.example.org/zln/printing/2006/11/printschemakeywords");
}

}  // namespace
}  // namespace Platform::Printing
