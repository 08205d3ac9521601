#pragma once

#include "cli/Commands.h"
#include "lib/navigation/RomSearch.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace mosak::cli {

// "0x000003E9 1001": the offset in hexadecimal and in decimal.
std::string OffsetText(int32_t offset);

// Prints a line for each place a search found; kExitFailure when it found none.
template <typename Place, typename Line>
int ReportFound(const SearchResult<Place>& search, std::ostream& out, std::ostream& err, Line line)
{
    for (const Place& place : search.Found)
        out << line(place) << '\n';
    if (search.Cut)
        err << "mosak-cli: only the first " << kFoundLimit << " places are listed\n";
    if (!search.Found.empty())
        return kExitOk;
    // On standard error, so that standard output stays the list of places.
    err << "mosak-cli: not found\n";
    return kExitFailure;
}

// A tile's place: its offset and the variant of it found there.
std::string TileFindText(const TileFind& find);

} // namespace mosak::cli
