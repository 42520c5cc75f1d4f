// CommandLineTest.cpp -- exit codes and messages of the binary's front door.
#include <gtest/gtest.h>

#include "AcceptanceSupport.h"
#include "GameProcess.h"
#include "TempFolder.h"

namespace Testing {
namespace {

// Runs the binary once per table row, each time on a fresh folder, and compares exit code, stdout
// and stderr with that row. The output is examined only after the process has ended, so both
// streams are complete.
constexpr int AnyFailure = -1;
constexpr const char* DataDirMark = "<data>";

TEST(CommandLine, ExitCodesAndMessages) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        int ExitCode;
        const char* StdoutHas;
        const char* StderrHas;
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, "Usage: grapnel", ""},
        {"help mentions headless", {"--help"}, 0, "--headless", ""},
        {"unknown option", {"--headless", "--frobnicate"}, 2, "", "--frobnicate"},
        {"no headless", {}, AnyFailure, "", "--headless"},
        {"headless with no run mode", {"--headless", "--data-dir", DataDirMark}, 2, "", "--frames"},
        {"frames without a value", {"--headless", "--frames"}, 2, "", "--frames"},
        {"frames not a number", {"--headless", "--frames", "five"}, 2, "", "five"},
        {"level zero", {"--headless", "--frames", "1", "--level", "0"}, 2, "", "--level"},
        {"automation and script together", {"--headless", "--automation", "--script", "x"}, 2, "", "--script"},
        {"missing script file", {"--headless", "--script", "<data>/none.jsonl", "--data-dir", DataDirMark}, 2, "",
         "none.jsonl"},
        {"headless frames", {"--headless", "--frames", "5", "--data-dir", DataDirMark}, 0, "", ""},
        {"empty data folder", {"--headless", "--frames", "1", "--data-dir", ""}, 2, "", "--data-dir needs a folder"},
        {"script is a folder", {"--headless", "--script", DataDirMark, "--data-dir", DataDirMark}, 2, "", "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder data;
        std::vector<std::string> arguments;
        // The argument is copied because the table is const and the mark is replaced in place:
        // "<data>/none.jsonl" becomes the folder's path followed by "/none.jsonl". Only the first
        // mark in an argument is replaced.
        for (std::string argument : c.Arguments) {
            // Every run that could touch player files gets its own folder, never the user's real one.
            if (const size_t mark = argument.find(DataDirMark); mark != std::string::npos)
                argument.replace(mark, std::string(DataDirMark).size(), data.String());
            arguments.push_back(argument);
        }
        const std::filesystem::path errorLog = data.Path() / "stderr.txt";
        GameProcess game(arguments, errorLog);
        const int exitCode = game.Wait();
        const std::string errors = ReadText(errorLog);
        // AnyFailure is -1, outside the 0 to 255 a process can exit with, so it cannot clash with
        // a code that a row expects exactly.
        if (c.ExitCode == AnyFailure)
            EXPECT_NE(exitCode, 0);
        else
            EXPECT_EQ(exitCode, c.ExitCode) << errors;
        // Wait reports a signal as 128 plus its number, so a segmentation fault gives 139. That
        // would satisfy the "not 0" check above, and this line is what rejects it.
        EXPECT_LT(exitCode, 128) << "ended by a signal";
        EXPECT_NE(game.Unread().find(c.StdoutHas), std::string::npos) << game.Unread();
        EXPECT_NE(errors.find(c.StderrHas), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace Testing
