/*
 * Checks how Dorrow objects are obtained by class name and when their library reports that it may
 * be unloaded. A table of names goes through the activation factory first; the next test moves
 * from that factory to the document's own factory interface and probes a document with no source;
 * the last parses a real file and watches the unload answer change as references are dropped.
 * Refusals are checked by result code and by the text LastErrorText returns, which is read before
 * another activation call is made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Dorrow/DorrowAbi.h"
#include "Tasks/Shared/DorrowActivation.h"
#include "common/TestEnvironment.h"

using Dorrow::IActivationFactory;
using Dorrow::IInspectable;
using Dorrow::IXpsPageParse;
using Dorrow::IXpsPageWrapper;
using Dorrow::IXpsSequentialDocument;
using Dorrow::IXpsSequentialDocumentFactory;
using Dorrow::Ref;
using Tasks::Shared::DorrowActivation;

namespace {

// Returns the path by value, so a c_str() taken from the result is valid only until the end of the
// full expression that calls this.
std::string SharedXps(const char* name)
{
    return (Lumetra::Testing::RealDataDir() / "xps" / name).string();
}

} // namespace

TEST(DorrowClassActivationTest, EachClassIsMadeByItsExactNameOrRefusedWithItsCode)
{
    struct Case
    {
        const char* name;
        Dorrow::HRESULT factoryResult;
        // Read only when factoryResult is S_OK; the refused rows carry 0 as a filler.
        Dorrow::HRESULT activateResult;
    };
    // The last two rows differ from a valid name only in letter case or by a missing final letter,
    // so a case-blind or prefix match would fail here.
    const Case cases[] = {
        {"Dorrow.XpsPageParse", Dorrow::S_OK, Dorrow::S_OK},
        {"Dorrow.PrinterAccessor", Dorrow::S_OK, Dorrow::S_OK},
        // A document needs its job's source: only CreateInstance makes one.
        {"Dorrow.XpsSequentialDocument", Dorrow::S_OK, Dorrow::E_NOTIMPL},
        {"Dorrow.XpsPageWrapper", Dorrow::CLASS_E_CLASSNOTAVAILABLE, 0},
        {"Dorrow.XpsDataProvider", Dorrow::CLASS_E_CLASSNOTAVAILABLE, 0},
        {"Dorrow.XpsCopyCollate", Dorrow::CLASS_E_CLASSNOTAVAILABLE, 0},
        {"Dorrow.xpspageparse", Dorrow::CLASS_E_CLASSNOTAVAILABLE, 0},
        {"Dorrow.XpsSequentialDocumen", Dorrow::CLASS_E_CLASSNOTAVAILABLE, 0},
    };
    for (const Case& c : cases) {
        Ref<IActivationFactory> factory;
        ASSERT_EQ(DorrowActivation::GetActivationFactory(c.name, factory), c.factoryResult) << c.name;
        if (c.factoryResult != Dorrow::S_OK) {
            EXPECT_FALSE(factory) << c.name;
            EXPECT_EQ(DorrowActivation::LastErrorText(), c.name) << "the refused name is the error's message";
            continue;
        }
        EXPECT_STREQ(factory->GetRuntimeClassName(), c.name);
        Ref<IInspectable> instance;
        EXPECT_EQ(factory->ActivateInstance(instance.Put()), c.activateResult) << c.name;
        // The out reference has to agree with the code: E_NOTIMPL must leave it empty, not half
        // made.
        EXPECT_EQ(bool(instance), c.activateResult == Dorrow::S_OK) << c.name;
        if (instance) {
            EXPECT_STREQ(instance->GetRuntimeClassName(), c.name);
        }
    }
}

TEST(DorrowClassActivationTest, TheDocumentFactoryMakesDocumentsFromTheirSource)
{
    Ref<IActivationFactory> factory;
    ASSERT_EQ(DorrowActivation::GetActivationFactory("Dorrow.XpsSequentialDocument", factory), Dorrow::S_OK);
    Ref<IXpsSequentialDocumentFactory> documentFactory;
    // ActivateInstance refuses this class, so the test asks the same factory for the interface
    // that has CreateInstance.
    ASSERT_EQ(factory.As(documentFactory), Dorrow::S_OK);
    Ref<IXpsSequentialDocument> document;
    ASSERT_EQ(documentFactory->CreateInstance(nullptr, document.Put()), Dorrow::S_OK);
    EXPECT_STREQ(document->GetRuntimeClassName(), "Dorrow.XpsSequentialDocument");
    // Starts at 7 so that the zero seen after IsClosed must have been written by the call.
    uint32_t value = 7;
    EXPECT_EQ(document->IsClosed(&value), Dorrow::S_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(document->SpooledPageCount(&value), Dorrow::S_OK);
    EXPECT_EQ(value, 0u);
    Ref<IXpsPageWrapper> page;
    // With no pages spooled or received, index 0 here and page 1 below are both out of range.
    EXPECT_EQ(document->GetSpooledPage(0, page.Put()), Dorrow::E_BOUNDS);
    EXPECT_EQ(DorrowActivation::LastErrorText(), "invalid vector subscript");
    EXPECT_EQ(document->GetPage(1, page.Put()), Dorrow::E_BOUNDS);
}

TEST(DorrowClassActivationTest, TheLibraryCanBeUnloadedOnlyWhenNoObjectLives)
{
    auto parser = DorrowActivation::ActivateInstance<IXpsPageParse>("Dorrow.XpsPageParse");
    uint32_t result = 1;
    ASSERT_EQ(parser->ParseFile(SharedXps("path-geometry-variants.xps").c_str(), &result), Dorrow::S_OK);
    ASSERT_EQ(result, 0u);
    Ref<IXpsPageWrapper> page;
    ASSERT_EQ(parser->GetPage(1, page.Put()), Dorrow::S_OK);
    ASSERT_TRUE(page);
    EXPECT_STREQ(page->GetRuntimeClassName(), "Dorrow.XpsPageWrapper");
    // The parser goes first, leaving the page wrapper as the one object this test still holds;
    // that alone must keep the library loaded.
    parser.Reset();
    EXPECT_EQ(DorrowActivation::CanUnloadNow(), Dorrow::S_FALSE) << "a page wrapper is still held";
    page.Reset();
    // This also relies on earlier tests in the same process having released their objects.
    EXPECT_EQ(DorrowActivation::CanUnloadNow(), Dorrow::S_OK);
}
