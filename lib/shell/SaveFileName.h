#pragma once

#include <string>

namespace mosak {

// The extension, with its dot, that a save dialog gives a name typed without
// one under entry filterIndex (1-based) of a filter list as FileDialogRequest
// holds it ("Text (*.txt)|*.txt;*.text|All files (*.*)|*.*"): the extension
// of the entry's first pattern. None ("") for "*.*" or "*", for a pattern
// whose extension holds wildcards, and for an index outside the list.
std::string FilterExtension(const std::string& filter, int filterIndex);

// The file a save dialog writes for the path typed into it: a name with an
// extension keeps it, whatever the filter; a name without one gets the chosen
// filter's extension, so that the file shows in the load dialog of its kind.
// A dot that starts a name begins no extension, and one that ends it takes
// the extension's place. An empty path, or one that ends in a folder
// separator, stays as it is.
std::string SavePathForFilter(
    const std::string& filter, int filterIndex, const std::string& typedPath);

} // namespace mosak
