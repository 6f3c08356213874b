/*
 * Forms the texts of the version boxes apart from showing them, so a text can be had without a
 * Frontend, and shows each as a message box through the Frontend it is given.
 */
#include "ui/info_boxes.h"

#include "run/program_info.h"
#include "ui/qt_text.h"

#include <QSysInfo>

namespace vantrel::ui {

std::string ExcelVersionName(int majorVersion) {
    switch (majorVersion) {
    case 5:
        return "Excel 5.0";
    case 7:
        return "Excel 95";
    case 8:
        return "Excel 97";
    case 9:
        return "Excel 2000";
    case 10:
        return "Excel 2002";
    case 11:
        return "Excel 2003";
    case 12:
        return "Excel 2007";
    case 14:
        return "Excel 2010";
    default:
        // Numbers between the listed ones land here too: 6 gives "Excel 6" and 13 gives "Excel
        // 13".
        return "Excel " + std::to_string(majorVersion);
    }
}

std::string ExcelVersionMessage(std::optional<int> majorVersion) {
    // This test must come before the dereference below, which is undefined for an empty optional.
    if (!majorVersion) {
        return "Your Excel is not found.";
    }
    return "Your Excel version is " + ExcelVersionName(*majorVersion);
}

std::string ProgramVersionMessage() {
    return std::string(kProgramName) + "\r\n" + std::string(kProgramVersionText);
}

std::string OsVersionMessage() {
    // Both values describe the system the program is running on, not the one it was built for.
    return ToStdString(QSysInfo::prettyProductName()) + "\r\n" + ToStdString(QSysInfo::kernelVersion());
}

void ShowProgramVersion(Frontend& frontend) {
    frontend.ShowMessage(ProgramVersionMessage(), kVersionBoxTitle, MessageIcon::None);
}

void ShowExcelVersion(Frontend& frontend, std::optional<int> majorVersion) {
    frontend.ShowMessage(ExcelVersionMessage(majorVersion), kProgramName, MessageIcon::Information);
}

void ShowOsVersion(Frontend& frontend) {
    frontend.ShowMessage(OsVersionMessage(), kProgramName, MessageIcon::Information);
}

} // namespace vantrel::ui
