#pragma once

// Where the pages and pictures are: the one mapping from the app's page class
// names and "ms-appx:///" asset locations to the URLs of the compiled QML module.
// Qt-free.

#include <optional>
#include <string>
#include <string_view>

namespace Lumetra::App {

// qrc URL of the page, dialog or control of that class; nothing for an unknown one.
std::optional<std::string> PageUrl(std::string_view className);

// "ms-appx:///Assets/X" -> "qrc:/Lumetra/Assets/X"; the information area's layers
// "ms-appx:///Assets/InformationArea/NAME.svg" -> "image://infoarea/NAME", drawn
// from the name. Any other text gives the empty text.
std::string AssetUrl(std::string_view msAppxUri);

}  // namespace Lumetra::App
