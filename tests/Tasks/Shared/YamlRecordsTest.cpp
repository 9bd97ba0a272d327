/*
 * Checks how settings records travel to YAML text and back. Each record type is filled, written
 * with SerializeYaml, and inspected in two ways: yaml-cpp parses the text directly to show its
 * keys and node kinds, and DeserializeYaml rebuilds the record for comparison with the original.
 * Further tests feed hand-written YAML to the reader to pin down defaults, strict refusals and the
 * ban on anchors and aliases. The last part puts awkward texts in values and map keys, expecting
 * either an equal record after reading or std::invalid_argument at the write. The tests share only
 * constant tables and helper functions, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Tasks/Shared/YamlRecords.h"
#include "Tasks/Shared/YamlSerialization.h"

using namespace Tasks::Shared;

namespace {

// Collects the keys in the order yaml-cpp iterates the mapping, which is the order of the text.
// Comparing the result with a vector therefore checks the order of the keys as well as their
// spelling. The node must be a mapping: items of a sequence have no key in entry.first.
std::vector<std::string> KeysOf(const YAML::Node& node)
{
    std::vector<std::string> keys;
    for (const auto& entry : node) {
        keys.push_back(entry.first.Scalar());
    }
    return keys;
}

// Writes the record and reads it straight back. The function returns a value, so it can't use
// ASSERT_TRUE, which needs a void function. A document read as empty is reported by EXPECT_TRUE
// and replaced by a default record, so the caller's comparison still runs instead of dereferencing
// an empty optional.
template <typename R>
R RoundTrip(const R& record)
{
    const auto back = DeserializeYaml<R>(SerializeYaml(record));
    EXPECT_TRUE(back.has_value());
    return back.value_or(R{});
}

// Gives each field a value other than its absent or zero default, as long as id isn't 0, so a
// field lost in writing or reading shows up as an inequality. A field added to the record needs a
// value here and its key in the expected list of the watermark test.
WatermarkYamlItem FullWatermark(int id)
{
    WatermarkYamlItem w;
    w.LangKey = "WatermarkConfidential";
    w.WatermarkStyle = "Text";
    w.Title = "Confidential " + std::to_string(id);
    w.Text = "CONFIDENTIAL";
    w.Font = "Noto Sans CJK JP";
    w.Style = "BoldItalic";
    w.Size = 72;
    // The spelling is part of the file format: the field is written under the key Drakness, and
    // the strict reader refuses Darkness.
    w.Drakness = 40;
    w.ChooseColor = "FF0000";
    w.ChooseColorName = "Red";
    w.FileAddress = "/home/user/Pictures/logo.png";
    w.GuidFileName = "3f2504e0-4f89-11d3-9a0c-0305e82c3301.png";
    w.Transparency = 50;
    w.Scaling = 100;
    w.AutomaticallyCentered = "True";
    w.PointX = -10;
    w.PointY = 20;
    w.Angle = 45;
    w.DeleteFlag = 1;
    w.IsChange = 1;
    w.ID = id;
    // The Text fields hold digits but are strings, so "-10" has to come back as text beside the
    // integer PointX of -10.
    w.PointXText = "-10";
    w.PointYText = "20";
    w.AngleText = "45";
    w.SizeText = "72";
    w.ScalingText = "100";
    w.DarknessText = "40";
    w.TransparencyText = "50";
    return w;
}

}  // namespace

TEST(YamlRecordsTest, PrintSettingFileKeysAndRoundTrip)
{
    PrintSettingYamlFile record;
    record.ModelFlag = 2;
    record.PrinterName = "Office Printer 2";
    record.IsFirstSetting = true;
    // PrintSetting is an optional map, so it must be given a value before the lines below
    // dereference it.
    record.PrintSetting.emplace();
    (*record.PrintSetting)["JobTonerSaveMode"] = "On";
    (*record.PrintSetting)["PageMediaSize"] = "ISOA4";
    (*record.PrintSetting)["PageBackgroudColor"] = "";

    // Parsing with yaml-cpp instead of DeserializeYaml looks at the text itself. A wrong key used
    // alike by writer and reader would pass the round trip but fail here.
    const YAML::Node node = YAML::Load(SerializeYaml(record));
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"ModelFlag", "PrinterName", "IsFirstSetting", "PrintSetting"}));
    // The map keeps the order in which its entries were added. Sorted keys would put
    // PageBackgroudColor before PageMediaSize and fail this comparison.
    EXPECT_EQ(KeysOf(node["PrintSetting"]),
              (std::vector<std::string>{"JobTonerSaveMode", "PageMediaSize", "PageBackgroudColor"}));
    EXPECT_EQ(node["IsFirstSetting"].Scalar(), "true");
    EXPECT_EQ(RoundTrip(record), record);
}

TEST(YamlRecordsTest, OnlyUISettingFileKeysAndRoundTripKeepAbsentApartFromEmpty)
{
    OnlyUISettingYamlFile record;
    record.AlwaysShowPrintProfilesTabFirst = true;
    // A negative index checks that the sign survives; 3 in the next field is the ordinary case.
    record.PaperSizeSelectedIndex = -1;
    record.FitToPaperSizeSelectedIndex = 3;
    record.PageFontName = "";  // empty, not absent
    // Unquoted, ~ and null both mean "no value" in YAML. The writer has to mark them as text, or
    // these two fields would come back absent.
    record.PageFontColor = "~";
    record.PageBackgroudColor = "null";
    record.PageCustomWatermarkSettingsFirst = "true";
    // PageCustomWatermarkSettingsOther stays absent
    record.OriginalDefaultPaperSize = "line one\nline: two #3 '\"";

    const YAML::Node node = YAML::Load(SerializeYaml(record));
    // All nine keys are expected, including PageCustomWatermarkSettingsOther, which has no value.
    // An absent field keeps its key in the file, and the reader turns that entry back into an
    // absent field.
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"AlwaysShowPrintProfilesTabFirst", "PaperSizeSelectedIndex",
                                                      "FitToPaperSizeSelectedIndex", "PageFontName", "PageFontColor",
                                                      "PageBackgroudColor", "PageCustomWatermarkSettingsFirst",
                                                      "PageCustomWatermarkSettingsOther", "OriginalDefaultPaperSize"}));
    const OnlyUISettingYamlFile back = RoundTrip(record);
    EXPECT_EQ(back, record);
    // An optional holding "" differs from an empty optional. This line and the next state both
    // sides of that difference, so a failure names the field concerned.
    EXPECT_EQ(back.PageFontName, std::optional<std::string>(""));
    EXPECT_FALSE(back.PageCustomWatermarkSettingsOther.has_value());
}

TEST(YamlRecordsTest, WatermarkFileKeysInDeclarationOrderAndRoundTrip)
{
    WatermarkYamlFile file;
    file.Watermark.emplace();
    file.Watermark->push_back(FullWatermark(1));
    // The default item takes the absent texts through the same round trip as the filled ones, and
    // as a second element it also tests a list longer than one.
    file.Watermark->push_back(WatermarkYamlItem{});  // all absent / zero

    const YAML::Node node = YAML::Load(SerializeYaml(file));
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"Watermark"}));
    // Stops the test here if the node isn't a list, since the index 0 below is meant as a
    // position, not as a mapping key.
    ASSERT_TRUE(node["Watermark"].IsSequence());
    EXPECT_EQ(KeysOf(node["Watermark"][0]),
              (std::vector<std::string>{"LangKey", "WatermarkStyle", "Title", "Text", "Font", "Style", "Size",
                                        "Drakness", "ChooseColor", "ChooseColorName", "FileAddress", "GuidFileName",
                                        "Transparency", "Scaling", "AutomaticallyCentered", "PointX", "PointY",
                                        "Angle", "DeleteFlag", "IsChange", "ID", "PointXText", "PointYText",
                                        "AngleText", "SizeText", "ScalingText", "DarknessText", "TransparencyText"}));
    EXPECT_EQ(RoundTrip(file), file);
}

TEST(YamlRecordsTest, UserDefinedColorFileKeysAndRoundTrip)
{
    UserDefinedColorYamlFile file;
    file.Colors.emplace();
    // The braces fill the fields by position, so reordering the struct changes what these values
    // mean. The two items complement each other: the flags are 1, 0 and then 0, 1, and each item
    // leaves a different text absent. 0x87CEEB is an ordinary integer, 8900331.
    file.Colors->push_back({"Sky", 0x87CEEB, 1, 0, std::nullopt, 4});
    file.Colors->push_back({std::nullopt, 0xFF0000, 0, 1, "ColorRed", 1});

    const YAML::Node node = YAML::Load(SerializeYaml(file));
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"Colors"}));
    EXPECT_EQ(KeysOf(node["Colors"][0]),
              (std::vector<std::string>{"ColorName", "ColorInt", "IsChange", "DeleteFlag", "LangKey", "ID"}));
    EXPECT_EQ(RoundTrip(file), file);
}

TEST(YamlRecordsTest, UserDefinedSizeFileKeysAndFloatingValuesComeBackUnchanged)
{
    UserDefinedPaperYamlItem a4;
    a4.Title = "My A4";
    a4.Unit = "mm";
    a4.HeightMm = 297.0;
    a4.WidthMm = 210.0;
    // 297.0 / 25.4 is about 11.6929 and has no short decimal form. Since the records are compared
    // exactly, the writer must put out enough digits to restore the same double.
    a4.HeightInch = 297.0 / 25.4;
    a4.WidthInch = 210.0 / 25.4;
    a4.IsChange = 1;
    a4.OptionName = "qvpsk:CustomDefinedPaperSize1";
    a4.ID = 1;
    // As text the value must keep its ".0"; treated as a number it could come back as "210".
    a4.WidthTextValue = "210.0";
    a4.HeightTextValue = "297.0";
    UserDefinedPaperYamlItem odd;
    // These values strain number formatting: 0.1 has no exact binary form, 1e-7 is commonly
    // printed with an exponent, and 123456789.123 needs twelve significant digits, twice the
    // default precision of a C++ stream.
    odd.WidthMm = 0.1;
    odd.HeightMm = 1e-7;
    odd.WidthInch = 123456789.123;

    UserDefinedSizeYamlFile file;
    file.Paper = std::vector{a4, odd};
    file.UpdatePrint.emplace();
    (*file.UpdatePrint)["Office Printer"] = 1;
    (*file.UpdatePrint)["Lab"] = 0;
    file.CustomDefinedPaperSizeCount = 1;

    const YAML::Node node = YAML::Load(SerializeYaml(file));
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"Paper", "UpdatePrint", "CustomDefinedPaperSizeCount"}));
    EXPECT_EQ(KeysOf(node["Paper"][0]),
              (std::vector<std::string>{"Title", "Unit", "HeightMm", "WidthMm", "HeightInch", "WidthInch", "IsChange",
                                        "OptionName", "ID", "WidthTextValue", "HeightTextValue"}));
    const UserDefinedSizeYamlFile back = RoundTrip(file);
    EXPECT_EQ(back, file);
    // The two checks below dereference Paper, so the test must stop here if it is absent.
    ASSERT_TRUE(back.Paper.has_value());
    EXPECT_EQ((*back.Paper)[0].WidthMm, 210.0);
    EXPECT_EQ((*back.Paper)[0].HeightMm, 297.0);
}

TEST(YamlRecordsTest, FontNameFileKeysAndRoundTrip)
{
    FontNameYamlFile file;
    file.OsRegion = "JP";
    file.FontName.emplace();
    (*file.FontName)["ja-JP"] = "\xE6\xB8\xB8\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";  // UTF-8 kept as is
    (*file.FontName)["en-US"] = "DejaVu Sans";

    const YAML::Node node = YAML::Load(SerializeYaml(file));
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"OsRegion", "FontName"}));
    EXPECT_NE(SerializeYaml(file).find((*file.FontName)["ja-JP"]), std::string::npos);
    EXPECT_EQ(RoundTrip(file), file);
}

TEST(YamlRecordsTest, PrintProfileFileKeysAndSettingInfosStartsEmpty)
{
    // SettingInfos is a plain map, not an optional one as in PrintSettingYamlFile, so a profile
    // can't tell a missing map from an empty one.
    PrintProfileYamlItem fresh;
    EXPECT_TRUE(fresh.SettingInfos.empty());

    PrintProfileYamlItem full;
    full.PresetID = 3;
    full.LangKey = "ProfileEcoPrint";
    full.Title = "Eco";
    full.Icon = "Eco.png";
    full.Region = "JP";
    full.DeleteFlag = 0;
    full.MinKvxVersion = "1.2.0.0";
    full.SettingInfos["JobTonerSaveMode"] = "On";
    full.SettingInfos["JobNup"] = "2";

    PrintProfileYamlFile file;
    // The order matters below: index 0 is the filled profile whose keys are listed, index 1 the
    // new one with the empty mapping.
    file.PrintProfileInfos = std::vector{full, fresh};
    const YAML::Node node = YAML::Load(SerializeYaml(file));
    EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"PrintProfileInfos"}));
    EXPECT_EQ(KeysOf(node["PrintProfileInfos"][0]),
              (std::vector<std::string>{"PresetID", "LangKey", "Title", "Icon", "Region", "DeleteFlag", "MinKvxVersion",
                                        "SettingInfos"}));
    // A new profile writes an empty mapping, not a null.
    EXPECT_TRUE(node["PrintProfileInfos"][1]["SettingInfos"].IsMap());
    EXPECT_EQ(node["PrintProfileInfos"][1]["SettingInfos"].size(), 0u);
    EXPECT_EQ(RoundTrip(file), file);

    // A profile read without SettingInfos has an empty map.
    const auto read = DeserializeYaml<PrintProfileYamlFile>("PrintProfileInfos:\n  - PresetID: 7\n    Title: T\n");
    // Checks from the outside in, each condition guarding the next dereference: a document was
    // read, it has the list, and the list holds one profile.
    ASSERT_TRUE(read && read->PrintProfileInfos && read->PrintProfileInfos->size() == 1);
    EXPECT_EQ((*read->PrintProfileInfos)[0].PresetID, 7);
    EXPECT_TRUE((*read->PrintProfileInfos)[0].SettingInfos.empty());
    EXPECT_FALSE((*read->PrintProfileInfos)[0].LangKey.has_value());
}

TEST(YamlRecordsTest, FreshRecordsAndMissingKeysKeepTheDefaults)
{
    const PrintSettingYamlFile setting;
    EXPECT_EQ(setting.ModelFlag, 0);
    EXPECT_FALSE(setting.PrinterName.has_value());
    EXPECT_FALSE(setting.IsFirstSetting);
    EXPECT_FALSE(setting.PrintSetting.has_value());
    EXPECT_FALSE(WatermarkYamlFile{}.Watermark.has_value());
    EXPECT_FALSE(UserDefinedSizeYamlFile{}.UpdatePrint.has_value());

    // Without the key PrintSetting the map is absent, not empty.
    const auto read = DeserializeYaml<PrintSettingYamlFile>("ModelFlag: 1\nPrinterName: P\n");
    // Reading returns an optional, which is empty for a document without content, so it is checked
    // before the fields are used.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ModelFlag, 1);
    EXPECT_FALSE(read->PrintSetting.has_value());
    // An explicitly empty mapping is an empty map.
    const auto empty = DeserializeYaml<PrintSettingYamlFile>("PrintSetting: {}\n");
    ASSERT_TRUE(empty && empty->PrintSetting);
    EXPECT_TRUE(empty->PrintSetting->empty());
    // A map entry without a value reads as an empty option, like an empty one.
    const auto blank = DeserializeYaml<PrintSettingYamlFile>("PrintSetting:\n  JobNup:\n  JobStaple: ''\n");
    ASSERT_TRUE(blank && blank->PrintSetting);
    EXPECT_EQ(*blank->PrintSetting, (YamlStringMap{{"JobNup", ""}, {"JobStaple", ""}}));
}

TEST(YamlRecordsTest, StrictReadingRefusesUnknownKeysAndWrongTypes)
{
    struct Case
    {
        const char* text;
        // A piece the error message must contain, usually the key or type at fault, so that a
        // refusal for some other reason doesn't pass. The empty piece is found in any message, so
        // the syntax error case only requires that the reader throws.
        const char* messagePart;
    };
    // Values aren't bent to fit: 1.5 isn't cut to 1, 99999999999 lies above the 32-bit limit of
    // 2147483647, and ~ isn't taken as 0 for an integer field. The other rows cover a wrong kind
    // of node at each level, from a single field up to the whole document.
    const Case cases[] = {
        {"Watermark:\n  - Darkness: 10\n", "'Darkness'"},  // the key is spelt Drakness
        {"Watermark:\n  - Size: large\n", "Size"},
        {"Watermark:\n  - Size: 1.5\n", "Size"},
        {"Watermark:\n  - Size: 99999999999\n", "Size"},
        {"Watermark:\n  - ID: ~\n", "ID"},
        {"Watermark:\n  - Title: [a, b]\n", "Title"},
        {"Watermark:\n  - 1\n", "WatermarkYamlItem"},
        {"Watermark: text\n", "Watermark"},
        {"Watermarks: []\n", "'Watermarks'"},
        {"Watermark: [\n", ""},  // syntax error
        {"- just\n- a list\n", "WatermarkYamlFile"},
    };
    for (const auto& c : cases) {
        try {
            DeserializeYaml<WatermarkYamlFile>(c.text);
            ADD_FAILURE() << "read without error: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
        }
    }
    // A document without content is not an error. The reader returns an empty optional, which
    // callers must tell apart from a record full of defaults.
    EXPECT_FALSE(DeserializeYaml<WatermarkYamlFile>("# only a comment\n").has_value());
    EXPECT_FALSE(DeserializeYaml<WatermarkYamlFile>("   \n").has_value());
}

// Settings files are imported from outside; anchors and aliases let a small
// file stand for an exponentially large document, and no settings file needs
// them. Every use is refused while the text is scanned, before a document is
// built from it, so the bomb below is never expanded.
TEST(YamlRecordsTest, AnchorsAndAliasesAreRefusedBeforeTheDocumentIsBuilt)
{
    // L0 holds 10 strings and each further level lists the one before it ten times, so level n
    // stands for 10^(n+1) strings. L9 would reach 10^10, from a text of less than a kilobyte.
    std::string bomb = "PrintSetting:\n  L0: &l0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    for (int level = 1; level <= 9; ++level) {
        const std::string previous = "*l" + std::to_string(level - 1);
        bomb += "  L" + std::to_string(level) + ": &l" + std::to_string(level) + " [";
        for (int i = 0; i < 10; ++i) {
            bomb += (i == 0 ? "" : ", ") + previous;
        }
        bomb += "]\n";
    }
    // The three short texts show that the refusal depends on the anchor or alias itself, not on
    // the size or depth of the document.
    const std::string cases[] = {
        bomb,
        "PrintSetting: &settings {JobNup: '2'}\n",                    // an anchor alone
        "PrinterName: &name Office\nPrintSetting: {JobNup: *name}\n", // an alias of a scalar
        "PrintSetting:\n  ? &key JobNup\n  : '2'\n",                  // an anchor on a key
    };
    for (const auto& text : cases) {
        try {
            DeserializeYaml<PrintSettingYamlFile>(text);
            ADD_FAILURE() << "read without error: " << text;
        } catch (const std::runtime_error& e) {
            // The wording has to be checked: the bomb also puts lists where the map holds texts,
            // which could raise a std::runtime_error of its own.
            EXPECT_NE(std::string(e.what()).find("anchors and aliases are not allowed"), std::string::npos)
                << e.what();
        }
    }
}

namespace {

struct TextCase
{
    const char* label;
    // A std::string rather than a C string, because a text may contain a zero byte. The control
    // character case passes its length, 15, so that the text isn't cut off after "nul".
    std::string text;
};

// Texts that a printer name, a file path or a typed title can bring into a
// settings file, as map keys and as values. YAML readers give up on an
// implicit key longer than 1024 characters, which a quoted key reaches with
// fewer raw bytes (quotes and escapes count); keys of control characters get
// there fastest.
const TextCase kWritableTexts[] = {
    {"empty", ""},
    {"quoted key just under the implicit-key limit", std::string(1019, 'k') + ": x"},
    {"quoted key at the implicit-key limit", std::string(1021, 'k') + ": x"},
    {"quoted key past the implicit-key limit", std::string(1500, 'k') + ": x"},
    {"plain key past the implicit-key limit", std::string(4000, 'k')},
    {"escaped key past the implicit-key limit", std::string(300, '\x01')},
    {"line breaks", "line one\nline two\r\n"},
    {"lone carriage return", "\r"},
    {"carriage return at the end", "value\r"},
    {"quotes", "He said \"hi\", it's 'fine'"},
    {"colons and hashes", "a: b #c :d"},
    {"indicators", "- ? [x] {y} &a *b !c %d @e `f | > ,"},
    {"surrounding white space", " \t lead and trail \t "},
    {"words YAML reads as other types", "~"},
    {"null word", "null"},
    {"bool word", "true"},
    {"number", "0x1F"},
    {"Japanese", "\xE3\x83\x97\xE3\x83\xAA\xE3\x83\xB3\xE3\x82\xBF \xE4\xBA\x8B\xE5\x8B\x99\xE6\x89\x80"},
    {"outside the basic plane", "printer \xF0\x9F\x96\xA8"},
    {"unicode line and byte-order characters", "\xC2\x85 \xE2\x80\xA8 \xEF\xBB\xBF \xEF\xBF\xBD"},
    {"control characters", std::string("nul\0 bell\a del\x7F", 15)},
};

// Bytes that are not UTF-8: a YAML file holds Unicode text, so they cannot be
// written as they are.
const TextCase kNotUtf8Texts[] = {
    {"stray byte", "Office\xFF"},
    {"truncated sequence", "\xE3\x83"},
    {"overlong form", "\xC0\x80"},
    {"surrogate", "\xED\xA0\x80"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    // Noncharacters are well-formed, but a YAML writer replaces them in a
    // quoted text: they cannot be carried either.
    {"noncharacter U+FFFE", "x\x01\xEF\xBF\xBE"},
    {"noncharacter U+FDD0", "\xEF\xB7\x90"},
    {"noncharacter U+10FFFF", "\xF4\x8F\xBF\xBF"},
};

// The same text in every kind of place the records have: record texts,
// string-map keys and values, integer-map keys, list items.
PrintSettingYamlFile PrintSettingWith(const std::string& text)
{
    PrintSettingYamlFile record;
    record.PrinterName = text;
    // The neighbours Before and After show whether an awkward key damages the entries around it,
    // not just its own.
    record.PrintSetting = YamlStringMap{{"Before", "1"}, {text, text}, {"After", "2"}};
    return record;
}

UserDefinedSizeYamlFile UserDefinedSizeWith(const std::string& text)
{
    UserDefinedSizeYamlFile record;
    UserDefinedPaperYamlItem paper;
    paper.Title = text;
    record.Paper = std::vector{paper};
    // The values of this map are integers, so the text is tested here as a key only.
    record.UpdatePrint = YamlIntegerMap{{text, 1}, {"Lab", 0}};
    return record;
}

PrintProfileYamlFile PrintProfileWith(const std::string& text)
{
    PrintProfileYamlItem profile;
    profile.Title = text;
    profile.SettingInfos[text] = text;
    profile.SettingInfos["JobNup"] = "2";
    PrintProfileYamlFile record;
    record.PrintProfileInfos = std::vector{profile};
    return record;
}

// Compares the returned optional directly with the record, so an empty result counts as unequal
// and needs no check of its own. An exception is turned into a failure carrying the type and
// label, which lets the caller's loop go on to the remaining texts.
template <typename R>
void ExpectReadsBackEqual(const R& record, const char* label)
{
    try {
        EXPECT_EQ(DeserializeYaml<R>(SerializeYaml(record)), record) << R::YamlTypeName << ": " << label;
    } catch (const std::exception& e) {
        ADD_FAILURE() << R::YamlTypeName << ": " << label << ": " << e.what();
    }
}

// Expects SerializeYaml to throw std::invalid_argument, which is a std::logic_error and so
// distinct from the std::runtime_error of a failed read. Other exceptions aren't caught here and
// end the calling test.
template <typename R>
void ExpectRefusedAtTheWrite(const R& record, const char* label)
{
    try {
        SerializeYaml(record);
        ADD_FAILURE() << R::YamlTypeName << ": " << label << " was written";
    } catch (const std::invalid_argument& e) {
        // The same wording is required for the noncharacters, although their bytes are well-formed
        // UTF-8.
        EXPECT_NE(std::string(e.what()).find("is not valid UTF-8"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(R::YamlTypeName), std::string::npos) << e.what();
    }
}

}  // namespace

TEST(YamlRecordsTest, EverythingWrittenReadsBackEqual)
{
    // The long keys sit around the limit of 1024. 1019 letters and ": x" make 1022 characters, or
    // 1024 with two quotes; 1021 letters give 1026. The 300 control characters take four each when
    // escaped as \x01, so 1200.
    for (const auto& c : kWritableTexts) {
        ExpectReadsBackEqual(PrintSettingWith(c.text), c.label);
        ExpectReadsBackEqual(UserDefinedSizeWith(c.text), c.label);
        ExpectReadsBackEqual(PrintProfileWith(c.text), c.label);
    }
}

TEST(YamlRecordsTest, TextsThatAreNotUtf8AreRefusedAtTheWrite)
{
    for (const auto& c : kNotUtf8Texts) {
        ExpectRefusedAtTheWrite(PrintSettingWith(c.text), c.label);
        ExpectRefusedAtTheWrite(UserDefinedSizeWith(c.text), c.label);
        ExpectRefusedAtTheWrite(PrintProfileWith(c.text), c.label);
    }
    // Two keys that differ only in bytes that are not UTF-8 must not be
    // written as one key: the second one would silently replace the first.
    PrintSettingYamlFile twoKeys;
    // If each bad byte were replaced by U+FFFD, both keys would become the same text and either A
    // or B would be lost.
    twoKeys.PrintSetting = YamlStringMap{{"Office\xFE", "A"}, {"Office\xFF", "B"}};
    ExpectRefusedAtTheWrite(twoKeys, "two keys");
    // A value alone names its key.
    PrintSettingYamlFile value;
    value.PrintSetting = YamlStringMap{{"PageFontName", "Sans\xFF"}};
    // The shared helper checks only the wording and the record type, so the path to the value, map
    // name and key joined by a slash, is checked separately here.
    try {
        SerializeYaml(value);
        ADD_FAILURE() << "written";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("PrintSetting/PageFontName"), std::string::npos) << e.what();
    }
}
