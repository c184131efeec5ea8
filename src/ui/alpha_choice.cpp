/*
 * Offers the ways to draw alpha as a labelled drop-down and reports each change as an AlphaMode.
 * The box holds only captions; mode() turns the current row into a mode through kModes, so the
 * captions and kModes must stay in the same order.
 */
#include "ui/alpha_choice.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <array>

#include "texts/messages.hpp"
#include "ui/qt_text.hpp"

namespace pelscan::ui {

namespace {

// The choices in the order the box lists them.
constexpr std::array<AlphaMode, 4> kModes{AlphaMode::automatic, AlphaMode::ignore, AlphaMode::use,
                                          AlphaMode::premultiplied};

}  // namespace

AlphaChoice::AlphaChoice(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("alpha_choice"));
    combo_ = new QComboBox;
    combo_->setObjectName(QStringLiteral("alpha_mode"));
    for (const std::string_view name : {messages::kAlphaAsFile, messages::kAlphaIgnore,
                                        messages::kAlphaUse, messages::kAlphaPremultipliedChoice}) {
        combo_->addItem(to_qstring(name));
    }
    auto* label = new QLabel(to_qstring(messages::kAlphaChoice));
    label->setBuddy(combo_);
    // Built on this widget, the layout makes it the parent of the label and the box, which were
    // created without one.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(combo_);
    layout->addStretch(1);
    // Connected after the items are added, so the first item becoming current emits no
    // mode_changed.
    connect(combo_, &QComboBox::currentIndexChanged, this,
            [this](int) { emit mode_changed(mode()); });
}

AlphaMode AlphaChoice::mode() const {
    // Row 3 gives kModes[3], premultiplied; the -1 of a box with no current row gives automatic.
    const int i = combo_->currentIndex();
    return i >= 0 && i < static_cast<int>(kModes.size()) ? kModes[static_cast<std::size_t>(i)]
                                                         : AlphaMode::automatic;
}

}  // namespace pelscan::ui
