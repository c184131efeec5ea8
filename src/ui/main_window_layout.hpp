#pragma once

#include <QRect>
#include <array>
#include <span>
#include <string_view>

#include "bitmap/format/bitmap_header_info.hpp"
#include "controller/viewer_controller.hpp"
#include "texts/menu_captions.hpp"

namespace pelscan::ui {

// The object names of the window's widgets stand here and nowhere else in the
// code: tests and automation find each widget by them, the code by its role.

inline constexpr std::string_view kMainWindowName = "Form1";
inline constexpr std::string_view kClientAreaName = "Form1Client";

// What a control of the window's client area is; each kind is made its own way.
enum class ControlKind {
    label,                // a caption of fixed size
    autosize_label,       // a caption that grows to the right when its text needs more room
    progress_caption,     // the row progress caption: starts empty, grows like autosize
    field_box,            // a single-line box that shows a header field
    angle_box,            // the single-line box of the rotation angle
    colour_table_button,  // lists the colour table
    frequency_button,     // lists how often each index is used
    preview,              // a click opens a file
    listing,              // the commands' results
    caption_box,          // a frameless text box that serves as a two-line caption
    dark_line,            // the upper line of the separator under the menu bar
    light_line,           // its lower line
};

struct ControlPlace {
    std::string_view name;  // object name
    ControlKind kind;
    QRect place;               // client pixels
    std::string_view caption;  // UTF-8, CR LF line breaks
    HeaderFieldId field{};     // the field a field box shows
};

// Every control of the client area, in the order they are made (which is the
// tab order of those that take the focus).
inline constexpr std::array<ControlPlace, 43> kMainWindowLayout{{
    {"Line1", ControlKind::dark_line, {0, 0, 525, 1}, ""},
    {"Line2", ControlKind::light_line, {0, 1, 525, 1}, ""},
    {"Label8", ControlKind::autosize_label, {8, 8, 24, 12}, "画像"},
    {"Label19", ControlKind::autosize_label, {125, 5, 48, 12}, "回転角度"},
    {"text_ang", ControlKind::angle_box, {176, 3, 65, 18}, "0"},
    {"Label7", ControlKind::autosize_label, {256, 8, 40, 12}, "パレット"},
    {"cmd_disp_pal", ControlKind::colour_table_button, {288, 208, 49, 17}, "表示"},
    {"cmd_hindo", ControlKind::frequency_button, {345, 209, 49, 17}, "頻度"},
    {"Label12", ControlKind::autosize_label, {8, 208, 84, 12}, "マジック(bfType)"},
    {"Text10", ControlKind::field_box, {144, 208, 57, 18}, "", HeaderFieldId::bfType},
    {"Label1", ControlKind::autosize_label, {8, 232, 127, 12}, "ファイルの大きさ(bfSize)"},
    {"Text1", ControlKind::field_box, {144, 232, 57, 18}, "", HeaderFieldId::bfSize},
    {"Label10", ControlKind::label, {8, 256, 121, 17}, "予約1(bfReserved1)"},
    {"Text8", ControlKind::field_box, {144, 256, 57, 18}, "", HeaderFieldId::bfReserved1},
    {"Label11", ControlKind::label, {8, 280, 121, 17}, "予約2(bfReserved2)"},
    {"Text9", ControlKind::field_box, {144, 280, 57, 18}, "", HeaderFieldId::bfReserved2},
    {"Label2", ControlKind::autosize_label, {8, 304, 113, 12}, "ヘッダの大きさ(bfOffBits)"},
    {"Text2", ControlKind::field_box, {144, 304, 57, 18}, "", HeaderFieldId::bfOffBits},
    {"Text3", ControlKind::field_box, {144, 328, 57, 18}, "", HeaderFieldId::biSize},
    {"Label4", ControlKind::autosize_label, {208, 232, 97, 17}, "画像の幅(biWidth)"},
    {"Text4", ControlKind::field_box, {304, 232, 57, 18}, "", HeaderFieldId::biWidth},
    {"Label5", ControlKind::autosize_label, {208, 256, 73, 17}, "高さ(biHeight)"},
    {"Text5", ControlKind::field_box, {304, 256, 57, 18}, "", HeaderFieldId::biHeight},
    {"Label3", ControlKind::autosize_label, {208, 280, 57, 17}, "(biPlanes)"},
    {"Text12", ControlKind::field_box, {304, 280, 57, 18}, "", HeaderFieldId::biPlanes},
    {"Label6", ControlKind::autosize_label, {208, 304, 89, 17}, "色数(biBitCount)"},
    {"Text6", ControlKind::field_box, {304, 304, 57, 18}, "", HeaderFieldId::biBitCount},
    {"Label14", ControlKind::autosize_label, {208, 328, 89, 17}, "(biCompression)"},
    {"Text13", ControlKind::field_box, {304, 328, 57, 18}, "", HeaderFieldId::biCompression},
    {"Label13", ControlKind::autosize_label, {368, 232, 73, 17}, "(biSizeImage)"},
    {"Text14", ControlKind::field_box, {464, 232, 57, 18}, "", HeaderFieldId::biSizeImage},
    {"Label16", ControlKind::autosize_label, {368, 256, 97, 17}, "(biXPelsPerMeter)"},
    {"Text16", ControlKind::field_box, {464, 256, 57, 18}, "", HeaderFieldId::biXPelsPerMeter},
    {"Label15", ControlKind::autosize_label, {368, 280, 97, 17}, "(biYPelsPerMeter)"},
    {"Text15", ControlKind::field_box, {464, 280, 57, 18}, "", HeaderFieldId::biYPelsPerMeter},
    {"Label17", ControlKind::autosize_label, {368, 304, 65, 17}, "(biClrUsed)"},
    {"Text17", ControlKind::field_box, {464, 304, 57, 18}, "", HeaderFieldId::biClrUsed},
    {"Label18", ControlKind::autosize_label, {368, 328, 81, 17}, "(biClrImportant)"},
    {"Text18", ControlKind::field_box, {464, 328, 57, 18}, "", HeaderFieldId::biClrImportant},
    {"Label9", ControlKind::progress_caption, {50, 4, 19, 12}, ""},
    {"Image1", ControlKind::preview, {8, 24, 240, 180}, ""},
    {"Text7", ControlKind::listing, {256, 24, 265, 180}, ""},
    {"Text11", ControlKind::caption_box, {8, 328, 129, 25}, "ｲﾝﾌｫﾒｰｼｮﾝﾍｯﾀﾞの大きさ(biSize)\r\n"},
}};

// The stand of the first control of a kind; the window relies on there being
// one progress caption and one preview.
constexpr QRect place_of(ControlKind kind) {
    for (const ControlPlace& control : kMainWindowLayout) {
        if (control.kind == kind) return control.place;
    }
    return {};
}

// The menu bar: each menu and each entry with the command it runs, in order.

using Command = void (ViewerController::*)();

struct MenuEntryPlace {
    std::string_view name;  // object name
    std::string_view caption;
    Command command;
};

struct MenuPlace {
    std::string_view name;  // object name
    std::string_view caption;
    std::span<const MenuEntryPlace> entries;
};

inline constexpr std::array<MenuEntryPlace, 4> kFileMenu{{
    {"mnu_file_open", menu_captions::kOpen, &ViewerController::open_file},
    {"mnu_file_save", menu_captions::kSaveAs, &ViewerController::save_as},
    {"mnu_file_convert", menu_captions::kConvertAndSave, &ViewerController::convert_and_save},
    {"mnu_file_end", menu_captions::kExit, &ViewerController::exit_program},
}};

inline constexpr std::array<MenuEntryPlace, 2> kConvertMenu{{
    {"mnu_trn_mono", menu_captions::kConvertToGrey, &ViewerController::convert_to_grey},
    {"mnu_trn_rot", menu_captions::kRotate, &ViewerController::rotate},
}};

inline constexpr std::array<MenuEntryPlace, 5> kCheckMenu{{
    {"mnu_chk_check", menu_captions::kCheckFile, &ViewerController::check_file},
    {"mnu_chk_struct", menu_captions::kShowStructure, &ViewerController::show_structure},
    {"mnu_chk_export", menu_captions::kExportPalette, &ViewerController::export_palette},
    {"mnu_chk_repair", menu_captions::kRepairAndSave, &ViewerController::repair_and_save},
    {"mnu_chk_diff", menu_captions::kCompareWithFile, &ViewerController::compare_with_file},
}};

inline constexpr std::array<MenuEntryPlace, 2> kHelpMenu{{
    {"mnu_help_help", menu_captions::kShowHelp, &ViewerController::show_help},
    {"mnu_help_about", menu_captions::kAbout, &ViewerController::show_about},
}};

inline constexpr std::array<MenuPlace, 4> kMainWindowMenus{{
    {"mnu_file", menu_captions::kFile, kFileMenu},
    {"mnu_trn", menu_captions::kConvert, kConvertMenu},
    {"mnu_chk", menu_captions::kCheck, kCheckMenu},
    {"mnu_help", menu_captions::kHelp, kHelpMenu},
}};

}  // namespace pelscan::ui
