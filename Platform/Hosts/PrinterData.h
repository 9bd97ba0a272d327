#pragma once

// What the hosts keep of a printer under its name, and what they do when the
// name's data were made from another printer. Two printers may end up with
// one name (a --printer-name given twice, a renamed printer): the capabilities
// stored under the name then belong to the printer they were made from, and
// the hosts never take them for another one's.

#include <string>

namespace Platform::Hosts {

// True when the capabilities store holds a pair under the name that was not
// made from the URI (another URI, or none recorded). The app's device files of
// the name (LocalState/data/<name>printDeviceCapabilities.data and
// <name>printDeviceInformations.data) were then made from that printer too:
// they are removed, so that the app builds its own again (the extension task
// rebuilds everything when the record is missing) and the job road asks the
// printer instead. Logged; false when nothing is stored under the name.
bool ForgetDataOfOtherPrinter(const std::string& printerName, const std::string& printerUri);

} // namespace Platform::Hosts
