/*
 * Holds the program's user texts as compile-time string views and declares the functions that
 * build texts around a path, a directory or the version. The literals last for the whole run, so a
 * constant table such as kRefusals can keep views of them without copying. Window messages pass
 * from here through the refusal table or the controller to the view, while the kCli and kStats
 * texts belong to the console program.
 */
#pragma once

#include <string>
#include <string_view>

namespace pelscan::messages {

// Every text the program shows to its users, in one place (UTF-8).

inline constexpr std::string_view kProgramTitle = "pelscan";
// Goes straight after the opened path, so the leading space and hyphen are part of it: a.bmp gives
// the caption "a.bmp - pelscan".
inline constexpr std::string_view kCaptionSuffix = " - pelscan";

// This text and those down to kOutOfMemory are wired to their refusals in kRefusals, which also
// sets the icon and the beep.
inline constexpr std::string_view kNoFile = "ファイルを選択してください。";
// Given whenever the bit count is not 8, so a 4-bit picture gets it although it has indices too.
inline constexpr std::string_view kNot256Colours = "256色では、ありません。";
// Holds no path itself: file_message puts CR LF and the path after it, and does the same for
// kCannotWrite.
inline constexpr std::string_view kCannotRead = "ファイルを読み込めません。";
inline constexpr std::string_view kCannotWrite = "ファイルに書き込めません。";
inline constexpr std::string_view kCannotGrey = "この画像はモノクロに変換できません。";
// For a picture that does claim 8 bits but whose pixel rows cannot be found inside the file.
inline constexpr std::string_view kCannotReadPixels = "画素データを読み取れません。";
inline constexpr std::string_view kOutOfMemory = "メモリが足りません。";

// Colour table listing.
inline constexpr std::string_view kTitleMonochrome = "モノクロ";
inline constexpr std::string_view kTitle16Colours = "16色";
inline constexpr std::string_view kTitle256Colours = "256色";
// Also the text of Refusal::no_palette, so a change here rewords that message box too.
inline constexpr std::string_view kNoColourTable = "パレットはありません｡";
inline constexpr std::string_view kListingError = "エラー";
inline constexpr std::string_view kUnreadableColourTable = "パレットを読み取れません｡";

// Preview box, when the picture cannot be decoded.
inline constexpr std::string_view kCannotShowPreview = "表示できません";

// Help and About.
inline constexpr int kVersionMajor = 1;
// The parts are joined by dots without padding, so a minor number of 10 would read "1.10.3".
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 3;
// about_text puts two spaces before this and CR LF after it, so the notice carries neither.
inline constexpr std::string_view kMakerNotice = "Copyright (C) 2026 pelscan の開発者";

// pelscan-cli. The console texts use LF line breaks.
inline constexpr std::string_view kCliUsage =
    "使い方:\n"
    "  pelscan-cli header FILE             ヘッダーの16項目を「名前 タブ 値」で表示\n"
    "  pelscan-cli palette FILE            カラーテーブルの一覧を表示\n"
    "  pelscan-cli palette FILE --format gpl|jasc|riff|act|csv [-o OUT]\n"
    "                                      カラーテーブルをパレットファイルにして表示または OUT に保存\n"
    "                                      (riff と act は -o が必要)\n"
    "  pelscan-cli frequency FILE          256色画像のパレット番号ごとの画素数を表示\n"
    "  pelscan-cli grey FILE OUT           パレットをモノクロにした画像を OUT に保存\n"
    "  pelscan-cli rotate FILE ANGLE OUT   256色画像を ANGLE 度回転して OUT に保存\n"
    "  pelscan-cli stats FILE [--json]     色の使われ方を表示 (パレット番号ごと、または色ごと)\n"
    "  pelscan-cli --help | -h             この説明を表示\n"
    "  pelscan-cli --version               版を表示\n"
    "--json を付けると header・palette・frequency・stats は1ファイル1行の JSON で表示\n"
    "FILE は書き換えません。OUT が既にあれば置き換えます。\n"
    "終了コード: 0 成功、1 処理できない画像やファイル、2 使い方の誤り\n"
    "\n"
    "Usage:\n"
    "  pelscan-cli header FILE             print the 16 header fields as name TAB value\n"
    "  pelscan-cli palette FILE            print the colour table listing\n"
    "  pelscan-cli palette FILE --format gpl|jasc|riff|act|csv [-o OUT]\n"
    "                                      print the colour table as a palette file, or write it\n"
    "                                      to OUT (riff and act need -o)\n"
    "  pelscan-cli frequency FILE          print how many pixels use each index (8-bit)\n"
    "  pelscan-cli grey FILE OUT           write FILE with a grey colour table to OUT\n"
    "  pelscan-cli rotate FILE ANGLE OUT   write FILE turned by ANGLE degrees to OUT (8-bit)\n"
    "  pelscan-cli stats FILE [--json]     print how the picture uses its indices or colours\n"
    "  pelscan-cli --help | -h             print this text\n"
    "  pelscan-cli --version               print the version\n"
    "With --json, header, palette, frequency and stats print one line of JSON per file.\n"
    "FILE is never written. An existing OUT is replaced.\n"
    "Exit status: 0 success, 1 refused or file error, 2 usage error\n";
// A refusal that the window gives by the beep alone.
inline constexpr std::string_view kCliBeep = "この操作はできません。";
// Goes with the rule in kCliUsage that FILE is never written: an existing OUT is replaced, but not
// when it is the input.
inline constexpr std::string_view kCliOutIsInput = "出力先が入力ファイルと同じです。";
// Names the same two formats as both language halves of kCliUsage; a further format that needs -o
// has to be added in all three places.
inline constexpr std::string_view kCliBinaryPaletteNeedsOut =
    "riff と act の形式は -o OUT でファイルに保存してください。";

// pelscan-cli stats: "name TAB value" lines.
inline constexpr std::string_view kStatsKind = "種類";
inline constexpr std::string_view kStatsIndexed = "パレット";
inline constexpr std::string_view kStatsDirect = "ダイレクトカラー";
inline constexpr std::string_view kStatsBits = "ビット";
inline constexpr std::string_view kStatsPixels = "画素数";
inline constexpr std::string_view kStatsUndefined = "未定義の画素";
inline constexpr std::string_view kStatsOutOfRange = "範囲外の画素";
inline constexpr std::string_view kStatsUnused = "使われていない番号";
inline constexpr std::string_view kStatsNone = "なし";
inline constexpr std::string_view kStatsCounts = "番号ごとの画素数";
inline constexpr std::string_view kStatsDistinct = "色数";
inline constexpr std::string_view kStatsTop = "よく使われている色";
// Four headings in one string: channel, minimum, maximum and mean. The three tabs are part of the
// text, so a translation has to keep them.
inline constexpr std::string_view kStatsChannels = "チャンネル\t最小\t最大\t平均";
inline constexpr std::string_view kStatsRed = "赤";
inline constexpr std::string_view kStatsGreen = "緑";
inline constexpr std::string_view kStatsBlue = "青";
inline constexpr std::string_view kStatsAlpha = "アルファ";

// The directory goes into the sentence as given, with no separator or quotes added.
std::string help_text(std::string_view working_dir);
// Several lines, the last one also ended by CR LF; version_text is a single line without a break.
std::string about_text();
// "pelscan 1.0.3"
std::string version_text();
// The message for a file that could not be read or written: the message, CR LF, the path.
std::string file_message(std::string_view message, std::string_view path);

}  // namespace pelscan::messages
