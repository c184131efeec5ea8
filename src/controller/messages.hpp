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

// Help and About.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 3;
inline constexpr std::string_view kMakerNotice = "Copyright (C) 2026 pelscan の開発者";

std::string help_text(std::string_view working_dir);
std::string about_text();
// "pelscan 1.0.3"
std::string version_text();
// The message for a file that could not be read or written: the message, CR LF, the path.
std::string file_message(std::string_view message, std::string_view path);

}  // namespace pelscan::messages
