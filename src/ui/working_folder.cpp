/*
 * Picks the folder for the working copies. working_folder passes the running program's folder, the
 * environment's values and folder_writable to choose_working_folder, which itself reads neither
 * disk nor environment and decides from its arguments alone. Choosing creates nothing: the folder
 * may not exist until make_folder is called.
 */
#include "ui/working_folder.hpp"

#include <QDir>
#include <QFileInfo>

#include "ui/program_folder.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

std::string choose_working_folder(std::string_view program_folder, std::string_view xdg_data_home,
                                  std::string_view home,
                                  const std::function<bool(const std::string&)>& can_write) {
    std::string program(program_folder);
    // The installed test comes first because root can write /usr/bin and would otherwise be given
    // it.
    if (!installed_program_folder(program) && can_write(program)) return program;
    // A relative XDG_DATA_HOME is invalid and is ignored.
    std::string data_home = xdg_data_home.starts_with('/') ? std::string(xdg_data_home)
                                                           : std::string(home) + "/.local/share";
    while (data_home.size() > 1 && data_home.ends_with('/')) data_home.pop_back();
    // "/data//" was cut to "/data" and gives "/data/pelscan"; a bare "/" is kept by the loop and
    // would give "//pelscan".
    return data_home == "/" ? "/pelscan" : data_home + "/pelscan";
}

bool installed_program_folder(std::string_view program_folder) {
    const auto under = [program_folder](std::string_view root) {
        // The slash required after the root lets /usr/bin count but not /usrlocal.
        return program_folder == root || (program_folder.starts_with(root) &&
                                          program_folder.substr(root.size()).starts_with('/'));
    };
    return under("/usr") || under("/opt");
}

std::string working_folder() {
    return choose_working_folder(program_folder(), to_utf8(qEnvironmentVariable("XDG_DATA_HOME")),
                                 to_utf8(QDir::homePath()), folder_writable);
}

bool folder_writable(const std::string& folder) {
    // Making a file in a folder needs the right to write it and to enter it.
    const QFileInfo info(to_qstring(folder));
    return info.isDir() && info.isWritable() && info.isExecutable();
}

bool make_folder(const std::string& folder) {
    // mkpath also succeeds when the folder already exists.
    return QDir().mkpath(to_qstring(folder));
}

}  // namespace pelscan::ui
