#pragma once

namespace ostrel {

// The program's help document, next to the program.
namespace HelpContents {

inline constexpr char kHelpFile[] = "marlo.html";

// Opens the help document at its start in the desktop's viewer; says so
// when that fails.
void open();

} // namespace HelpContents

} // namespace ostrel
