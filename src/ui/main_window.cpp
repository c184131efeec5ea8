#include "ui/main_window.hpp"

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
#include <string_view>

#include "bitmap/files/byte_source.hpp"
#include "bitmap/files/file_error.hpp"
#include "controller/diff_listing.hpp"
#include "controller/working_copy.hpp"
#include "reports/check_report_text.hpp"
#include "reports/colour_table_listing.hpp"
#include "reports/index_frequency.hpp"
#include "texts/messages.hpp"
#include "ui/field_box.hpp"
#include "ui/file_drop_filter.hpp"
#include "ui/main_window_layout.hpp"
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
constexpr QRect kProgressCaptionPlace = place_of(ControlKind::progress_caption);
constexpr QRect kPreviewPlace = place_of(ControlKind::preview);

QString qs(std::string_view text) {
    return to_qstring(text);
}

bool writes_working_files(Command command) {
    return command == &ViewerController::convert_to_grey || command == &ViewerController::rotate ||
           command == &ViewerController::list_index_frequency;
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

MainWindow::MainWindow(std::unique_ptr<DialogProvider> dialogs, std::string working_dir,
                       QWidget* parent)
    : QMainWindow(parent),
      dialogs_(std::move(dialogs)),
      working_dir_(working_dir),
      controller_(*this, std::move(working_dir)) {
    setObjectName(qs(kMainWindowName));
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

MainWindow::~MainWindow() = default;

void MainWindow::build_menus() {
    menuBar()->setFont(menu_font());
    for (const MenuPlace& place : kMainWindowMenus) {
        QMenu* menu = menuBar()->addMenu(qs(place.caption));
        menu->setObjectName(qs(place.name));
        menu->setFont(menu_font());
        for (const MenuEntryPlace& entry : place.entries) {
            QAction* action = menu->addAction(qs(entry.caption));
            action->setObjectName(qs(entry.name));
            connect(action, &QAction::triggered, this,
                    [this, command = entry.command] { run(command); });
        }
    }
}

void MainWindow::build_controls() {
    client_ = new QWidget(this);
    client_->setObjectName(qs(kClientAreaName));
    client_->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client_);
    // The light grey of a classic dialog, which the caption box and the
    // separator lines are drawn for.
    QPalette face = palette();
    face.setColor(QPalette::Window, kDialogGrey);
    face.setColor(QPalette::Button, kDialogGrey);
    setPalette(face);

    for (const ControlPlace& control : kMainWindowLayout) {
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

QWidget* MainWindow::make_control(const ControlPlace& control) {
    switch (control.kind) {
        case ControlKind::label:
        case ControlKind::autosize_label:
            return make_label(client_, control.caption);
        case ControlKind::progress_caption:
            progress_caption_ = make_label(client_, control.caption);
            return progress_caption_;
        case ControlKind::field_box: {
            auto* box = new FieldBox(client_);
            box->setText(qs(control.caption));
            field_boxes_[static_cast<std::size_t>(control.field)] = box;
            return box;
        }
        case ControlKind::angle_box:
            angle_box_ = new QLineEdit(qs(control.caption), client_);
            return angle_box_;
        case ControlKind::colour_table_button:
            colour_table_button_ = new QPushButton(qs(control.caption), client_);
            return colour_table_button_;
        case ControlKind::frequency_button:
            frequency_button_ = new QPushButton(qs(control.caption), client_);
            return frequency_button_;
        case ControlKind::preview:
            preview_ = new PreviewBox(client_);
            return preview_;
        case ControlKind::listing:
            listing_ = make_listing_box(client_);
            return listing_;
        case ControlKind::caption_box:
            return make_caption_box(client_, control.caption);
        case ControlKind::dark_line:
            return make_line(client_, QColor(128, 128, 128));
        case ControlKind::light_line:
            return make_line(client_, QColor(224, 224, 224));
    }
    return nullptr;
}

void MainWindow::connect_controls() {
    connect(preview_, &PreviewBox::clicked, this, [this] { run(&ViewerController::open_file); });
    connect(colour_table_button_, &QPushButton::clicked, this,
            [this] { run(&ViewerController::list_colour_table); });
    connect(frequency_button_, &QPushButton::clicked, this,
            [this] { run(&ViewerController::list_index_frequency); });
}

void MainWindow::accept_file_drops() {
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

void MainWindow::open_path(const std::string& path) {
    repaint();
    controller_.open_path(path);
    if (progress_unpainted_) paint_progress();
}

void MainWindow::run(Command command) {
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

void MainWindow::showEvent(QShowEvent* event) {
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

void MainWindow::centre_on_screen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::changeEvent(QEvent* event) {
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

void MainWindow::take_focus_back() {
    // When a dialog closes, window managers that keep windows without a
    // task-bar entry out of their focus order (openbox) focus nothing.
    activateWindow();
}

void MainWindow::show_message(const std::string& text, bool critical) {
    dialogs_->show_message(this, to_display_text(text), critical);
    take_focus_back();
}

void MainWindow::beep() {
    dialogs_->beep();
}

std::string MainWindow::ask_open_path() {
    const QString path = dialogs_->ask_open_path(this);
    take_focus_back();
    return to_utf8(path);
}

std::string MainWindow::ask_save_path() {
    const QString path = dialogs_->ask_save_path(this);
    take_focus_back();
    return to_utf8(path);
}

std::optional<FormRequest> MainWindow::ask_conversion_form(const FormEvaluator& evaluate) {
    std::optional<FormRequest> request = dialogs_->ask_conversion_form(this, evaluate);
    take_focus_back();
    return request;
}

std::string MainWindow::ask_conversion_path(const std::string& suggested) {
    const QString path = dialogs_->ask_conversion_path(this, to_qstring(suggested));
    take_focus_back();
    return to_utf8(path);
}

std::string MainWindow::ask_repair_path(const std::string& suggested) {
    const QString path = dialogs_->ask_repair_path(this, to_qstring(suggested));
    take_focus_back();
    return to_utf8(path);
}

void MainWindow::show_structure(const StructureModel& model) {
    if (structure_window_ == nullptr) structure_window_ = new StructureWindow(this);
    structure_window_->show_model(model);
    const bool marked = (diff_image_ != nullptr && diff_image_ == model.image) ||
                        (diff_file_picture_ != nullptr && diff_file_picture_ == model.file_picture);
    if (marked) {
        structure_window_->set_difference_mask(diff_mask_);
    }
    structure_window_->show();
    structure_window_->raise();
    structure_window_->activateWindow();
}

void MainWindow::show_file_diff(const FileDiffResult& result) {
    show_laid_out_listing(diff_listing_text(result, listing_columns()));
    diff_image_ = result.image;
    diff_file_picture_ = result.file_picture;
    diff_mask_ = result.mask;
    if (structure_window_ != nullptr) structure_window_->set_difference_mask(diff_mask_);
}

void MainWindow::refresh_structure(const StructureModel& model) {
    // Open only changes what the window shows: the main window keeps the focus.
    if (structure_window_ != nullptr) structure_window_->show_model(model);
}

bool MainWindow::structure_shown() {
    return structure_window_ != nullptr && structure_window_->isVisible();
}

ViewerView::PaletteExportChoice MainWindow::ask_palette_export_path() {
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

void MainWindow::show_header(const BitmapHeaderInfo& header) {
    for (std::size_t field = 0; field < field_boxes_.size(); ++field) {
        QLineEdit* box = field_boxes_[field];
        if (box == nullptr) continue;
        box->setText(to_display_text(header_field_text(header, field)));
        box->setCursorPosition(0);  // show the start of a long text
    }
}

void MainWindow::show_listing(const std::string& text) {
    listing_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    listing_->setPlainText(to_display_text(text));
}

void MainWindow::clear_listing() {
    show_listing("");
    listing_->repaint();
}

void MainWindow::show_colour_table(const ListedColourTable& table) {
    show_listing(colour_table_listing(table));
}

void MainWindow::show_index_frequency(const IndexCounts& counts) {
    show_listing(format_frequency_listing(counts));
}

int MainWindow::listing_columns() const {
    const qreal text_width =
        listing_->viewport()->width() - 2 * listing_->document()->documentMargin();
    const qreal half = QFontMetricsF(listing_->font()).horizontalAdvance(QLatin1Char('0'));
    return half > 0 ? static_cast<int>(text_width / half) : 16;
}

void MainWindow::show_laid_out_listing(const std::string& text) {
    // The lines are laid out for the box's width; the box must not break them
    // again (it would split a code at its hyphens, an arrow at its dash).
    show_listing(text);
    listing_->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void MainWindow::show_check_report(const CheckReport& report) {
    const int columns = listing_columns();
    show_laid_out_listing(check_summary_text(report.findings, columns) +
                          check_listing_text(report.findings, columns));
}

void MainWindow::set_progress_text(const std::string& text) {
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

void MainWindow::paint_progress() {
    progress_unpainted_ = false;
    progress_caption_->setText(to_qstring(progress_text_));
    // Like an autosize label: as wide as its caption, never narrower than placed.
    const int width =
        std::max(kProgressCaptionPlace.width(), progress_caption_->sizeHint().width());
    if (width != progress_caption_->width())
        progress_caption_->resize(width, kProgressCaptionPlace.height());
    progress_caption_->repaint();
}

void MainWindow::set_caption(const std::string& text) {
    // Qt reads "[*]" in a title as the modified-mark placeholder; "[*][*]" shows "[*]".
    setWindowTitle(to_qstring(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void MainWindow::set_preview_size(double width, double height) {
    // The box is whole pixels; a picture thinner than a pixel still gets one.
    const auto pixels = [](double value) {
        if (!std::isfinite(value)) return 1;
        return static_cast<int>(std::clamp(std::lround(value), 1L, 16384L));
    };
    preview_->setGeometry(kPreviewPlace.x(), kPreviewPlace.y(), pixels(width), pixels(height));
}

void MainWindow::show_preview(const PreviewPicture& picture) {
    // Where a working copy is seen, it says so; the title names the opened file.
    preview_->setToolTip(
        picture.working_file.empty()
            ? QString()
            : to_display_text(std::string(messages::kPreviewWorkingCopy) +
                              working_file_path(working_dir_, picture.working_file) +
                              std::string(messages::kPreviewWorkingCopyEnd)));
    if (picture.empty()) {
        preview_->show_nothing();
        return;
    }
    SpanSource source(picture.bytes);
    draw_preview(source);
}

void MainWindow::show_file_preview(const std::string& path) {
    preview_->setToolTip(QString());
    try {
        FileSource source(path);
        draw_preview(source);
    } catch (const FileError&) {
        // The file went while it was drawn; the next command that reads it says so.
        preview_->show_text(to_qstring(messages::kCannotShowPreview));
    }
}

void MainWindow::draw_preview(ByteSource& source) {
    // Reduced to the box while it is decoded: a large picture never exists whole.
    const QSize box = preview_->contentsRect().size().expandedTo(QSize(1, 1));
    const QImage image = decode_preview(source, box);
    if (image.isNull()) {
        preview_->show_text(to_qstring(messages::kCannotShowPreview));
        return;
    }
    preview_->show_picture(image);
}

std::string MainWindow::angle_text() {
    return to_utf8(angle_box_->text());
}

void MainWindow::quit() {
    close();
    QCoreApplication::quit();
}

}  // namespace pelscan::ui
