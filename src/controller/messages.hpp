#pragma once

#include <string>
#include <string_view>

namespace pelscan::messages {

// Every text the program shows to its users, in one place (UTF-8).

inline constexpr std::string_view kProgramTitle = "pelscan";
inline constexpr std::string_view kCaptionSuffix = " - pelscan";

inline constexpr std::string_view kNoFile = "ファイルを選択してください。";
inline constexpr std::string_view kNot256Colours = "256色では、ありません。";
inline constexpr std::string_view kCannotRead = "ファイルを読み込めません。";
inline constexpr std::string_view kCannotWrite = "ファイルに書き込めません。";
inline constexpr std::string_view kCannotGrey = "この画像はモノクロに変換できません。";
inline constexpr std::string_view kCannotReadPixels = "画素データを読み取れません。";
inline constexpr std::string_view kOutOfMemory = "メモリが足りません。";

// Colour table listing.
inline constexpr std::string_view kTitleMonochrome = "モノクロ";
inline constexpr std::string_view kTitle16Colours = "16色";
inline constexpr std::string_view kTitle256Colours = "256色";
inline constexpr std::string_view kNoColourTable = "パレットはありません｡";
inline constexpr std::string_view kListingError = "エラー";
inline constexpr std::string_view kUnreadableColourTable = "パレットを読み取れません｡";

// Preview box, when the picture cannot be decoded.
inline constexpr std::string_view kCannotShowPreview = "表示できません";

// The inspector: the 検査 menu and the structure window.
inline constexpr std::string_view kMenuCheck = "検査(&I)";
inline constexpr std::string_view kMenuCheckFile = "ファイルの検査(&C)";
inline constexpr std::string_view kMenuShowStructure = "構造の表示(&S)...";
inline constexpr std::string_view kMenuExportPalette = "パレットの書き出し(&E)...";
inline constexpr std::string_view kStructureTitleSuffix = " の構造 - pelscan";
inline constexpr std::string_view kTabFields = "フィールド";
inline constexpr std::string_view kTabLayout = "配置";
inline constexpr std::string_view kTabPalette = "パレット";
inline constexpr std::string_view kTabPixels = "画素";
inline constexpr std::string_view kColumnName = "名前";
inline constexpr std::string_view kColumnOffset = "オフセット";
inline constexpr std::string_view kColumnSize = "大きさ";
inline constexpr std::string_view kColumnRaw = "バイト列";
inline constexpr std::string_view kColumnValue = "値";
inline constexpr std::string_view kColumnMeaning = "意味";
inline constexpr std::string_view kColumnKind = "種類";
inline constexpr std::string_view kColumnStart = "開始";
inline constexpr std::string_view kColumnEnd = "終了";
inline constexpr std::string_view kGroupFileHeader = "ファイルヘッダ";
inline constexpr std::string_view kGroupInfoHeader = "情報ヘッダ";
inline constexpr std::string_view kGroupBitMasks = "ビットマスク";
inline constexpr std::string_view kGroupColourTable = "カラーテーブル";
inline constexpr std::string_view kFieldMissing = "(ファイルの外)";
inline constexpr std::string_view kProbeIndex = "番号";
inline constexpr std::string_view kProbeUndefined = "未定義";
inline constexpr std::string_view kProbeOffset = "オフセット";
inline constexpr std::string_view kProbeBit = "ビット";
inline constexpr std::string_view kSwatchRank = "順位";
inline constexpr std::string_view kSwatchUnused = "未使用";
inline constexpr std::string_view kPixelsUnit = "画素";
inline constexpr std::string_view kMostUsedColours = "パレットがないため、最も多く使われている16色を表示しています。";
inline constexpr std::string_view kNoPicture = "画像を復号できません";
inline constexpr std::string_view kExportFilterGpl = "GIMP パレット (*.gpl)";
inline constexpr std::string_view kExportFilterJasc = "JASC パレット (*.pal)";
inline constexpr std::string_view kExportFilterRiff = "RIFF パレット (*.pal)";
inline constexpr std::string_view kExportFilterAct = "Adobe カラーテーブル (*.act)";
inline constexpr std::string_view kExportFilterCsv = "CSV (*.csv)";

// Help and About.
inline constexpr std::string_view kMakerNotice = "Copyright (C) 2026 pelscan の開発者";

// pelscan-cli. The console texts use LF line breaks.
inline constexpr std::string_view kCliUsage =
    "使い方:\n"
    "  pelscan-cli header FILE             ヘッダーの16項目を「名前 タブ 値」で表示\n"
    "  pelscan-cli palette FILE            カラーテーブルの一覧を表示\n"
    "  pelscan-cli frequency FILE          256色画像のパレット番号ごとの画素数を表示\n"
    "  pelscan-cli grey FILE OUT           パレットをモノクロにした画像を OUT に保存\n"
    "  pelscan-cli rotate FILE ANGLE OUT   256色画像を ANGLE 度回転して OUT に保存\n"
    "  pelscan-cli --help | -h             この説明を表示\n"
    "  pelscan-cli --version               版を表示\n"
    "FILE は書き換えません。OUT が既にあれば置き換えます。\n"
    "終了コード: 0 成功、1 処理できない画像やファイル、2 使い方の誤り\n"
    "\n"
    "Usage:\n"
    "  pelscan-cli header FILE             print the 16 header fields as name TAB value\n"
    "  pelscan-cli palette FILE            print the colour table listing\n"
    "  pelscan-cli frequency FILE          print how many pixels use each index (8-bit)\n"
    "  pelscan-cli grey FILE OUT           write FILE with a grey colour table to OUT\n"
    "  pelscan-cli rotate FILE ANGLE OUT   write FILE turned by ANGLE degrees to OUT (8-bit)\n"
    "  pelscan-cli --help | -h             print this text\n"
    "  pelscan-cli --version               print the version\n"
    "FILE is never written. An existing OUT is replaced.\n"
    "Exit status: 0 success, 1 refused or file error, 2 usage error\n";
// A refusal that the window gives by the beep alone.
inline constexpr std::string_view kCliBeep = "この操作はできません。";
inline constexpr std::string_view kCliOutIsInput = "出力先が入力ファイルと同じです。";

std::string help_text(std::string_view working_dir);
std::string about_text();
// "pelscan 1.0.3"
std::string version_text();
// The message for a file that could not be read or written: the message, CR LF, the path.
std::string file_message(std::string_view message, std::string_view path);

}  // namespace pelscan::messages
