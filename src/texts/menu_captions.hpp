/*
 * Gives the menus their Japanese captions as compile-time UTF-8 views, grouped by blank lines with
 * the menu's own caption first. Mnemonic letters differ within a group but recur across groups, as
 * E and R do, so a new entry needs a letter that is free in its own group.
 */
#pragma once

#include <string_view>

namespace pelscan::menu_captions {

// The captions of the window's menus and their entries (UTF-8); "&" marks the
// mnemonic letter.

inline constexpr std::string_view kFile = "ファイル(&F)";
inline constexpr std::string_view kOpen = "開く(&O)";
// kSaveAsTitle in messages.hpp repeats these words without the mnemonic; change both together.
inline constexpr std::string_view kSaveAs = "名前をつけて保存(&A)";
inline constexpr std::string_view kConvertAndSave = "変換して保存(&E)...";
inline constexpr std::string_view kExit = "終了(&X)";

inline constexpr std::string_view kConvert = "変換(&T)";
inline constexpr std::string_view kConvertToGrey = "モノクロ(&M)";
inline constexpr std::string_view kRotate = "回転(&R)";

inline constexpr std::string_view kCheck = "検査(&I)";
inline constexpr std::string_view kCheckFile = "ファイルの検査(&C)";
inline constexpr std::string_view kShowStructure = "構造の表示(&S)...";
inline constexpr std::string_view kExportPalette = "パレットの書き出し(&E)...";
inline constexpr std::string_view kRepairAndSave = "修復して保存(&R)...";
inline constexpr std::string_view kCompareWithFile = "ファイルと比較(&D)...";

inline constexpr std::string_view kHelp = "ヘルプ(&H)";
inline constexpr std::string_view kShowHelp = "ヘルプ";
inline constexpr std::string_view kAbout = "pelscanについて";

}  // namespace pelscan::menu_captions
