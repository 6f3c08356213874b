#pragma once

// The Qt object names of the windows, their controls and their menu items: the names the rest of
// the program, scripted runs and the tests find them by. They are numbered by kind (Command4,
// Check1, ...) and mean nothing by themselves, so each window's names are gathered here under
// names that say what the control is; the classes never spell an object name themselves.

namespace vantrel::ui::object_names {

namespace main_window {
inline constexpr char kWindow[] = "Form1";
inline constexpr char kFileListHeading[] = "Label3";
inline constexpr char kFileList[] = "List1";
inline constexpr char kAddFileButton[] = "Command4";
inline constexpr char kRemoveFileButton[] = "Command3";
inline constexpr char kDirectoryHeading[] = "Label2";
inline constexpr char kDirectoryBox[] = "Text1";
inline constexpr char kAutoSaveBox[] = "Check1";
inline constexpr char kBrowseButton[] = "Command2";
inline constexpr char kStartButton[] = "Command1";
inline constexpr char kProgressBar[] = "ProgressBar1";
inline constexpr char kPercentLabel[] = "Label1";
inline constexpr char kStatusLabel[] = "Label4";
inline constexpr char kVersionLabel[] = "Label5";
// Just above the status line: why a run stopped, where its workbook is and what to do about it;
// until the next run starts or the user changes the list.
inline constexpr char kStatusNote[] = "StatusNote";

inline constexpr char kFileMenu[] = "Filemnu";
inline constexpr char kSaveItem[] = "Savemnu";
inline constexpr char kAddFileItem[] = "AddFilemnu";
inline constexpr char kRemoveFileItem[] = "Rmvmnu";
inline constexpr char kRemoveAllItem[] = "RmvAllmnu";
inline constexpr char kStartItem[] = "startmnu";
inline constexpr char kEndItem[] = "mnuend";
inline constexpr char kToolMenu[] = "Toolmnu";
inline constexpr char kOptionItem[] = "Optmnu";
inline constexpr char kHelpMenu[] = "Helpmnu";
inline constexpr char kVersionItem[] = "hlpver";
inline constexpr char kEngineVersionItem[] = "mnuxls";
inline constexpr char kOsVersionItem[] = "mnuOS";
} // namespace main_window

namespace options_dialog {
inline constexpr char kWindow[] = "Form2";
inline constexpr char kGeneralFrame[] = "Frame2";
inline constexpr char kWarnOverwriteBox[] = "Check1";
inline constexpr char kAlwaysOnTopBox[] = "Check3";
inline constexpr char kGraphSheetsBox[] = "Check4";
inline constexpr char kGeneralDefaultButton[] = "Command3";
inline constexpr char kGraphFrame[] = "Frame1";
inline constexpr char kLineWeightLabel[] = "Label3";
inline constexpr char kLineWeightList[] = "Combo1";
// The seven colour labels and buttons, in palette-target order: traces A, B, C, M, O, plot area,
// division line.
inline constexpr const char* kColourLabels[] = {"Label1", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9"};
inline constexpr const char* kColourButtons[] = {"Command4", "Command6",  "Command7", "Command8",
                                                 "Command9", "Command10", "Command11"};
inline constexpr char kGraphDefaultButton[] = "Command12";
inline constexpr char kDebugModeBox[] = "Check2";
inline constexpr char kAllDefaultButton[] = "Command5";
inline constexpr char kSaveButton[] = "Command1";
inline constexpr char kCancelButton[] = "Command2";
} // namespace options_dialog

namespace colour_palette {
inline constexpr char kWindow[] = "Form3";
// Swatch 1 to 48, row by row: the prefix followed by the number.
inline constexpr char kSwatchPrefix[] = "Swatch";
inline constexpr char kPreviewLabel[] = "Label1";
// Red, green, blue.
inline constexpr const char* kComponentLabels[] = {"Label2", "Label3", "Label4"};
inline constexpr const char* kComponentBoxes[] = {"Text1", "Text2", "Text3"};
inline constexpr const char* kComponentSliders[] = {"SliderR", "SliderG", "SliderB"};
inline constexpr char kSetButton[] = "Command3";
inline constexpr char kOkButton[] = "Command4";
inline constexpr char kCancelButton[] = "Command5";
} // namespace colour_palette

namespace file_dialogs {
inline constexpr char kOpenDialog[] = "OpenFileDialog";
inline constexpr char kSaveAsDialog[] = "SaveAsDialog";
} // namespace file_dialogs

} // namespace vantrel::ui::object_names
