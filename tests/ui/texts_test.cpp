// The window-independent pieces: file filter conversion, typed colour components and the texts
// of the Help menu's boxes.

#include "run/silent_frontend.h"
#include "ui/colour_palette.h"
#include "ui/desktop_app.h"
#include "ui/file_filter.h"
#include "ui/info_boxes.h"

#include <QSysInfo>
#include <QtTest>

#include <vector>

using namespace vantrel;
using namespace vantrel::ui;

namespace {

// Holds one captured box. The strings are copies, because ShowMessage receives string views that
// need not outlive the call.
struct Shown {
    std::string text;
    std::string title;
    MessageIcon icon;
};

// Records the boxes; nothing else is asked by the Help boxes.
class RecordingFrontend final : public SilentFrontend {
public:
    // Kept in call order, so the position of an entry tells which call produced it.
    std::vector<Shown> shown;

    void ShowMessage(std::string_view text, std::string_view title, MessageIcon icon) override {
        shown.push_back({std::string(text), std::string(title), icon});
    }
};

} // namespace

// Qt Test pairs the slots by name: a slot ending in _data fills a table, and the slot without that
// suffix runs once for each row, reading its cells with QFETCH. The column names and types given
// to addColumn must therefore match the QFETCH lines. The slots without a table run once.
class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void ConvertsFileFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The input alternates descriptions and patterns, separated by commas. Three pairs give
        // three filters here, and *.* turns into *, which also matches names without a dot.
        QTest::newRow("source dialog") << "(*.xml),*.xml,(*.csv),*.csv,All Files (*.*),*.*"
                                       << QStringList{"(*.xml)", "(*.csv)", "All Files (*)"};
        QTest::newRow("described source") << "XML Files TQ5620 family (*.xml),*.xml,(*.csv),*.csv"
                                          << QStringList{"XML Files TQ5620 family (*.xml)", "(*.csv)"};
        QTest::newRow("workbook") << "Excel Files (*.xlsx),*.xlsx" << QStringList{"Excel Files (*.xlsx)"};
        // Several patterns of one pair are separated by semicolons on input and by blanks in the
        // result.
        QTest::newRow("no group in description") << "Workbooks,*.xls;*.xlsx" << QStringList{"Workbooks (*.xls *.xlsx)"};
        // The group in the result comes from the pattern, not from the description: (*.x) gives
        // way to (*.xls).
        QTest::newRow("group replaced by patterns") << "Old (*.x),*.xls" << QStringList{"Old (*.xls)"};
        QTest::newRow("blanks around items") << " Data (*.csv) , *.csv " << QStringList{"Data (*.csv)"};
        // The trailing comma makes a pair with an empty pattern, which becomes *. In the next row
        // no comma follows Orphan, so there is no pair and the item is left out.
        QTest::newRow("empty pattern means all") << "Anything," << QStringList{"Anything (*)"};
        QTest::newRow("lone description dropped") << "(*.xml),*.xml,Orphan" << QStringList{"(*.xml)"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void ConvertsFileFilters() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(ConvertFileFilter(filter.toStdString()), expected);
    }

    // The index counts from 1. Both 0 and 4 lie outside the three filters and fall back to the
    // first; an empty list gives an empty string.
    void SelectsTheIndexedFilter() {
        const QStringList filters = {"A (*.a)", "B (*.b)", "C (*)"};
        QCOMPARE(SelectedNameFilter(filters, 1), QString("A (*.a)"));
        QCOMPARE(SelectedNameFilter(filters, 3), QString("C (*)"));
        QCOMPARE(SelectedNameFilter(filters, 0), QString("A (*.a)"));
        QCOMPARE(SelectedNameFilter(filters, 4), QString("A (*.a)"));
        QCOMPARE(SelectedNameFilter({}, 1), QString());
    }

    void ReadsTypedComponents_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << "128" << 128;
        // The upper limit is 256, not 255, and larger values are cut down to it.
        QTest::newRow("above the range") << "300" << 256;
        QTest::newRow("the top itself") << "256" << 256;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("a word") << "red" << 0;
        QTest::newRow("empty") << "" << 0;
        // Reading stops at the first character that cannot continue the number, so 77 remains.
        QTest::newRow("leading part") << "77abc" << 77;
        // Blanks are dropped even between digits, so the 1 and the 2 join to 12.
        QTest::newRow("blanks inside") << " 1 2 " << 12;
        // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14, where plain rounding
        // up would give 13 for the first.
        QTest::newRow("half to even down") << "12.5" << 12;
        QTest::newRow("half to even up") << "13.5" << 14;
        QTest::newRow("exponent") << "1e2" << 100;
        // D works like E: 2.5 times 10 is 25.
        QTest::newRow("D exponent") << "2.5D1" << 25;
        // An exponent letter without digits is ignored and the 9 before it counts.
        QTest::newRow("dangling exponent") << "9e" << 9;
        QTest::newRow("hexadecimal") << "&HFF" << 255;
        QTest::newRow("octal") << "&O17" << 15;
        // The value is beyond the range of a double, yet it must still end at the upper limit.
        QTest::newRow("huge") << "1e999" << 256;
    }
    void ReadsTypedComponents() {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        QCOMPARE(TypedComponent(typed), expected);
    }

    void NamesEngineVersions_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("name");
        QTest::newRow("5") << 5 << "Excel 5.0";
        QTest::newRow("7") << 7 << "Excel 95";
        QTest::newRow("8") << 8 << "Excel 97";
        QTest::newRow("9") << 9 << "Excel 2000";
        QTest::newRow("10") << 10 << "Excel 2002";
        QTest::newRow("11") << 11 << "Excel 2003";
        QTest::newRow("12") << 12 << "Excel 2007";
        QTest::newRow("14") << 14 << "Excel 2010";
        // Versions without a name of their own show the bare number, both in the gaps (6 and 13)
        // and above the last named one, 14.
        QTest::newRow("6 by number") << 6 << "Excel 6";
        QTest::newRow("13 by number") << 13 << "Excel 13";
        QTest::newRow("15 by number") << 15 << "Excel 15";
        QTest::newRow("16 by number") << 16 << "Excel 16";
    }
    void NamesEngineVersions() {
        QFETCH(int, version);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(ExcelVersionName(version)), name);
    }

    void FindsTheTextAfterTheProgramName_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("rest");
        // The closing quote ends the name, so the blank in "Program Files" does not split it.
        QTest::newRow("quoted name with blanks") << "\"C:\\Program Files\\Vantrel\\vantrel.exe\" C:\\data\\a.xml"
                                                 << "C:\\data\\a.xml";
        // An unquoted name ends at the first blank. Both blanks after it are skipped, while the
        // quotes around the paths stay.
        QTest::newRow("plain name, quoted paths") << "vantrel.exe  \"C:\\my data\\a.xml\" \"D:\\b.csv\""
                                                  << "\"C:\\my data\\a.xml\" \"D:\\b.csv\"";
        QTest::newRow("name alone") << "vantrel.exe"
                                    << "";
        QTest::newRow("quoted name alone") << "\"C:\\x y\\vantrel.exe\""
                                           << "";
        // Without a closing quote everything counts as the name, so the path behind it is not
        // returned.
        QTest::newRow("unclosed quote") << "\"C:\\x y\\vantrel.exe C:\\a.xml"
                                        << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void FindsTheTextAfterTheProgramName() {
        QFETCH(QString, commandLine);
        QFETCH(QString, rest);
        const std::string text = commandLine.toStdString();
        QCOMPARE(QString::fromStdString(std::string(CommandLineTextAfterProgramName(text))), rest);
    }

    void ShowsTheHelpBoxes() {
        RecordingFrontend frontend;
        ShowProgramVersion(frontend);
        ShowExcelVersion(frontend, 16);
        ShowExcelVersion(frontend, std::nullopt);
        ShowOsVersion(frontend);
        // QCOMPARE leaves the slot on failure, so the indexing below is reached only with four
        // entries.
        QCOMPARE(frontend.shown.size(), std::size_t{4});

        QCOMPARE(frontend.shown[0].text, std::string("Vantrel\r\nVer 2.1"));
        QCOMPARE(frontend.shown[0].title, std::string("Version Infomation"));
        QVERIFY(frontend.shown[0].icon == MessageIcon::None);

        QCOMPARE(frontend.shown[1].text, std::string("Your Excel version is Excel 16"));
        QCOMPARE(frontend.shown[2].text, std::string("Your Excel is not found."));
        // Built from the running system, so the expected text fits whichever machine runs the
        // test.
        const std::string os =
            QSysInfo::prettyProductName().toStdString() + "\r\n" + QSysInfo::kernelVersion().toStdString();
        QCOMPARE(frontend.shown[3].text, os);
        // Starts at 1 because the program version box, entry 0, has its own title and no icon.
        for (std::size_t i = 1; i < 4; ++i) {
            QCOMPARE(frontend.shown[i].title, std::string("Vantrel"));
            QVERIFY(frontend.shown[i].icon == MessageIcon::Information);
        }
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TextsTest)
#include "texts_test.moc"
