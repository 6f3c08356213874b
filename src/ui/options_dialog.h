#pragma once

#include "settings/app_settings.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vantrel::ui {

class ColourButton;
class ColourPalette;

// Whether the Options dialog shows its "Debug Mode" check box.
enum class DebugOption { Hidden, Visible };

// The entries of the "Line Weight" list, by LineWeightIndex.
inline constexpr std::array<const char*, 4> kLineWeightEntries = {"0.25 pt", "1 pt", "2 pt", "3 pt"};

// The Options dialog. Its controls are a working copy of the settings: the "Default" buttons and
// the palette change only the controls, and nothing reaches the settings before "Save". "Save"
// and "Cancel" (and closing the window, like Cancel) hide the dialog and the palette; QDialog's
// finished() signal follows both, accepted() only "Save".
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Called by "Save" after it has stored the controls into the settings: writes the settings file.
    void SetSaveAction(std::function<void()> save);

    // Fills the controls from settings, shows "Debug Mode" as asked and shows the dialog (not
    // modal). "Save" stores into settings, which must outlive the dialog's being open. A
    // LineWeightIndex outside the list selects nothing and is kept by "Save".
    void Open(AppSettings& settings, DebugOption debugOption);

    // The colour palette, created when a colour button first opens it; nullptr before.
    ColourPalette* Palette() const { return m_palette; }

    void reject() override;

private:
    QWidget* BuildGeneralFrame();
    QWidget* BuildGraphFrame();
    // The controls of one frame show settings; the "Default" buttons show a default record.
    void ShowGeneral(const AppSettings& settings);
    void ShowGraph(const AppSettings& settings);
    void ResetAll();
    void Save();
    void OpenPaletteFor(int target);
    void TakePaletteColour(Colour colour);
    void HidePalette();

    AppSettings* m_settings = nullptr;
    std::function<void()> m_save;
    QCheckBox* m_warnOverwrite = nullptr;
    QCheckBox* m_debugMode = nullptr;
    QCheckBox* m_alwaysOnTop = nullptr;
    QCheckBox* m_graphSheets = nullptr;
    QComboBox* m_lineWeight = nullptr;
    QPushButton* m_generalDefault = nullptr;
    QPushButton* m_graphDefault = nullptr;
    std::array<ColourButton*, 7> m_colourButtons{};
    int m_paletteTarget = 0;
    ColourPalette* m_palette = nullptr;
};

} // namespace vantrel::ui
