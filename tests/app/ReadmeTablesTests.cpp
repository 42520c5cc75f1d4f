// ReadmeTablesTests.cpp -- the README's option and automation command tables name what the code's tables hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/Automation.h"
#include "app/Options.h"

namespace {

/// Name -> the arguments it takes, as one text ("S PATH" for an option, sorted member names for a command).
using Listing = std::map<std::string, std::string>;

/// The cells of each row of the Markdown table under `header`, "\|" read as "|"; empty when there is none.
std::vector<std::vector<std::string>> TableRows(const std::string& markdown, const std::string& header) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(markdown);
    std::string line;
    // The header must equal the whole line, so a changed column title or a trailing space makes
    // the table count as absent. The loop also ends when the text runs out.
    while (std::getline(in, line) && line != header) {}
    if (!in || !std::getline(in, line)) return rows;  // the |---| line
    // The first line that does not start with a bar ends the table, so code spans in the text
    // below it are never read as rows.
    while (std::getline(in, line) && line.rfind('|', 0) == 0) {
        std::vector<std::string> cells;
        std::string cell;
        // Starting at 1 skips the opening bar. A cell is stored when its closing bar is met, so
        // text after the last bar is dropped. The line "| a | b\|c |" gives the cells " a " and "
        // b|c "; the spaces stay, and CodeSpans later passes over them.
        for (size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
                cell += '|';
                ++i;
            } else if (line[i] == '|') {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        rows.push_back(cells);
    }
    return rows;
}

// Returns the text between backticks, without the backticks. The pattern asks for at least one
// character, so no span is empty; ReadmeCommands relies on this when it calls front().
std::vector<std::string> CodeSpans(const std::string& text) {
    std::vector<std::string> spans;
    static const std::regex span("`([^`]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it)
        spans.push_back((*it)[1]);
    return spans;
}

// A set is sorted and free of repeats, so the same words give the same text in whatever order they
// were written: y and x become "x y". This is what lets two Listings be compared as plain strings.
std::string Join(const std::set<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

/// The option table: its first cell is `--name ARGUMENTS`. A name listed twice is reported in `problems`.
Listing ReadmeOptions(const std::string& markdown, std::vector<std::string>& problems) {
    Listing options;
    for (const auto& row : TableRows(markdown, "| option | meaning |")) {
        // A line holding just one bar yields a row with no cells, so the row is checked before its
        // first cell is read.
        const std::vector<std::string> spans = row.empty() ? std::vector<std::string>() : CodeSpans(row[0]);
        if (spans.empty()) continue;
        const std::string& written = spans[0];
        const size_t space = written.find(' ');
        // Without a space the position is npos, and substr then takes the whole text: "--fly"
        // becomes the name with empty arguments, while "--size W H" splits into "--size" and "W
        // H".
        const std::string name = written.substr(0, space);
        // emplace keeps the first entry and reports false for a repeated name, so the later row is
        // named as a problem and its arguments are not compared.
        if (!options.emplace(name, space == std::string::npos ? "" : written.substr(space + 1)).second)
            problems.push_back("README's option table lists '" + name + "' twice");
    }
    return options;
}

/// The command table: every `{"cmd":"name",...}` of a row is a form of that command (its other members the
/// arguments, all forms together), and a bare `"name"` in the first cell takes the arguments of the form
/// before it ("press", "move", "release").
Listing ReadmeCommands(const std::string& markdown) {
    std::map<std::string, std::set<std::string>> commands;
    static const std::regex cmd(R"re("cmd"\s*:\s*"([A-Za-z_0-9]+)")re");
    static const std::regex member(R"re("([A-Za-z_0-9]+)"\s*:)re");
    static const std::regex bare(R"re("([A-Za-z_0-9]+)")re");
    for (const auto& row : TableRows(markdown, "| command | effect |")) {
        // Reset for each row, so a bare name can borrow arguments only from a form written earlier
        // in its own row.
        std::string last;
        for (size_t cell = 0; cell < row.size(); ++cell)
            for (const std::string& span : CodeSpans(row[cell])) {
                std::smatch match;
                if (span.front() == '{' && std::regex_search(span, match, cmd)) {
                    last = match[1];
                    // Indexing creates the entry even when no argument follows, so a command like
                    // {"cmd":"teleport"} is still listed, with empty arguments.
                    auto& arguments = commands[last];
                    // The pattern wants a colon after the closing quote, which picks member names
                    // and passes over text values: "view":"Main" yields view but not Main.
                    // Inserting into the set merges the forms of a command written in different
                    // spans or rows.
                    for (auto it = std::sregex_iterator(span.begin(), span.end(), member); it != std::sregex_iterator(); ++it)
                        if ((*it)[1] != "cmd") arguments.insert((*it)[1]);
                } else if (cell == 0 && !last.empty() && std::regex_match(span, match, bare)) {
                    commands[match[1]].insert(commands[last].begin(), commands[last].end());
                }
            }
    }
    Listing listing;
    for (const auto& [name, arguments] : commands) listing[name] = Join(arguments);
    return listing;
}

Listing CodeOptions() {
    Listing options;
    for (const App::OptionEntry& option : App::OptionTable()) options[option.Name] = option.Arguments;
    return options;
}

// The arguments are split at white space and joined again through a set, giving them the same
// sorted form that ReadmeCommands produces. Without this, a mere difference in order would be
// reported.
Listing CodeCommands() {
    Listing commands;
    for (const App::AutomationCommand& command : App::Automation::Commands()) {
        std::istringstream words(command.Arguments);
        const std::set<std::string> arguments(std::istream_iterator<std::string>(words), {});
        commands[command.Name] = Join(arguments);
    }
    return commands;
}

/// One line per difference, naming the entry: missing from the README, extra in it, or other arguments.
std::vector<std::string> Differences(const Listing& code, const Listing& readme, const std::string& table) {
    std::vector<std::string> problems;
    // An absent table gives this one message instead of a "lacks" line for every entry in the
    // code.
    if (readme.empty()) return {"README.md has no " + table + " table (or it is empty)"};
    // The code's entries are walked first, in name order, and the README's extras afterwards, so
    // the order of the result is fixed and tests can compare the whole list.
    for (const auto& [name, arguments] : code) {
        auto written = readme.find(name);
        if (written == readme.end())
            problems.push_back("README's " + table + " table lacks '" + name + "'");
        else if (written->second != arguments)
            problems.push_back("'" + name + "' takes '" + arguments + "' in the code, but README's " + table +
                               " table writes '" + written->second + "'");
    }
    for (const auto& [name, arguments] : readme)
        if (!code.count(name)) problems.push_back("README's " + table + " table lists '" + name + "', which the code does not have");
    return problems;
}

std::string Lines(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += problem + "\n";
    return text;
}

TEST(ReadmeTables, TheReadmeListsExactlyTheOptionsAndCommandsOfTheCode) {
    // The README is expected beside the source data folder, in that folder's parent.
    const std::filesystem::path readmePath = std::filesystem::path(GRAPNEL_SOURCE_DATA_DIR).parent_path() / "README.md";
    std::ifstream file(readmePath);
    ASSERT_TRUE(file) << "cannot read " << readmePath;
    const std::string readme{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    std::vector<std::string> problems;
    // ReadmeOptions adds repeated names to the same list that later receives the differences, so
    // one failure message shows everything at once.
    const Listing options = ReadmeOptions(readme, problems);
    for (const std::string& problem : Differences(CodeOptions(), options, "option")) problems.push_back(problem);
    for (const std::string& problem : Differences(CodeCommands(), ReadmeCommands(readme), "automation command"))
        problems.push_back(problem);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// Runs the helpers on a small README with deliberate mistakes. It guards the test above, which
// would also pass if the helpers failed to notice a difference.
TEST(ReadmeTables, EachDifferenceIsNamed) {
    const std::string readme = R"(Intro.

| option | meaning |
|---|---|
| `--frames N` | run N frames |
| `--ads on\|off` | adverts |
| `--size W H` | window size |
| `--fly` | not an option |
| `--frames N` | again |

| command | effect |
|---|---|
| `{"cmd":"press","x":X,"y":Y}`, `"move"` | the pointer |
| `{"cmd":"click","view":"Main","element":"_b"}` | a view's element; `{"cmd":"click","path":"Canvas/A"}` by path |
| `{"cmd":"teleport"}` | nothing |
after the table: `{"cmd":"quit"}`
)";
    std::vector<std::string> problems;
    const Listing options = ReadmeOptions(readme, problems);
    EXPECT_EQ(options.at("--ads"), "on|off") << "an escaped bar is part of the cell";
    const Listing code{{"--frames", "N"}, {"--ads", "on|off"}, {"--size", "WxH"}, {"--seed", "N"}};
    for (const std::string& problem : Differences(code, options, "option")) problems.push_back(problem);
    // The repeated --frames comes first because it is found while reading the table. Then follow
    // the code's entries in name order, --seed before --size, and last the extra --fly.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "README's option table lists '--frames' twice",
                            "README's option table lacks '--seed'",
                            "'--size' takes 'WxH' in the code, but README's option table writes 'W H'",
                            "README's option table lists '--fly', which the code does not have",
                        }));

    const Listing commands = ReadmeCommands(readme);
    // click collects view and element from one cell and path from the next, sorted to "element
    // path view". The bare "move" takes x and y from press before it. quit is absent because it
    // stands below the table.
    EXPECT_EQ(commands, (Listing{{"click", "element path view"}, {"move", "x y"}, {"press", "x y"}, {"teleport", ""}}));
    EXPECT_EQ(Differences({{"press", "x y"}, {"move", "x y"}, {"click", "element path view"}, {"quit", ""}}, commands,
                          "automation command"),
              (std::vector<std::string>{
                  "README's automation command table lacks 'quit'",
                  "README's automation command table lists 'teleport', which the code does not have",
              }));
    EXPECT_EQ(Differences(CodeOptions(), {}, "option"),
              (std::vector<std::string>{"README.md has no option table (or it is empty)"}));
}

}  // namespace
