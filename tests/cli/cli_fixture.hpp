#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_program.hpp"
#include "support/bmp_writer.hpp"
#include "support/temp_folder.hpp"

namespace pelscan::testing {

// Runs the real pelscan-cli on files written into a folder of the test's own.
class CliTest : public ::testing::Test {
  protected:
    TempFolder files;
    TempFolder tmp;  // TMPDIR of the runs: the private working folder goes here

    // Runs pelscan-cli; every run must take its working folder away with it.
    ProgramResult run(const std::vector<std::string>& args) {
        ProgramResult result = run_program(PELSCAN_CLI_PATH, args, {{"TMPDIR", tmp.path()}});
        EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "working folder left behind";
        return result;
    }

    std::string file_with(const Bytes& bytes, const std::string& name = "in.bmp") {
        const std::string path = files.file(name);
        write_bytes(path, bytes);
        return path;
    }
};

}  // namespace pelscan::testing
