/*
 * Shows one decoded file's structure in six tabs and keeps the views pointed at the same bytes.
 * show_model fills the tabs from a StructureModel and keeps a copy in model_, from which the
 * signal handlers answer later clicks. Choosing a field, region, finding, swatch or pixel ends in
 * show_bytes, which selects in the hex view; a cursor move there comes back through
 * byte_cursor_moved, which updates the other views with their signals blocked so that the
 * selection does not circle. Pixel counting runs on a worker thread that posts its results to the
 * window's thread, and generation_ tells current posts from stale ones. stop_counting has to run
 * before the model is replaced or the window is destroyed.
 */
#include "ui/structure_window.hpp"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "bitmap/decoding/alpha_picture.hpp"
#include "bitmap/format/bmp_format.hpp"
#include "bitmap/text/hex_text.hpp"
#include "bitmap/text/text_format.hpp"
#include "controller/byte_view_texts.hpp"
#include "controller/structure_counting.hpp"
#include "controller/structure_texts.hpp"
#include "texts/messages.hpp"
#include "ui/alpha_choice.hpp"
#include "ui/byte_map_bar.hpp"
#include "ui/hex_view.hpp"
#include "ui/palette_grid.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/qt_text.hpp"
#include "ui/status_line.hpp"

namespace pelscan::ui {

namespace {

// The column numbers of the field tree, in the order of its header labels; the last enumerator is
// the column count. kOffset and kSize also say where set_span keeps a row's bytes.
enum FieldColumn { kName, kOffset, kSize, kRaw, kValue, kMeaning, kFieldColumns };
enum RegionColumn { kKind, kStart, kEnd, kBytes, kRegionColumns };
// kAt and kMessage have the same numbers, 1 and 2, as kOffset and kSize of the field tree. The
// span helpers below rely on that to serve both trees, so a reordering here must keep at least
// three columns.
enum FindingColumn { kSeverity, kAt, kMessage, kCode, kFindingColumns };

// The sign before the name of a field a finding sits in.
const QString kMarkedPrefix = QStringLiteral("⚠ ");

QString offset_text(std::int64_t offset) {
    return to_qstring(offset_in_both_bases_text(offset));
}

QString qs(std::string_view text) {
    return to_qstring(text);
}

// The bytes a row of フィールド, 配置 or 検査 stands for.
void set_span(QTreeWidgetItem* item, std::int64_t start, std::int64_t length) {
    // Kept under UserRole, apart from the displayed text, so lookups read plain numbers instead of
    // parsing an offset written in two bases.
    item->setData(kOffset, Qt::UserRole, QVariant::fromValue<qint64>(start));
    item->setData(kSize, Qt::UserRole, QVariant::fromValue<qint64>(length));
}

std::int64_t span_start(const QTreeWidgetItem* item) {
    return item->data(kOffset, Qt::UserRole).toLongLong();
}

// A row that was never given a span has no data here, which converts to 0. Callers take a length
// of 0 as "stands for no bytes".
std::int64_t span_length(const QTreeWidgetItem* item) {
    return item->data(kSize, Qt::UserRole).toLongLong();
}

// The span is half open: one that starts at 14 with length 4 holds 14 to 17 and not 18. A null
// item and an empty span hold nothing, so callers may pass currentItem() unchecked.
bool span_holds(const QTreeWidgetItem* item, std::int64_t offset) {
    return item != nullptr && span_length(item) > 0 && offset >= span_start(item) &&
           offset < span_start(item) + span_length(item);
}

// Measures a message at the width of its column, so that it gets the rows
// it needs when wrapped (a tree measures cells as if unbounded).
class ColumnWidthDelegate : public QStyledItemDelegate {
  public:
    // The header is both the source of the column width and the delegate's parent, so the pointer
    // stays good for as long as the delegate lives.
    explicit ColumnWidthDelegate(QHeaderView* header)
        : QStyledItemDelegate(header), header_(header) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The other columns are as wide as their text.
        if (index.column() != kMessage) {
            // Wrapping is switched off for these columns because their width follows this hint: a
            // text measured as wrapped could be given less than its full width.
            QStyleOptionViewItem whole(option);
            whole.features &= ~QStyleOptionViewItem::WrapText;
            return QStyledItemDelegate::sizeHint(whole, index);
        }
        QStyleOptionViewItem measured(option);
        // A little narrower than the column, for the margins painting keeps.
        measured.rect = QRect(0, 0, std::max(1, header_->sectionSize(index.column()) - 8),
                              option.rect.height() + 1);
        // The height for the narrowed width, which the steps below turn into a whole number of
        // lines.
        QSize size = QStyledItemDelegate::sizeHint(measured, index);
        // Whole lines of the height one line takes: a fallback font for the
        // Japanese text lays out taller lines than the measure gives.
        QStyleOptionViewItem one_line(option);
        one_line.features &= ~QStyleOptionViewItem::WrapText;
        // At least 1, since the next line divides by it.
        const int line = std::max(1, QStyledItemDelegate::sizeHint(one_line, index).height());
        // Adding half a line rounds to the nearest count. With a line of 20 and a measured height
        // of 54, (54 + 10) / 20 gives 3 lines, and the row becomes 3 * 20 + 2 = 62 high. A single
        // line gets no extra 2.
        const int lines = std::max(1, (size.height() + line / 2) / line);
        size.setHeight(lines * line + (lines > 1 ? 2 : 0));
        return size;
    }

  private:
    QHeaderView* header_;
};

// A row of a tree as one line of text, its columns separated by tabs.
QString row_line(const QTreeWidgetItem* item) {
    QStringList columns;
    for (int c = 0; c < item->columnCount(); ++c) columns << item->text(c);
    // The warning sign is decoration added by fill_fields; the copied text carries the bare name.
    // Empty columns at the end are dropped as well, so a line does not finish in loose tabs, while
    // empty ones in the middle stay to keep the columns aligned.
    if (!columns.isEmpty() && columns[0].startsWith(kMarkedPrefix)) {
        columns[0].remove(0, kMarkedPrefix.size());
    }
    while (!columns.isEmpty() && columns.back().isEmpty()) columns.pop_back();
    return columns.join(QLatin1Char('\t'));
}

}  // namespace

// Builds the tabs first and links them afterwards, because link_tabs connects widgets of different
// tabs and needs them all to exist. The tabs must be added in the order of the kFieldsTab to
// kCheckTab constants, which the handlers and copy_text compare with the tab index.
StructureWindow::StructureWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("structure_window"));
    setAttribute(Qt::WA_DeleteOnClose, false);  // closing only hides: nothing is lost
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("structure_tabs"));
    tabs_->addTab(build_fields_tab(), qs(messages::kTabFields));
    tabs_->addTab(build_layout_tab(), qs(messages::kTabLayout));
    tabs_->addTab(build_palette_tab(), qs(messages::kTabPalette));
    tabs_->addTab(build_pixels_tab(), qs(messages::kTabPixels));
    tabs_->addTab(build_bytes_tab(), qs(messages::kTabBytes));
    tabs_->addTab(build_check_tab(), qs(messages::kTabCheck));
    link_tabs();
    for (QWidget* view :
         std::initializer_list<QWidget*>{fields_, regions_, findings_, hex_, pixels_, palette_}) {
        // The views would otherwise handle the copy key themselves; eventFilter sees it first and
        // puts copy_text() on the clipboard instead.
        view->installEventFilter(this);
    }
    counting_line_ = new StatusLine;
    counting_line_->setObjectName(QStringLiteral("counting_line"));
    counting_line_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
    layout->addWidget(counting_line_);
    resize(760, 520);
}

QWidget* StructureWindow::build_fields_tab() {
    fields_ = new QTreeWidget;
    fields_->setObjectName(QStringLiteral("field_tree"));
    fields_->setColumnCount(kFieldColumns);
    fields_->setHeaderLabels({qs(messages::kColumnName), qs(messages::kColumnOffset),
                              qs(messages::kColumnSize), qs(messages::kColumnRaw),
                              qs(messages::kColumnValue), qs(messages::kColumnMeaning)});
    fields_->setUniformRowHeights(true);
    fields_->setAlternatingRowColors(true);
    // The place where no value is cut: every column as wide as its widest
    // text, scrolled sideways when the window is narrower.
    fields_->header()->setStretchLastSection(false);
    // The columns are measured again as rows change, so a refill by show_counts also fits new,
    // longer values.
    fields_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    fields_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fields_->setTextElideMode(Qt::ElideNone);
    return fields_;
}

QWidget* StructureWindow::build_layout_tab() {
    auto* page = new QWidget;
    byte_map_ = new ByteMapBar;
    regions_ = new QTableWidget(0, kRegionColumns);
    regions_->setObjectName(QStringLiteral("region_table"));
    regions_->setHorizontalHeaderLabels({qs(messages::kColumnKind), qs(messages::kColumnStart),
                                         qs(messages::kColumnEnd), qs(messages::kColumnSize)});
    regions_->horizontalHeader()->setStretchLastSection(true);
    regions_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    regions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    regions_->verticalHeader()->hide();
    regions_->setTabKeyNavigation(false);  // Ctrl+Tab goes to the next tab, as elsewhere
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(byte_map_);
    layout->addWidget(regions_, 1);
    // The map's region index is also the table row, because fill_regions puts the regions first
    // and in the same order. Selecting the row leads to the region's bytes through
    // currentCellChanged; the field is then chosen with signals blocked, so that it does not
    // narrow that selection.
    connect(byte_map_, &ByteMapBar::region_clicked, this, [this](int region) {
        regions_->selectRow(region);
        select_field_of_region(region);
        if (fields_->currentItem() != nullptr) tabs_->setCurrentIndex(kFieldsTab);
    });
    return page;
}

QWidget* StructureWindow::build_palette_tab() {
    auto* page = new QWidget;
    palette_note_ = new QLabel;
    palette_note_->setWordWrap(true);
    palette_ = new PaletteGrid;
    auto* scroll = new QScrollArea;
    scroll->setWidget(palette_);
    // The grid keeps its own size inside the scroll area instead of being squeezed to the window.
    scroll->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(palette_note_);
    layout->addWidget(scroll, 1);
    // Highlights the pixels of the clicked entry, with -1 for no highlight when there are no
    // swatches. pixels_ is created by a later build method, which works because the lambda reads
    // the member at the click and not here. link_tabs adds a second handler to this signal for the
    // bytes.
    connect(palette_, &PaletteGrid::swatch_clicked, this, [this](int index) {
        pixels_->set_highlight(palette_->swatches().empty() ? -1 : index);
    });
    return page;
}

QWidget* StructureWindow::build_pixels_tab() {
    auto* page = new QWidget;
    pixels_ = new PixelProbeView;
    probe_ = new StatusLine;
    probe_->setObjectName(QStringLiteral("probe_line"));
    differences_ = new QCheckBox(qs(messages::kShowDifferences));
    differences_->setObjectName(QStringLiteral("difference_toggle"));
    // Off until set_difference_mask is given a mask.
    differences_->setEnabled(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pixels_, 1);
    layout->addWidget(probe_);
    layout->addWidget(differences_);
    colour_managed_ = new QCheckBox(qs(messages::kColourManaged));
    colour_managed_->setObjectName(QStringLiteral("colour_managed_toggle"));
    colour_managed_->setEnabled(false);
    layout->addWidget(colour_managed_);
    // Both this box and the alpha choice only change how the picture is drawn, so each builds new
    // rows from model_ and leaves the rest of the window as it is. decoded_rows_ is unaffected:
    // the byte tab goes on naming the pixels as decoded.
    connect(colour_managed_, &QCheckBox::toggled, this,
            [this] { pixels_->replace_rows(shown_picture(model_)); });
    alpha_ = new AlphaChoice;
    layout->addWidget(alpha_);
    connect(alpha_, &AlphaChoice::mode_changed, this,
            [this] { pixels_->replace_rows(shown_picture(model_)); });
    connect(pixels_, &PixelProbeView::probe_changed, probe_, &StatusLine::set_status);
    connect(differences_, &QCheckBox::toggled, pixels_, &PixelProbeView::set_show_differences);
    return page;
}

// A null mask means there is nothing to compare. The box is then unchecked as well as disabled,
// and its toggled signal carries the change to pixels_. The mask is moved away in the last step,
// so the tests on it have to come before.
void StructureWindow::set_difference_mask(std::shared_ptr<const DifferenceMask> mask) {
    differences_->setEnabled(mask != nullptr);
    if (!mask) differences_->setChecked(false);
    pixels_->set_difference_mask(std::move(mask));
}

QWidget* StructureWindow::build_bytes_tab() {
    auto* page = new QWidget;
    bytes_legend_ = new ByteMapBar;
    bytes_legend_->setObjectName(QStringLiteral("bytes_legend"));
    hex_ = new HexView;
    byte_data_ = new StatusLine;
    byte_data_->setObjectName(QStringLiteral("byte_data_line"));
    byte_status_ = new StatusLine;
    byte_status_->setObjectName(QStringLiteral("byte_status_line"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bytes_legend_);
    layout->addWidget(hex_, 1);
    layout->addWidget(byte_data_);
    layout->addWidget(byte_status_);
    // Ctrl+G wherever the focus is on this tab (the tab bar, after Ctrl+Tab).
    auto* go_to = new QAction(page);
    // The shortcut belongs to the page and its children, so it does nothing while another tab is
    // in front.
    go_to->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    go_to->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(go_to);
    connect(go_to, &QAction::triggered, hex_, &HexView::go_to);
    return page;
}

QWidget* StructureWindow::build_check_tab() {
    auto* page = new QWidget;
    check_summary_ = new QLabel;
    check_summary_->setObjectName(QStringLiteral("check_summary"));
    check_summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    findings_ = new QTreeWidget;
    findings_->setObjectName(QStringLiteral("finding_list"));
    findings_->setColumnCount(kFindingColumns);
    findings_->setHeaderLabels({qs(messages::kColumnSeverity), qs(messages::kColumnOffset),
                                qs(messages::kColumnFinding), qs(messages::kColumnCode)});
    findings_->setRootIsDecorated(false);
    // Each message whole: wrapped to its column, the rows laid out again when it changes.
    findings_->setWordWrap(true);
    findings_->setTextElideMode(Qt::ElideNone);
    findings_->setAlternatingRowColors(true);
    QHeaderView* header = findings_->header();
    header->setStretchLastSection(false);
    // The message column takes whatever width the others leave. Its mode is set after the general
    // one, which would overwrite it.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kMessage, QHeaderView::Stretch);
    findings_->setItemDelegate(new ColumnWidthDelegate(header));
    // The row heights depend on how the messages wrap, so a new width of the message column needs
    // a new layout. Changes of the other columns reach this one through its stretching.
    connect(header, &QHeaderView::sectionResized, findings_, [this](int section) {
        if (section == kMessage) findings_->doItemsLayout();
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(check_summary_);
    layout->addWidget(findings_, 1);
    return page;
}

// Connects the views to each other. Most handlers end in show_bytes; those of the hex view go the
// other way, from a byte to the rows and pixels that hold it.
void StructureWindow::link_tabs() {
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == kBytesTab) hex_->setFocus();
    });
    connect(hex_, &HexView::cursor_moved, this,
            [this](qint64 offset) { byte_cursor_moved(offset); });
    connect(hex_, &HexView::byte_activated, this,
            [this](qint64 offset) { byte_activated(offset); });
    // A field selects its bytes; a group row all of its fields' bytes.
    connect(fields_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The item is null when the tree has no current row, as after clear(). A length of 0 marks
        // a group without fields.
        if (item != nullptr && span_length(item) > 0)
            show_bytes(span_start(item), span_length(item));
    });
    connect(findings_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // A finding without a place in the file was given length 0 by fill_findings, so choosing
        // it leaves the byte selection alone.
        if (item != nullptr && span_length(item) > 0)
            show_bytes(span_start(item), span_length(item));
    });
    connect(regions_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when no cell is current. Start and end were stored by fill_regions, with
        // the end exclusive, so their difference is the length.
        const QTableWidgetItem* item = row >= 0 ? regions_->item(row, kStart) : nullptr;
        if (item == nullptr) return;
        const qint64 start = item->data(Qt::UserRole).toLongLong();
        show_bytes(start, regions_->item(row, kEnd)->data(Qt::UserRole).toLongLong() - start);
    });
    connect(bytes_legend_, &ByteMapBar::region_clicked, this, [this](int region) {
        if (region < 0 || static_cast<std::size_t>(region) >= region_list_.size()) return;
        const StructureRegion& r = region_list_[static_cast<std::size_t>(region)];
        show_bytes(r.start, r.end - r.start);
    });
    connect(palette_, &PaletteGrid::swatch_clicked, this, [this](int index) {
        // Swatches that were not read from a colour table have no entry in the file to select.
        if (!model_.swatches_from_table) return;
        // Finds the entry by its field name: swatch 5 looks for "[5]". Fields inside the file
        // header are passed over, and the return leaves both loops at the first match.
        const std::string name = "[" + decimal_text(index) + "]";
        for (const StructureGroup& group : model_.groups) {
            for (const StructureField& f : group.fields) {
                if (f.name == name && f.offset >= bmp::kFileHeaderSize)
                    return show_bytes(f.offset, f.size);
            }
        }
    });
    connect(pixels_, &PixelProbeView::pixel_chosen, this,
            [this](int x, int y) { pixel_chosen(x, y); });
}

// The common way to select bytes. A start outside the file is ignored: with 100 bytes, 99 is the
// last one accepted. The length is handed on as it is.
void StructureWindow::show_bytes(std::int64_t start, std::int64_t length) {
    if (start < 0 || start >= model_.bytes.size()) return;
    hex_->select_range(start, length);
}

// Makes the pixel-to-byte map at first need and keeps it for the model on show. pixel_map_made_ is
// separate from the pointer so that a model without a usable picture is also remembered, as null,
// and not tried again at every cursor move. Whoever replaces the picture must reset both, as
// show_model does.
const PixelByteMap* StructureWindow::pixel_map() {
    if (!pixel_map_made_ && model_.image && model_.image->decoded) {
        pixel_map_ = std::make_unique<PixelByteMap>(*model_.image);
    } else if (!pixel_map_made_ && model_.file_picture) {
        // Plain rows: the map is arithmetic on the headers.
        pixel_map_ = std::make_unique<PixelByteMap>(model_.file_picture->picture());
    }
    pixel_map_made_ = true;
    return pixel_map_.get();
}

// Updates everything that follows the hex cursor: the status line, the rows in the field and
// region tabs, the data line and the marked pixels. The pixel map is asked for only inside a pixel
// region, so walking through the headers does not build it.
void StructureWindow::byte_cursor_moved(std::int64_t offset) {
    byte_status_->set_status(to_qstring(byte_place_text(model_, offset)));
    follow_byte(offset);
    const int region = region_of_byte(model_.regions, offset);
    const bool in_pixels =
        region >= 0 && model_.regions[static_cast<std::size_t>(region)].kind == RegionKind::pixels;
    const PixelByteMap* map = in_pixels ? pixel_map() : nullptr;
    byte_data_->set_status(to_qstring(byte_data_text(model_, map, decoded_rows_.get(), offset)));
    std::vector<QRect> marked;
    for (const PixelRun& run : pixels_of_cursor(map, offset)) {
        // A run lies on one row, so it becomes a rectangle one pixel high: x 3, y 2, count 4 gives
        // QRect(3, 2, 4, 1).
        marked.emplace_back(static_cast<int>(run.x), static_cast<int>(run.y),
                            static_cast<int>(run.count), 1);
    }
    // Also called with an empty list, which takes away the marks of the previous byte.
    pixels_->set_marked(std::move(marked));
}

// Goes from a byte to what it means: the field that holds it if there is one, else the pixels it
// makes. The tab changes only when there is something to show there.
void StructureWindow::byte_activated(std::int64_t offset) {
    if (QTreeWidgetItem* field = field_item(offset)) {
        const QSignalBlocker quiet(fields_);  // the bytes are selected already
        fields_->setCurrentItem(field);
        tabs_->setCurrentIndex(kFieldsTab);
        return;
    }
    // Brings the marked pixels up to date with this byte before they are tested.
    byte_cursor_moved(offset);
    if (!pixels_->marked().empty()) tabs_->setCurrentIndex(kPixelsTab);
}

void StructureWindow::pixel_chosen(int x, int y) {
    // The whole of what made the pixel: its bytes, a run-length code's count and value.
    PixelOrigin origin;
    if (model_.image) {
        // A whole decoded image is traced through its file bytes; a picture drawn from the file is
        // worked out from its layout. With neither, origin stays as constructed.
        origin = pixel_source(*model_.image, model_.bytes.in_memory(), x, y);
    } else if (model_.file_picture) {
        origin = pixel_origin(model_.file_picture->picture(), x, y);
    }
    // A negative offset means that no bytes stand behind the pixel.
    if (origin.offset < 0) return;
    // Must come before the text is extended below: a cursor move makes byte_cursor_moved write the
    // whole status line anew, and bits appended earlier would be lost.
    show_bytes(origin.offset, origin.length);
    if (const std::string bits = pixel_bits_text(origin); !bits.empty()) {
        // The pixel is part of its byte: say which bits, and mark them.
        hex_->set_bit_mark({origin.offset, origin.bit, origin.bits});
        const std::span<const std::uint8_t> read = model_.bytes.read(origin.offset, 1);
        if (read.empty()) return;
        const std::uint8_t byte = read[0];
        byte_status_->set_status(byte_status_->text() + QStringLiteral("  ") +
                                 to_qstring(bits + " (" + byte_bits_text(byte, origin) + ")"));
    }
}

// The picture as the 画素 tab's choices draw it: through the file's colour
// space when 色管理 is on, then with alpha taken as アルファ says.
std::shared_ptr<PictureRows> StructureWindow::shown_picture(const StructureModel& model) const {
    // Takes the model as a parameter because show_model calls it before model_ is replaced, while
    // the toggles pass model_ itself. A file picture is preferred over a decoded image.
    if (model.file_picture) {
        return model.file_picture->drawn_as(alpha_->mode(), colour_managed_->isChecked());
    }
    // The box can stay checked from an earlier file. Without a colour managed image the plain one
    // is used, so such a file still shows its picture.
    const bool managed = colour_managed_->isChecked() && model.colour_managed_image;
    std::shared_ptr<const DecodedImage> image =
        picture_with_alpha(managed ? model.colour_managed_image : model.image,
                           model.bytes.in_memory(), alpha_->mode());
    if (!image) return nullptr;
    return std::make_shared<WholePictureRows>(std::move(image));
}

// Replaces everything the window shows. The old count is stopped first, so that its thread has
// ended and its late posts are void before any view changes. The window should be visible by the
// time control returns to the event loop, since the count is started from there only if it is.
void StructureWindow::show_model(const StructureModel& model) {
    stop_counting();
    setWindowTitle(to_qstring(structure_window_title(model.file_name)));
    fill_fields(model);
    fill_regions(model);
    fill_palette(model);
    colour_managed_->setEnabled(
        model.colour_managed_image != nullptr ||
        (model.file_picture && model.file_picture->colour_managed_available()));
    pixels_->set_rows(shown_picture(model));
    set_difference_mask(nullptr);
    probe_->set_status(QString());
    // From here the handlers answer for the new file. The pixel map below was made from the old
    // picture and is dropped with it.
    model_ = model;
    pixel_map_.reset();
    pixel_map_made_ = false;
    // The pixels the バイト tab names, as decoded (whatever the 画素 tab's choices).
    if (model.file_picture) {
        // Automatic alpha and no colour management, independent of the two choices in the pixel
        // tab.
        decoded_rows_ = model.file_picture->drawn_as(AlphaMode::automatic, false);
    } else if (model.image) {
        decoded_rows_ = std::make_shared<WholePictureRows>(model.image);
    } else {
        decoded_rows_.reset();
    }
    bytes_legend_->set_map(model.regions, model.overlaps, model.file_size);
    hex_->set_data(model.bytes, model.regions, model.overlaps);
    byte_data_->set_status(QString());
    byte_status_->set_status(QString());
    fill_findings(model);
    counting_line_->set_status(qs(messages::kCountingPixels));
    // Hidden when the model needs no count, or when its count has a result already.
    counting_line_->setVisible(model.counting && !model.counting->result());
    // The count starts once the window has been drawn: its reads do not
    // stand in the way of the first paint.
    if (model.counting) {
        // A second show_model or a close before the timer fires advances generation_, and the
        // comparison then drops this start. The lambda holds its own reference to the counting
        // object, so it outlives a replaced model_.
        const int generation = generation_;
        QTimer::singleShot(0, this, [this, generation, counting = model.counting] {
            if (generation == generation_ && isVisible()) start_counting(counting);
        });
    }
}

// Shows a finished result at once, or counts on a new thread. The previous thread must have been
// joined, because assigning to a joinable std::thread ends the program; show_model sees to that
// through stop_counting.
void StructureWindow::start_counting(const std::shared_ptr<StructureCounting>& counting) {
    if (const std::shared_ptr<const StructureModel> done = counting->result()) {
        return show_counts(*done);
    }
    counting_line_->show();
    // Cleared before the thread exists, so the worker cannot read the stop meant for the one
    // before it.
    stop_ = false;
    const int generation = ++generation_;
    // The thread uses this window without owning it. That holds because the destructor and
    // closeEvent join it through stop_counting.
    counter_ = std::thread([this, counting, generation] {
        const std::shared_ptr<const StructureModel> done =
            counting->run([this, generation](double share) {
                // Returning false asks the pass to end; this callback is where a stop reaches the
                // worker.
                if (stop_) return false;
                // Widgets may be touched only on the window's thread, so the worker queues the
                // update. Queuing also keeps it from waiting for that thread, which may itself be
                // waiting in join().
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, share] {
                        if (generation != generation_) return;
                        // The cast drops the fraction: a share of 0.427 shows as 42%.
                        counting_line_->set_status(
                            qs(messages::kCountingPixels) +
                            QStringLiteral(" %1%").arg(static_cast<int>(share * 100)));
                    },
                    Qt::QueuedConnection);
                return true;
            });
        const bool changed = counting->file_changed();
        QMetaObject::invokeMethod(
            this,
            [this, generation, done, changed] {
                // A result queued before a stop can still arrive after it. Its generation is then
                // out of date and it is dropped, so the counts of one file never fill the views of
                // another.
                if (generation != generation_) return;
                if (done) {
                    show_counts(*done);
                } else if (changed) {
                    counting_line_->set_status(qs(messages::kFileChanged));
                }
            },
            Qt::QueuedConnection);
    });
}

// May be called at any time on the window's thread, also with no count running. It blocks until
// the worker next asks its callback and ends. stop_ has to be set before the join, or the wait
// would last for the whole pass.
void StructureWindow::stop_counting() {
    ++generation_;  // whatever the pass still posts is of no window
    stop_ = true;
    if (counter_.joinable()) counter_.join();
}

// Puts the counted model in place of the first one. Only the parts refilled here are renewed; the
// region table, the byte map and the picture stay as show_model set them.
void StructureWindow::show_counts(const StructureModel& counted) {
    // The field in view stays chosen; the bytes stay selected.
    const QTreeWidgetItem* current = fields_->currentItem();
    // Read now because fill_fields deletes the items. The row is found again by its bytes, with
    // the group flag deciding between a group and a first field that starts at the same offset.
    const std::int64_t start = current != nullptr ? span_start(current) : -1;
    const std::int64_t length = current != nullptr ? span_length(current) : 0;
    const bool group = current != nullptr && current->parent() == nullptr;
    {
        // Clearing the tree and choosing the row again would otherwise be taken for a user's
        // choice and change the byte selection.
        const QSignalBlocker quiet(fields_);
        fill_fields(counted);
        QTreeWidgetItem* again = nullptr;
        if (start >= 0) again = group ? group_item(start, start + length) : field_item(start);
        if (again != nullptr) fields_->setCurrentItem(again);
    }
    fill_palette(counted);
    fill_findings(counted);
    // The counted model reads the same file through the same bytes and rows.
    model_ = counted;
    counting_line_->hide();
}

void StructureWindow::fill_fields(const StructureModel& model) {
    // Deletes the old items, so pointers to them must not be kept across a refill.
    fields_->clear();
    for (const StructureGroup& group : model.groups) {
        auto* node = new QTreeWidgetItem(fields_, {to_qstring(group.title)});
        QFont bold = node->font(kName);
        bold.setBold(true);
        node->setFont(kName, bold);
        // A group row stands for the bytes from its first field to the end of its last.
        if (!group.fields.empty()) {
            const StructureField& last = group.fields.back();
            // Relies on the fields being in file order. A first field at 14 and a last one at 50
            // with size 4 give 50 + 4 - 14 = 40 bytes. A group without fields gets no span and so
            // is never matched by its bytes.
            set_span(node, group.fields.front().offset,
                     last.offset + last.size - group.fields.front().offset);
        }
        for (const StructureField& f : group.fields) {
            auto* row = new QTreeWidgetItem(node);
            row->setText(kName, to_qstring(f.name));
            row->setText(kOffset, offset_text(f.offset));
            row->setText(kSize, to_qstring(decimal_text(f.size)));
            row->setText(kRaw, f.missing ? qs(messages::kFieldMissing) : to_qstring(f.raw));
            row->setText(kValue, to_qstring(f.value));
            row->setText(kMeaning, to_qstring(f.meaning));
            set_span(row, f.offset, f.size);
            // Every value whole in its tooltip too, with the findings that sit in the field.
            const QString finding = to_display_text(f.finding);
            // Done before the warning sign is added, so the tooltip of the name has the name
            // without it.
            for (int c = 0; c < kFieldColumns; ++c) {
                row->setToolTip(c, finding.isEmpty() ? row->text(c)
                                                     : row->text(c) + QLatin1Char('\n') + finding);
            }
            if (!f.finding.empty()) {
                // Marked: a warning sign before the name, in red.
                row->setText(kName, kMarkedPrefix + to_qstring(f.name));
                for (int c = 0; c < kFieldColumns; ++c) {
                    row->setForeground(c, QColor(0xB0, 0x20, 0x20));
                }
            }
        }
    }
    fields_->expandAll();
}

void StructureWindow::fill_palette(const StructureModel& model) {
    palette_->set_swatches(model.swatches, model.swatches_from_table);
    // The note is for swatches that come from counting pixels. With a colour table, or with no
    // swatches at all, the text is empty and the label is hidden so that it takes no room.
    palette_note_->setText(model.swatches_from_table || model.swatches.empty()
                               ? QString()
                               : qs(messages::kMostUsedColours));
    palette_note_->setVisible(!palette_note_->text().isEmpty());
}

void StructureWindow::fill_findings(const StructureModel& model) {
    check_summary_->setText(to_qstring(model.check_summary));
    findings_->clear();
    for (const StructureFinding& f : model.findings) {
        auto* row = new QTreeWidgetItem(findings_);
        row->setText(kSeverity, to_qstring(f.severity));
        row->setText(kAt, f.offset >= 0 ? offset_text(f.offset) : QString());
        row->setText(kMessage, to_qstring(f.message));
        row->setText(kCode, to_qstring(f.code));
        row->setToolTip(kMessage, to_qstring(f.message));
        // A negative offset means the finding belongs to no place. The length 0 keeps show_bytes
        // from being called for it.
        set_span(row, f.offset, f.offset >= 0 ? f.length : 0);
    }
}

void StructureWindow::fill_regions(const StructureModel& model) {
    // The clicks on both maps carry an index into this list, so it is renewed together with them.
    region_list_ = model.regions;
    byte_map_->set_map(model.regions, model.overlaps, model.file_size);
    // The rows must exist before items are set in them. Overlaps come after the regions, which
    // keeps a region's index equal to its row.
    regions_->setRowCount(static_cast<int>(model.regions.size() + model.overlaps.size()));
    int row = 0;
    const auto put = [this](int r, int c, const QString& text) {
        regions_->setItem(r, c, new QTableWidgetItem(text));
    };
    // Each row keeps its bytes, so that choosing it selects them in バイト.
    const auto span = [this](int r, std::int64_t start, std::int64_t end) {
        // Writes to items that put() has made, so it has to follow the put() calls of the same
        // row.
        regions_->item(r, kStart)->setData(Qt::UserRole, QVariant::fromValue<qint64>(start));
        regions_->item(r, kEnd)->setData(Qt::UserRole, QVariant::fromValue<qint64>(end));
    };
    for (const StructureRegion& r : model.regions) {
        put(row, kKind, to_qstring(region_kind_text(r.kind)));
        put(row, kStart, offset_text(r.start));
        put(row, kEnd, offset_text(r.end));
        put(row, kBytes, to_qstring(decimal_text(r.end - r.start)));
        span(row, r.start, r.end);
        // A lighter shade of the colour the map uses for this kind, so that row and bar can be
        // matched by eye.
        regions_->item(row, kKind)->setBackground(ByteMapBar::kind_colour(r.kind).lighter(170));
        ++row;
    }
    for (const StructureOverlap& o : model.overlaps) {
        put(row, kKind,
            to_qstring(region_kind_text(o.first)) + QStringLiteral(" + ") +
                to_qstring(region_kind_text(o.second)));
        put(row, kStart, offset_text(o.start));
        put(row, kEnd, offset_text(o.end));
        put(row, kBytes, to_qstring(decimal_text(o.end - o.start)));
        span(row, o.start, o.end);
        for (int c = 0; c < kRegionColumns; ++c) regions_->item(row, c)->setForeground(Qt::red);
        ++row;
    }
    regions_->resizeColumnsToContents();
}

void StructureWindow::select_field_of_region(int region) {
    // A click beside the regions or an index from an older list selects nothing.
    if (region < 0 || static_cast<std::size_t>(region) >= region_list_.size()) return;
    const StructureRegion& r = region_list_[static_cast<std::size_t>(region)];
    // A region that is one group (the information header, the colour table)
    // selects the group; another the first field inside it.
    QTreeWidgetItem* item = group_item(r.start, r.end);
    for (int g = 0; g < fields_->topLevelItemCount() && item == nullptr; ++g) {
        QTreeWidgetItem* group = fields_->topLevelItem(g);
        for (int i = 0; i < group->childCount() && item == nullptr; ++i) {
            // A field counts when it begins inside the region; one that begins earlier and reaches
            // into it does not. The loops stop at the first hit through their item == nullptr
            // conditions.
            const std::int64_t offset = span_start(group->child(i));
            if (offset >= r.start && offset < r.end) item = group->child(i);
        }
    }
    if (item == nullptr) return;
    const QSignalBlocker quiet(fields_);  // バイト keeps the whole region selected
    fields_->setCurrentItem(item);
}

// Looks at the field rows and not at the groups, so a byte between two fields gives null even when
// the span of their group covers it. Of overlapping fields the first in the tree wins.
QTreeWidgetItem* StructureWindow::field_item(std::int64_t offset) const {
    for (int g = 0; g < fields_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = fields_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            if (span_holds(group->child(i), offset)) return group->child(i);
        }
    }
    return nullptr;
}

// Both ends must match exactly: a group of bytes 14 to 53 is found for start 14 and end 54, and
// not for a part of it.
QTreeWidgetItem* StructureWindow::group_item(std::int64_t start, std::int64_t end) const {
    for (int g = 0; g < fields_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = fields_->topLevelItem(g);
        if (span_length(group) > 0 && span_start(group) == start &&
            span_start(group) + span_length(group) == end) {
            return group;
        }
    }
    return nullptr;
}

void StructureWindow::follow_byte(std::int64_t offset) {
    const QTreeWidgetItem* current = fields_->currentItem();
    // A current row that already holds the byte is left alone. A chosen group thus stays chosen
    // while the cursor moves within it.
    if (!span_holds(current, offset)) {
        // The selected bytes as one group, or the field holding the cursor.
        QTreeWidgetItem* item = group_item(hex_->selection_start(), hex_->selection_end());
        if (item == nullptr) item = field_item(offset);
        const QSignalBlocker quiet(fields_);
        fields_->setCurrentItem(item);
        // With no matching row the old highlight goes, so that the tree does not point at bytes
        // the cursor has left.
        if (item == nullptr) fields_->clearSelection();
    }
    const int row = regions_->currentRow();
    const QTableWidgetItem* start = row >= 0 ? regions_->item(row, kStart) : nullptr;
    // Compared with the row's own bytes rather than with its region, so that a chosen overlap row
    // also stays while the cursor is inside it.
    const bool held = start != nullptr && offset >= start->data(Qt::UserRole).toLongLong() &&
                      offset < regions_->item(row, kEnd)->data(Qt::UserRole).toLongLong();
    if (!held) {
        // Without this, making the region's row current would select all of its bytes and undo the
        // cursor's own selection. The blocker silences the table's signals; its selection model
        // still updates the display.
        const QSignalBlocker quiet(regions_);
        const int region = region_of_byte(model_.regions, offset);
        if (region >= 0) {
            regions_->setCurrentCell(region, kKind);
        } else {
            regions_->clearSelection();
        }
    }
}

// What the copy key takes from the tab in front. A group gives its title and then one line for
// each field. The palette tab falls to the default and gives nothing.
QString StructureWindow::copy_text() const {
    switch (tabs_->currentIndex()) {
        case kFieldsTab: {
            const QTreeWidgetItem* item = fields_->currentItem();
            if (item == nullptr) return {};
            if (item->parent() != nullptr) return row_line(item);
            QStringList lines{item->text(kName)};
            for (int i = 0; i < item->childCount(); ++i) lines << row_line(item->child(i));
            return lines.join(QLatin1Char('\n'));
        }
        case kLayoutTab: {
            const int row = regions_->currentRow();
            if (row < 0) return {};
            QStringList columns;
            for (int c = 0; c < kRegionColumns; ++c) columns << regions_->item(row, c)->text();
            return columns.join(QLatin1Char('\t'));
        }
        case kPixelsTab:
            return probe_->text();
        case kBytesTab:
            return hex_->selection_hex();
        case kCheckTab:
            return findings_->currentItem() != nullptr ? row_line(findings_->currentItem())
                                                       : QString();
        default:
            return {};
    }
}

bool StructureWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // An empty text leaves the clipboard as it was. The key is still consumed, so the view's
        // own copying does not step in.
        if (const QString text = copy_text(); !text.isEmpty()) {
            QGuiApplication::clipboard()->setText(text);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

StructureWindow::~StructureWindow() {
    // Destroying a std::thread that is still joinable ends the program, and the worker uses
    // members of this window, so it has to be joined before they go.
    stop_counting();
}

// Stops the worker first, then lets go of the picture, the bytes and the model. The object itself
// lives on, but with an empty model: show_model must fill it again before it has anything to show.
void StructureWindow::closeEvent(QCloseEvent* event) {
    // Closing stops the count; showing the window again starts it again.
    stop_counting();
    counting_line_->hide();
    decoded_rows_.reset();
    pixels_->set_rows(nullptr);
    // Nor the bytes: the controller may let go of them once this window is closed.
    hex_->set_data({}, {}, {});
    model_ = StructureModel{};
    pixel_map_.reset();
    QWidget::closeEvent(event);
    // Some window managers (openbox) give the focus to no window when this one
    // goes: hand it back to the main window once this one is unmapped.
    if (QWidget* owner = parentWidget(); owner != nullptr && event->isAccepted()) {
        // Delayed by one turn of the event loop, and tied to the owner, so that the call is
        // dropped if the owner is destroyed before it runs.
        QTimer::singleShot(0, owner, [owner] { owner->window()->activateWindow(); });
    }
}

void StructureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Reached when the focus is on a widget without the filter, such as the tab bar. Passing the
    // event to eventFilter makes the copy key do the same there as in the views.
    if (event->matches(QKeySequence::Copy)) {
        eventFilter(this, event);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pelscan::ui
