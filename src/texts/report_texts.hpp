#pragma once

#include <string_view>

namespace pelscan::messages {

// The words of the HTML report of check --format html, in one language.
struct ReportPageTexts {
    std::string_view lang;  // the page's lang attribute
    std::string_view title;
    std::string_view files;
    std::string_view valid;
    std::string_view well_formed_only;  // well-formed, with a warning
    std::string_view not_well_formed;
    std::string_view unread_lines;   // report: lines of saved check lines that could not be read
    std::string_view unread_inputs;  // report: inputs that could not be opened
    std::string_view codes;          // the per-code table's heading
    std::string_view code;
    std::string_view count;
    std::string_view all_severities;
    std::string_view all_codes;
    std::string_view search;
    std::string_view picture;
    std::string_view file;
    std::string_view format;
    std::string_view verdict;
    std::string_view findings;
    std::string_view no_findings;
    std::string_view error;
    std::string_view warning;
    std::string_view info;
};

inline constexpr ReportPageTexts kReportPageJapanese = {
    "ja",
    "BMP 検査の報告",
    "ファイル",
    "妥当",
    "整形式（警告あり）",
    "整形式でない",
    "読み込めなかった行",
    "読み込めなかった入力",
    "指摘の数",
    "コード",
    "件数",
    "すべての重さ",
    "すべてのコード",
    "検索",
    "画像",
    "ファイル",
    "形式",
    "判定",
    "指摘",
    "指摘なし",
    "エラー",
    "警告",
    "情報",
};

inline constexpr ReportPageTexts kReportPageEnglish = {
    "en",
    "BMP check report",
    "Files",
    "valid",
    "well-formed, with warnings",
    "not well-formed",
    "lines that could not be read",
    "inputs that could not be read",
    "Findings by code",
    "code",
    "count",
    "every severity",
    "every code",
    "Search",
    "Thumbnail",
    "File",
    "Format",
    "Verdict",
    "Findings",
    "no findings",
    "error",
    "warning",
    "info",
};

}  // namespace pelscan::messages
