#pragma once

#include "lib/core/FileBytes.h"

#include <cstddef>
#include <string>

namespace mosak {

// The image readers take the whole file into memory; no palette image comes
// near this size, and a larger file is refused as one that cannot be opened.
constexpr size_t kImageFileLimit = size_t { 256 } << 20;

// Why a file was not loaded, in the words of the system's error texts.
std::string FileReadFailureText(FileReadState state);

// "The file couldn't be opened: ", a line break, and the reason.
std::string CannotOpenImageText(FileReadState state);

} // namespace mosak
