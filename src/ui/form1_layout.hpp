#pragma once

#include <QRect>
#include <array>
#include <string_view>

#include "bitmap/bitmap_header_info.hpp"

namespace pelscan::ui {

// What a control of the window's client area is; each kind is made its own way.
enum class ControlKind {
    label,           // a caption of fixed size
    autosize_label,  // a caption that grows to the right when its text needs more room
    progress_label,  // Label9, the row progress caption: starts empty, grows like autosize
    text_box,        // a single-line box: the header fields and the angle box
    button,
    preview,      // Image1
    listing,      // Text7
    caption_box,  // Text11: a frameless text box that serves as a two-line caption
    dark_line,    // the upper line of the separator under the menu bar
    light_line,   // its lower line
};

struct ControlPlace {
    std::string_view name;
    ControlKind kind;
    QRect place;               // client pixels
    std::string_view caption;  // UTF-8, CR LF line breaks
};

// Every control of the client area, in the order they are made (which is the
// tab order of those that take the focus).
inline constexpr std::array<ControlPlace, 43> kForm1Layout{{
    {"Line1", ControlKind::dark_line, {0, 0, 525, 1}, ""},
    {"Line2", ControlKind::light_line, {0, 1, 525, 1}, ""},
    {"Label8", ControlKind::autosize_label, {8, 8, 24, 12}, "画像"},
    {"Label19", ControlKind::autosize_label, {125, 5, 48, 12}, "回転角度"},
    {"text_ang", ControlKind::text_box, {176, 3, 65, 18}, "0"},
    {"Label7", ControlKind::autosize_label, {256, 8, 40, 12}, "パレット"},
    {"cmd_disp_pal", ControlKind::button, {288, 208, 49, 17}, "表示"},
    {"cmd_hindo", ControlKind::button, {345, 209, 49, 17}, "頻度"},
    {"Label12", ControlKind::autosize_label, {8, 208, 84, 12}, "マジック(bfType)"},
    {"Text10", ControlKind::text_box, {144, 208, 57, 18}, ""},
    {"Label1", ControlKind::autosize_label, {8, 232, 127, 12}, "ファイルの大きさ(bfSize)"},
    {"Text1", ControlKind::text_box, {144, 232, 57, 18}, ""},
    {"Label10", ControlKind::label, {8, 256, 121, 17}, "予約1(bfReserved1)"},
    {"Text8", ControlKind::text_box, {144, 256, 57, 18}, ""},
    {"Label11", ControlKind::label, {8, 280, 121, 17}, "予約2(bfReserved2)"},
    {"Text9", ControlKind::text_box, {144, 280, 57, 18}, ""},
    {"Label2", ControlKind::autosize_label, {8, 304, 113, 12}, "ヘッダの大きさ(bfOffBits)"},
    {"Text2", ControlKind::text_box, {144, 304, 57, 18}, ""},
    {"Text3", ControlKind::text_box, {144, 328, 57, 18}, ""},
    {"Label4", ControlKind::autosize_label, {208, 232, 97, 17}, "画像の幅(biWidth)"},
    {"Text4", ControlKind::text_box, {304, 232, 57, 18}, ""},
    {"Label5", ControlKind::autosize_label, {208, 256, 73, 17}, "高さ(biHeight)"},
    {"Text5", ControlKind::text_box, {304, 256, 57, 18}, ""},
    {"Label3", ControlKind::autosize_label, {208, 280, 57, 17}, "(biPlanes)"},
    {"Text12", ControlKind::text_box, {304, 280, 57, 18}, ""},
    {"Label6", ControlKind::autosize_label, {208, 304, 89, 17}, "色数(biBitCount)"},
    {"Text6", ControlKind::text_box, {304, 304, 57, 18}, ""},
    {"Label14", ControlKind::autosize_label, {208, 328, 89, 17}, "(biCompression)"},
    {"Text13", ControlKind::text_box, {304, 328, 57, 18}, ""},
    {"Label13", ControlKind::autosize_label, {368, 232, 73, 17}, "(biSizeImage)"},
    {"Text14", ControlKind::text_box, {464, 232, 57, 18}, ""},
    {"Label16", ControlKind::autosize_label, {368, 256, 97, 17}, "(biXPelsPerMeter)"},
    {"Text16", ControlKind::text_box, {464, 256, 57, 18}, ""},
    {"Label15", ControlKind::autosize_label, {368, 280, 97, 17}, "(biYPelsPerMeter)"},
    {"Text15", ControlKind::text_box, {464, 280, 57, 18}, ""},
    {"Label17", ControlKind::autosize_label, {368, 304, 65, 17}, "(biClrUsed)"},
    {"Text17", ControlKind::text_box, {464, 304, 57, 18}, ""},
    {"Label18", ControlKind::autosize_label, {368, 328, 81, 17}, "(biClrImportant)"},
    {"Text18", ControlKind::text_box, {464, 328, 57, 18}, ""},
    {"Label9", ControlKind::progress_label, {50, 4, 19, 12}, ""},
    {"Image1", ControlKind::preview, {8, 24, 240, 180}, ""},
    {"Text7", ControlKind::listing, {256, 24, 265, 180}, ""},
    {"Text11", ControlKind::caption_box, {8, 328, 129, 25}, "ｲﾝﾌｫﾒｰｼｮﾝﾍｯﾀﾞの大きさ(biSize)\r\n"},
}};

// The text box that shows each of the 16 header fields.
struct FieldBox {
    HeaderFieldId field;
    std::string_view box;
};

inline constexpr std::array<FieldBox, kHeaderFields.size()> kFieldBoxes{{
    {HeaderFieldId::bfType, "Text10"},
    {HeaderFieldId::bfSize, "Text1"},
    {HeaderFieldId::bfReserved1, "Text8"},
    {HeaderFieldId::bfReserved2, "Text9"},
    {HeaderFieldId::bfOffBits, "Text2"},
    {HeaderFieldId::biSize, "Text3"},
    {HeaderFieldId::biWidth, "Text4"},
    {HeaderFieldId::biHeight, "Text5"},
    {HeaderFieldId::biPlanes, "Text12"},
    {HeaderFieldId::biBitCount, "Text6"},
    {HeaderFieldId::biCompression, "Text13"},
    {HeaderFieldId::biSizeImage, "Text14"},
    // The resolutions stand in boxes numbered the other way round.
    {HeaderFieldId::biXPelsPerMeter, "Text16"},
    {HeaderFieldId::biYPelsPerMeter, "Text15"},
    {HeaderFieldId::biClrUsed, "Text17"},
    {HeaderFieldId::biClrImportant, "Text18"},
}};

// Where a control of the table stands; the window relies on these names.
constexpr QRect place_of(std::string_view name) {
    for (const ControlPlace& control : kForm1Layout) {
        if (control.name == name) return control.place;
    }
    return {};
}

}  // namespace pelscan::ui
