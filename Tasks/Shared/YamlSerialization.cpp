#include "Tasks/Shared/YamlSerialization.h"

#include <sstream>

#include <yaml-cpp/eventhandler.h>

namespace Tasks::Shared::YamlDetail {
namespace {

// Stops the parser at the first anchor or alias. Nothing else of the text is
// kept: the scan only reads the events, it builds no nodes.
class AnchorRefuser : public YAML::EventHandler
{
  public:
    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Refuse(mark, "an alias"); }
    void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
    void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                         YAML::EmitterStyle::value) override
    {}
    void OnSequenceEnd() override {}
    void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override
    {}
    void OnMapEnd() override {}
    void OnAnchor(const YAML::Mark& mark, const std::string& name) override
    {
        Refuse(mark, "the anchor '" + name + "'");
    }

  private:
    [[noreturn]] static void Refuse(const YAML::Mark& mark, const std::string& what)
    {
        throw YAML::ParserException(mark,
                                    "anchors and aliases are not allowed in a settings file, found " + what);
    }
};

} // namespace

void RefuseAnchorsAndAliases(const std::string& text)
{
    std::istringstream in(text);
    YAML::Parser parser(in);
    AnchorRefuser refuser;
    parser.HandleNextDocument(refuser);
}

} // namespace Tasks::Shared::YamlDetail
