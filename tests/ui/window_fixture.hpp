#pragma once

#include <QString>
#include <memory>
#include <string>

#include "scripted_dialogs.hpp"
#include "support/bmp_writer.hpp"
#include "support/temp_folder.hpp"
#include "ui/main_window.hpp"

namespace pelscan::testing {

// A window over scripted dialogs, with a temporary working folder and a
// temporary folder for the user's files.
struct WindowFixture {
    TempFolder work;
    TempFolder files;
    ScriptedDialogs* dialogs = nullptr;  // owned by the window
    std::unique_ptr<ui::MainWindow> window;

    // The working copies go to `working_dir`, by default the folder `work`.
    explicit WindowFixture(const std::string& working_dir = {}) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window = std::make_unique<ui::MainWindow>(std::move(scripted),
                                                  working_dir.empty() ? work.path() : working_dir);
    }

    // Writes `bytes` as a user's file and returns its path.
    QString user_file(const Bytes& bytes, const std::string& name = "picture.bmp") const {
        const std::string path = files.file(name);
        write_bytes(path, bytes);
        return QString::fromStdString(path);
    }

    template <class T>
    T* control(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

}  // namespace pelscan::testing
