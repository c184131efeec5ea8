#pragma once

#include <cstdint>
#include <string>

#include "support/command_answer.hpp"
#include "support/controller_fixture.hpp"

namespace pelscan::testing {

// What the colour table listing put into the listing box.
enum class ListingAnswer {
    table,       // title, column line, entries
    no_table,    // "パレットはありません｡" (24 bits)
    error,       // "エラー" (other bit counts without a table)
    unreadable,  // "パレットを読み取れません｡"
    unexpected,
};

// The bit count the colour table listing goes by: a 12-byte core header's own
// when it is 1, 4 or 8 (its entries are then listed as three values), else the
// biBitCount of the 40-byte layout.
int listing_bit_count(const Bytes& bytes, const BitmapHeaderInfo& header);

const char* answer_name(ListingAnswer answer);

struct SequenceAnswers {
    ListingAnswer listing = ListingAnswer::unexpected;
    std::int64_t listed_entries = 0;  // for a table
    CommandAnswer frequency;
    CommandAnswer grey;
    CommandAnswer rotation;
    CommandAnswer save;
};

// A controller over a fake view that runs every command over one file.
class CommandSequenceTest : public ControllerTest {
  protected:
    // Opens `bytes` as the user's file and runs the colour table listing, the
    // frequency listing, the grey conversion, the rotation by `angle` and Save
    // As, one after the other. Checks on the way what holds for every file: Open
    // shows it without a message; every answer is a result or one of the
    // controller's refusals in its form; a refusal writes nothing and keeps the
    // preview and the listing; a result is what the preview and the working
    // files then hold; the opened file keeps its
    // bytes and modification time; only PELSCAN.BMP, PELSCANR.BMP and the saved
    // file appear; no single allocation is larger than the input can justify.
    SequenceAnswers run_every_command(const Bytes& bytes, const std::string& angle = "30");
};

}  // namespace pelscan::testing
