#pragma once

#include <gtest/gtest.h>

#include <string>

#include "controller/viewer_controller.hpp"
#include "support/bmp_writer.hpp"
#include "support/fake_viewer_view.hpp"
#include "support/temp_folder.hpp"

namespace pelscan::testing {

// A controller over a fake view, with a working folder and a folder for the
// user's files, both temporary.
class ControllerTest : public ::testing::Test {
  protected:
    TempFolder work;
    TempFolder files;
    FakeViewerView view;
    ViewerController controller{view, work.path()};

    // Writes `bytes` as a user's file and opens it through the Open command.
    std::string open_bytes(const Bytes& bytes, const std::string& name = "picture.bmp") {
        const std::string path = files.file(name);
        write_bytes(path, bytes);
        view.open_answers.push_back(path);
        controller.open_file();
        view.clear_calls();
        return path;
    }

    std::string working_copy() const { return work.file("PELSCAN.BMP"); }
    std::string rotation_file() const { return work.file("PELSCANR.BMP"); }
};

}  // namespace pelscan::testing
