// The Options dialog and the colour palette it opens.

#include "accessible_names.h"
#include "find_child.h"

#include "settings/app_settings.h"
#include "ui/colour_button.h"
#include "ui/colour_palette.h"
#include "ui/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace vantrel;
using namespace vantrel::ui;
using vantrel::ui::test::Child;

// The enum travels through QVariant as a column of the tab order test, in addColumn and QFETCH, so
// it has to be declared as a metatype, and at global scope.
Q_DECLARE_METATYPE(vantrel::ui::DebugOption)

namespace {

// The colour buttons in palette-target order.
const QStringList kColourButtons = {"Command4", "Command6",  "Command7", "Command8",
                                    "Command9", "Command10", "Command11"};

// Settings that differ from the defaults in every value the dialog shows.
AppSettings StoredSettings() {
    // The colour components run from 1 to 21 without a repeat, so a colour on the wrong button or
    // two swapped channels fails the comparison.
    AppSettings settings;
    settings.WarnOverwrite = 0;
    settings.DebugMode = 1;
    settings.AlwaysOnTop = 1;
    settings.CreateGraphSheets = 0;
    settings.LineWeightIndex = 3;
    settings.TraceColorA = Rgb(1, 2, 3);
    settings.TraceColorB = Rgb(4, 5, 6);
    settings.TraceColorC = Rgb(7, 8, 9);
    settings.TraceColorM = Rgb(10, 11, 12);
    settings.TraceColorO = Rgb(13, 14, 15);
    settings.PlotAreaColor = Rgb(16, 17, 18);
    settings.DivisionLineColor = Rgb(19, 20, 21);
    return settings;
}

} // namespace

// Each test gets its own dialog and its own copy of the stored settings. Open ties the dialog to
// m_settings, and Save writes the controls back into it, so a test reads m_settings to see what
// was stored and m_saves to see how often the save action ran.
class OptionsDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. A new dialog has no palette
    // yet, and the save action just counts, so nothing is written outside the test.
    void init() {
        m_settings = StoredSettings();
        m_saves = 0;
        m_dialog = std::make_unique<OptionsDialog>();
        m_dialog->SetSaveAction([this] { ++m_saves; });
    }
    // Runs after a failed test as well, so a dialog left open does not stay on screen into the
    // next test.
    void cleanup() { m_dialog.reset(); }

    void ShowsTheStoredSettings() {
        QCOMPARE(m_dialog->windowTitle(), QString("Option"));
        QCOMPARE(Find<QGroupBox>("Frame2")->title(), QString("General"));
        QCOMPARE(Find<QGroupBox>("Frame1")->title(), QString("Graph"));
        m_dialog->Open(m_settings, DebugOption::Hidden);
        QVERIFY(m_dialog->isVisible());
        ExpectControlsShow(StoredSettings());
        // The stored LineWeightIndex is used directly as the position in this list, so the order
        // of the entries matters: index 3 means "3 pt".
        QStringList entries;
        for (int i = 0; i < Find<QComboBox>("Combo1")->count(); ++i) {
            entries << Find<QComboBox>("Combo1")->itemText(i);
        }
        QCOMPARE(entries, (QStringList{"0.25 pt", "1 pt", "2 pt", "3 pt"}));
    }

    void EveryControlHasAnAccessibleName() {
        m_dialog->Open(m_settings, DebugOption::Visible);
        // The focus is drawn from the moment the dialog opens.
        QVERIFY(m_dialog->testAttribute(Qt::WA_KeyboardFocusChange));
        // The palette exists only once a colour button has been clicked; before that Palette() is
        // null and could not be dereferenced below.
        Click("Command4");
        QCOMPARE(test::ControlsWithoutName(*m_dialog).join(','), QString());
        QCOMPARE(test::ControlsWithoutName(*m_dialog->Palette()).join(','), QString());
    }

    // One dialog is opened hidden, shown and hidden again, because Open has to set the visibility
    // of Check2 both ways and not just on the first opening.
    void ShowsDebugModeOnlyWhenAsked() {
        m_dialog->Open(m_settings, DebugOption::Hidden);
        QVERIFY(!Find<QCheckBox>("Check2")->isVisible());
        m_dialog->reject();
        m_dialog->Open(m_settings, DebugOption::Visible);
        QVERIFY(Find<QCheckBox>("Check2")->isVisible());
        m_dialog->reject();

        // Hidden, it still carries the stored value, and Save keeps it.
        m_dialog->Open(m_settings, DebugOption::Hidden);
        // The stored value is 1. If Save took a hidden box for an unticked one, DebugMode would
        // come back as 0.
        Click("Command1");
        QCOMPARE(m_settings.DebugMode, 1);
    }

    void OpensOnItsFirstControlAndTabsInReadingOrder_data() {
        QTest::addColumn<DebugOption>("debugOption");
        QTest::addColumn<QStringList>("order");
        // Five controls, the seven colour buttons and two more make 14 stops. Save and Cancel
        // bring them to 16, and Check2, when shown, is a 17th just before Save.
        const QStringList top = QStringList{"Check1", "Check3", "Check4", "Command3", "Combo1"} + kColourButtons +
                                QStringList{"Command12", "Command5"};
        QTest::newRow("Debug Mode hidden") << DebugOption::Hidden << top + QStringList{"Command1", "Command2"};
        QTest::newRow("Debug Mode shown")
            << DebugOption::Visible << top + QStringList{"Check2", "Command1", "Command2"};
    }
    void OpensOnItsFirstControlAndTabsInReadingOrder() {
        QFETCH(DebugOption, debugOption);
        QFETCH(QStringList, order);
        for (int opening = 0; opening < 2; ++opening) {
            m_dialog->Open(m_settings, debugOption);
            // focusWidget() is null until one of the program's windows is active, so reading it
            // right after Open could crash.
            QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
            QStringList walked;
            // The name is taken before Tab is sent, so the first entry is where the dialog put the
            // focus by itself, and the last Tab wraps round to the start.
            for (qsizetype i = 0; i < order.size(); ++i) {
                walked << QApplication::focusWidget()->objectName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QCOMPARE(walked, order);
            // Round again to the first, and a second opening starts there too, not where it was left.
            QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
            // This moves the focus off the first control, so that the second opening has something
            // to reset.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            m_dialog->reject();
        }
    }

    void DefaultsChangeOnlyTheControls() {
        m_dialog->Open(m_settings, DebugOption::Visible);
        // The defaults go into the controls alone. m_settings keeps the stored values until Save,
        // which is why Cancel needs nothing undone.
        Click("Command5"); // All Default
        ExpectControlsShow(AppSettings{});
        Click("Command2"); // Cancel
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_settings, StoredSettings());
        QCOMPARE(m_saves, 0);

        // Opening again loads the controls from m_settings, so the defaults discarded by Cancel
        // must be gone.
        m_dialog->Open(m_settings, DebugOption::Visible);
        ExpectControlsShow(StoredSettings());
    }

    void FrameDefaultsResetTheirOwnFrame() {
        m_dialog->Open(m_settings, DebugOption::Visible);
        Click("Command3"); // General
        // expected starts from the stored values and takes over the defaults of one frame at a
        // time, so a button that reaches into the other frame or into Debug Mode shows up as a
        // difference.
        AppSettings expected = StoredSettings();
        expected.WarnOverwrite = 1;
        expected.AlwaysOnTop = 0;
        expected.CreateGraphSheets = 1;
        ExpectControlsShow(expected);

        Click("Command12"); // Graph
        const AppSettings defaults;
        expected.LineWeightIndex = defaults.LineWeightIndex;
        // Pointers to members let one loop copy the seven colours from the defaults.
        for (auto colour : {&AppSettings::TraceColorA, &AppSettings::TraceColorB, &AppSettings::TraceColorC,
                            &AppSettings::TraceColorM, &AppSettings::TraceColorO, &AppSettings::PlotAreaColor,
                            &AppSettings::DivisionLineColor}) {
            expected.*colour = defaults.*colour;
        }
        ExpectControlsShow(expected); // Debug Mode untouched
    }

    void SaveStoresAndWrites() {
        bool accepted = false;
        // Save has to end the dialog through accept(), because a caller listening to accepted
        // would otherwise not hear of it.
        connect(m_dialog.get(), &QDialog::accepted, this, [&accepted] { accepted = true; });
        m_dialog->Open(m_settings, DebugOption::Visible);
        Click("Command5");
        Click("Command1"); // Save
        QCOMPARE(m_saves, 1);
        QVERIFY(accepted);
        QVERIFY(!m_dialog->isVisible());
        // m_settings began with the stored values, so being equal to a fresh AppSettings shows
        // that Save really wrote the controls back.
        AppSettings expected;
        QCOMPARE(m_settings, expected);
    }

    void SaveKeepsALineWeightTheListLacks() {
        // The list has four entries, 0 to 3, so 9 selects nothing and the combo box reports -1.
        // Save must then keep the 9 instead of storing the -1.
        m_settings.LineWeightIndex = 9;
        m_dialog->Open(m_settings, DebugOption::Hidden);
        QCOMPARE(Find<QComboBox>("Combo1")->currentIndex(), -1);
        Click("Command1");
        QCOMPARE(m_settings.LineWeightIndex, 9);
    }

    void PaletteColoursTheButtonThatOpenedIt() {
        m_dialog->Open(m_settings, DebugOption::Hidden);
        m_settings = AppSettings{};
        // Opened a second time without closing in between, the dialog must load the new values;
        // the stored plot area was (16, 17, 18).
        m_dialog->Open(m_settings, DebugOption::Hidden);
        QVERIFY(m_dialog->Palette() == nullptr);
        Click("Command10"); // plot area, (200, 200, 199)
        ColourPalette* palette = m_dialog->Palette();
        QVERIFY(palette != nullptr);
        QVERIFY(palette->isVisible());
        QCOMPARE(palette->windowTitle(), QString("Color Palette"));
        ExpectComponents(palette, {200, 200, 199});

        // With eight swatches to a row, row 3, column 2 is number 2 * 8 + 2 = 18.
        ClickIn(palette, "Swatch18"); // row 3, column 2: (255, 0, 0)
        ExpectComponents(palette, {255, 0, 0});
        ClickIn(palette, "Command4"); // OK
        QVERIFY(!palette->isVisible());
        // OK changes the face of the button that opened the palette. The setting itself still
        // holds its default until the dialog is saved further down.
        QCOMPARE(Find<ColourButton>("Command10")->FaceColour(), Rgb(255, 0, 0));
        QCOMPARE(m_settings.PlotAreaColor, AppSettings{}.PlotAreaColor);

        // Cancel after moving a slider leaves the button as it was; the palette is the same one.
        Click("Command4"); // trace A
        QCOMPARE(m_dialog->Palette(), palette);
        // Moving one slider updates its text box and the preview. Red 0 and blue 255 come from
        // trace A, which shows that the reused palette was loaded afresh and kept nothing of the
        // red chosen before.
        palette->findChild<QSlider*>("SliderG")->setValue(77);
        QCOMPARE(palette->findChild<QLineEdit*>("Text2")->text(), QString("77"));
        QCOMPARE(palette->PreviewColour(), Rgb(0, 77, 255));
        ClickIn(palette, "Command5"); // Cancel
        QVERIFY(!palette->isVisible());
        QCOMPARE(Find<ColourButton>("Command4")->FaceColour(), Rgb(0, 0, 255));

        // Save now stores the accepted red for the plot area, while trace A keeps its blue because
        // its change was cancelled.
        Click("Command1");
        QCOMPARE(m_settings.PlotAreaColor, Rgb(255, 0, 0));
        QCOMPARE(m_settings.TraceColorA, Rgb(0, 0, 255));
    }

    void ClosingTheDialogHidesThePalette() {
        m_dialog->Open(m_settings, DebugOption::Hidden);
        Click("Command11");
        QVERIFY(m_dialog->Palette()->isVisible());
        // Closing counts as a cancel. The palette is hidden, not destroyed, so Palette() can still
        // be asked afterwards.
        m_dialog->close();
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(!m_dialog->Palette()->isVisible());
        QCOMPARE(m_saves, 0);
    }

    void PaletteHasItsControls() {
        ColourPalette palette;
        QCOMPARE(palette.findChild<QLabel*>("Label1")->text(), QString("color"));
        // For each component: the label, the text box and the slider by object name, then the
        // label's text and the slider's tool tip.
        const QList<std::tuple<const char*, const char*, const char*, QString, QString>> components = {
            {"Label2", "Text1", "SliderR", "R", "Red"},
            {"Label3", "Text2", "SliderG", "G", "Gleen"},
            {"Label4", "Text3", "SliderB", "B", "Blue"},
        };
        const QStringList initial = {"50", "100", "150"};
        for (int c = 0; c < 3; ++c) {
            const auto& [label, box, sliderName, caption, tip] = components[c];
            QCOMPARE(palette.findChild<QLabel*>(label)->text(), caption);
            QCOMPARE(palette.findChild<QLineEdit*>(box)->text(), initial[c]);
            const auto* slider = palette.findChild<QSlider*>(sliderName);
            QCOMPARE(slider->toolTip(), tip);
            QCOMPARE(slider->value(), initial[c].toInt());
            QCOMPARE(slider->minimum(), 0);
            // The range ends one above the largest colour component, 255. A slider at 256 still
            // gives 255 in the preview, as SetTakesTheTypedComponents checks.
            QCOMPARE(slider->maximum(), 256);
            QCOMPARE(slider->singleStep(), 1);
            QCOMPARE(slider->pageStep(), 10);
            QCOMPARE(slider->tickInterval(), 20);
        }
        // The grid, row by row: corners and one inner cell.
        QCOMPARE(palette.findChildren<ColourButton*>().size(), 48);
        // Counted in rows of eight, 8 ends the first row, 43 is 5 * 8 + 3, so row 6, column 3, and
        // 48 ends the grid.
        QCOMPARE(palette.findChild<ColourButton*>("Swatch1")->FaceColour(), Rgb(255, 255, 255));
        QCOMPARE(palette.findChild<ColourButton*>("Swatch8")->FaceColour(), Rgb(255, 192, 255));
        QCOMPARE(palette.findChild<ColourButton*>("Swatch43")->FaceColour(), Rgb(128, 64, 64));
        QCOMPARE(palette.findChild<ColourButton*>("Swatch48")->FaceColour(), Rgb(64, 0, 64));
    }

    // The caption is chosen by contrast: lightness alone left black on the default trace blue.
    void PreviewCaptionStandsOutFromItsColour_data() {
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<QColor>("caption");
        QTest::newRow("trace A blue") << 0 << 0 << 255 << QColor(Qt::white);
        // Measured as WCAG does, red has a luminance of about 0.21: black on it reaches 5.25 to 1
        // and white 4 to 1, so black is expected. Blue, at about 0.07, gives white 8.6 and black
        // 2.4.
        QTest::newRow("red") << 255 << 0 << 0 << QColor(Qt::black);
        QTest::newRow("mid grey") << 128 << 128 << 128 << QColor(Qt::black);
        QTest::newRow("dark red") << 128 << 0 << 0 << QColor(Qt::white);
        QTest::newRow("yellow") << 255 << 255 << 0 << QColor(Qt::black);
        QTest::newRow("plot area") << 200 << 200 << 199 << QColor(Qt::black);
    }
    void PreviewCaptionStandsOutFromItsColour() {
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(QColor, caption);
        ColourPalette palette;
        palette.SetPreviewColour(Rgb(red, green, blue));
        const QPalette shown = palette.findChild<QLabel*>("Label1")->palette();
        // The label's own palette carries both colours, Window the previewed one and WindowText
        // the caption.
        QCOMPARE(shown.color(QPalette::Window), QColor(red, green, blue));
        QCOMPARE(shown.color(QPalette::WindowText), caption);
    }

    // Opened, the palette's focus is on the first swatch and Tab reads it row by row; Enter presses
    // the button that has the focus.
    void PaletteTabsFromTheFirstSwatch() {
        m_dialog->Open(m_settings, DebugOption::Hidden);
        Click("Command4"); // trace A: (1, 2, 3)
        ColourPalette* palette = m_dialog->Palette();
        QVERIFY(QTest::qWaitForWindowActive(palette));
        QStringList order;
        for (int i = 1; i <= 48; ++i) {
            order << QString("Swatch%1").arg(i);
        }
        // After the swatches, each text box comes before its slider, then Set, OK and Cancel: 48 +
        // 9 = 57 stops.
        order << "Text1"
              << "SliderR"
              << "Text2"
              << "SliderG"
              << "Text3"
              << "SliderB"
              << "Command3"
              << "Command4"
              << "Command5";
        QStringList walked;
        for (qsizetype i = 0; i < order.size(); ++i) {
            walked << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked, order);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Swatch1"));
        QVERIFY(palette->testAttribute(Qt::WA_KeyboardFocusChange));
        QCOMPARE(palette->findChild<QWidget*>("Swatch18")->accessibleName(), QString("Red 255, green 0, blue 0"));

        // Enter on a swatch takes its colour, and on "OK" hands it over.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        // The Tab walk ended on Swatch1 again, so Enter there replaces trace A's (1, 2, 3) with
        // white.
        QCOMPARE(palette->PreviewColour(), Rgb(255, 255, 255));
        auto* ok = palette->findChild<QPushButton*>("Command4");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(!palette->isVisible());
        QCOMPARE(Find<ColourButton>("Command4")->FaceColour(), Rgb(255, 255, 255));
    }

    void SetTakesTheTypedComponents() {
        ColourPalette palette;
        // 300 is cut to the slider's maximum of 256, -5 is raised to 0, and text that is no number
        // counts as 0. The boxes are rewritten to match, and the preview shows 256 as 255.
        palette.findChild<QLineEdit*>("Text1")->setText("300");
        palette.findChild<QLineEdit*>("Text2")->setText("-5");
        palette.findChild<QLineEdit*>("Text3")->setText("blue");
        ClickIn(&palette, "Command3"); // Set
        ExpectComponents(&palette, {256, 0, 0});
        QCOMPARE(palette.PreviewColour(), Rgb(255, 0, 0));
    }

private:
    template <typename T> T* Find(const char* name) { return Child<T>(*m_dialog, name); }
    void Click(const char* button) { Find<QPushButton>(button)->click(); }
    // The two windows share object names: Command4 is the trace A button in the dialog but OK in
    // the palette. Use Click for the dialog and this for the palette.
    static void ClickIn(QWidget* window, const char* button) { Child<QPushButton>(*window, button)->click(); }

    // A failed check returns from this helper only. The test is marked as failed, but its
    // remaining lines still run.
    void ExpectControlsShow(const AppSettings& expected) {
        QCOMPARE(Find<QCheckBox>("Check1")->isChecked(), expected.WarnOverwrite == 1);
        QCOMPARE(Find<QCheckBox>("Check2")->isChecked(), expected.DebugMode == 1);
        QCOMPARE(Find<QCheckBox>("Check3")->isChecked(), expected.AlwaysOnTop == 1);
        QCOMPARE(Find<QCheckBox>("Check4")->isChecked(), expected.CreateGraphSheets == 1);
        QCOMPARE(Find<QComboBox>("Combo1")->currentIndex(), expected.LineWeightIndex);
        // The order must follow kColourButtons, since the loop pairs button and colour by index.
        const QList<Colour> colours = {expected.TraceColorA,      expected.TraceColorB, expected.TraceColorC,
                                       expected.TraceColorM,      expected.TraceColorO, expected.PlotAreaColor,
                                       expected.DivisionLineColor};
        for (int i = 0; i < kColourButtons.size(); ++i) {
            QCOMPARE(Find<ColourButton>(qPrintable(kColourButtons[i]))->FaceColour(), colours[i]);
        }
    }

    // Takes plain numbers instead of a Colour, because a box and its slider can stand at 256.
    static void ExpectComponents(ColourPalette* palette, const std::array<int, 3>& expected) {
        const std::array<const char*, 3> boxes = {"Text1", "Text2", "Text3"};
        const std::array<const char*, 3> sliders = {"SliderR", "SliderG", "SliderB"};
        for (std::size_t c = 0; c < 3; ++c) {
            QCOMPARE(palette->findChild<QLineEdit*>(boxes[c])->text(), QString::number(expected[c]));
            QCOMPARE(palette->findChild<QSlider*>(sliders[c])->value(), expected[c]);
        }
    }

    // Declared before the dialog and so destroyed after it, because the dialog writes into these
    // settings on Save.
    AppSettings m_settings;
    int m_saves = 0;
    std::unique_ptr<OptionsDialog> m_dialog;
};

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
