/*
 * Fills and drives the header and footer choices of font name, font size, font colour and
 * background colour. Each InitModel builds an option list, from a YAML file for fonts and colours
 * or from the ticket's feature for sizes, and then picks the selection and remembers it as the
 * initial one. For font names and colours, SetOption stores the choice in the ticket as a
 * parameter, tells the view model and refreshes the preview; ChangeOption and
 * SetOptionToInitOption lead into it. The colour models also look up the models they depend on,
 * which decide whether their controls are shown and enabled. InitModel must run first, because the
 * other methods rely on the list and the initial option it sets.
 */
#include "Lumetra/Models/HeaderFooterFontModels.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "Lumetra/Base/UiLog.h"
#include "Lumetra/Models/BasicFeatureModels.h"
#include "Lumetra/Models/ControlModelTicket.h"
#include "Lumetra/Models/HeaderFooterPreviewText.h"
#include "Lumetra/Models/PrintTicket.h"
#include "Lumetra/Models/UserDefinedColor.h"
#include "Lumetra/Models/ValueEntrySupport.h"
#include "Lumetra/Models/YamlFileUiUtil.h"
#include "Platform/Printing/PrintTicketFeature.h"
#include "Platform/Printing/PrintTicketParameterInitializer.h"
#include "Platform/Printing/PrintTicketValue.h"
#include "Platform/Text/CultureCompare.h"
#include "Platform/Text/FontCatalog.h"
#include "Platform/Text/TextEncoding.h"
#include "Tasks/CustomFunctions/SystemFontList.h"
#include "Tasks/Shared/Localization.h"
#include "Tasks/Shared/YamlFileUtil.h"

namespace Lumetra::Models {

namespace {

using Base::Model::LocalizedPrintTicketOption;

// Bounds how many fonts one failure can cost: 120 entries are handled as 50, 50 and 20.
constexpr std::size_t kFontBatchSize = 50;

LocalizedPrintTicketOption BareOption(const std::string& name, const std::string& shownName)
{
    LocalizedPrintTicketOption option(name, false);
    option.DisplayName(shownName);
    return option;
}

// Accepts the text only when all of it is a number that fits 32 bits. "-5" gives -5; "12a" stops
// before the end, "+5" and " 5" do not parse, and too large a value reports an error, so all of
// these give nothing.
std::optional<std::int32_t> WholeNumber(const std::string& text)
{
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// Keeps empty fields and always returns at least one: "Red,255" gives "Red" and "255", "Red,"
// gives "Red" and an empty field, and empty text gives one empty field.
std::vector<std::string> SplitAtComma(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // Without a further comma the count is huge, and substr cuts it to the rest of the text.
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Position of the first option with exactly this name, for callers that need an index to pass to
// ChangeOption.
std::optional<int> IndexOfName(const std::vector<LocalizedPrintTicketOption>& options,
                               const std::string& name)
{
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].Name() == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

const std::optional<Tasks::Shared::OnlyUISettingYamlFile>& OnlyUISettings()
{
    return PrintTicket::GetInstance().GetOnlyUISettingYamlFile();
}

} // namespace

// One catalog slot for the whole process, empty until someone assigns through the returned
// reference. InitModel passes it on when it has to write the font file, so it must be assigned
// before that.
std::shared_ptr<const Platform::Fonts::Catalog>& HeaderFooterFontName::FontCatalog()
{
    static std::shared_ptr<const Platform::Fonts::Catalog> catalog;
    return catalog;
}

void HeaderFooterFontName::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    SupportFeature = true;
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        Featurename, Featurename, ticket.IsInkModel());

    const std::string region = HeaderFooterDisplay::DisplayRegion()();
    fontNameYamlFile = Tasks::Shared::YamlFileUtil::GetYamlPath("FontNameYamlFile.yml");
    auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::FontNameYamlFile>(fontNameYamlFile);
    // The font file belongs to one display region. It is written anew when it cannot be read or
    // was made for another region, a missing region counting as empty, and is then read again.
    if (!file || file->OsRegion.value_or(std::string()) != region) {
        YamlFileUiUtil::CreatFontNameYamlFile(fontNameYamlFile, FontCatalog(), region);
        file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::FontNameYamlFile>(fontNameYamlFile);
    }

    // The list is made in batches of plain data; a batch that fails is left out.
    std::vector<std::pair<std::string, std::string>> entries;
    // If the second read fails too, the list stays empty and the model is still set up.
    if (file && file->FontName) {
        for (const auto& [key, shown] : *file->FontName) {
            entries.emplace_back(key, shown);
        }
    }
    std::vector<LocalizedPrintTicketOption> options;
    for (std::size_t start = 0; start < entries.size(); start += kFontBatchSize) {
        try {
            std::vector<LocalizedPrintTicketOption> batch;
            const std::size_t end = std::min(entries.size(), start + kFontBatchSize);
            for (std::size_t i = start; i < end; ++i) {
                const auto& [key, shown] = entries[i];
                // The current batch has not been added to the options yet, so both lists are
                // searched. The first entry of a name wins.
                const bool taken = std::any_of(options.begin(), options.end(),
                                               [&](const auto& kept) { return kept.Name() == key; }) ||
                                   std::any_of(batch.begin(), batch.end(),
                                               [&](const auto& kept) { return kept.Name() == key; });
                if (taken) {
                    continue;
                }
                auto option = BareOption(key, shown);
                option.FontFamily = shown;
                batch.push_back(std::move(option));
            }
            // Entries are added only once the whole batch is built, so an exception in the loop
            // above drops this batch and leaves the earlier ones untouched.
            std::move(batch.begin(), batch.end(), std::back_inserter(options));
        } catch (const std::exception& error) {
            Base::LogUi("Error in batch processing", error.what());
        }
    }
    // Names that the culture comparison treats as equal are ordered by their bytes, which keeps
    // the order the same from run to run.
    std::stable_sort(options.begin(), options.end(), [](auto a, auto b) {
        const std::string left = a.DisplayName();
        const std::string right = b.DisplayName();
        const int order = Platform::Text::CompareCulture(left, right);
        return order != 0 ? order < 0 : left < right;
    });
    ReplaceOptions(std::move(options));

    // A font remembered in the UI settings comes before the region's default font.
    const auto& settings = OnlyUISettings();
    if (settings && settings->PageFontName && !settings->PageFontName->empty()) {
        DefaultOption = *settings->PageFontName;
    } else {
        std::string wanted(Tasks::CustomFunctions::OtherRegionDefaultFont);
        for (const auto& row : Tasks::CustomFunctions::regionDefaultFontValue) {
            if (row.region == region) {
                wanted = std::string(row.localizedFamily);
            }
        }
        // The region table holds the family as shown, but DefaultOption needs the option's name,
        // so the list is searched by display name. If the wanted family is not in the list, the
        // general default name stays.
        DefaultOption = std::string(Tasks::CustomFunctions::OtherRegionDefaultFont);
        for (auto option : m_options) {
            if (option.DisplayName() == wanted) {
                DefaultOption = option.Name();
                break;
            }
        }
    }
    // Has to follow both the list and DefaultOption, since the selection is searched in the one
    // and falls back to the other.
    SelectedOption = CreateSelectedOption();
    _initOption = SelectedOption;
}

// The ticket's font counts only if the list has it; a font that is not listed gives way to
// DefaultOption. The result is empty when that is not found either.
std::optional<LocalizedPrintTicketOption> HeaderFooterFontName::CreateSelectedOption()
{
    const auto parameter = PrintTicket::GetInstance().GetParamInitializer(Featurename, XmlNamespace);
    const std::string value = parameter ? Base::Model::Detail::TextOf(parameter) : std::string();
    if (!value.empty()) {
        if (auto found = FindOption(value)) {
            return found;
        }
    }
    return FindOption(DefaultOption.value_or(std::string()));
}

// Takes a whole option, used as given, or a name to find in the list. Any other type, or an
// unknown name, is logged and changes neither the selection nor the ticket.
void HeaderFooterFontName::SetOption(const std::any& option)
{
    SetDependFunc();
    std::optional<LocalizedPrintTicketOption> entry;
    if (const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        entry = *given;
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        entry = FindOption(*name);
    }
    if (!entry) {
        Base::LogUi("HeaderFooterFontName.SetOption", Featurename + ":null end");
        return;
    }
    // The selection and the ticket are updated before the view model and the preview are told, so
    // that whoever reads them in response finds the new font.
    SelectedOption = entry;
    PrintTicket::GetInstance().SetParameterInitializer(Featurename, XmlNamespace, entry->Name());
    Base::Model::Detail::TellViewModel(ViewModelIns);
    RefreshPreview();
}

// An index outside the list is ignored. SetOption receives a copy of the entry inside the
// std::any, not a reference into the list.
Base::Task<> HeaderFooterFontName::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        SetOption(m_options[static_cast<std::size_t>(index)]);
    }
    co_return;
}

// Goes by name instead of a stored position. Without an initial option, or when its name is no
// longer listed, the current selection stays.
void HeaderFooterFontName::SetOptionToInitOption()
{
    if (!_initOption) {
        return;
    }
    if (const auto index = IndexOfName(m_options, _initOption->Name())) {
        Base::Forget(ChangeOption(*index, false), "HeaderFooterFontName.SetOptionToInitOption");
    }
}

// The size is read from the option's FontSize scored property, not from its name. Nothing comes
// back when there is no ticket option behind the entry or it lacks that property.
std::optional<std::int32_t> HeaderFooterFontSize::PointSizeOf(const LocalizedPrintTicketOption& option)
{
    if (!option.SrcOption()) {
        return std::nullopt;
    }
    const auto value = option.GetScoredPropertyValue("FontSize", QvpskNamespace());
    if (!value) {
        return std::nullopt;
    }
    return value->GetValueAsInteger();
}

void HeaderFooterFontSize::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    Feature = ticket.GetFeature(Featurename, XmlNamespace);
    // Unlike the font name, the size needs its feature in the ticket; without it the model is
    // marked unsupported and the rest of the setup is skipped.
    if (!Feature) {
        SupportFeature = false;
        return;
    }
    SupportFeature = true;
    const bool isInk = ticket.IsInkModel();
    LocalizedFeatureName =
        Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(Featurename, Featurename, isInk);
    std::vector<LocalizedPrintTicketOption> options;
    for (const auto& option : Feature->Options()) {
        LocalizedPrintTicketOption entry(Feature, option, isInk);
        // Checked before the display name is changed, and by name, so two options of different
        // names may show the same size.
        if (IndexOfName(options, entry.Name())) {
            continue;
        }
        // Shows the bare number, such as "12" for a size of 12; an option without a size keeps the
        // display name it already has.
        if (const auto size = PointSizeOf(entry)) {
            entry.DisplayName(std::to_string(*size));
        }
        options.push_back(std::move(entry));
    }
    ReplaceOptions(std::move(options));
    // The qualified call runs the base class's version even if a derived class overrides it.
    SelectedOption = BaseComboBoxModel::CreateSelectedOption();
    DefaultOption = Base::Model::DefaultOptionOf(Featurename);
    _initOption = SelectedOption;
}

void HeaderFooterColorModel::InitModel(Base::ViewModel::IViewModel* viewModel)
{
    ViewModelIns = viewModel;
    auto& ticket = PrintTicket::GetInstance();
    auto parameter = ticket.GetParamInitializer(Featurename, XmlNamespace);
    // A missing parameter does not yet mean unsupported. If the ticket has the PageHeaderFooter
    // feature, the parameter is created with its default text, or empty text when there is no
    // default; otherwise the model is unsupported.
    if (!parameter) {
        if (!ticket.GetFeature("PageHeaderFooter", XmlNamespace)) {
            SupportFeature = false;
            return;
        }
        parameter = ticket.SetParameterInitializer(
            Featurename, XmlNamespace, Base::Model::DefaultParamTextOf(Featurename).value_or(std::string()));
    }
    SupportFeature = true;
    LocalizedFeatureName = Tasks::Shared::Localization::GetInstance().LoadStringWithModelType(
        Featurename, Featurename, ticket.IsInkModel());
    YamlFileUiUtil::SetSampleColorName();
    const auto file = YamlFileUiUtil::GetYamlContentFromPath<Tasks::Shared::UserDefinedColorYamlFile>(
        Tasks::Shared::YamlFileUtil::GetYamlPath("UserDefinedColorYamlFile.yml"));
    std::vector<LocalizedPrintTicketOption> options;
    if (file && file->Colors) {
        for (const auto& item : *file->Colors) {
            // Name and display name are the same text. CreateSelectedOption relies on this:
            // SetOption stores the name, and the stored text is later compared with the display
            // name.
            auto option =
                BareOption(item.ColorName.value_or(std::string()), item.ColorName.value_or(std::string()));
            option.FontColor = item.ColorInt;
            options.push_back(std::move(option));
        }
    }
    ReplaceOptions(std::move(options));
    SelectedOption = CreateSelectedOption();
    const auto& settings = OnlyUISettings();
    // Two keywords share this code, and every keyword other than PageFontColor takes the
    // background colour setting. An absent or empty setting falls back to the default option
    // below.
    const std::optional<std::string> remembered = !settings ? std::nullopt
                                                  : Featurename == "PageFontColor"
                                                      ? settings->PageFontColor
                                                      : settings->PageBackgroudColor;
    DefaultOption =
        remembered && !remembered->empty() ? remembered : Base::Model::DefaultOptionOf(Featurename);
    _initOption = SelectedOption;
}

// Decodes the stored parameter into a name and a value and finds the option that has both. Stored
// text that decodes to "Red,255" selects the option shown as Red whose colour is 255. Every
// failure inside the try is thrown, logged in one place and answered with FallbackOption, which
// each derived class chooses; an empty parameter goes there without a log entry.
std::optional<LocalizedPrintTicketOption> HeaderFooterColorModel::CreateSelectedOption()
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    const std::string logPoint = Featurename == "PageFontColor"
                                     ? "HeaderFooterFontColor.CreateSelectedOption"
                                     : "HeaderFooterBackgroundColor.CreateSelectedOption";
    try {
        const auto parameter = PrintTicket::GetInstance().GetParamInitializer(Featurename, XmlNamespace);
        const std::string stored = parameter ? Base::Model::Detail::TextOf(parameter) : std::string();
        if (!stored.empty()) {
            const auto text = Platform::Text::DecodeUtf16LeBase64(stored);
            if (!text) {
                throw std::invalid_argument("the colour is not Base64 of UTF-16LE text");
            }
            const auto fields = SplitAtComma(*text);
            // Name and value are both required; fields after the second are ignored.
            if (fields.size() < 2) {
                throw std::invalid_argument("the colour has no value: " + *text);
            }
            const auto color = WholeNumber(fields[1]);
            if (!color) {
                throw std::invalid_argument("the colour value is no integer: " + fields[1]);
            }
            std::optional<LocalizedPrintTicketOption> match;
            int count = 0;
            // The loop goes on after a match in order to count: two options with the same name and
            // value are as unusable as none, and both cases end in the fallback.
            for (auto option : m_options) {
                if (option.DisplayName() == fields[0] && option.FontColor == *color) {
                    match = option;
                    ++count;
                }
            }
            if (count != 1) {
                throw std::invalid_argument("no single colour named " + fields[0] + " of value " + fields[1]);
            }
            return match;
        }
    } catch (const std::exception& error) {
        Base::LogUi(logPoint, std::string("exception:") + error.what());
    }
    return FallbackOption();
}

// A value that is neither an option nor a name ends the call early. A name that is not in the list
// leaves selection and ticket alone, but the preview is still refreshed.
void HeaderFooterColorModel::SetOption(const std::any& option)
{
    const std::string logPoint = m_logClassName + ".SetOption";
    Base::LogUi(logPoint,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " start");
    // Looks up the dependencies before the change, so that the preview refresh at the end can use
    // them.
    SetDependFunc();
    std::optional<LocalizedPrintTicketOption> entry;
    if (const auto* given = std::any_cast<LocalizedPrintTicketOption>(&option)) {
        entry = *given;
    } else if (const auto* name = std::any_cast<std::string>(&option)) {
        entry = FindOption(*name);
    } else {
        Base::LogUi(logPoint, Featurename + ":null end");
        return;
    }
    if (entry) {
        SelectedOption = entry;
        // Name and colour value are stored together, because CreateSelectedOption needs both to
        // recognise the option again.
        PrintTicket::GetInstance().SetParameterInitializer(
            Featurename, XmlNamespace, PrintTicket::EncodeColor(entry->Name(), entry->FontColor));
        Base::Model::Detail::TellViewModel(ViewModelIns);
    }
    RefreshPreview();
    Base::LogUi(logPoint,
                Featurename + ":" + (SelectedOption ? SelectedOption->Name() : std::string()) + " end");
}

Base::Task<> HeaderFooterColorModel::ChangeOption(int index, bool /*isExclusiveDetach*/)
{
    if (index >= 0 && index < static_cast<int>(m_options.size())) {
        SetOption(m_options[static_cast<std::size_t>(index)]);
    }
    co_return;
}

// The first colour of the list stands in when the ticket's colour cannot be matched.
std::optional<LocalizedPrintTicketOption> HeaderFooterFontColor::FallbackOption() const
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    return m_options.front();
}

// If either model is unknown, both are looked up again. The visibility is then updated on every
// call, whether or not a lookup was needed.
void HeaderFooterFontColor::SetDependFunc()
{
    if (IsAnyDependModelNull(_outputColorModel, _headerFooterPreviewTextModel)) {
        LookUpDependModels(_outputColorModel, _headerFooterPreviewTextModel);
    }
    SetPropertyByDependFeature();
}

void HeaderFooterFontColor::SetPropertyByDependFeature()
{
    if (!SupportFeature || !_outputColorModel || !_outputColorModel->SupportFeature) {
        return;
    }
    // A font colour is offered only when there is a choice of output colour: with one output
    // colour option the control is hidden, with two it is shown.
    SetViewModelVisible(ViewModelIns, _outputColorModel->GetOptionsNum() > 1);
}

void HeaderFooterFontColor::SetOptionToInitOption()
{
    if (m_options.empty()) {
        return;
    }
    // Without a usable initial option the first colour is taken, the same one FallbackOption
    // gives.
    const auto index = _initOption ? IndexOfName(m_options, _initOption->Name()) : std::nullopt;
    Base::Forget(ChangeOption(index.value_or(0), false), "HeaderFooterFontColor.SetOptionToInitOption");
}

// Finds white by its fixed language key and returns the colour name, which is what the options are
// named by. The text is empty when no entry has that key.
std::string HeaderFooterBackgroudColor::GetWhiteName()
{
    for (const auto& [id, item] : UserDefinedColor::SaveUserDefinedColor()) {
        if (item.LangKey.value_or(std::string()) == "White") {
            return item.ColorName.value_or(std::string());
        }
    }
    return {};
}

// Prefers white for the background, and takes the first colour only when the list has no white.
std::optional<LocalizedPrintTicketOption> HeaderFooterBackgroudColor::FallbackOption() const
{
    if (m_options.empty()) {
        return std::nullopt;
    }
    if (const auto white = IndexOfName(m_options, GetWhiteName())) {
        return m_options[static_cast<std::size_t>(*white)];
    }
    return m_options.front();
}

bool HeaderFooterBackgroudColor::IsNullDependModels() const
{
    return IsAnyDependModelNull(_outputColorModel, _headerFooterPreviewTextModel,
                                _headerFooterBackgroundModel);
}

// The support check comes first, so an unsupported model looks nothing up.
void HeaderFooterBackgroudColor::SetDependFunc()
{
    if (!SupportFeature) {
        return;
    }
    if (IsNullDependModels()) {
        LookUpDependModels(_outputColorModel, _headerFooterPreviewTextModel, _headerFooterBackgroundModel);
    }
    // The argument has no effect on the result, as the method leaves its parameter unnamed; all
    // dependencies are evaluated each time.
    SetPropertyByDependFeature("PageBackground");
}

// Works in two stages. The output colour model alone decides visibility; the enabled state also
// needs the background model, and stays as it was while that one is unknown or unsupported.
void HeaderFooterBackgroudColor::SetPropertyByDependFeature(const std::string& /*featureName*/)
{
    if (!SupportFeature || !_outputColorModel || !_outputColorModel->SupportFeature) {
        return;
    }
    SetViewModelVisible(ViewModelIns, _outputColorModel->GetOptionsNum() > 1);
    if (!_headerFooterBackgroundModel || !_headerFooterBackgroundModel->SupportFeature) {
        return;
    }
    const auto& background = _headerFooterBackgroundModel->SelectedOption;
    // No background selection counts as not transparent, so the colour stays available.
    const bool transparent = background && background->Name() == "Transparent";
    // Null when there is no view model or when it does not offer this interface; the button step
    // is then skipped.
    auto* button = dynamic_cast<IColorPageButtonViewModel*>(ViewModelIns);
    if (ViewModelIns) {
        // A transparent background has no use for a colour. The control also needs at least one
        // colour to choose from, while the button below depends on transparency alone.
        ViewModelIns->ChangeEnableProperty(!transparent && !m_options.empty());
    }
    if (button) {
        button->SetButtonIsEnable(!transparent);
    }
}

void HeaderFooterBackgroudColor::SetOptionToInitOption()
{
    if (m_options.empty()) {
        return;
    }
    // Tries the initial option, then white, then the last colour: with 8 colours and neither of
    // the first two found, index 7 is used. FallbackOption differs in its last step, where it
    // takes the first colour.
    auto index = _initOption ? IndexOfName(m_options, _initOption->Name()) : std::nullopt;
    if (!index) {
        index = IndexOfName(m_options, GetWhiteName());
    }
    Base::Forget(ChangeOption(index.value_or(static_cast<int>(m_options.size()) - 1), false),
                 "HeaderFooterBackgroudColor.SetOptionToInitOption");
}

} // namespace Lumetra::Models
