// Runs that stop on an error midway: a program ended by an unreadable field
// or line removes the outputs it was writing, so that a rerun can create
// them; korta keeps its listing, which tells why it stopped, and drops its
// archives also when it stops with a stop code; an importer's fatal error
// line stays in its night data file for the observer.  No run changes an
// input file, and no program writes into a file that it reads.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "filetext.h"
#include "runner.h"
#include "runstops.h"

namespace {

using testrun::Dir;
using testrun::fileText;
using Lines = std::vector<std::string>;

const std::string examples = std::string(EXAMPLES) + "/";
const std::string importerTests = std::string(IMPORTER_TESTS) + "/";

// The last line of a file that holds `from` gets `to` in its place.
void spoil(const Dir& dir, const std::string& name, const std::string& from, const std::string& to) {
    Lines l = dir.lines(name);
    for (auto it = l.rbegin(); it != l.rend(); ++it) {
        std::size_t at = it->find(from);
        if (at == std::string::npos) continue;
        it->replace(at, from.size(), to);
        dir.put(name, l);
        return;
    }
    ADD_FAILURE() << from << " not in " << name;
}

struct Broken {
    const char* what;
    std::string program;
    std::map<std::string, std::string> files;  // name in the run: its text
    std::string spoiled, from, to;             // the unreadable line made of a good one
    std::string answers;
    Lines args;
    Lines gone;   // outputs that the run began and removed
    Lines kept;   // outputs that stay
    std::string diagnostic;
};

const std::string road = examples + "road/";

// The text of a file of the given lines, each ended by a line feed.
std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

std::string twoNights() {
    std::string night = fileText(road + "expected/tug.dat");
    return night + night;
}

// The road's control-record file with a second block for the night's copy:
// its own block from the key-option record on, again.
std::string twoBlocks() {
    const Lines ctl = testrun::split(fileText(road + "road.ctl"));
    Lines second(ctl.begin() + 5, ctl.end());
    // The second block keeps the table of objects (key option 8 = 0).
    second.at(0).replace(35, 5, "    0");
    return joined(ctl) + joined(second);
}

TEST(HalfWritten, RunsEndedByAnUnreadableLineLeaveNoOutputBehind) {
    const std::string eso = examples + "eso/", dan = importerTests + "danimport/night/",
                      xl = importerTests + "xlimport/night/", deck = importerTests + "deckconvert/twonights/";
    const std::string spm3 = " 1998 03031558        12    *        -             1     10    12345. -0.012",
                      spm1 = " 1998 03031558       12   *                  1     10    12345.  1.234";
    const Broken cases[] = {
        {"korta: the second night unreadable after the first was archived", KORTA,
         {{"road.ctl", twoBlocks()}, {"tug.dat", twoNights()}, {"road.tab", fileText(road + "road.tab")}}, "tug.dat",
         "4753.3333", "47x3.3333", "road.ctl\n", {}, {"road.sky"}, {"road.lst"}, "file tug.dat, line"},
        {"tugimport: a letter in the code column", TUGIMPORT,
         {{"tug.raw", fileText(road + "tug.raw")}, {"TUG.CON", fileText(road + "TUG.CON")}}, "tug.raw", "*9  U", "*x  U",
         fileText(road + "tug.ans"), {}, {"tug.dat"}, {}, "file tug.raw, line"},
        {"esoimport: a count that is not a number", ESOIMPORT,
         {{"eso.raw", fileText(eso + "eso.raw")}, {"TAB.CON", fileText(eso + "TAB.CON")}}, "eso.raw", "6000", "6x00",
         fileText(eso + "eso.ans"), {}, {"eso.dat"}, {}, "file eso.raw, line"},
        {"spmimport: a count that is not a number", SPMIMPORT,
         {{"raw", joined({"c San Pedro Martir 0.84-m, 5/6 March 1998", spm3, spm3})}}, "raw", "12345.", "123x5.",
         "raw\nnight\n5/98\nPEREZ\n1250\nphotometric\n5 3 1998\n0\n", {}, {"night"}, {}, "file raw, line"},
        {"spmimport1: a count that is not a number", SPMIMPORT1,
         {{"raw", joined({"C San Pedro Martir 0.84-m, 5/6 March 1998", spm1, spm1})}}, "raw", "12345.", "123x5.",
         "raw\nnight\n5/98\nPEREZ\n1250\nphotometric\n5 3 1998\n0\n", {}, {"night"}, {}, "file raw, line"},
        {"danimport: a count that is not a number", DANIMPORT,
         {{"dan.raw", fileText(dan + "dan.raw")}, {"TAB.CON", fileText(dan + "TAB.CON")}}, "dan.raw", "60", "6x",
         "dan.raw\ndan.dat\n3/95\nSterken\nphotometric\n27,3,1995\n", {}, {"dan.dat"}, {}, "file dan.raw, line"},
        {"xlimport: a count that is not a number", XLIMPORT,
         {{"xl.raw", fileText(xl + "xl.raw")}, {"xl.con", fileText(xl + "xl.con")}}, "xl.raw", "1500.0", "15x0.0",
         "xl.con\nxl.raw\nxl.dat\n", {}, {"xl.dat"}, {}, "file xl.raw, line"},
        {"deckconvert: the second night's last record unreadable", DECKCONVERT,
         {{"deck", fileText(deck + "deck")}, {"tran", fileText(deck + "tran")}}, "deck", "142.0000", "14x.0000", "",
         {"deck", "night", "ctl", "tran"}, {"night", "ctl"}, {}, "file deck, line"},
        {"mirdalen: an added archive unreadable", MIRDALEN,
         {{"road.tab", fileText(road + "road.tab")}, {"road.sky", fileText(road + "expected/road.sky")},
          {"ubv.sky", fileText(examples + "ubv/expected/ubv.sky")}},
         "ubv.sky", "57280.6167", "57280.x167", "3\nroad.tab\nroad.sky\nroad.srt\n1\nubv.sky\n0\n", {}, {"road.srt"},
         {}, "file ubv.sky, line"},
        {"trevolin: a value that is not a number", TREVOLIN, {{"free", fileText(road + "expected/road.sky")}}, "free",
         "1.901", "1.9x1", "free\nfixed\n3\n", {}, {"fixed"}, {}, "file free, line"},
        {"nirvo: a copy of an archive cut inside its sorted part", NIRVO,
         {{"road.nir", fileText(road + "road.nir")}, {"road.tab", fileText(road + "road.tab")},
          {"observer", fileText(road + "observer")}, {"road.srt", fileText(road + "expected/road.srt")}},
         "road.srt", "   -1     15", "   -1     1x", "road.nir\n", {}, {"tug.srt"}, {}, "file road.srt, line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("half-written");
        for (const auto& [name, text] : c.files) dir.putText(name, text);
        spoil(dir, c.spoiled, c.from, c.to);
        std::map<std::string, Lines> before;
        for (const auto& f : c.files) before[f.first] = dir.lines(f.first);

        auto r = dir.run(c.program, c.answers, c.args);
        stops::expectRefused(r, c.diagnostic);
        for (const std::string& f : c.gone) EXPECT_FALSE(dir.exists(f)) << f;
        for (const std::string& f : c.kept) EXPECT_TRUE(dir.exists(f)) << f;
        for (const auto& [name, lines] : before) EXPECT_EQ(dir.lines(name), lines) << name;
    }
}

// An importer that converts several nights in one run keeps the nights it
// has completed when a later raw file cannot be read.
TEST(HalfWritten, EarlierNightsOfAnImporterRunStay) {
    Dir dir("half-written-nights");
    const std::string eso = examples + "eso/";
    testrun::copy(dir, eso, {"eso.raw", "TAB.CON"});
    dir.putText("bad.raw", fileText(eso + "eso.raw"));
    spoil(dir, "bad.raw", "6000", "6x00");
    std::string answers = fileText(eso + "eso.ans");
    ASSERT_EQ(answers.substr(answers.size() - 2), "n\n");
    answers.replace(answers.size() - 2, 2, "y\nbad.raw\nbad.dat\n26/98\nOBSERVER\nclear\n6 3 1998\n");
    auto r = dir.run(ESOIMPORT, answers);
    stops::expectRefused(r, "file bad.raw, line");
    EXPECT_EQ(dir.lines("eso.dat"), testrun::split(fileText(eso + "expected/eso.dat")));
    EXPECT_FALSE(dir.exists("bad.dat"));
}

// The singular colour fit of a run in which no night enters the fit: the
// listing keeps the message, the archives and the extinction file go.
TEST(HalfWritten, KortaStoppedByASingularFitKeepsOnlyItsListing) {
    Dir dir("half-written-singular");
    const std::string ubv = examples + "ubv/";
    testrun::copy(dir, ubv, {"ubv.dat", "ubv.tab"});
    Lines ctl = testrun::split(fileText(ubv + "ubv.ctl"));
    for (std::string& l : ctl)
        if (l.size() > 45 && l.substr(40, 5) == "  112") l.replace(40, 5, "   12");
    dir.put("ubv.ctl", ctl);
    auto r = dir.run(KORTA, "ubv.ctl\n");
    EXPECT_EQ(r.status, 13) << r.errors;
    ASSERT_TRUE(dir.exists("ubv.lst"));
    bool told = false;
    for (const std::string& l : dir.lines("ubv.lst"))
        told = told || l.find("A SINGULARITY IN THE SOLUTION OF") != std::string::npos;
    EXPECT_TRUE(told);
    for (const char* f : {"ubv.dif", "ubv.sky", "ubv.ext"}) EXPECT_FALSE(dir.exists(f)) << f;
    EXPECT_EQ(dir.lines("ubv.ctl"), ctl);
}

// A fatal error of an importer ends its night data file with the error line,
// which the observer has to see.
TEST(HalfWritten, ImporterFatalErrorLineStaysInTheNightDataFile) {
    Dir dir("half-written-fatal");
    testrun::copy(dir, road, {"tug.raw", "tug.ans"});
    dir.put("TUG.CON", {"1 2 3 4 9 11 21 22 23"});  // no number for code 9
    auto r = dir.run(TUGIMPORT, fileText(road + "tug.ans"));
    EXPECT_EQ(r.status, 13) << r.errors;
    ASSERT_TRUE(dir.exists("tug.dat"));
    EXPECT_EQ(dir.lines("tug.dat").back(), " Error: Star code 9 is missing in TUG.CON");
}

// What a nirvo task has completed stays when a later task record cannot be
// read: the copy, the content table and the new table of objects.
TEST(HalfWritten, NirvoKeepsTheOutputsOfTasksDoneBeforeAFailure) {
    struct Case {
        std::size_t lines;  // of road.nir, before an unreadable task record
        Lines done;
    };
    const Case cases[] = {{4, {"tug.srt"}}, {7, {"tug.srt", "road.cnt", "road.new"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Dir dir("half-written-done");
        testrun::copy(dir, road, {"road.tab", "observer"});
        dir.putText("road.srt", fileText(road + "expected/road.srt"));
        Lines ctl = testrun::split(fileText(road + "road.nir"));
        ctl.resize(c.lines);
        ctl.push_back("    x");
        dir.put("road.nir", ctl);
        auto r = dir.run(NIRVO, "road.nir\n");
        stops::expectRefused(r, "file road.nir, line " + std::to_string(c.lines + 1));
        for (const std::string& f : c.done)
            EXPECT_EQ(dir.lines(f), testrun::split(fileText(road + "expected/" + f))) << f;
    }
}

// nirvo writes its output whether or not the file exists, but never into a
// file that the run reads, also when the output line names it otherwise than
// the run opened it: the table of objects, the control-record file or the
// observer table read by an earlier task.
TEST(HalfWritten, NirvoNeverWritesIntoItsInputs) {
    // Other spellings of an input's name are refused with the task, and the
    // run goes on to its end.
    struct Case {
        const char* what;
        Lines tasks;
        std::string output;
    };
    const std::string list = "    4    1    1    0VARIABLE";
    const Case cases[] = {
        {"the table of objects", {list, "road.srt", "./road.tab"}, "./road.tab"},
        {"the control-record file", {list, "road.srt", "./road.nir"}, "./road.nir"},
        {"the observer table after a listing", {list, "road.srt", "road.ind", list, "road.srt", "./observer"},
         "./observer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dir dir("half-written-nirvo");
        testrun::copy(dir, road, {"road.tab", "observer"});
        dir.putText("road.srt", fileText(road + "expected/road.srt"));
        Lines ctl = {"0   3    3road.tab"};
        ctl.insert(ctl.end(), c.tasks.begin(), c.tasks.end());
        ctl.push_back("    0");
        dir.put("road.nir", ctl);
        std::map<std::string, Lines> before;
        for (const char* f : {"road.tab", "observer", "road.srt", "road.nir"}) before[f] = dir.lines(f);
        auto r = dir.run(NIRVO, "road.nir\n");
        EXPECT_EQ(r.status, 777 % 256) << r.errors;
        std::string shown = c.output + std::string(12 - c.output.size(), ' ');
        EXPECT_NE(r.console.find("     Output file " + shown + " is an input file of the run - task refused"),
                  std::string::npos)
            << r.console;
        for (const auto& [name, lines] : before) EXPECT_EQ(dir.lines(name), lines) << name;
    }
}

}  // namespace
