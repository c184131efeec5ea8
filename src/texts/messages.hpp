/*
 * Holds the wording as compile-time string views and declares four functions for the texts that
 * are put together at run time. Many constants are fragments: their leading spaces, commas and
 * colons are part of the result, and names ending in 1, 2, 3 give the order in which the pieces
 * surround the caller's values. Being inline constexpr, they can be included by several sources
 * without duplicate definitions.
 */
#pragma once

#include <string>
#include <string_view>

namespace pelscan::messages {

// The program's Japanese texts (UTF-8): the window's messages, titles and
// words, the findings' Japanese messages, pelscan-cli's usage and its
// Japanese reports (stats), and the window program's command line.
//
// The other texts the users see live elsewhere:
//   texts/compression_names.hpp  the compression methods in Japanese;
//   texts/cli_usage_texts.hpp    pelscan-cli's usage errors and subcommand help;
//   the English words of the reports next to the code that writes them:
//     reports/finding_catalogue.cpp (the findings), reports/diff_text.hpp,
//     reports/header_fields.cpp, reports/byte_annotations.cpp,
//     bitmap/bmp_rules.cpp and bitmap/decode_outcome_text.cpp;
//   texts/menu_captions.hpp      the menu captions;
//   ui/main_window_layout.hpp    the captions of the main window's controls,
//     which stay as the window was first drawn.
// How numbers, hex, bytes and colours are written is in bitmap/text_format.hpp,
// bitmap/hex_text.hpp, bitmap/byte_glyph.hpp and bitmap/colour_text.hpp.

inline constexpr std::string_view kProgramTitle = "pelscan";

// The window program's command line (pelscan --help, and its usage errors).
inline constexpr std::string_view kWindowUsage =
    "使い方:\n"
    "  pelscan [FILE]              ウィンドウを開く（FILE があれば開いて表示）\n"
    "  pelscan --help | -h         この説明を表示\n"
    "  pelscan --version           版を表示\n"
    "\n"
    "Usage:\n"
    "  pelscan [FILE]              open the window, with FILE opened when given\n"
    "  pelscan --help | -h         print this text\n"
    "  pelscan --version           print the version\n";
// Carries its own line feed, as kWindowUsage does, so another one after it would print an empty
// line.
inline constexpr std::string_view kWindowUsageHint = "See 'pelscan --help'.\n";

// Follows a file name: "photo.bmp" becomes "photo.bmp - pelscan". The program name is written out
// here and in kStructureTitleSuffix, so a change to kProgramTitle reaches neither.
inline constexpr std::string_view kCaptionSuffix = " - pelscan";

inline constexpr std::string_view kNoFile = "ファイルを選択してください。";
// The usage text below limits frequency and rotate to 8-bit pictures, the kind this message asks
// for.
inline constexpr std::string_view kNot256Colours = "256色では、ありません。";
inline constexpr std::string_view kCannotRead = "ファイルを読み込めません。";
inline constexpr std::string_view kCannotWrite = "ファイルに書き込めません。";
inline constexpr std::string_view kCannotGrey = "この画像はモノクロに変換できません。";
// Narrower than kCannotRead, which speaks of the whole file: here it is the pixel data that could
// not be read.
inline constexpr std::string_view kCannotReadPixels = "画素データを読み取れません。";
inline constexpr std::string_view kOutOfMemory = "メモリが足りません。";

// Colour table listing.
inline constexpr std::string_view kTitleMonochrome = "モノクロ";
inline constexpr std::string_view kTitle16Colours = "16色";
// 256 is the number of values an 8-bit index can take, 2^8, as 16 is 2^4 for a 4-bit one.
inline constexpr std::string_view kTitle256Colours = "256色";
// Ends in the half-width ｡, as kUnreadableColourTable does, while the messages above use the
// full-width 。, so a search for one form misses the other.
inline constexpr std::string_view kNoColourTable = "パレットはありません｡";
inline constexpr std::string_view kListingError = "エラー";
inline constexpr std::string_view kUnreadableColourTable = "パレットを読み取れません｡";

// The preview's tooltip while it shows a working copy: the prefix, the copy's
// path, the suffix. The window's title keeps the opened file's name.
inline constexpr std::string_view kPreviewWorkingCopy = "作業コピーを表示しています: ";
// The line feed at the start puts this remark on a line of its own below the copy's path.
inline constexpr std::string_view kPreviewWorkingCopyEnd = "\n(開いたファイルは変わりません)";

// The title of the Save As dialog: the menu entry 名前をつけて保存(&A) without its mnemonic.
inline constexpr std::string_view kSaveAsTitle = "名前をつけて保存";
// The title of 修復して保存's Save dialog, which saves a repaired copy.
inline constexpr std::string_view kRepairSaveTitle = "修復したコピーを保存";
// The file dialogs' filters: BMP pictures first, then every file.
inline constexpr std::string_view kBmpFilter = "BMP 画像 (*.bmp *.dib)";
// A bare * also takes names that have no extension.
inline constexpr std::string_view kAllFilesFilter = "すべてのファイル (*)";
// Check report: one message per finding (see reports/finding_catalogue.hpp).
inline constexpr std::string_view kCheckBadSignature = "ファイルの先頭が \"BM\" ではありません。";
// Concerns a file that ends inside its headers. One with whole headers whose rows run short is the
// case of kCheckPixelsPastEnd.
inline constexpr std::string_view kCheckTruncatedHeaders =
    "ファイルがヘッダーの途中で終わっています。";
// biSize is the first field of the information header and tells which layout follows, such as 40
// for BITMAPINFOHEADER or 124 for V5. A size that fits none leaves the fields after it without a
// known meaning.
inline constexpr std::string_view kCheckUnknownHeaderSize =
    "情報ヘッダーの大きさ (biSize) がどの形式にも当たりません。";
inline constexpr std::string_view kCheckBadPlanes = "biPlanes が 1 ではありません。";
inline constexpr std::string_view kCheckBadBitCount = "1画素のビット数が BMP にない値です。";
// Each value may be valid by itself: 24 bits and BI_RLE8 both exist, but not together. That
// separates this finding from kCheckBadBitCount and kCheckUnknownCompression.
inline constexpr std::string_view kCheckBitCountMismatch =
    "ビット数が圧縮形式に合いません（RLE8 は 8、RLE4 は 4、ビットフィールドは 16 か 32）。";
inline constexpr std::string_view kCheckUnknownCompression =
    "圧縮形式 (biCompression) が不明です。";
// Width and height follow different rules. A negative width is an error, but a negative height
// means rows stored from the top: -480 is a picture of 480 rows, so only 0 is a bad height in
// itself.
inline constexpr std::string_view kCheckBadWidth = "幅が 0 以下です。";
inline constexpr std::string_view kCheckZeroHeight = "高さが 0 です。";
// Run-length data is defined as starting at the bottom row and working upwards, so the format
// allows no negative height with it.
inline constexpr std::string_view kCheckRleTopDown =
    "ランレングス圧縮の画像なのに高さが負（上から下の行順）です。";
// After a 14-byte file header and a 40-byte information header the pixels can start at byte 54 at
// the earliest. Three 4-byte masks behind that header move the limit to 66.
inline constexpr std::string_view kCheckPixelOffsetInHeaders =
    "bfOffBits がヘッダーかビットマスクの中を指しています。";
// Here the start of the pixels is already outside the file. In kCheckPixelsPastEnd the rows cross
// the end: in a 1000-byte file, an offset of 1200 is the first case, and 2000 bytes of rows from
// offset 54 the second.
inline constexpr std::string_view kCheckPixelOffsetPastEnd =
    "bfOffBits がファイルの終わりより後を指しています。";
inline constexpr std::string_view kCheckPixelsPastEnd =
    "画素の行がファイルの終わりを越えています。";
// One of three ways for run-length data to leave the picture. kCheckRleRunIntoPadding covers runs
// that go on into the row's padding columns, and kCheckRleDeltaOutside covers codes that move the
// position without writing.
inline constexpr std::string_view kCheckRleOverrun =
    "ランレングス符号が画像の外に書き込んでいます。";
// The end code is the escape pair 00 01. Data that stops without it may still have set all its
// pixels.
inline constexpr std::string_view kCheckRleMissingEnd =
    "ランレングスデータが終了符号なしで終わっています。";
// The sizes and offsets in a BMP are 32-bit. An uncompressed 24-bit picture of 65536 by 65536
// needs 196608 bytes a row, 12 GiB in all, which no bfSize can express.
inline constexpr std::string_view kCheckDimensionsTooLarge =
    "この幅と高さの画素データはどの BMP ファイルにも収まりません。";
inline constexpr std::string_view kCheckUnusualBitCount =
    "1画素2ビットは Windows CE だけの形式で、多くのプログラムが読めません。";
inline constexpr std::string_view kCheckFileSizeMismatch = "bfSize がファイルの大きさと違います。";
// Zero is allowed for uncompressed BI_RGB pixels, whose size follows from width, height and bit
// count. The length of compressed data cannot be worked out that way.
inline constexpr std::string_view kCheckSizeImageMissing =
    "圧縮された画像なのに biSizeImage が 0 です。";
inline constexpr std::string_view kCheckSizeImageMismatch =
    "biSizeImage が画素データの大きさと合いません。";
// With 4-bit pixels the limit is 2^4 = 16 colours, so a biClrUsed of 17 is too many. The value 0
// is no shortage: by the format it stands for the full table.
inline constexpr std::string_view kCheckClrUsedTooLarge =
    "biClrUsed がビット数で表せる色数を超えています。";
// A full 8-bit table takes 256 entries of 4 bytes, 1024 in all. After 54 bytes of headers it ends
// at 1078, so a bfOffBits of 1000 would cut 78 bytes from it.
inline constexpr std::string_view kCheckColourTableCutShort =
    "カラーテーブルが画素データかファイルの終わりにかかっています。";
// Possible when the table is shorter than the bit count allows: with 10 entries the valid indices
// are 0 to 9, and an 8-bit pixel holding 10 has no colour.
inline constexpr std::string_view kCheckIndexPastTable =
    "カラーテーブルにないパレット番号の画素があります。";
// Rows are padded to a multiple of 4 bytes. An 8-bit picture 5 pixels wide has padding columns 5
// to 7, so a run of 8 starting at column 0 fills them.
inline constexpr std::string_view kCheckRleRunIntoPadding =
    "ランレングス符号が行の最後の画素を越えて、行の詰め物の列まで書いています。";
inline constexpr std::string_view kCheckRleDeltaOutside =
    "ランレングスの移動符号が位置を画像の外 (最上行より上か最終列より右) に動かしています。";
// Padding holds no picture data. A 24-bit row of 3 pixels is 9 bytes plus 3 of padding, so a file
// that ends after the 9 has lost nothing visible; the words in brackets say so.
inline constexpr std::string_view kCheckLastRowPaddingMissing =
    "最後の行の詰め物がありません (画素はすべてファイルにあります)。";
inline constexpr std::string_view kCheckMaskZero = "ビットマスクが 0 です。";
inline constexpr std::string_view kCheckMasksOverlap = "ビットマスクどうしが重なっています。";
// The set bits must form one run: 0x7C00 has five neighbouring bits, while 0x7A00 has a hole among
// them.
inline constexpr std::string_view kCheckMaskNotContiguous =
    "ビットマスクのビットが連続していません。";
// A 16-bit pixel has bits 0 to 15, so a mask of 0x00FF0000 lies outside it, though the same mask
// is ordinary at 32 bits.
inline constexpr std::string_view kCheckMaskExceedsBitCount =
    "ビットマスクが1画素のビット数を超えています。";
// With 5.5.5 masks in a 16-bit pixel, bit 15 belongs to no channel; a pixel of 0x8000 is an
// example.
inline constexpr std::string_view kCheckBitsOutsideMasks =
    "どのマスクにも入らないビットが立っている画素があります。";
inline constexpr std::string_view kCheckProfileOutsideFile =
    "ICC プロファイルがファイルの外を指しています。";
inline constexpr std::string_view kCheckProfileOverlaps =
    "ICC プロファイルがほかのデータと重なっています。";
inline constexpr std::string_view kCheckUnknownColourSpace =
    "色空間の種類 (bV4CSType) が不明です。";
// This field exists in the 124-byte V5 header only.
inline constexpr std::string_view kCheckUnknownRenderingIntent =
    "レンダリングインテント (bV5Intent) が不明です。";
// The resolution fields are signed counts of pixels per metre: 96 DPI is about 3780, from 96 /
// 0.0254.
inline constexpr std::string_view kCheckBadResolution = "解像度が負か、ありえない値です。";
// A gap lies between structures; bytes after the last one are the matter of kCheckTrailingBytes.
inline constexpr std::string_view kCheckGap = "どの構造にも属さないバイトがあります。";
inline constexpr std::string_view kCheckTrailingBytes = "データの後ろに余分なバイトがあります。";
// Pixels that hold colours need no table to be decoded. The format still permits one, as a hint
// for displays with few colours.
inline constexpr std::string_view kCheckColourTableInDirectColour =
    "フルカラー画像にカラーテーブルがあります。";
inline constexpr std::string_view kCheckSingleEntryColourTable =
    "カラーテーブルが1色だけです。画像は1色しか表せません。";
// States a property and not a fault: a negative height is a legal form for uncompressed pixels,
// unlike the case in kCheckRleTopDown.
inline constexpr std::string_view kCheckTopDown = "行が上から下の順に並んでいます。";
inline constexpr std::string_view kCheckOs2Header =
    "OS/2 2.x の情報ヘッダーです。読めないプログラムがあります。";
inline constexpr std::string_view kCheckUnusualMasks =
    "ビットマスクがよく使われる組み合わせではありません。";
// Names both outcomes, as the alpha messages below do, because the same bytes look different in
// programs that use alpha and in those that ignore it.
inline constexpr std::string_view kCheckAlphaChannel =
    "アルファマスクが画素のアルファ（不透明度）を宣言しています。アルファを使うプログラム"
    "（ブラウザー、多くの画像編集ソフト）はアルファの低い画素を透明に、無視するプログラム"
    "（Windows の GDI、多くのビューアー）はすべての画素を不透明に表示します。";
// s2.13 means one sign bit, two integer bits and thirteen fraction bits, so the stored number 8192
// is 1.0 and values run from -4.0 to just under 4.0.
inline constexpr std::string_view kCheckLinearLightPixels =
    "64 ビットの画素です。青・緑・赤・アルファの 16 ビットずつの値（s2.13 固定小数点）で、色は"
    "線形の光の強さです。sRGB の曲線で表示します。Windows は表示しますが、読めないプログラムも"
    "多くあります。";
// A stored 10000 is 10000 / 8192, about 1.22, and is shown as 1.0; a stored -100 is shown as 0.
inline constexpr std::string_view kCheckChannelOutsideRange =
    "64 ビットの画素に 0 未満または 1.0 を超える（白より明るい）値があります。0 から 1.0 に"
    "切り詰めて表示します。";
// For 32-bit BI_RGB pixels the format leaves the fourth byte unused. A value there can be leftover
// data or alpha that was never declared, and the file does not tell which.
inline constexpr std::string_view kCheckUnusedByteSet =
    "アルファマスクがないのに 32 ビット画素の 4 バイト目に値があります。無視するプログラム"
    "（Windows の GDI、多くのビューアー）は不透明に、アルファとみなすプログラムは 4 バイト目が "
    "0 の画素を透明に表示します。";
inline constexpr std::string_view kCheckAlphaAllZero =
    "アルファが宣言されていますが、すべての画素のアルファが 0 です。アルファを使うプログラムでは"
    "全体が透明（見えない）になり、アルファを無視するか全部 0 のアルファをないものとみなす"
    "プログラムでは不透明に表示されます。";
inline constexpr std::string_view kCheckAlphaAllOpaque =
    "アルファが宣言されていますが、すべての画素が完全に不透明です。アルファを使うプログラムでも"
    "無視するプログラムでも同じに表示されます。";
// The header's masks are defined to apply with BI_BITFIELDS, so a mask under BI_RGB is present but
// has no agreed effect.
inline constexpr std::string_view kCheckAlphaMaskUnderRgb =
    "V4/V5 ヘッダーにアルファマスクがありますが、圧縮は BI_RGB です。Windows の GDI や多くの"
    "ビューアーはこれを無視して不透明に、従うプログラム（ブラウザー、クリップボードを読む"
    "プログラム）はアルファどおりに表示します。";
inline constexpr std::string_view kCheckEmbeddedImage =
    "画素データは埋め込まれた JPEG か PNG です。";
// An embedded JPEG or PNG stream states its own width and height, so the file holds two sets of
// dimensions that can disagree.
inline constexpr std::string_view kCheckEmbeddedSizeDiffers =
    "埋め込まれた画像の大きさがヘッダーの幅と高さと違います。";
inline constexpr std::string_view kCheckProfileEmbedded = "ICC プロファイルが埋め込まれています。";
// A linked profile is stored as a file name, not as profile bytes. The two kCheckLinkedName
// messages below concern that name.
inline constexpr std::string_view kCheckProfileLinked =
    "ICC プロファイルとして別のファイルを指しています。";
// End-of-line, end-of-bitmap and delta codes can pass over pixels without writing them; the file
// then gives these no value, and programs may fill them differently.
inline constexpr std::string_view kCheckRleUndefinedPixels =
    "ランレングス符号が一部の画素を定めていません。";
// Marks an incomplete check, as kCheckPixelsNotChecked does: the absence of findings about pixels
// then says nothing about them.
inline constexpr std::string_view kCheckPixelsNotDecoded = "この圧縮形式の画素は調べていません。";
inline constexpr std::string_view kCheckPixelsNotChecked =
    "画像が大きすぎるため画素は調べていません。";
// An ICC profile opens with its own length, a big-endian 32-bit number, whereas BMP fields are
// little-endian. The two sizes are stored independently.
inline constexpr std::string_view kCheckProfileSizeMismatch =
    "bV5ProfileSize が ICC プロファイル自身のヘッダーの大きさと違います。";
inline constexpr std::string_view kCheckProfileUnreadable =
    "埋め込まれた ICC プロファイルをプロファイルとして読めません。";
// A profile for CMYK expects four values a pixel and a grey one expects one, so neither can take
// RGB triples.
inline constexpr std::string_view kCheckProfileColourSpaceMismatch =
    "ICC プロファイルが RGB 用ではありません (RGB の画素に CMYK かグレーのプロファイル)。";
inline constexpr std::string_view kCheckLinkedNameUnterminated =
    "リンクされたプロファイルのファイル名が NUL で終わっていません。";
inline constexpr std::string_view kCheckLinkedNameNotWindows1252 =
    "リンクされたプロファイルのファイル名が Windows-1252 の文字列ではありません。";
// The split between the two literals falls in mid-sentence. Adjacent literals are joined with
// nothing between them, so the space after the 0 has to stay inside the first one.
inline constexpr std::string_view kCheckCalibratedEndpointsZero =
    "キャリブレーション済み RGB の端点がすべて 0 "
    "で、色空間が定まりません。読めないプログラムがあります。";
// The information header starts at file byte 14. A bV5ProfileData of 1000 therefore means file
// byte 1014; a file that counts from its own start is off by these 14 bytes.
inline constexpr std::string_view kCheckProfileOffsetFromFileStart =
    "bV5ProfileData がファイルの先頭から数えられています (情報ヘッダーの先頭から数えます)。";
// The codes differ in length, so after an unreadable one there is no telling where the next
// begins.
inline constexpr std::string_view kCheckHuffmanBadCode =
    "ハフマン符号として読めないビットがあり、画像はそこで終わります。";
inline constexpr std::string_view kCheckHuffmanMissingEnd =
    "ハフマン符号のデータが最後の行より前に終わっています。";
// The runs of a row have to add up to the width: at 100 pixels, a run of 60 followed by one of 50
// goes 10 too far.
inline constexpr std::string_view kCheckHuffmanOverrun =
    "ハフマン符号の連長が行の終わりを越えています。";
// The elements of an array form a chain in which offNext holds the file offset of the next one and
// 0 closes it. This message and the next two tell the ways in which a link can be wrong.
inline constexpr std::string_view kCheckArrayNextOutside =
    "ビットマップ配列の次の要素 (offNext) がファイルの外を指しています。";
// Following such a chain would never end: the element at 200 points to 500, and the one at 500
// points back to 200.
inline constexpr std::string_view kCheckArrayLoop =
    "ビットマップ配列の次の要素 (offNext) が前の要素に戻り、輪になっています。";
inline constexpr std::string_view kCheckArrayNotArrayHeader =
    "ビットマップ配列の次の要素 (offNext) が \"BA\" で始まらないバイトを指しています。";
inline constexpr std::string_view kCheckArrayWithoutBitmap =
    "ビットマップ配列にビットマップがありません。";
inline constexpr std::string_view kCheckArrayTooManyElements =
    "ビットマップ配列の要素が多すぎるため、先は読んでいません。";
inline constexpr std::string_view kCheckBitmapArray =
    "OS/2 のビットマップ配列です。要素ごとのビットマップを調べました。";
inline constexpr std::string_view kCheckArrayElementNotBitmap =
    "ビットマップ配列にアイコンかポインターの要素があります。説明だけで、画像にはしません。";
// The V5 header is V4 plus four 4-byte fields, among them the profile's offset and size: 108 + 16
// = 124. A V4 header has no room for these.
inline constexpr std::string_view kCheckHeaderVersionMismatch =
    "ヘッダーの大きさが示す版にない値があります（108 バイトの V4 ヘッダーにプロファイル）。";

// 修復して保存: the message after the Save dialog.
inline constexpr std::string_view kRepairSaved = "次の箇所を直して保存しました。";
// This text and the next two all report that nothing was saved: nothing needed repair, nothing
// could be repaired, or an error would have remained beside the repairs.
inline constexpr std::string_view kRepairNothing =
    "直す必要のある箇所はありません。保存しませんでした。";
inline constexpr std::string_view kRepairNoneRepairable =
    "直せる箇所はありません。保存しませんでした。";
// Ends in a colon, unlike its two neighbours, because the list of repairable places comes after
// it.
inline constexpr std::string_view kRepairErrorRemains =
    "直せない誤りが残るため、保存しませんでした。直せる箇所:";
inline constexpr std::string_view kRepairNotRepaired = "直せなかった指摘:";
// Opens a bracket that no constant here closes, so the closing one has to be added after the
// offset.
inline constexpr std::string_view kRepairAt = " (位置 ";
inline constexpr std::string_view kRepairAppended = "末尾に追加 ";
inline constexpr std::string_view kRepairBytes = " バイト";
// Starts with a comma, so it continues a phrase: with 12 and 3 put in, the pieces read 末尾に追加 12
// バイト、作った行 3.
inline constexpr std::string_view kRepairInventedRows = "、作った行 ";
inline constexpr std::string_view kRepairOverOpenedFile =
    "開いているファイルには保存できません。別の名前を選んでください。";

// 変換して保存: the dialog, and the message after it.
inline constexpr std::string_view kConvertTitle = "変換して保存";
inline constexpr std::string_view kConvertSaveTitle = "変換した画像を保存";
inline constexpr std::string_view kConvertHeader = "ヘッダー:";
inline constexpr std::string_view kConvertBits = "ビット数:";
inline constexpr std::string_view kConvertCompression = "圧縮:";
inline constexpr std::string_view kConvertTopDown = "上の行から並べる";
inline constexpr std::string_view kConvertCompatible = "互換性重視";
inline constexpr std::string_view kConvertAuto = "自動";
// Follows the order of kCliHeaders (core, os2, info, v4, v5) and not that of size: 64 bytes stand
// before 40. Reading it by position depends on this order.
inline constexpr std::string_view kConvertHeaderNames[] = {
    "12 バイト (OS/2 1.x)", "64 バイト (OS/2 2.x)", "40 バイト (Windows 3.x)", "108 バイト (V4)",
    "124 バイト (V5)"};
// The order matches kCliCompressions: none, rle, huffman, bitfields, alphabitfields. A new method
// needs the same place in both.
inline constexpr std::string_view kConvertCompressionNames[] = {
    "なし", "RLE", "ハフマン 1D (OS/2)", "ビットフィールド", "アルファ付きビットフィールド"};
inline constexpr std::string_view kConvertLossless = "損失なし: ";
// Losing colours is a refusal here, not a warning: the text says that the picture cannot be saved
// in this form.
inline constexpr std::string_view kConvertLossy = "この形では保存できません: ";
inline constexpr std::string_view kConvertNotAForm = "この組み合わせの形はありません。";
// With 300 and 256 put between the three pieces the sentence reads 画像には 300 色あり、256 色までです。 The
// first number is what the picture has, the second what the form holds.
inline constexpr std::string_view kConvertLossColours1 = "画像には ";
inline constexpr std::string_view kConvertLossColours2 = " 色あり、";
inline constexpr std::string_view kConvertLossColours3 = " 色までです。";
inline constexpr std::string_view kConvertLossAlpha1 = "不透明でない画素が ";
inline constexpr std::string_view kConvertLossAlpha2 = " 個あり、この形にはアルファがありません。";
// Begins with the particle の, so a name from kConvertChannelNames has to come first: 赤の値が 40
// 段階あり、そのうち 8 段階はマスクで表せません。
inline constexpr std::string_view kConvertLossLevels1 = "の値が ";
inline constexpr std::string_view kConvertLossLevels2 = " 段階あり、そのうち ";
inline constexpr std::string_view kConvertLossLevels3 = " 段階はマスクで表せません。";
// The side's length comes first and the header's limit second, for instance 70000 and 65535 for
// the 12-byte header, whose width and height are unsigned 16-bit fields.
inline constexpr std::string_view kConvertLossSize1 = "画像の辺が ";
inline constexpr std::string_view kConvertLossSize2 = " 画素あり、このヘッダーでは ";
inline constexpr std::string_view kConvertLossSize3 = " までです。";
// A 16-bit channel has 65536 possible values and an 8-bit one 256, so many linear values share one
// sRGB level and cannot be recovered from it.
inline constexpr std::string_view kConvertLossPrecision1 = "64 ビットの画素の値のうち ";
inline constexpr std::string_view kConvertLossPrecision2 =
    " 個は、8 ビットの sRGB にすると元の値に戻りません。";
// Red first, in the same order as kCliChannelNames; the bytes of a 64-bit pixel run blue, green,
// red, alpha.
inline constexpr std::string_view kConvertChannelNames[] = {"赤", "緑", "青", "アルファ"};
inline constexpr std::string_view kConvertBitsUnit = " ビット";
inline constexpr std::string_view kConvertBytesUnit = " バイト";
inline constexpr std::string_view kConvertSaved = "変換して保存しました: ";
inline constexpr std::string_view kConvertUnreadable = "画像を読めないため、変換できません。";
inline constexpr std::string_view kConvertTooLarge =
    "4 GiB を超えるため、BMP ファイルにできません。保存しませんでした。";
// Puts the blame on the program and not on the user's file: the converted picture did not match
// its source, so it was not saved.
inline constexpr std::string_view kConvertNotProven =
    "変換した画像が元の画像と一致しないため、保存しませんでした（pelscan の誤りです）。";

// ファイルと比較: the words of the report in the listing box.
inline constexpr std::string_view kDiffSame = "同じ";
inline constexpr std::string_view kDiffDifferent = "違いあり";
inline constexpr std::string_view kDiffHeader = "ヘッダー: ";
inline constexpr std::string_view kDiffBytes = " バイト";
inline constexpr std::string_view kDiffField = "項目 ";
// Has a space on both sides, so the field's name and its offset need none: 項目 biWidth 位置 18.
inline constexpr std::string_view kDiffAt = " 位置 ";
inline constexpr std::string_view kDiffRegion = "領域 ";
inline constexpr std::string_view kDiffNone = "なし";
inline constexpr std::string_view kDiffColourTable = "カラーテーブル: ";
inline constexpr std::string_view kDiffEntries = " 色";
inline constexpr std::string_view kDiffColour = "パレット番号 ";
inline constexpr std::string_view kDiffPicture = "画像: ";
// Pieces that open with 、 continue a line already begun and cannot stand first on one; the same
// holds for kDiffBox, kDiffLargest and kDiffFirstAt.
inline constexpr std::string_view kDiffCompared = "、比較した範囲 ";
inline constexpr std::string_view kDiffPixels = "画素: ";
// Stands between a count and its total; with kDiffPixels and kDiffDiffer the line reads 画素: 12 /
// 4096 が異なる.
inline constexpr std::string_view kDiffOf = " / ";
inline constexpr std::string_view kDiffDiffer = " が異なる";
inline constexpr std::string_view kDiffBox = "、範囲 ";
inline constexpr std::string_view kDiffLargest = "、チャンネルの最大差 ";
inline constexpr std::string_view kDiffPixel = "画素 ";
// Takes the place of a colour for a pixel that the file gives no value, as run-length data can
// leave behind.
inline constexpr std::string_view kDiffUndefined = "未定義";
// Encloses, together with kDiffMoreEnd, the number of differing pixels left out of a list, as in
// ほか 5 画素.
inline constexpr std::string_view kDiffMore = "ほか ";
inline constexpr std::string_view kDiffMoreEnd = " 画素";
inline constexpr std::string_view kDiffOtherBytes = "その他のバイト: ";
inline constexpr std::string_view kDiffFirstAt = "、最初は位置 ";

// Preview box, when the picture cannot be decoded.
inline constexpr std::string_view kCannotShowPreview = "表示できません";

// The structure window.
inline constexpr std::string_view kShowDifferences = "差分を表示";
inline constexpr std::string_view kColourManaged = "色管理";
// The 画素 tab's choice of how alpha is drawn over the checkerboard.
inline constexpr std::string_view kAlphaChoice = "アルファ:";
inline constexpr std::string_view kAlphaAsFile = "ファイルどおり";
inline constexpr std::string_view kAlphaIgnore = "無視";
inline constexpr std::string_view kAlphaUse = "使う";
inline constexpr std::string_view kAlphaPremultipliedChoice = "乗算済み";
// Needs the file's name in front, since it starts with a space and a particle: photo.bmp の構造 -
// pelscan.
inline constexpr std::string_view kStructureTitleSuffix = " の構造 - pelscan";
// A large file's structure window while its pixels are counted (the share
// done follows), and in the 検査 tab until the findings of its pixels are known.
inline constexpr std::string_view kCountingPixels = "画素を数えています…";
inline constexpr std::string_view kTabFields = "フィールド";
inline constexpr std::string_view kTabLayout = "配置";
inline constexpr std::string_view kTabPalette = "パレット";
inline constexpr std::string_view kTabPixels = "画素";
inline constexpr std::string_view kColumnName = "名前";
inline constexpr std::string_view kColumnOffset = "オフセット";
inline constexpr std::string_view kColumnSize = "大きさ";
// BMP numbers are stored low byte first, so a width of 256 lies in the file as 00 01 00 00. The
// bytes and the value of a row can therefore look unrelated.
inline constexpr std::string_view kColumnRaw = "バイト列";
inline constexpr std::string_view kColumnValue = "値";
inline constexpr std::string_view kColumnMeaning = "意味";
inline constexpr std::string_view kColumnKind = "種類";
inline constexpr std::string_view kColumnStart = "開始";
inline constexpr std::string_view kColumnEnd = "終了";
// Group and region names spell ヘッダ without the long mark, while the findings write ヘッダー; a search
// for the longer form misses these.
inline constexpr std::string_view kGroupFileHeader = "ファイルヘッダ";
inline constexpr std::string_view kGroupInfoHeader = "情報ヘッダ";
inline constexpr std::string_view kGroupBitMasks = "ビットマスク";
// The structure window's alpha group: where alpha is declared and what the pixels hold.
inline constexpr std::string_view kGroupAlpha = "アルファ";
inline constexpr std::string_view kAlphaDeclared = "宣言";
inline constexpr std::string_view kAlphaValues = "画素の値";
// In premultiplied pixels no colour exceeds its alpha. Red 200 with alpha 128 rules
// premultiplication out; red 100 with alpha 128 agrees with it but does not prove it, since
// ordinary pixels can look the same.
inline constexpr std::string_view kAlphaPremultiplied = "乗算済みとの整合";
inline constexpr std::string_view kAlphaHistogram = "分布 (16 段階)";
inline constexpr std::string_view kAlphaByBitfields = "BI_BITFIELDS のアルファマスク";
inline constexpr std::string_view kAlphaByAlphaBitfields = "BI_ALPHABITFIELDS のアルファマスク";
inline constexpr std::string_view kAlphaByRgbHeader = "BI_RGB での V4/V5 アルファマスク";
// This and kAlphaNoRoom both mean that no alpha is declared. Here the colour masks leave bits
// over, as 5.5.5 does with one of 16; in the other case none remain, as with 5.6.5.
inline constexpr std::string_view kAlphaNotDeclared = "宣言なし（色のマスクが使わないビット）";
inline constexpr std::string_view kAlphaNoRoom = "宣言なし（余るビットなし）";
inline constexpr std::string_view kAlphaValuesNone = "なし";
// Unlike kAlphaValuesNone, this says that alpha values exist and are 0 in all pixels.
inline constexpr std::string_view kAlphaValuesZero = "すべて 0";
inline constexpr std::string_view kAlphaValuesOpaque = "すべて不透明";
inline constexpr std::string_view kAlphaValuesMixed = "混在";
inline constexpr std::string_view kAlphaWithin = "どの色もアルファ以下";
inline constexpr std::string_view kAlphaAbove = "アルファを超える色あり";
inline constexpr std::string_view kGroupColourTable = "カラーテーブル";
inline constexpr std::string_view kGroupColourSpace = "色空間";
inline constexpr std::string_view kGroupIccProfile = "ICC プロファイル";
inline constexpr std::string_view kColourSpaceName = "色空間";
// The endpoints and gammas named below have a meaning for this type; with the others the format
// ignores those header fields.
inline constexpr std::string_view kColourSpaceCalibrated = "キャリブレーション済み RGB";
inline constexpr std::string_view kColourSpaceWindows = "Windows の既定 (sRGB)";
inline constexpr std::string_view kColourSpaceLinked = "リンクされたプロファイル";
inline constexpr std::string_view kColourSpaceEmbedded = "埋め込まれた ICC プロファイル";
inline constexpr std::string_view kColourSpaceUnknown = "不明";
// The header stores X, Y and Z, while the label promises xy: x = X / (X + Y + Z) and y = Y / (X +
// Y + Z). For 0.4124, 0.2126 and 0.0193 that gives about 0.64 and 0.33.
inline constexpr std::string_view kEndpointRed = "赤の端点 (xy)";
inline constexpr std::string_view kEndpointGreen = "緑の端点 (xy)";
inline constexpr std::string_view kEndpointBlue = "青の端点 (xy)";
inline constexpr std::string_view kGammas = "ガンマ (赤 緑 青)";
inline constexpr std::string_view kLinkedFile = "リンク先のファイル";
inline constexpr std::string_view kProfileDescription = "説明";
inline constexpr std::string_view kProfileNotReadable = "(読めません)";
inline constexpr std::string_view kProfileVersion = "版";
inline constexpr std::string_view kProfileDeviceClass = "機器の種類";
inline constexpr std::string_view kProfileColourSpace = "プロファイルの色空間";
// The space a profile converts to and from, XYZ or Lab for ordinary device profiles;
// kProfileColourSpace is the one that has to suit the pixels.
inline constexpr std::string_view kProfileConnectionSpace = "接続色空間";
inline constexpr std::string_view kProfileSize = "プロファイルの大きさ";
inline constexpr std::string_view kProfileTags = "タグ";
// Takes the place of a value when the field's bytes lie beyond the end of the file.
inline constexpr std::string_view kFieldMissing = "(ファイルの外)";
inline constexpr std::string_view kProbeIndex = "番号";
inline constexpr std::string_view kProbeUndefined = "未定義";
inline constexpr std::string_view kProbeOffset = "オフセット";
inline constexpr std::string_view kProbeBit = "ビット";
// The byte map's regions as the structure window names them.
inline constexpr std::string_view kRegionFileHeader = "ファイルヘッダ";
inline constexpr std::string_view kRegionInfoHeader = "情報ヘッダ";
inline constexpr std::string_view kRegionBitMasks = "ビットマスク";
inline constexpr std::string_view kRegionColourTable = "カラーテーブル";
inline constexpr std::string_view kRegionGap = "隙間";
inline constexpr std::string_view kRegionPixels = "画素データ";
inline constexpr std::string_view kRegionProfile = "ICC プロファイル";
inline constexpr std::string_view kRegionArrayHeader = "配列ヘッダ";
inline constexpr std::string_view kRegionTrailing = "末尾の余り";
// For bytes that more than one structure claims, the opposite of kRegionGap, whose bytes belong to
// none.
inline constexpr std::string_view kRegionOverlap = "重なり";
// The 意味 column: the header fields' English meanings in the window's words.
// Constant names (BI_RGB, LCS_sRGB, BITMAPINFOHEADER...) stay as they are.
struct MeaningText {
    // Serves as the key, so it has to keep the exact wording used where the meaning is written.
    // Some rows are prefixes of others, such as "none" and "none given" or "bottom-up" and
    // "bottom-up rows", and a prefix match could pick the wrong one.
    std::string_view english;
    // Where the English stands in brackets, so does this text, as it follows a constant's name.
    std::string_view japanese;
};
// What a 64-bit pixel's channels are (biBitCount's meaning, the stats, the
// structure window); English for pelscan-cli fields and JSON.
inline constexpr std::string_view kLinearChannelsEnglish =
    "B, G, R, A: 16-bit s2.13 each, linear light";
// Paired with kLinearChannelsEnglish in the last row of kMeaningTexts. The row uses the two
// constants themselves, so rewording either one keeps the translation intact.
inline constexpr std::string_view kLinearChannels = "B・G・R・A 各 16 ビット s2.13、線形の光";
inline constexpr MeaningText kMeaningTexts[] = {
    {"Windows bitmap", "Windows ビットマップ"},
    {"OS/2 bitmap array", "OS/2 ビットマップ配列"},
    {"OS/2 colour icon", "OS/2 カラーアイコン"},
    {"OS/2 colour pointer", "OS/2 カラーポインタ"},
    {"OS/2 icon", "OS/2 アイコン"},
    {"OS/2 pointer", "OS/2 ポインタ"},
    {"unknown", "不明"},
    {"top-down rows", "上の行から"},
    {"bottom-up rows", "下の行から"},
    {"bottom-up", "下の行から"},
    {"no bits", "ビットなし"},
    {"pixels per metre", "画素/メートル"},
    {"none", "なし"},
    {"none given", "指定なし"},
    {"error diffusion", "誤差拡散"},
    {"super-circle", "スーパーサークル"},
    {"(saturation)", "(彩度優先)"},
    {"(relative colorimetric)", "(相対的な色域)"},
    {"(perceptual)", "(知覚的)"},
    {"(absolute colorimetric)", "(絶対的な色域)"},
    {kLinearChannelsEnglish, kLinearChannels},
};
// Has no leading space, unlike kConvertBitsUnit, so any space between the number and the unit
// comes from the code that joins them.
inline constexpr std::string_view kMeaningBits = "ビット";
inline constexpr std::string_view kMeaningNotContiguous = "(連続していない)";
inline constexpr std::string_view kMeaningFileOffset = "ファイル内の位置";
// Bytes, after a gap's size in the check lines of the listing box.
inline constexpr std::string_view kBytesUnit = "バイト";
// The バイト tab.
inline constexpr std::string_view kTabBytes = "バイト";
// The structure window's 検査 tab: the check report, one finding a row.
inline constexpr std::string_view kTabCheck = "検査";
inline constexpr std::string_view kColumnSeverity = "重さ";
inline constexpr std::string_view kColumnFinding = "指摘";
inline constexpr std::string_view kColumnCode = "コード";
// The same word as kBytesUnit and kTabBytes but a constant of its own, so renaming the tab changes
// neither the unit nor this label.
inline constexpr std::string_view kByteLabel = "バイト";
inline constexpr std::string_view kBytePixelsMore = "ほか";
// The channel of a 64-bit pixel a byte holds.
inline constexpr std::string_view kByteChannel = "チャンネル";
inline constexpr std::string_view kGoToTitle = "移動";
// Both notations reach the same byte: 54 and 0x36. Digits without the prefix are decimal, so a
// plain 36 is a different place.
inline constexpr std::string_view kGoToPrompt = "オフセット (10 進数、または 0x に続けて 16 進数):";
// The swatches without a palette are ordered by use, as kMostUsedColours explains, so they have a
// rank instead of an index.
inline constexpr std::string_view kSwatchRank = "順位";
inline constexpr std::string_view kSwatchUnused = "未使用";
inline constexpr std::string_view kPixelsUnit = "画素";
inline constexpr std::string_view kMostUsedColours =
    "パレットがないため、最も多く使われている16色を表示しています。";
inline constexpr std::string_view kNoPicture = "画像を復号できません";
// The check report in the listing box.
inline constexpr std::string_view kSeverityError = "エラー";
// The levels run from error through warning to info. With -q warning, files that have errors or
// warnings are listed and those with information alone are not.
inline constexpr std::string_view kSeverityWarning = "警告";
inline constexpr std::string_view kSeverityInfo = "情報";
inline constexpr std::string_view kCheckClean = "問題は見つかりませんでした。";
// The summary line above the findings: "エラー 1 件・警告 0 件・情報 2 件".
inline constexpr std::string_view kSummaryCount = " 件";
// Goes between counts and not after the last, so three counts take two of them.
inline constexpr std::string_view kSummarySeparator = "・";
// Means no finding of any level, which is stricter than having no errors.
inline constexpr std::string_view kCheckCleanEnglish = "no findings";
// The title of the palette export's Save dialog: its menu entry without the mnemonic.
inline constexpr std::string_view kExportPaletteTitle = "パレットの書き出し";
inline constexpr std::string_view kExportFilterGpl = "GIMP パレット (*.gpl)";
// Shares the extension .pal with the RIFF filter below, so a file name alone does not tell the two
// formats apart; the chosen filter is needed as well.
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
    "  pelscan-cli palette FILE --format gpl|jasc|riff|act|csv [-o OUT]\n"
    "                                      カラーテーブルをパレットファイルにして表示または OUT "
    "に保存\n"
    "                                      (riff と act は -o が必要)\n"
    "  pelscan-cli frequency FILE          256色画像のパレット番号ごとの画素数を表示\n"
    "  pelscan-cli grey FILE OUT           パレットをモノクロにした画像を OUT に保存\n"
    "  pelscan-cli rotate FILE ANGLE OUT   256色画像を ANGLE 度回転して OUT に保存\n"
    "  pelscan-cli render FILE OUT [--box WxH] [--index N] [--alpha MODE]\n"
    "                                      画像を RGBA の PNG で OUT に保存（--box: 枠に縮小、\n"
    "                                      --index: OS/2 ビットマップ配列の N 番目の要素、0 "
    "から、\n"
    "                                      --alpha: auto|ignore|use|premultiplied "
    "アルファの扱い）\n"
    "  pelscan-cli render FILE OUT --colour-managed\n"
    "                                      ファイルの色空間から sRGB に変換して保存\n"
    "  pelscan-cli profile FILE OUT        埋め込まれた ICC プロファイルをそのまま OUT に保存\n"
    "  pelscan-cli fields FILE             "
    "ヘッダーの全項目を位置・大きさ・バイト列・値・意味つきで表示\n"
    "  pelscan-cli layout FILE             ファイルのどのバイトが何か（バイトマップ）を表示\n"
    "  pelscan-cli check [-q 重大度] FILE...  ファイルの誤りと注意点を表示（-q "
    "error|warning|info:\n"
    "                                      その重大度以上の指摘があるファイルだけ表示）\n"
    "  pelscan-cli check [-j N] [--files-from LIST [-0]] [-r DIR]... [FILE...]\n"
    "                                      一覧 LIST（- は標準入力）やフォルダー DIR の中の .bmp "
    "を\n"
    "                                      N 個ずつ同時に検査（結果は入力の順）\n"
    "  pelscan-cli check --format text|json|csv|junit|sarif|html [-o OUT] [--summary] ...\n"
    "                                      検査の結果を表・CI の形式・1ファイルの HTML で出力\n"
    "                                      (--summary: 合計も、--lang ja|en: HTML の言語)\n"
    "  pelscan-cli report [--format F] [--thumbnails] [-o OUT] [JSONL...]\n"
    "                                      保存した check --json の行から同じ報告を作る\n"
    "  pelscan-cli stats FILE [--json]     色の使われ方を表示 (パレット番号ごと、または色ごと)\n"
    "  pelscan-cli repair FILE OUT [--dry-run] [--pad]  ヘッダーの数の誤りを直した写しを OUT "
    "に保存\n"
    "                                      (--dry-run: 直す内容の表示だけ、--pad: 足りない画素行を "
    "0 で補う)\n"
    "  pelscan-cli diff A B [--png OUT] [--limit N]  "
    "2つのファイルの違い（項目・カラーテーブル・画素）を表示\n"
    "                                      (--png: 違う画素を赤で示した画像を OUT に保存)\n"
    "  pelscan-cli dump FILE [--offset N] [--length N]  "
    "バイトを16進で、どの構造のどの項目かの注釈つきで表示\n"
    "                                      (N は10進または 0x で始まる16進)\n"
    "  pelscan-cli convert IN OUT [--header H] [--bits N] [--compression C] [--masks M] ...\n"
    "                                      BMP または PNG の IN を指定の形の BMP にして OUT "
    "に保存\n"
    "                                      (色を失う形は断る。--for compatible: "
    "多くの読み手が開ける形)\n"
    "  pelscan-cli --help | -h             この説明を表示\n"
    "  pelscan-cli --version               版を表示\n"
    "--json を付けると header・palette・frequency・fields・layout・check・stats・repair・convert "
    "は1ファイル1行、diff は1組1行、dump は1行ごとに1つの JSON で表示\n"
    "FILE は書き換えません。OUT が既にあれば置き換えます。\n"
    "終了コード: 0 成功、1 処理できない画像やファイル（check: 誤りのあるファイル）、2 "
    "使い方の誤り\n"
    "（diff: 0 同じ、1 違いあり、2 比べられない）\n"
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
    "  pelscan-cli render FILE OUT [--box WxH] [--index N] [--alpha MODE]\n"
    "                                      write the picture as an RGBA PNG to OUT\n"
    "                                      (reduced into the box); of an OS/2 bitmap array,\n"
    "                                      the first bitmap or element N (from 0); alpha\n"
    "                                      taken as MODE: auto, ignore, use, premultiplied\n"
    "  pelscan-cli render FILE OUT --colour-managed\n"
    "                                      the same, converted to sRGB from the file's colour "
    "space\n"
    "  pelscan-cli profile FILE OUT        write the embedded ICC profile to OUT unchanged\n"
    "  pelscan-cli fields FILE             print every header field: offset, size, bytes, value, "
    "meaning\n"
    "  pelscan-cli layout FILE             print the byte map: which bytes hold what\n"
    "  pelscan-cli check [-q LEVEL] FILE...  print what is wrong with each file (-q "
    "error|warning|info:\n"
    "                                      only files with findings of that level or worse)\n"
    "  pelscan-cli check [-j N] [--files-from LIST [-0]] [-r DIR]... [FILE...]\n"
    "                                      check the files named in LIST (- for standard input) "
    "or\n"
    "                                      found under DIR, N at once (reports in input order)\n"
    "  pelscan-cli check --format text|json|csv|junit|sarif|html [-o OUT] [--summary] ...\n"
    "                                      write the check as a table, a CI report or one HTML\n"
    "                                      page (--summary: the totals too, --lang ja|en: the\n"
    "                                      page's language)\n"
    "  pelscan-cli report [--format F] [--thumbnails] [-o OUT] [JSONL...]\n"
    "                                      the same reports from saved check --json lines\n"
    "  pelscan-cli stats FILE [--json]     print how the picture uses its indices or colours\n"
    "  pelscan-cli repair FILE OUT [--dry-run] [--pad]  write FILE with its bookkeeping fields "
    "put\n"
    "                                      right to OUT (--dry-run: only list the changes, --pad:\n"
    "                                      complete cut-off pixel rows with zeros)\n"
    "  pelscan-cli diff A B [--png OUT] [--limit N]  print how two files differ: fields, colour\n"
    "                                      table and pixels (--png: write the differing pixels in "
    "red\n"
    "                                      to OUT)\n"
    "  pelscan-cli dump FILE [--offset N] [--length N]  print the bytes in hex, each row with the\n"
    "                                      regions, fields and pixels it holds (N decimal or 0x "
    "hex)\n"
    "  pelscan-cli convert IN OUT [--header H] [--bits N] [--compression C] [--masks M] ...\n"
    "                                      write IN (BMP or PNG) to OUT as a BMP of the form\n"
    "                                      asked for, proven lossless or not written (--for\n"
    "                                      compatible: the form the most readers open)\n"
    "  pelscan-cli --help | -h             print this text\n"
    "  pelscan-cli --version               print the version\n"
    "With --json, header, palette, frequency, fields, layout, check, stats, repair and convert "
    "print one "
    "line of JSON per file,\n"
    "diff one per pair, dump one per row.\n"
    "FILE is never written. An existing OUT is replaced.\n"
    "Exit status: 0 success, 1 refused or file error (check: a file with an error), 2 usage error\n"
    "(diff: 0 the same, 1 different, 2 trouble)\n";
// A refusal that the window gives by the beep alone.
inline constexpr std::string_view kCliBeep = "この操作はできません。";
// An existing OUT is normally replaced, which would destroy the input if both were one file, while
// the usage text promises that FILE is never written.
inline constexpr std::string_view kCliOutIsInput = "出力先が入力ファイルと同じです。";
// These two formats are binary and do not suit a console. The text formats gpl, jasc and csv can
// be printed without -o.
inline constexpr std::string_view kCliBinaryPaletteNeedsOut =
    "riff と act の形式は -o OUT でファイルに保存してください。";

// pelscan-cli stats: "name TAB value" lines.
inline constexpr std::string_view kStatsKind = "種類";
inline constexpr std::string_view kStatsIndexed = "パレット";
// Pixels hold colours here and no index, so the figures that fit are kStatsDistinct and kStatsTop;
// kStatsCounts and kStatsUnused belong to pictures with a palette.
inline constexpr std::string_view kStatsDirect = "ダイレクトカラー";
inline constexpr std::string_view kStatsBits = "ビット";
// What the pixels' channels are, for forms whose bit count does not say it.
inline constexpr std::string_view kStatsPixelChannels = "画素の値";
inline constexpr std::string_view kStatsPixels = "画素数";
inline constexpr std::string_view kStatsUndefined = "未定義の画素";
// These pixels have an index but the table has no such entry; those under kStatsUndefined have no
// value at all.
inline constexpr std::string_view kStatsOutOfRange = "範囲外の画素";
inline constexpr std::string_view kStatsUnused = "使われていない番号";
inline constexpr std::string_view kStatsNone = "なし";
inline constexpr std::string_view kStatsCounts = "番号ごとの画素数";
inline constexpr std::string_view kStatsDistinct = "色数";
inline constexpr std::string_view kStatsTop = "よく使われている色";
// A heading of four columns parted by tabs. A channel's row has to follow the same order: name,
// smallest, largest, mean.
inline constexpr std::string_view kStatsChannels = "チャンネル\t最小\t最大\t平均";
inline constexpr std::string_view kStatsRed = "赤";
inline constexpr std::string_view kStatsGreen = "緑";
inline constexpr std::string_view kStatsBlue = "青";
inline constexpr std::string_view kStatsAlpha = "アルファ";
// render: a picture that cannot be decoded (the decoder's description follows).
inline constexpr std::string_view kCliCannotRender = "この画像は表示できません。";
// A linked profile does not count as embedded, since the file then holds only its name and there
// are no profile bytes to write out.
inline constexpr std::string_view kCliNoEmbeddedProfile =
    "ファイルの中に ICC プロファイルがありません。";

// A command that reads the opened file again finds it changed since Open.
inline constexpr std::string_view kFileChanged =
    "ファイルが開いた後で変更されています。もう一度開いてください。";

// The folder is placed directly before にPELSCAN.BMP with no separator added, so it appears in the
// sentence just as it was passed.
std::string help_text(std::string_view working_dir);
// Ends with a line break and uses CR LF throughout, in contrast to the LF of the console texts.
std::string about_text();
// The program title and the version of the build, e.g. "pelscan 2.4.0".
std::string version_text();
// The message for a file that could not be read or written: the message, CR LF, the path.
std::string file_message(std::string_view message, std::string_view path);

}  // namespace pelscan::messages
