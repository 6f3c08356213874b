/*
 * Edits a caller's AppSettings through a window of check boxes, a line weight list and colour
 * buttons. Open keeps a pointer to the caller's object and copies its values into the controls,
 * which hold every edit from then on, the chosen colours included. Save alone writes the controls
 * back, then runs the action given to SetSaveAction and closes; reject closes and leaves the
 * settings as they were. One colour palette, created at first use, serves all colour buttons, and
 * m_paletteTarget remembers which of them its answer is for.
 */
#include "ui/options_dialog.h"

#include "ui/button_keys.h"
#include "ui/colour_button.h"
#include "ui/colour_palette.h"
#include "ui/named_widget.h"
#include "ui/object_names.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace vantrel::ui {

namespace {

namespace names = object_names::options_dialog;

// Ties a caption to the AppSettings field behind it. The index in kColourControls is the target
// number that the loops, the colour buttons and m_paletteTarget share, so a new colour needs an
// entry at the same place in the object name arrays too.
struct ColourControl {
    const char* caption;
    Colour AppSettings::*setting;
};

// In palette-target order: traces A, B, C, M, O, plot area, division line.
constexpr std::array<ColourControl, 7> kColourControls = {{
    {"Trace A Color", &AppSettings::TraceColorA},
    {"Trace B Color", &AppSettings::TraceColorB},
    {"Trace C Color", &AppSettings::TraceColorC},
    {"Trace M Color", &AppSettings::TraceColorM},
    {"Trace O Color", &AppSettings::TraceColorO},
    {"Prot Area Color", &AppSettings::PlotAreaColor},
    {"Division Line Color", &AppSettings::DivisionLineColor},
}};
// The name arrays are indexed by target without a bounds check, so a shorter one would be read
// past its end. Only the lengths are compared here; matching the order is up to whoever edits the
// tables.
static_assert(std::size(names::kColourLabels) == kColourControls.size() &&
              std::size(names::kColourButtons) == kColourControls.size());

// No button of the dialog becomes the default one: Enter presses nothing of its own accord, only
// the button that has the focus (LetEnterPressFocusedButtons).
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = NewNamed<QPushButton>(name, caption, parent);
    // Qt makes a push button inside a QDialog auto-default unless it is told otherwise.
    button->setAutoDefault(false);
    return button;
}

// Settings keep a check as 1 or 0, and loading ticks a box for exactly 1. A stored 2 therefore
// shows as unticked and becomes 0 at the next Save.
std::int32_t CheckValue(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

} // namespace

OptionsDialog::OptionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(names::kWindow));
    setWindowTitle(QStringLiteral("Option"));
    setModal(false);

    m_debugMode = NewNamed<QCheckBox>(names::kDebugModeBox, QStringLiteral("Debug Mode"), this);
    // Hidden, the box still carries its value: Open loads DebugMode into it and Save reads it
    // back, so a stored 1 survives a session in which the user never sees the box.
    m_debugMode->setVisible(false);
    auto* allDefault = NamedButton(names::kAllDefaultButton, QStringLiteral("All Default"), this);
    auto* save = NamedButton(names::kSaveButton, QStringLiteral("Save"), this);
    auto* cancel = NamedButton(names::kCancelButton, QStringLiteral("Cancel"), this);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(allDefault);
    bottom->addSpacing(8);
    bottom->addWidget(m_debugMode);
    bottom->addStretch();
    bottom->addWidget(save);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    // The two Build calls also fill the member pointers that ShowGraph and the tab order below
    // use, so they must run first.
    layout->addWidget(BuildGeneralFrame());
    layout->addWidget(BuildGraphFrame());
    layout->addLayout(bottom);
    // The window follows its layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(allDefault, &QPushButton::clicked, this, &OptionsDialog::ResetAll);
    connect(save, &QPushButton::clicked, this, &OptionsDialog::Save);
    connect(cancel, &QPushButton::clicked, this, &OptionsDialog::reject);
    ShowGraph(AppSettings{});

    // Tab walks the controls as they stand, top to bottom and left to right, so Save and Cancel
    // come last; a hidden Debug Mode is skipped.
    QList<QWidget*> order = {m_warnOverwrite, m_alwaysOnTop, m_graphSheets, m_generalDefault, m_lineWeight};
    for (ColourButton* button : m_colourButtons) {
        order << button;
    }
    order << m_graphDefault << allDefault << m_debugMode << save << cancel;
    // Each call puts the second widget right after the first, so the chain has to be linked from
    // front to back.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    LetEnterPressFocusedButtons(*this);
}

QWidget* OptionsDialog::BuildGeneralFrame() {
    auto* frame = NewNamed<QGroupBox>(names::kGeneralFrame, QStringLiteral("General"), this);
    m_warnOverwrite = NewNamed<QCheckBox>(names::kWarnOverwriteBox, QStringLiteral("It warns, when overwrite."), frame);
    m_alwaysOnTop =
        NewNamed<QCheckBox>(names::kAlwaysOnTopBox, QStringLiteral("A window is always displayed on the top."), frame);
    m_graphSheets =
        NewNamed<QCheckBox>(names::kGraphSheetsBox, QStringLiteral("Create graph sheets.(Excel 2003 Only)"), frame);
    auto* reset = NamedButton(names::kGeneralDefaultButton, QStringLiteral("Default"), frame);
    m_generalDefault = reset;

    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->addWidget(m_warnOverwrite);
    layout->addWidget(m_alwaysOnTop);
    layout->addWidget(m_graphSheets);
    layout->addWidget(reset, 0, Qt::AlignRight);
    // Only this frame's three controls go back to their defaults; the settings themselves change
    // at Save, so Cancel still undoes it.
    connect(reset, &QPushButton::clicked, this, [this] { ShowGeneral(AppSettings{}); });
    return frame;
}

QWidget* OptionsDialog::BuildGraphFrame() {
    auto* frame = NewNamed<QGroupBox>(names::kGraphFrame, QStringLiteral("Graph"), this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);

    auto* lineWeightLabel = NewNamed<QLabel>(names::kLineWeightLabel, QStringLiteral("Line Weight"), frame);
    m_lineWeight = NewNamed<QComboBox>(names::kLineWeightList, frame);
    for (const char* entry : kLineWeightEntries) {
        m_lineWeight->addItem(QLatin1String(entry));
    }
    lineWeightLabel->setBuddy(m_lineWeight);
    grid->addWidget(lineWeightLabel, 0, 0);
    grid->addWidget(m_lineWeight, 0, 1);

    // Row 0 holds the line weight, so target 0 lands in row 1 and target 6 in row 7.
    int row = 1;
    for (std::size_t target = 0; target < kColourControls.size(); ++target, ++row) {
        const ColourControl& control = kColourControls[target];
        auto* label = NewNamed<QLabel>(names::kColourLabels[target], QLatin1String(control.caption), frame);
        auto* button = NewNamed<ColourButton>(names::kColourButtons[target], frame);
        button->setAccessibleName(QLatin1String(control.caption));
        label->setBuddy(button);
        grid->addWidget(label, row, 0);
        grid->addWidget(button, row, 1);
        m_colourButtons[target] = button;
        // The target is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(button, &QPushButton::clicked, this, [this, target] { OpenPaletteFor(static_cast<int>(target)); });
    }
    m_lineWeight->setMinimumWidth(90);
    // Runs after the list has its entries, since the size hint depends on them.
    for (ColourButton* button : m_colourButtons) {
        button->setFixedWidth(m_lineWeight->sizeHint().width());
    }

    auto* reset = NamedButton(names::kGraphDefaultButton, QStringLiteral("Default"), frame);
    m_graphDefault = reset;
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(reset, 0, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] { ShowGraph(AppSettings{}); });
    return frame;
}

void OptionsDialog::SetSaveAction(std::function<void()> save) {
    m_save = std::move(save);
}

// The settings object must outlive the dialog's use of it, because Save writes through the kept
// pointer. Calling this again while the window is open reloads the controls and drops unsaved
// edits.
void OptionsDialog::Open(AppSettings& settings, DebugOption debugOption) {
    m_settings = &settings;
    ShowGeneral(settings);
    m_debugMode->setChecked(settings.DebugMode == 1);
    ShowGraph(settings);
    m_debugMode->setVisible(debugOption == DebugOption::Visible);
    show();
    raise();
    activateWindow();
    // Every opening starts at the first control, whatever had the focus when it was closed.
    m_warnOverwrite->setFocus(Qt::OtherFocusReason);
    // The focus shows from the start, not only once Tab has been pressed. Showing the window
    // resets the attribute.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void OptionsDialog::ShowGeneral(const AppSettings& settings) {
    m_warnOverwrite->setChecked(settings.WarnOverwrite == 1);
    m_alwaysOnTop->setChecked(settings.AlwaysOnTop == 1);
    m_graphSheets->setChecked(settings.CreateGraphSheets == 1);
}

void OptionsDialog::ShowGraph(const AppSettings& settings) {
    // An index that the settings file may hold but the list has not selects nothing, so that
    // saving does not silently replace it.
    const bool listed = settings.LineWeightIndex >= 0 && settings.LineWeightIndex < m_lineWeight->count();
    m_lineWeight->setCurrentIndex(listed ? settings.LineWeightIndex : -1);
    for (std::size_t target = 0; target < kColourControls.size(); ++target) {
        m_colourButtons[target]->SetFaceColour(settings.*kColourControls[target].setting);
    }
}

// Resets the Debug Mode box as well, even while it is hidden, so a following Save stores its
// default too.
void OptionsDialog::ResetAll() {
    const AppSettings defaults;
    ShowGeneral(defaults);
    ShowGraph(defaults);
    m_debugMode->setChecked(defaults.DebugMode == 1);
}

void OptionsDialog::Save() {
    if (m_settings != nullptr) {
        AppSettings& settings = *m_settings;
        settings.WarnOverwrite = CheckValue(m_warnOverwrite);
        settings.DebugMode = CheckValue(m_debugMode);
        settings.AlwaysOnTop = CheckValue(m_alwaysOnTop);
        settings.CreateGraphSheets = CheckValue(m_graphSheets);
        // With nothing selected, the stored index stays: a loaded -3 shows an empty list and is
        // still -3 after Save unless the user picks an entry.
        if (m_lineWeight->currentIndex() >= 0) {
            settings.LineWeightIndex = m_lineWeight->currentIndex();
        }
        for (std::size_t target = 0; target < kColourControls.size(); ++target) {
            settings.*kColourControls[target].setting = m_colourButtons[target]->FaceColour();
        }
        // Called once all fields are written, so the action sees the complete new settings; an
        // empty action is skipped.
        if (m_save) {
            m_save();
        }
    }
    // Accepting does not pass through reject, so the palette has to be hidden here as well.
    HidePalette();
    accept();
}

void OptionsDialog::reject() {
    HidePalette();
    QDialog::reject();
}

void OptionsDialog::OpenPaletteFor(int target) {
    // Set before the palette opens, because TakePaletteColour reads it when a colour is accepted.
    // The latest click decides which button receives the colour.
    m_paletteTarget = target;
    if (m_palette == nullptr) {
        // The dialog is the parent and so destroys the palette. Connecting inside this branch
        // keeps it to one connection; repeating it at each opening would deliver an accepted
        // colour several times.
        m_palette = new ColourPalette(this);
        connect(m_palette, &ColourPalette::ColourAccepted, this, &OptionsDialog::TakePaletteColour);
    }
    m_palette->OpenPalette(m_colourButtons[static_cast<std::size_t>(target)]->FaceColour());
}

// The colour goes to the button's face only and reaches the settings at Save. The range check
// keeps a target outside the button array from being used as an index.
void OptionsDialog::TakePaletteColour(Colour colour) {
    if (m_paletteTarget >= 0 && m_paletteTarget < static_cast<int>(m_colourButtons.size())) {
        m_colourButtons[static_cast<std::size_t>(m_paletteTarget)]->SetFaceColour(colour);
    }
}

void OptionsDialog::HidePalette() {
    // The palette is null until a colour button has been clicked for the first time.
    if (m_palette != nullptr) {
        m_palette->hide();
    }
}

} // namespace vantrel::ui
