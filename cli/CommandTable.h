#pragma once

// The commands of mosak-cli and the options each accepts: the parser accepts
// exactly these, and the usage text is made from them, so the two cannot
// drift apart. No Qt, so the option parser can be fuzzed without it.

#include "cli/CliOptions.h"

#include <span>
#include <string_view>
#include <vector>

namespace mosak::cli {

// How an option stands in its command's synopsis.
enum class OptionUse {
    Required,
    Optional, // in brackets
    // One of the adjacent OneOf rows (of the same Under) must be given, and
    // only one: (a | b).
    OneOf,
};

struct OptionRow {
    const char* Name;
    const char* Value; // the value's name in the usage; nullptr when it takes none
    OptionUse Use;
    // The option this one applies to, when it is given only with that one:
    // the synopsis shows it after that option, inside its brackets.
    const char* Under = nullptr;
};

// A paragraph of the usage after the synopsis. Text is one line; the usage
// breaks it to the terminal's width.
struct UsageNote {
    const char* Label; // in the left column; nullptr: the text starts there itself
    const char* Text;
    bool GapBefore = false; // an empty line before it
};

struct CommandRow {
    CliCommand Command;
    const char* Word;
    const char* Operand; // the file the command works on; nullptr for none
    std::vector<OptionRow> Options; // in the synopsis' order
    const char* Description; // the paragraph the command's word labels
    std::vector<UsageNote> NotesAfter; // what follows that paragraph
};

// Every command in the usage's order; help is not among them.
std::span<const CommandRow> CommandRows();

// The paragraphs after the last command's.
std::span<const UsageNote> ClosingNotes();

// The row of the command word; nullptr for a word that names none.
const CommandRow* FindCommandRow(std::string_view word);

// The option's row among the command's; nullptr when the command does not
// accept it.
const OptionRow* FindOptionRow(const CommandRow& command, std::string_view name);

} // namespace mosak::cli
