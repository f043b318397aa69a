// Reading the formation file into the formation tables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>

#include "world/formation_tables.h"

namespace vorlan {

// What a load made of a formation file.
struct FormationLoad {
    bool opened = false;      // the file was there and could be read
    int kept = 0;             // formations now in the tables
    int refused = 0;          // whole records that do not fit the tables
    bool incomplete = false;  // the reading stopped inside a record, which was dropped
    bool unread = false;      // items were left after the 20th formation
};

// Reads records until the text ends or 20 formations are held, into tables
// cleared first. Start points in per-mille become pixels of a screen of
// screenW x screenH. A record whose last jet is outside 0..9 or whose last
// step is outside 0..100 is read past and refused. The reading stops inside
// a record where the text ends or where an item that must be a number does
// not start with one: that record and the rest of the text are dropped, as
// every later item would be read in the wrong place.
FormationLoad ReadFormations(std::istream& in, int16_t screenW, int16_t screenH, FormationTables& tables);

// The same from a file; a file that is not there, or is no regular file, or
// cannot be opened, leaves the tables with no formation.
FormationLoad LoadFormationFile(const std::filesystem::path& path, int16_t screenW, int16_t screenH,
                                FormationTables& tables);

}  // namespace vorlan
