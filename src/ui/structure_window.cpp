#include "ui/structure_window.hpp"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "bitmap/bmp_format.hpp"
#include "bitmap/hex_text.hpp"
#include "bitmap/text_format.hpp"
#include "controller/byte_view_texts.hpp"
#include "controller/structure_texts.hpp"
#include "texts/messages.hpp"
#include "ui/byte_map_bar.hpp"
#include "ui/hex_view.hpp"
#include "ui/palette_grid.hpp"
#include "ui/pixel_probe_view.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

enum FieldColumn { kName, kOffset, kSize, kRaw, kValue, kMeaning, kFieldColumns };
enum RegionColumn { kKind, kStart, kEnd, kBytes, kRegionColumns };

QString offset_text(std::int64_t offset) {
    return to_qstring(offset_in_both_bases_text(offset));
}

QString qs(std::string_view text) {
    return to_qstring(text);
}

}  // namespace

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
    link_tabs();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tabs_);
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
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(byte_map_);
    layout->addWidget(regions_, 1);
    connect(byte_map_, &ByteMapBar::region_clicked, this, [this](int region) {
        regions_->selectRow(region);
        select_field_of_region(region);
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
    scroll->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(palette_note_);
    layout->addWidget(scroll, 1);
    connect(palette_, &PaletteGrid::swatch_clicked, this, [this](int index) {
        pixels_->set_highlight(palette_->swatches().empty() ? -1 : index);
    });
    return page;
}

QWidget* StructureWindow::build_pixels_tab() {
    auto* page = new QWidget;
    pixels_ = new PixelProbeView;
    probe_ = new QLabel;
    probe_->setObjectName(QStringLiteral("probe_line"));
    probe_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    differences_ = new QCheckBox(qs(messages::kShowDifferences));
    differences_->setObjectName(QStringLiteral("difference_toggle"));
    differences_->setEnabled(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pixels_, 1);
    layout->addWidget(probe_);
    layout->addWidget(differences_);
    connect(pixels_, &PixelProbeView::probe_changed, probe_, &QLabel::setText);
    connect(differences_, &QCheckBox::toggled, pixels_, &PixelProbeView::set_show_differences);
    return page;
}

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
    byte_data_ = new QLabel;
    byte_data_->setObjectName(QStringLiteral("byte_data_line"));
    byte_data_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    byte_status_ = new QLabel;
    byte_status_->setObjectName(QStringLiteral("byte_status_line"));
    byte_status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(bytes_legend_);
    layout->addWidget(hex_, 1);
    layout->addWidget(byte_data_);
    layout->addWidget(byte_status_);
    // Ctrl+G wherever the focus is on this tab (the tab bar, after Ctrl+Tab).
    auto* go_to = new QAction(page);
    go_to->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    go_to->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(go_to);
    connect(go_to, &QAction::triggered, hex_, &HexView::go_to);
    return page;
}

void StructureWindow::link_tabs() {
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == kBytesTab) hex_->setFocus();
    });
    connect(hex_, &HexView::cursor_moved, this,
            [this](qint64 offset) { byte_cursor_moved(offset); });
    connect(hex_, &HexView::byte_activated, this,
            [this](qint64 offset) { byte_activated(offset); });
    connect(fields_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item == nullptr || item->parent() == nullptr) return;
        show_bytes(item->data(kOffset, Qt::UserRole).toLongLong(),
                   item->data(kSize, Qt::UserRole).toLongLong());
    });
    connect(regions_, &QTableWidget::currentCellChanged, this, [this](int row) {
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
        if (!model_.swatches_from_table) return;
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

void StructureWindow::show_bytes(std::int64_t start, std::int64_t length) {
    if (start < 0 || start >= static_cast<std::int64_t>(model_.bytes.size())) return;
    hex_->select_range(start, length);
}

const PixelByteMap* StructureWindow::pixel_map() {
    if (!pixel_map_made_ && model_.image && model_.image->decoded) {
        pixel_map_ = std::make_unique<PixelByteMap>(*model_.image);
    }
    pixel_map_made_ = true;
    return pixel_map_.get();
}

void StructureWindow::byte_cursor_moved(std::int64_t offset) {
    byte_status_->setText(to_qstring(byte_place_text(model_, offset)));
    const int region = region_of_byte(model_.regions, offset);
    const bool in_pixels =
        region >= 0 && model_.regions[static_cast<std::size_t>(region)].kind == RegionKind::pixels;
    const PixelByteMap* map = in_pixels ? pixel_map() : nullptr;
    byte_data_->setText(to_qstring(byte_data_text(model_, map, offset)));
    std::vector<QRect> marked;
    for (const PixelRun& run : pixels_of_cursor(map, offset)) {
        marked.emplace_back(static_cast<int>(run.x), static_cast<int>(run.y),
                            static_cast<int>(run.count), 1);
    }
    pixels_->set_marked(std::move(marked));
}

void StructureWindow::byte_activated(std::int64_t offset) {
    for (int g = 0; g < fields_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = fields_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* field = group->child(i);
            const qint64 start = field->data(kOffset, Qt::UserRole).toLongLong();
            if (offset >= start && offset < start + field->data(kSize, Qt::UserRole).toLongLong()) {
                const QSignalBlocker quiet(fields_);  // the bytes are selected already
                fields_->setCurrentItem(field);
                tabs_->setCurrentIndex(kFieldsTab);
                return;
            }
        }
    }
    byte_cursor_moved(offset);
    if (!pixels_->marked().empty()) tabs_->setCurrentIndex(kPixelsTab);
}

void StructureWindow::pixel_chosen(int x, int y) {
    if (!model_.image) return;
    const PixelOrigin origin = pixel_origin(*model_.image, x, y);
    if (origin.offset < 0) return;
    show_bytes(origin.offset, 1);
    if (origin.bits > 0 && origin.bits < 8) {
        // The pixel is part of its byte: say which bits.
        byte_status_->setText(byte_status_->text() + QStringLiteral("  ") +
                              qs(messages::kProbeBit) +
                              to_qstring(" " + decimal_text(origin.bit) + "-" +
                                         decimal_text(origin.bit + origin.bits - 1)));
    }
}

void StructureWindow::show_model(const StructureModel& model) {
    setWindowTitle(to_qstring(structure_window_title(model.file_name)));
    fill_fields(model);
    fill_regions(model);
    palette_->set_swatches(model.swatches, model.swatches_from_table);
    palette_note_->setText(model.swatches_from_table || model.swatches.empty()
                               ? QString()
                               : qs(messages::kMostUsedColours));
    palette_note_->setVisible(!palette_note_->text().isEmpty());
    pixels_->set_image(model.image);
    set_difference_mask(nullptr);
    probe_->clear();
    model_ = model;
    pixel_map_.reset();
    pixel_map_made_ = false;
    bytes_legend_->set_map(model.regions, model.overlaps, model.file_size);
    hex_->set_data(model.bytes, model.regions, model.overlaps);
    byte_data_->clear();
    byte_status_->clear();
}

void StructureWindow::fill_fields(const StructureModel& model) {
    fields_->clear();
    for (const StructureGroup& group : model.groups) {
        auto* node = new QTreeWidgetItem(fields_, {to_qstring(group.title)});
        QFont bold = node->font(kName);
        bold.setBold(true);
        node->setFont(kName, bold);
        for (const StructureField& f : group.fields) {
            auto* row = new QTreeWidgetItem(node);
            row->setText(kName, to_qstring(f.name));
            row->setText(kOffset, offset_text(f.offset));
            row->setText(kSize, to_qstring(decimal_text(f.size)));
            row->setText(kRaw, f.missing ? qs(messages::kFieldMissing) : to_qstring(f.raw));
            row->setText(kValue, to_qstring(f.value));
            row->setText(kMeaning, to_qstring(f.meaning));
            row->setData(kOffset, Qt::UserRole, QVariant::fromValue<qint64>(f.offset));
            row->setData(kSize, Qt::UserRole, QVariant::fromValue<qint64>(f.size));
            if (!f.finding.empty()) {
                // Marked: a warning sign before the name, the finding as a tooltip.
                row->setText(kName, QStringLiteral("⚠ ") + to_qstring(f.name));
                for (int c = 0; c < kFieldColumns; ++c) {
                    row->setToolTip(c, to_display_text(f.finding));
                    row->setForeground(c, QColor(0xB0, 0x20, 0x20));
                }
            }
        }
    }
    fields_->expandAll();
    for (int c = 0; c < kFieldColumns; ++c) fields_->resizeColumnToContents(c);
}

void StructureWindow::fill_regions(const StructureModel& model) {
    region_list_ = model.regions;
    byte_map_->set_map(model.regions, model.overlaps, model.file_size);
    regions_->setRowCount(static_cast<int>(model.regions.size() + model.overlaps.size()));
    int row = 0;
    const auto put = [this](int r, int c, const QString& text) {
        regions_->setItem(r, c, new QTableWidgetItem(text));
    };
    // Each row keeps its bytes, so that choosing it selects them in バイト.
    const auto span = [this](int r, std::int64_t start, std::int64_t end) {
        regions_->item(r, kStart)->setData(Qt::UserRole, QVariant::fromValue<qint64>(start));
        regions_->item(r, kEnd)->setData(Qt::UserRole, QVariant::fromValue<qint64>(end));
    };
    for (const StructureRegion& r : model.regions) {
        put(row, kKind, to_qstring(region_kind_text(r.kind)));
        put(row, kStart, offset_text(r.start));
        put(row, kEnd, offset_text(r.end));
        put(row, kBytes, to_qstring(decimal_text(r.end - r.start)));
        span(row, r.start, r.end);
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
    if (region < 0 || static_cast<std::size_t>(region) >= region_list_.size()) return;
    const StructureRegion& r = region_list_[static_cast<std::size_t>(region)];
    for (int g = 0; g < fields_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = fields_->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* field = group->child(i);
            const qint64 offset = field->data(kOffset, Qt::UserRole).toLongLong();
            if (offset >= r.start && offset < r.end) {
                const QSignalBlocker quiet(fields_);  // バイト keeps the whole region selected
                fields_->setCurrentItem(field);
                tabs_->setCurrentIndex(kFieldsTab);
                return;
            }
        }
    }
}

void StructureWindow::closeEvent(QCloseEvent* event) {
    pixels_->set_image(nullptr);
    // Nor the bytes: the controller may let go of them once this window is closed.
    hex_->set_data({}, {}, {});
    model_ = StructureModel{};
    pixel_map_.reset();
    QWidget::closeEvent(event);
    // Some window managers (openbox) give the focus to no window when this one
    // goes: hand it back to the main window once this one is unmapped.
    if (QWidget* owner = parentWidget(); owner != nullptr && event->isAccepted()) {
        QTimer::singleShot(0, owner, [owner] { owner->window()->activateWindow(); });
    }
}

void StructureWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pelscan::ui
