/*
 * Lets the user put together a FormRequest and judges it anew after each change. Every change of a
 * box or a tick runs refresh(), which builds the request from the widgets, passes it to the
 * evaluator given at construction, and sets the verdict line and the OK button from the answer.
 * The same evaluator decides which items are greyed, by trying each one in place of the current
 * choice. The widgets are the only store of the choices, so request() can be called at any time
 * after construction.
 */
#include "ui/convert_dialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <array>

#include "controller/conversion_words.hpp"
#include "texts/messages.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

// Indexed by box item minus one, so the order must match messages::kConvertHeaderNames, which
// fills the box.
constexpr std::array<FormHeader, 5> kHeaders = {FormHeader::core, FormHeader::os2, FormHeader::info,
                                                FormHeader::v4, FormHeader::v5};
// The captions of the bits box are made from this array, so an entry added here appears in the box
// by itself.
constexpr std::array<int, 8> kBits = {1, 2, 4, 8, 16, 24, 32, 64};
// In the order of messages::kConvertCompressionNames, for the same reason as kHeaders.
constexpr std::array<FormCompression, 5> kCompressions = {
    FormCompression::none, FormCompression::rle, FormCompression::huffman,
    FormCompression::bitfields, FormCompression::alphabitfields};

// Item 0 of each box is 自動: the conversion chooses.
void set_header(FormRequest& r, int item) {
    // Item 0 leaves the header unset; item 3 gives kHeaders[2], FormHeader::info. The item must
    // lie between 0 and the array's size.
    r.header =
        item == 0 ? std::nullopt : std::optional(kHeaders[static_cast<std::size_t>(item - 1)]);
}
void set_bits(FormRequest& r, int item) {
    r.bits = item == 0 ? std::nullopt : std::optional(kBits[static_cast<std::size_t>(item - 1)]);
}
void set_compression(FormRequest& r, int item) {
    r.compression =
        item == 0 ? std::nullopt : std::optional(kCompressions[static_cast<std::size_t>(item - 1)]);
}

// Adds 自動 ahead of the given items, which is what shifts each array index by one in the setters
// above.
QComboBox* choice_box(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItem(to_qstring(messages::kConvertAuto));
    box->addItems(items);
    return box;
}

}  // namespace

ConvertDialog::ConvertDialog(QWidget* parent, ViewerView::FormEvaluator evaluate)
    : QDialog(parent), evaluate_(std::move(evaluate)) {
    setWindowTitle(to_qstring(messages::kConvertTitle));
    QStringList headers;
    for (const std::string_view name : messages::kConvertHeaderNames) headers << to_qstring(name);
    QStringList bits;
    for (const int b : kBits) bits << QString::number(b);
    QStringList compressions;
    for (const std::string_view name : messages::kConvertCompressionNames) {
        compressions << to_qstring(name);
    }
    header_ = choice_box(this, "convert_header", headers);
    bits_ = choice_box(this, "convert_bits", bits);
    compression_ = choice_box(this, "convert_compression", compressions);
    top_down_ = new QCheckBox(to_qstring(messages::kConvertTopDown), this);
    top_down_->setObjectName(QStringLiteral("convert_top_down"));
    compatible_ = new QCheckBox(to_qstring(messages::kConvertCompatible), this);
    compatible_->setObjectName(QStringLiteral("convert_compatible"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("convert_verdict"));
    verdict_->setWordWrap(true);
    // Wide enough for the verdict of any form on one line, the reason under it.
    verdict_->setMinimumWidth(verdict_->fontMetrics().horizontalAdvance(
        to_qstring(messages::kConvertLossless) + to_qstring(messages::kConvertHeaderNames[2]) +
        QStringLiteral("・32 ビット 10.10.10.2・") +
        to_qstring(messages::kConvertCompressionNames[4])));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button box owns this button; the pointer is kept so that refresh() can enable and
    // disable it.
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* form = new QFormLayout;
    form->addRow(to_qstring(messages::kConvertHeader), header_);
    form->addRow(to_qstring(messages::kConvertBits), bits_);
    form->addRow(to_qstring(messages::kConvertCompression), compression_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(compatible_);
    layout->addLayout(form);
    layout->addWidget(top_down_);
    layout->addWidget(verdict_);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The boxes are already filled here, so filling them does not call refresh() before the other
    // widgets exist.
    for (QComboBox* box : {header_, bits_, compression_}) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    }
    for (QCheckBox* box : {top_down_, compatible_}) {
        connect(box, &QCheckBox::toggled, this, [this] { refresh(); });
    }
    // Brings the greyed items, the verdict and OK in line with the starting choices; it uses every
    // widget member, so it has to come after all of them are made.
    refresh();
}

FormRequest ConvertDialog::request() const {
    FormRequest r;
    r.compatible = compatible_->isChecked();
    // With the compatible tick the other choices are left at their defaults in the request,
    // whatever the disabled boxes still show.
    if (r.compatible) return r;
    set_header(r, header_->currentIndex());
    set_bits(r, bits_->currentIndex());
    set_compression(r, compression_->currentIndex());
    r.top_down = top_down_->isChecked();
    return r;
}

QString ConvertDialog::verdict() const {
    return verdict_->text();
}

// Greys each item of `box` whose choice, with the others as they stand,
// breaks a rule of the format or loses some of the picture.
void ConvertDialog::grey_items(QComboBox* box, const std::function<void(FormRequest&, int)>& set) {
    // A QComboBox holds its items in a QStandardItemModel unless given another model, and that
    // model can disable single items.
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    // Starts at 1, so 自動 can be chosen whatever the other boxes say.
    for (int item = 1; item < box->count(); ++item) {
        // A fresh request for each item: only this box's setting is replaced. For the bits box,
        // item 4 asks about 8 bits with the current header, compression and row order.
        FormRequest r = request();
        set(r, item);
        const FormChoice choice = evaluate_(r);
        // Disabling an item does not deselect it. A current item can become greyed after a change
        // in another box; the verdict and OK then show that the combination does not hold.
        model->item(item)->setEnabled(choice.mistake == FormMistake::none && choice.lossless());
    }
}

void ConvertDialog::refresh() {
    const bool compatible = compatible_->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{header_, bits_, compression_, top_down_}) {
        w->setEnabled(!compatible);
    }
    // Skipped under the compatible tick, where request() ignores these boxes; clearing the tick
    // runs refresh() again and greys them afresh. Each pass calls the evaluator once per item
    // after 自動, so eight times for the bits box alone.
    if (!compatible) {
        grey_items(header_, set_header);
        grey_items(bits_, set_bits);
        grey_items(compression_, set_compression);
    }
    const FormChoice choice = evaluate_(request());
    verdict_->setText(to_qstring(choice_words(choice)));
    // The same test as for the items, applied to the whole request, so 自動 in every box is judged
    // too.
    ok_->setEnabled(choice.mistake == FormMistake::none && choice.lossless());
}

}  // namespace pelscan::ui
