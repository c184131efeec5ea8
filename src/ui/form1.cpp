#include "ui/form1.hpp"

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "controller/messages.hpp"
#include "ui/preview_box.hpp"
#include "ui/preview_decoder.hpp"
#include "ui/qt_text.hpp"
#include "ui/ui_fonts.hpp"
#include "ui/window_icon.hpp"

namespace pelscan::ui {

namespace {

enum class Kind { label, label_autosize, text_box, button };

struct Control {
    std::string_view name;
    Kind kind;
    int x, y, w, h;
    std::string_view caption;
};

// The simple controls, in client pixels. Image1, Text7, Text11, Label9 and
// the lines need more settings and are made on their own.
constexpr std::array<Control, 37> kControls{{
    {"Label8", Kind::label_autosize, 8, 8, 24, 12, "画像"},
    {"Label19", Kind::label_autosize, 125, 5, 48, 12, "回転角度"},
    {"text_ang", Kind::text_box, 176, 3, 65, 18, "0"},
    {"Label7", Kind::label_autosize, 256, 8, 40, 12, "パレット"},
    {"cmd_disp_pal", Kind::button, 288, 208, 49, 17, "表示"},
    {"cmd_hindo", Kind::button, 345, 209, 49, 17, "頻度"},
    {"Label12", Kind::label_autosize, 8, 208, 84, 12, "マジック(bfType)"},
    {"Text10", Kind::text_box, 144, 208, 57, 18, ""},
    {"Label1", Kind::label_autosize, 8, 232, 127, 12, "ファイルの大きさ(bfSize)"},
    {"Text1", Kind::text_box, 144, 232, 57, 18, ""},
    {"Label10", Kind::label, 8, 256, 121, 17, "予約1(bfReserved1)"},
    {"Text8", Kind::text_box, 144, 256, 57, 18, ""},
    {"Label11", Kind::label, 8, 280, 121, 17, "予約2(bfReserved2)"},
    {"Text9", Kind::text_box, 144, 280, 57, 18, ""},
    {"Label2", Kind::label_autosize, 8, 304, 113, 12, "ヘッダの大きさ(bfOffBits)"},
    {"Text2", Kind::text_box, 144, 304, 57, 18, ""},
    {"Text3", Kind::text_box, 144, 328, 57, 18, ""},
    {"Label4", Kind::label_autosize, 208, 232, 97, 17, "画像の幅(biWidth)"},
    {"Text4", Kind::text_box, 304, 232, 57, 18, ""},
    {"Label5", Kind::label_autosize, 208, 256, 73, 17, "高さ(biHeight)"},
    {"Text5", Kind::text_box, 304, 256, 57, 18, ""},
    {"Label3", Kind::label_autosize, 208, 280, 57, 17, "(biPlanes)"},
    {"Text12", Kind::text_box, 304, 280, 57, 18, ""},
    {"Label6", Kind::label_autosize, 208, 304, 89, 17, "色数(biBitCount)"},
    {"Text6", Kind::text_box, 304, 304, 57, 18, ""},
    {"Label14", Kind::label_autosize, 208, 328, 89, 17, "(biCompression)"},
    {"Text13", Kind::text_box, 304, 328, 57, 18, ""},
    {"Label13", Kind::label_autosize, 368, 232, 73, 17, "(biSizeImage)"},
    {"Text14", Kind::text_box, 464, 232, 57, 18, ""},
    {"Label16", Kind::label_autosize, 368, 256, 97, 17, "(biXPelsPerMeter)"},
    {"Text16", Kind::text_box, 464, 256, 57, 18, ""},
    {"Label15", Kind::label_autosize, 368, 280, 97, 17, "(biYPelsPerMeter)"},
    {"Text15", Kind::text_box, 464, 280, 57, 18, ""},
    {"Label17", Kind::label_autosize, 368, 304, 65, 17, "(biClrUsed)"},
    {"Text17", Kind::text_box, 464, 304, 57, 18, ""},
    {"Label18", Kind::label_autosize, 368, 328, 81, 17, "(biClrImportant)"},
    {"Text18", Kind::text_box, 464, 328, 57, 18, ""},
}};

constexpr QColor kDialogGrey{192, 192, 192};
constexpr QRect kLabel9Place{50, 4, 19, 12};
constexpr QRect kImage1Place{8, 24, 240, 180};
constexpr QRect kText7Place{256, 24, 265, 180};
constexpr QRect kText11Place{8, 328, 129, 25};
constexpr std::string_view kText11Caption = "ｲﾝﾌｫﾒｰｼｮﾝﾍｯﾀﾞの大きさ(biSize)\r\n";

QString qs(std::string_view text) { return to_qstring(text); }

QFrame* make_line(QWidget* parent, const char* name, int y, QColor colour) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    line->setGeometry(0, y, Form1::kClientWidth, 1);
    return line;
}

}  // namespace

Form1::Form1(std::unique_ptr<DialogProvider> dialogs, std::string working_dir, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(std::move(dialogs)),
      controller_(*this, std::move(working_dir)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qs(messages::kProgramTitle));
    setWindowIcon(window_icon());
    // A fixed dialog frame: a close button, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(caption_font());
    allow_large_previews();

    build_menus();
    build_controls();
    // The client area keeps its size and the window follows it: no resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1() = default;

void Form1::build_menus() {
    struct Entry {
        const char* name;
        std::string_view caption;
        void (ViewerController::*command)();
    };
    struct Menu {
        const char* name;
        std::string_view caption;
        std::array<Entry, 3> entries;
    };
    const std::array<Menu, 3> menus{{
        {"mnu_file", "ファイル(&F)",
         {{{"mnu_file_open", "開く(&O)", &ViewerController::open_file},
           {"mnu_file_save", "名前をつけて保存(&A)", &ViewerController::save_as},
           {"mnu_file_end", "終了(&X)", &ViewerController::exit_program}}}},
        {"mnu_trn", "変換(&T)",
         {{{"mnu_trn_mono", "モノクロ(&M)", &ViewerController::grey_command},
           {"mnu_trn_rot", "回転(&R)", &ViewerController::rotate_command},
           {nullptr, {}, nullptr}}}},
        {"mnu_help", "ヘルプ(&H)",
         {{{"mnu_help_help", "ヘルプ", &ViewerController::show_help},
           {"mnu_help_about", "pelscanについて", &ViewerController::show_about},
           {nullptr, {}, nullptr}}}},
    }};
    menuBar()->setFont(menu_font());
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(qs(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        menu->setFont(menu_font());
        for (const Entry& e : m.entries) {
            if (e.name == nullptr) continue;
            QAction* action = menu->addAction(qs(e.caption));
            action->setObjectName(QString::fromLatin1(e.name));
            connect(action, &QAction::triggered, this, [this, command = e.command] { run(command); });
        }
    }
}

void Form1::build_controls() {
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Form1Client"));
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    // The light grey of a classic dialog, which the caption box Text11 and
    // the separator lines are drawn for.
    QPalette face = palette();
    face.setColor(QPalette::Window, kDialogGrey);
    face.setColor(QPalette::Button, kDialogGrey);
    setPalette(face);

    // The two-line separator under the menu bar: dark over light.
    make_line(client_, "Line1", 0, QColor(128, 128, 128));
    make_line(client_, "Line2", 1, QColor(224, 224, 224));

    for (const Control& c : kControls) {
        QWidget* widget = nullptr;
        switch (c.kind) {
        case Kind::label:
        case Kind::label_autosize: {
            auto* label = new QLabel(qs(c.caption), client_);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case Kind::text_box: {
            auto* box = new QLineEdit(qs(c.caption), client_);
            if (c.name.starts_with("Text")) field_boxes_.emplace(std::string(c.name), box);
            else text_ang_ = box;
            widget = box;
            break;
        }
        case Kind::button:
            widget = new QPushButton(qs(c.caption), client_);
            break;
        }
        widget->setObjectName(qs(c.name));
        widget->setGeometry(c.x, c.y, c.w, c.h);
        // An autosize label grows when this font needs more room than planned.
        if (c.kind == Kind::label_autosize) {
            widget->resize(std::max(c.w, widget->sizeHint().width()), c.h);
        }
    }

    label9_ = new QLabel(client_);
    label9_->setObjectName(QStringLiteral("Label9"));
    label9_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label9_->setGeometry(kLabel9Place);

    image1_ = new PreviewBox(client_);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setGeometry(kImage1Place);

    text7_ = new QPlainTextEdit(client_);
    text7_->setObjectName(QStringLiteral("Text7"));
    text7_->setGeometry(kText7Place);
    text7_->setFont(listing_font());
    text7_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text7_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // A text box that serves as a caption: no frame, the grey of a dialog.
    auto* text11 = new QPlainTextEdit(to_display_text(kText11Caption), client_);
    text11->setObjectName(QStringLiteral("Text11"));
    text11->setGeometry(kText11Place);
    text11->setFrameShape(QFrame::NoFrame);
    text11->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text11->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text11->document()->setDocumentMargin(0);
    QPalette grey = text11->palette();
    grey.setColor(QPalette::Base, kDialogGrey);
    text11->setPalette(grey);

    connect(image1_, &PreviewBox::clicked, this, [this] { run(&ViewerController::open_file); });
    connect(findChild<QPushButton*>(QStringLiteral("cmd_disp_pal")), &QPushButton::clicked, this,
            [this] { run(&ViewerController::list_colour_table_command); });
    connect(findChild<QPushButton*>(QStringLiteral("cmd_hindo")), &QPushButton::clicked, this,
            [this] { run(&ViewerController::list_index_frequency_command); });
}

void Form1::run(void (ViewerController::*command)()) {
    (controller_.*command)();
    // A caption that arrived within the last frame has not been shown yet.
    if (progress_unpainted_) paint_progress();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) return;
    placed_ = true;
    centre_on_screen();
    // Under X11 the frame's size is known only a little after the window
    // manager has framed the window: place the window again once it is.
    auto* wait = new QTimer(this);
    wait->setInterval(10);
    connect(wait, &QTimer::timeout, this, [this, wait, tries = 0]() mutable {
        const bool framed = windowHandle() != nullptr && !windowHandle()->frameMargins().isNull();
        if (framed) centre_on_screen();
        if (framed || ++tries >= 100) {
            wait->stop();
            wait->deleteLater();
        }
    });
    wait->start();
}

void Form1::centre_on_screen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void Form1::show_message(const std::string& text, bool critical) {
    dialogs_->show_message(this, to_display_text(text), critical);
}

void Form1::beep() { dialogs_->beep(); }

std::string Form1::ask_open_path() { return to_utf8(dialogs_->ask_open_path(this)); }

std::string Form1::ask_save_path() { return to_utf8(dialogs_->ask_save_path(this)); }

void Form1::set_field_text(const std::string& box, const std::string& text) {
    const auto found = field_boxes_.find(box);
    if (found == field_boxes_.end()) return;
    found->second->setText(to_display_text(text));
    found->second->setCursorPosition(0);  // show the start of a long text
}

void Form1::set_listing_text(const std::string& text) {
    text7_->setPlainText(to_display_text(text));
}

void Form1::repaint_listing() { text7_->repaint(); }

void Form1::set_progress_text(const std::string& text) {
    // Captions come once per row; the label changes at most once per frame,
    // and the newest caption waits for the next frame or the command's end.
    progress_text_ = text;
    if (progress_throttle_.repaint_due()) {
        paint_progress();
    } else if (!progress_unpainted_) {
        progress_unpainted_ = true;
        // Commands not started from the window still end with the last caption.
        QTimer::singleShot(0, this, [this] {
            if (progress_unpainted_) paint_progress();
        });
    }
}

void Form1::paint_progress() {
    progress_unpainted_ = false;
    label9_->setText(to_qstring(progress_text_));
    // Like an autosize label: as wide as its caption, never narrower than placed.
    const int width = std::max(kLabel9Place.width(), label9_->sizeHint().width());
    if (width != label9_->width()) label9_->resize(width, kLabel9Place.height());
    label9_->repaint();
}

void Form1::set_caption(const std::string& text) {
    // Qt reads "[*]" in a title as the modified-mark placeholder; "[*][*]" shows "[*]".
    setWindowTitle(to_qstring(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void Form1::set_preview_size(double width, double height) {
    // The box is whole pixels; a picture thinner than a pixel still gets one.
    const auto pixels = [](double value) {
        if (!std::isfinite(value)) return 1;
        return static_cast<int>(std::clamp(std::lround(value), 1L, 16384L));
    };
    image1_->setGeometry(kImage1Place.x(), kImage1Place.y(), pixels(width), pixels(height));
}

void Form1::show_preview(const PreviewPicture& picture) {
    if (picture.empty()) {
        image1_->show_nothing();
        return;
    }
    // Reduced to the box while it is decoded: a large picture never exists whole.
    const QSize box = image1_->contentsRect().size().expandedTo(QSize(1, 1));
    const QImage image = decode_preview(picture.bytes, box);
    if (image.isNull()) {
        image1_->show_text(to_qstring(messages::kCannotShowPreview));
        return;
    }
    image1_->show_picture(image);
}

std::string Form1::angle_text() { return to_utf8(text_ang_->text()); }

void Form1::quit() {
    close();
    QCoreApplication::quit();
}

}  // namespace pelscan::ui
