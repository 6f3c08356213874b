#include "ui/options_dialog.h"

#include "ui/colour_button.h"
#include "ui/colour_palette.h"
#include "ui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel::ui {

namespace {

struct ColourControl {
    const char* labelName;
    const char* caption;
    const char* buttonName;
    Colour AppSettings::*setting;
};

// In palette-target order: traces A, B, C, M, O, plot area, division line.
constexpr std::array<ColourControl, 7> kColourControls = {{
    {"Label1", "Trace A Color", "Command4", &AppSettings::TraceColorA},
    {"Label4", "Trace B Color", "Command6", &AppSettings::TraceColorB},
    {"Label5", "Trace C Color", "Command7", &AppSettings::TraceColorC},
    {"Label6", "Trace M Color", "Command8", &AppSettings::TraceColorM},
    {"Label7", "Trace O Color", "Command9", &AppSettings::TraceColorO},
    {"Label8", "Prot Area Color", "Command10", &AppSettings::PlotAreaColor},
    {"Label9", "Division Line Color", "Command11", &AppSettings::DivisionLineColor},
}};

// No button of the dialog becomes the default one: Enter presses nothing of its own accord.
QPushButton* NamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = NewNamed<QPushButton>(name, caption, parent);
    button->setAutoDefault(false);
    return button;
}

std::int32_t CheckValue(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

} // namespace

Form2::Form2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Option"));
    setModal(false);

    m_debugMode = NewNamed<QCheckBox>("Check2", QStringLiteral("Debug Mode"), this);
    m_debugMode->setVisible(false);
    auto* allDefault = NamedButton("Command5", QStringLiteral("All Default"), this);
    auto* save = NamedButton("Command1", QStringLiteral("Save"), this);
    auto* cancel = NamedButton("Command2", QStringLiteral("Cancel"), this);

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
    layout->addWidget(BuildGeneralFrame());
    layout->addWidget(BuildGraphFrame());
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(allDefault, &QPushButton::clicked, this, &Form2::ResetAll);
    connect(save, &QPushButton::clicked, this, &Form2::Save);
    connect(cancel, &QPushButton::clicked, this, &Form2::reject);
    ShowGraph(AppSettings{});
}

QWidget* Form2::BuildGeneralFrame() {
    auto* frame = NewNamed<QGroupBox>("Frame2", QStringLiteral("General"), this);
    m_warnOverwrite = NewNamed<QCheckBox>("Check1", QStringLiteral("It warns, when overwrite."), frame);
    m_alwaysOnTop = NewNamed<QCheckBox>("Check3", QStringLiteral("A window is always displayed on the top."), frame);
    m_graphSheets = NewNamed<QCheckBox>("Check4", QStringLiteral("Create graph sheets.(Excel 2003 Only)"), frame);
    auto* reset = NamedButton("Command3", QStringLiteral("Default"), frame);

    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->addWidget(m_warnOverwrite);
    layout->addWidget(m_alwaysOnTop);
    layout->addWidget(m_graphSheets);
    layout->addWidget(reset, 0, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] { ShowGeneral(AppSettings{}); });
    return frame;
}

QWidget* Form2::BuildGraphFrame() {
    auto* frame = NewNamed<QGroupBox>("Frame1", QStringLiteral("Graph"), this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);

    auto* lineWeightLabel = NewNamed<QLabel>("Label3", QStringLiteral("Line Weight"), frame);
    m_lineWeight = NewNamed<QComboBox>("Combo1", frame);
    for (const char* entry : kLineWeightEntries) {
        m_lineWeight->addItem(QLatin1String(entry));
    }
    lineWeightLabel->setBuddy(m_lineWeight);
    grid->addWidget(lineWeightLabel, 0, 0);
    grid->addWidget(m_lineWeight, 0, 1);

    int row = 1;
    for (std::size_t target = 0; target < kColourControls.size(); ++target, ++row) {
        const ColourControl& control = kColourControls[target];
        auto* label = NewNamed<QLabel>(control.labelName, QLatin1String(control.caption), frame);
        auto* button = NewNamed<ColourButton>(control.buttonName, frame);
        button->setAccessibleName(QLatin1String(control.caption));
        label->setBuddy(button);
        grid->addWidget(label, row, 0);
        grid->addWidget(button, row, 1);
        m_colourButtons[target] = button;
        connect(button, &QPushButton::clicked, this, [this, target] { OpenPaletteFor(static_cast<int>(target)); });
    }
    m_lineWeight->setMinimumWidth(90);
    for (ColourButton* button : m_colourButtons) {
        button->setFixedWidth(m_lineWeight->sizeHint().width());
    }

    auto* reset = NamedButton("Command12", QStringLiteral("Default"), frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(reset, 0, Qt::AlignRight);
    connect(reset, &QPushButton::clicked, this, [this] { ShowGraph(AppSettings{}); });
    return frame;
}

void Form2::SetSaveAction(std::function<void()> save) {
    m_save = std::move(save);
}

void Form2::Open(AppSettings& settings, DebugOption debugOption) {
    m_settings = &settings;
    ShowGeneral(settings);
    m_debugMode->setChecked(settings.DebugMode == 1);
    ShowGraph(settings);
    m_debugMode->setVisible(debugOption == DebugOption::Visible);
    show();
    raise();
    activateWindow();
}

void Form2::ShowGeneral(const AppSettings& settings) {
    m_warnOverwrite->setChecked(settings.WarnOverwrite == 1);
    m_alwaysOnTop->setChecked(settings.AlwaysOnTop == 1);
    m_graphSheets->setChecked(settings.CreateGraphSheets == 1);
}

void Form2::ShowGraph(const AppSettings& settings) {
    // An index that the settings file may hold but the list has not selects nothing, so that
    // saving does not silently replace it.
    const bool listed = settings.LineWeightIndex >= 0 && settings.LineWeightIndex < m_lineWeight->count();
    m_lineWeight->setCurrentIndex(listed ? settings.LineWeightIndex : -1);
    for (std::size_t target = 0; target < kColourControls.size(); ++target) {
        m_colourButtons[target]->SetFaceColour(settings.*kColourControls[target].setting);
    }
}

void Form2::ResetAll() {
    const AppSettings defaults;
    ShowGeneral(defaults);
    ShowGraph(defaults);
    m_debugMode->setChecked(defaults.DebugMode == 1);
}

void Form2::Save() {
    if (m_settings != nullptr) {
        AppSettings& settings = *m_settings;
        settings.WarnOverwrite = CheckValue(m_warnOverwrite);
        settings.DebugMode = CheckValue(m_debugMode);
        settings.AlwaysOnTop = CheckValue(m_alwaysOnTop);
        settings.CreateGraphSheets = CheckValue(m_graphSheets);
        if (m_lineWeight->currentIndex() >= 0) {
            settings.LineWeightIndex = m_lineWeight->currentIndex();
        }
        for (std::size_t target = 0; target < kColourControls.size(); ++target) {
            settings.*kColourControls[target].setting = m_colourButtons[target]->FaceColour();
        }
        if (m_save) {
            m_save();
        }
    }
    HidePalette();
    accept();
}

void Form2::reject() {
    HidePalette();
    QDialog::reject();
}

void Form2::OpenPaletteFor(int target) {
    m_paletteTarget = target;
    if (m_palette == nullptr) {
        m_palette = new Form3(this);
        connect(m_palette, &Form3::ColourAccepted, this, &Form2::TakePaletteColour);
    }
    m_palette->OpenPalette(m_colourButtons[static_cast<std::size_t>(target)]->FaceColour());
}

void Form2::TakePaletteColour(Colour colour) {
    if (m_paletteTarget >= 0 && m_paletteTarget < static_cast<int>(m_colourButtons.size())) {
        m_colourButtons[static_cast<std::size_t>(m_paletteTarget)]->SetFaceColour(colour);
    }
}

void Form2::HidePalette() {
    if (m_palette != nullptr) {
        m_palette->hide();
    }
}

} // namespace vantrel::ui
