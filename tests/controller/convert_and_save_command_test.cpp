// 変換して保存 through the fake view: the form asked for, what is said, and
// that only a proven file is written, never over the opened one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bitmap/decoding/bmp_decoder.hpp"
#include "support/command_answer.hpp"
#include "support/controller_fixture.hpp"
#include "support/report_fixtures.hpp"
#include "texts/messages.hpp"

namespace pelscan {
namespace {

using testing::answer_of;
using testing::Bytes;
using testing::CommandAnswer;
using testing::ControllerTest;
using testing::make_bmp;
using testing::read_bytes;

// Runs convert_and_save against a view whose dialogs are answered from queues, then checks the
// recorded calls, the messages and the bytes on disk. The command asks for the form, then for the
// path, and then says what it did. A test has to push its answers before the call; a dialog that
// finds its queue empty counts as cancelled and ends the command there. This function gives the
// form most of the tests ask for, 8-bit RLE.
FormRequest rle8() {
    FormRequest r;
    r.compression = FormCompression::rle;
    r.bits = 8;
    return r;
}

TEST_F(ControllerTest, ConvertAndSaveWritesTheFormChosen) {
    const Bytes file = make_bmp(testing::clean_8bit());
    const std::string opened = open_bytes(file, "picture.bmp");
    const std::string out = files.file("small.bmp");
    view.form_answers.push_back(rle8());
    view.conversion_path_answers.push_back(out);
    controller.convert_and_save();
    // The whole list is compared, so an extra dialog or a second message fails as well.
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_conversion_form", "ask_conversion_path",
                                                    "show_message"}));
    // The suggestion stays in the opened file's folder but adds "-converted" to the name, so
    // accepting it does not point at the opened file.
    EXPECT_EQ(view.suggested_conversion_path, files.file("picture-converted.bmp"));
    EXPECT_EQ(view.messages(),
              (std::vector<std::string>{
                  "変換して保存しました: 40 バイト (Windows 3.x)・8 ビット・RLE8・86 バイト"}));
    ASSERT_EQ(view.form_verdicts.size(), 1u);
    EXPECT_TRUE(view.form_verdicts[0].lossless());
    // The result is judged by decoding what was written, not by the message. Compression 1 is the
    // header's value for RLE8.
    const DecodedImage back = decode_bmp(read_bytes(out));
    EXPECT_EQ(back.layout.compression, 1u);
    EXPECT_EQ(back.width, 4);
    EXPECT_EQ(read_bytes(opened), file);
}

TEST_F(ControllerTest, ConvertAndSaveOfAWorkingCopyConvertsWhatThePreviewShows) {
    open_bytes(make_bmp(testing::clean_8bit()));
    controller.convert_to_grey();
    view.clear_calls();
    const std::string out = files.file("grey.bmp");
    // A default FormRequest, so the form is whatever its fields start with.
    view.form_answers.push_back({});
    view.conversion_path_answers.push_back(out);
    controller.convert_and_save();
    // The preview's bytes are the grey working copy. The file on disk still has its colours, so
    // comparing with that would be wrong here.
    const DecodedImage grey = decode_bmp(controller.preview().bytes);
    const DecodedImage back = decode_bmp(read_bytes(out));
    ASSERT_TRUE(back.decoded);
    // Colours are compared instead of bytes, because the saved form may lay out the same picture
    // differently.
    for (std::size_t i = 0; i < grey.pixel_count(); ++i) EXPECT_EQ(back.colour(i), grey.colour(i));
}

TEST_F(ControllerTest, ConvertAndSaveRefusesOrSaysWhyAndWritesNothing) {
    controller.convert_and_save();  // no file
    EXPECT_EQ(answer_of(view.calls), CommandAnswer(Refusal::no_file));

    const Bytes file = make_bmp(testing::clean_8bit());
    const std::string opened = open_bytes(file);
    controller.convert_and_save();  // the form dialog cancelled
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_conversion_form"}));

    // The record is emptied before each further step, so that the lists compared below hold one
    // command's calls.
    view.clear_calls();
    view.form_answers.push_back(rle8());  // the Save dialog cancelled
    controller.convert_and_save();
    EXPECT_EQ(view.ops(), (std::vector<std::string>{"ask_conversion_form", "ask_conversion_path"}));

    view.clear_calls();
    view.form_answers.push_back(rle8());
    // The path is known after both dialogs, so this refusal comes later than the cancelled ones
    // above, and the opened file must keep its bytes.
    view.conversion_path_answers.push_back(opened);  // over the opened file
    controller.convert_and_save();
    EXPECT_EQ(view.messages(),
              (std::vector<std::string>{std::string(messages::kRepairOverOpenedFile)}));
    EXPECT_EQ(read_bytes(opened), file);

    view.clear_calls();
    // One bit per pixel can index 2 colours and the picture has 4, so no lossless form exists and
    // the message gives both numbers.
    FormRequest one_bit;
    one_bit.bits = 1;
    view.form_answers.push_back(one_bit);  // 4 colours do not go into 1 bit
    const std::string out = files.file("out.bmp");
    view.conversion_path_answers.push_back(out);
    controller.convert_and_save();
    EXPECT_EQ(view.messages(),
              (std::vector<std::string>{
                  "この形では保存できません: 40 バイト (Windows 3.x)・1 ビット・なし\n"
                  "画像には 4 色あり、2 色までです。"}));
    // The last verdict is the one for this request, whatever the earlier steps left in the list.
    EXPECT_FALSE(view.form_verdicts.back().lossless());
    // The refusal must come before the file is created; an empty file left behind would fail here.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace pelscan
