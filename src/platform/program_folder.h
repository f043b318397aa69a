// The folder the program runs from, where the files that ship with it lie.
#pragma once

#include <filesystem>

namespace vorlan {

// Empty when no application object is there to ask.
std::filesystem::path ProgramFolder();

}  // namespace vorlan
