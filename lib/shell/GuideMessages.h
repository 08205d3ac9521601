#pragma once

#include "lib/core/UserMessage.h"

#include <string>

namespace mosak {

// Help opens the user guide with the desktop's program for web pages. When
// that cannot be done the user learns where the guide is, to open it by hand.
UserMessage GuideNotOpenedMessage(const std::string& path);

// When the guide is not installed at all: where it belongs.
UserMessage GuideMissingMessage(const std::string& expectedFolder);

} // namespace mosak
