#include "ui/form1.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "reports/check_report_text.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/diff_text.hpp"
#include "reports/index_frequency.hpp"
#include "texts/messages.hpp"
#include "ui/file_drop_filter.hpp"
#include "ui/form1_layout.hpp"
#include "ui/preview_box.hpp"
#include "ui/preview_decoder.hpp"
#include "ui/qt_text.hpp"
#include "ui/structure_window.hpp"
#include "ui/ui_fonts.hpp"
#include "ui/window_icon.hpp"
#include "ui/working_folder.hpp"

namespace pelscan::ui {

namespace {

constexpr QColor kDialogGrey{192, 192, 192};
constexpr QRect kLabel9Place = place_of("Label9");
constexpr QRect kImage1Place = place_of("Image1");

QString qs(std::string_view text) {
    return to_qstring(text);
}

bool writes_working_files(void (ViewerController::*command)()) {
    return command == &ViewerController::grey_command ||
           command == &ViewerController::rotate_command ||
           command == &ViewerController::list_index_frequency_command;
}

QLabel* make_label(QWidget* parent, std::string_view caption) {
    auto* label = new QLabel(qs(caption), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPlainTextEdit* make_listing_box(QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setFont(listing_font());
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return box;
}

// A text box that serves as a caption: no frame, the grey of a dialog.
QPlainTextEdit* make_caption_box(QWidget* parent, std::string_view caption) {
    auto* box = new QPlainTextEdit(to_display_text(caption), parent);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->document()->setDocumentMargin(0);
    QPalette grey = box->palette();
    grey.setColor(QPalette::Base, kDialogGrey);
    box->setPalette(grey);
    return box;
}

QFrame* make_line(QWidget* parent, QColor colour) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
    return line;
}

}  // namespace

Form1::Form1(std::unique_ptr<DialogProvider> dialogs, std::string working_dir, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(std::move(dialogs)),
      working_dir_(working_dir),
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
        std::array<Entry, 5> entries;
    };
    const std::array<Menu, 4> menus{{
        {"mnu_file",
         "ファイル(&F)",
         {{{"mnu_file_open", "開く(&O)", &ViewerController::open_file},
           {"mnu_file_save", "名前をつけて保存(&A)", &ViewerController::save_as},
           {"mnu_file_end", "終了(&X)", &ViewerController::exit_program}}}},
        {"mnu_trn",
         "変換(&T)",
         {{{"mnu_trn_mono", "モノクロ(&M)", &ViewerController::grey_command},
           {"mnu_trn_rot", "回転(&R)", &ViewerController::rotate_command},
           {nullptr, {}, nullptr}}}},
        {"mnu_chk",
         messages::kMenuCheck,
         {{{"mnu_chk_check", messages::kMenuCheckFile, &ViewerController::check_file_command},
           {"mnu_chk_struct", messages::kMenuShowStructure,
            &ViewerController::show_structure_command},
           {"mnu_chk_export", messages::kMenuExportPalette,
            &ViewerController::export_palette_command},
           {"mnu_chk_repair", messages::kMenuRepairAndSave,
            &ViewerController::repair_and_save_command},
           {"mnu_chk_diff", messages::kMenuCompareWithFile,
            &ViewerController::compare_with_file_command}}}},
        {"mnu_help",
         "ヘルプ(&H)",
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
            connect(action, &QAction::triggered, this,
                    [this, command = e.command] { run(command); });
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

    for (const ControlPlace& control : kForm1Layout) {
        QWidget* widget = make_control(control);
        widget->setObjectName(qs(control.name));
        widget->setGeometry(control.place);
        // An autosize label grows when this font needs more room than planned.
        if (control.kind == ControlKind::autosize_label) {
            widget->resize(std::max(control.place.width(), widget->sizeHint().width()),
                           control.place.height());
        }
    }
    connect_controls();
    accept_file_drops();
}

QWidget* Form1::make_control(const ControlPlace& control) {
    switch (control.kind) {
        case ControlKind::label:
        case ControlKind::autosize_label:
            return make_label(client_, control.caption);
        case ControlKind::progress_label:
            label9_ = make_label(client_, control.caption);
            return label9_;
        case ControlKind::text_box: {
            auto* box = new QLineEdit(qs(control.caption), client_);
            if (control.name == "text_ang") {
                text_ang_ = box;
            } else {
                field_boxes_.emplace(std::string(control.name), box);
            }
            return box;
        }
        case ControlKind::button:
            return new QPushButton(qs(control.caption), client_);
        case ControlKind::preview:
            image1_ = new PreviewBox(client_);
            return image1_;
        case ControlKind::listing:
            text7_ = make_listing_box(client_);
            return text7_;
        case ControlKind::caption_box:
            return make_caption_box(client_, control.caption);
        case ControlKind::dark_line:
            return make_line(client_, QColor(128, 128, 128));
        case ControlKind::light_line:
            return make_line(client_, QColor(224, 224, 224));
    }
    return nullptr;
}

void Form1::connect_controls() {
    connect(image1_, &PreviewBox::clicked, this, [this] { run(&ViewerController::open_file); });
    connect(findChild<QPushButton*>(QStringLiteral("cmd_disp_pal")), &QPushButton::clicked, this,
            [this] { run(&ViewerController::list_colour_table_command); });
    connect(findChild<QPushButton*>(QStringLiteral("cmd_hindo")), &QPushButton::clicked, this,
            [this] { run(&ViewerController::list_index_frequency_command); });
}

void Form1::accept_file_drops() {
    auto* filter =
        new FileDropFilter([this](const QString& file) { open_path(file.toStdString()); }, this);
    setAcceptDrops(true);
    installEventFilter(filter);
    // The text boxes take drops themselves (the scrolling ones through their
    // viewport): a file dropped on one opens too.
    for (QWidget* widget : findChildren<QWidget*>()) {
        if (widget->acceptDrops()) widget->installEventFilter(filter);
    }
}

void Form1::open_path(const std::string& path) {
    repaint();
    controller_.open_path(path);
    if (progress_unpainted_) paint_progress();
}

void Form1::run(void (ViewerController::*command)()) {
    // The menu that started the command has closed, but what it covered (and
    // a button just released) is drawn again only by the event loop, which
    // waits for the command: a piece of the menu would stay on screen
    // meanwhile. Draw the window as it now is first.
    repaint();
    // A folder that cannot be made is reported by the command, which cannot write there.
    if (writes_working_files(command)) make_folder(working_dir_);
    (controller_.*command)();
    // A caption that arrived within the last frame has not been shown yet.
    if (progress_unpainted_) paint_progress();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) return;
    placed_ = true;
    centre_on_screen();
    // Some window managers (openbox) give no focus to a new window that asks
    // for no task-bar entry unless the window asks for it.
    activateWindow();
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

void Form1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The window has no minimise button and no task-bar entry: a window
    // manager that minimises it anyway would leave the user no way back.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        QTimer::singleShot(0, this, [this] {
            showNormal();
            activateWindow();
        });
    }
}

void Form1::take_focus_back() {
    // When a dialog closes, window managers that keep windows without a
    // task-bar entry out of their focus order (openbox) focus nothing.
    activateWindow();
}

void Form1::show_message(const std::string& text, bool critical) {
    dialogs_->show_message(this, to_display_text(text), critical);
    take_focus_back();
}

void Form1::beep() {
    dialogs_->beep();
}

std::string Form1::ask_open_path() {
    const QString path = dialogs_->ask_open_path(this);
    take_focus_back();
    return to_utf8(path);
}

std::string Form1::ask_save_path() {
    const QString path = dialogs_->ask_save_path(this);
    take_focus_back();
    return to_utf8(path);
}

void Form1::show_structure(const StructureModel& model) {
    if (structure_window_ == nullptr) structure_window_ = new StructureWindow(this);
    structure_window_->show_model(model);
    if (diff_image_ != nullptr && diff_image_ == model.image) {
        structure_window_->set_difference_mask(diff_mask_);
    }
    structure_window_->show();
    structure_window_->raise();
    structure_window_->activateWindow();
}

void Form1::show_file_diff(const FileDiffResult& result) {
    const auto name = [](const std::string& path) {
        return std::filesystem::path(path).filename().string();
    };
    show_listing(
        diff_text(result.diff, name(result.a_path), name(result.b_path), japanese_diff_words()));
    diff_image_ = result.image;
    diff_mask_ = result.mask;
    if (structure_window_ != nullptr) structure_window_->set_difference_mask(diff_mask_);
}

void Form1::refresh_structure(const StructureModel& model) {
    // Open only changes what the window shows: the main window keeps the focus.
    if (structure_window_ != nullptr) structure_window_->show_model(model);
}

bool Form1::structure_shown() {
    return structure_window_ != nullptr && structure_window_->isVisible();
}

ViewerView::PaletteExportChoice Form1::ask_palette_export_path() {
    // One filter per format; the chosen filter names the format.
    struct Filter {
        std::string_view text;
        PaletteFormat format;
    };
    static constexpr std::array<Filter, 5> kFilters{{
        {messages::kExportFilterGpl, PaletteFormat::gpl},
        {messages::kExportFilterJasc, PaletteFormat::jasc},
        {messages::kExportFilterRiff, PaletteFormat::riff},
        {messages::kExportFilterAct, PaletteFormat::act},
        {messages::kExportFilterCsv, PaletteFormat::csv},
    }};
    QStringList filters;
    for (const Filter& f : kFilters) filters << to_qstring(f.text);
    int chosen = 0;
    const QString path = dialogs_->ask_export_path(this, filters, chosen);
    take_focus_back();
    PaletteExportChoice choice;
    choice.path = to_utf8(path);
    if (chosen >= 0 && chosen < static_cast<int>(kFilters.size())) {
        choice.format = kFilters[static_cast<std::size_t>(chosen)].format;
    }
    return choice;
}

void Form1::show_header(const BitmapHeaderInfo& header) {
    for (const FieldBox& place : kFieldBoxes) {
        const auto found = field_boxes_.find(place.box);
        if (found == field_boxes_.end()) continue;
        const auto index = static_cast<std::size_t>(place.field);
        found->second->setText(to_display_text(header_field_text(header, index)));
        found->second->setCursorPosition(0);  // show the start of a long text
    }
}

void Form1::show_listing(const std::string& text) {
    text7_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text7_->setPlainText(to_display_text(text));
}

void Form1::clear_listing() {
    show_listing("");
    text7_->repaint();
}

void Form1::show_colour_table(const ListedColourTable& table) {
    show_listing(colour_table_listing(table));
}

void Form1::show_index_frequency(const IndexCounts& counts) {
    show_listing(format_frequency_listing(counts));
}

void Form1::show_check_report(const CheckReport& report) {
    // The lines are laid out for the box's width; the box must not break them
    // again (it would split a code at its hyphens).
    const qreal text_width = text7_->viewport()->width() - 2 * text7_->document()->documentMargin();
    const qreal half = QFontMetricsF(text7_->font()).horizontalAdvance(QLatin1Char('0'));
    const int columns = half > 0 ? static_cast<int>(text_width / half) : 16;
    show_listing(check_listing_text(report.findings, columns));
    text7_->setLineWrapMode(QPlainTextEdit::NoWrap);
}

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

std::string Form1::angle_text() {
    return to_utf8(text_ang_->text());
}

void Form1::quit() {
    close();
    QCoreApplication::quit();
}

}  // namespace pelscan::ui
