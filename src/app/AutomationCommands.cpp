// AutomationCommands.cpp -- the automation command table, its dispatch and the command loop.
#include <algorithm>
#include <cmath>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/Automation.h"
#include "app/Session.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/JsonParse.h"
#include "engine/scene/World.h"
#include "engine/ui/UILookup.h"
#include "publisher/ABTests.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "ui/GameView.h"
#include "ui/ViewBase.h"
#include "ui/ViewType.h"

namespace App {

namespace {

using Json = nlohmann::ordered_json;

// A bound on one command, so that a typo like frames: 1e9 cannot hang a test run for hours.
constexpr int64_t MaxFramesPerCommand = 60 * 60 * 60;

// The reason may quote text from the command itself, so it goes through Answer, which copes with
// bytes that are not UTF-8.
std::string Failure(const std::string& reason) {
    Json answer;
    answer["ok"] = false;
    answer["error"] = reason;
    return Automation::Answer(answer);
}

std::string Success() { return Automation::Answer(Json{{"ok", true}}); }

// Used by the commands that work out their own point (tap_object and click), so the caller learns
// where the tap went.
std::string SuccessAt(Engine::Vector2 point) { return Automation::Answer(Json{{"ok", true}, {"x", point.x}, {"y", point.y}}); }

// A point of the screen, edges included: a point off it would throw a hook at nothing on screen.
bool ReadPoint(const Json& command, const char* xName, const char* yName, Engine::Vector2 screen,
               Engine::Vector2& out) {
    // find gives end() for a missing member, whereas operator[] on a const document requires the
    // key to exist.
    auto x = command.find(xName);
    auto y = command.find(yName);
    if (x == command.end() || y == command.end() || !x->is_number() || !y->is_number()) return false;
    const double px = x->get<double>(), py = y->get<double>();
    // Written as a negated condition so that NaN, which fails every comparison, is refused too. On
    // a screen 1280 wide, x = 1280 passes and 1280.5 does not. The out parameter is left untouched
    // on refusal.
    if (!(px >= 0 && px <= screen.x && py >= 0 && py <= screen.y)) return false;
    out = {static_cast<float>(px), static_cast<float>(py)};
    return true;
}

// The casts keep the text short: to_string of a float would print six decimals.
std::string OnScreenRule(Engine::Vector2 screen) {
    return " (numbers, pixels on the " + std::to_string(static_cast<int>(screen.x)) + "x" +
           std::to_string(static_cast<int>(screen.y)) + " screen)";
}

// The screen centre of the element a view's field refers to ("_noThanksButton" of the LevelSuccess view).
bool ViewElementCentre(Engine::World& world, const std::string& viewName, const std::string& element,
                       Engine::Vector2& centre, std::string& error) {
    // Searched anew on each call, since this free function has no access to the view that
    // Automation remembers.
    auto* gameView = world.FindObjectOfType<Game::UI::GameView>(true);
    if (!gameView) {
        error = "this scene has no GameView";
        return false;
    }
    for (size_t i = 0; i < gameView->ViewCount(); ++i) {
        Game::UI::Views::ViewBase* view = gameView->ViewAt(i);
        // The first view of the wanted type decides the result: every path below this line
        // returns, so a second view of the same type is not tried.
        if (!view || viewName != Game::UI::ViewTypeName(view->ViewType)) continue;
        // The view writes its fields into this object through the writer, and the code below finds
        // them by name. A reference to an element appears there as a string of '@' followed by the
        // element's path.
        nlohmann::json fields = nlohmann::json::object();
        Engine::JsonFieldWriter writer(fields);
        view->VisitControls(writer);
        // "_starButtons[2]" names the third element of a list field.
        std::string fieldName = element;
        size_t index = 0;
        bool listed = false;
        // An exact field name wins over the index form. For "_starButtons[2]" the bracket is at 12
        // and the size is 15, so the name is the first 12 characters and the digits are 15 - 12 -
        // 2 = 1 character from position 13: "2". Testing open before calling back() also keeps
        // back() off an empty string.
        if (const size_t open = element.find('[');
            !fields.contains(element) && open != std::string::npos && element.back() == ']') {
            fieldName = element.substr(0, open);
            const std::string digits = element.substr(open + 1, element.size() - open - 2);
            // With digits only, and at most five of them, stoul below can neither throw nor
            // overflow; the largest index is 99999.
            listed =
                !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6;
            if (listed) index = std::stoul(digits);
        }
        auto field = fields.find(fieldName);
        const nlohmann::json* target = field == fields.end() ? nullptr : &*field;
        // An index past the end, or one applied to a field that is not a list, turns into null and
        // is reported below like a missing field.
        if (target && listed) target = target->is_array() && index < target->size() ? &(*target)[index] : nullptr;
        // The order matters: get<std::string>() throws on any other type, so is_string() comes
        // first. rfind with position 0 looks at the first character only.
        if (!target || !target->is_string() || target->get<std::string>().rfind('@', 0) != 0) {
            error = "view " + viewName + " has no element field '" + element + "'";
            return false;
        }
        // Drops the '@' and leaves the path that UILookup takes.
        const std::string path = target->get<std::string>().substr(1);
        if (!Engine::UI::UILookup::ScreenCentre(world, path, centre)) {
            error = "element '" + path + "' has no rectangle on screen";
            return false;
        }
        return true;
    }
    error = "no view of type '" + viewName + "'";
    return false;
}

}  // namespace

// An indent of -1 gives compact output, and line breaks inside strings are escaped, so an answer
// cannot span two lines. With ensure_ascii false, valid UTF-8 is written as it is. The replace
// handler puts U+FFFD where the default one would throw.
std::string Automation::Answer(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Press, Move and Release only hand the position to PointerInput and run no frame themselves, so
// the caller must step one for the input to take effect.
void Automation::Press(Engine::Vector2 position) { _session.World().GetSystem<Engine::PointerInput>().Press(position); }
void Automation::Move(Engine::Vector2 position) { _session.World().GetSystem<Engine::PointerInput>().Move(position); }
void Automation::Release(Engine::Vector2 position) {
    _session.World().GetSystem<Engine::PointerInput>().Release(position);
}

void Automation::Tap(Engine::Vector2 position) {
    Press(position);
    // Lets the press be applied in a frame of its own before the release is handed over.
    _session.StepFrames(1);
    Release(position);
    // Runs the frame that applies the release, so a "state" sent next is taken after the tap.
    _session.StepFrames(1);
}

// Defined as a member so that the handlers, lambdas in here, reach the session and the pointer.
std::span<const AutomationCommand> Automation::Commands() {
    using Pointer = void (Automation::*)(Engine::Vector2);
    // The shared body of the four pointer commands: it checks the point, then calls the given
    // member function. Press, move and release leave the clock alone, while tap advances it by two
    // frames. Being static, it can be used by the table's lambdas without a capture.
    static constexpr auto PointerCommand = [](Automation& a, const Json& command, const char* name, Pointer act) {
        Engine::Vector2 point;
        const Engine::Vector2 screen = a.ScreenSize();
        if (!ReadPoint(command, "x", "y", screen, point))
            return Failure(std::string(name) + " needs \"x\" and \"y\"" + OnScreenRule(screen));
        (a.*act)(point);
        return Success();
    };
    // Built on the first call and shared afterwards, so the returned span stays valid. The lambdas
    // must not capture anything, because Run is a plain function pointer. A new command needs only
    // a row here: Handle and CommandHelp both read this table.
    static const AutomationCommand table[] = {
        {"step", "frames", "run that many frames of 1/60 s",
         [](Automation& a, const Json& command) {
             auto frames = command.find("frames");
             if (frames == command.end() || !frames->is_number_integer())
                 return Failure("step needs \"frames\" (a whole number)");
             // An unsigned value too big for int64_t becomes negative in this conversion and is
             // refused by the lower bound. A number written with a fraction, such as 60.0, was
             // already turned away as not an integer.
             const int64_t count = frames->get<int64_t>();
             if (count < 0 || count > MaxFramesPerCommand)
                 return Failure("step \"frames\" must be between 0 and " + std::to_string(MaxFramesPerCommand));
             a._session.StepFrames(count);
             return Success();
         }},
        {"wait", "seconds", "run that many seconds of frames",
         [](Automation& a, const Json& command) {
             auto seconds = command.find("seconds");
             if (seconds == command.end() || !seconds->is_number()) return Failure("wait needs \"seconds\" (a number)");
             const double value = seconds->get<double>();
             // The negated comparison refuses NaN as well. The upper bound is 216000 frames, or
             // 3600 seconds.
             if (!(value >= 0) || value * 60 > MaxFramesPerCommand)
                 return Failure("wait \"seconds\" must be between 0 and " + std::to_string(MaxFramesPerCommand / 60));
             // Rounds up to whole frames: 0.5 gives 30, and 0.51 gives 30.6 and so 31. The small
             // subtraction keeps a product that lands a rounding error above a whole number from
             // costing an extra frame; for 0 the result is still 0.
             a._session.StepFrames(static_cast<int64_t>(std::ceil(value * 60 - 1e-9)));
             return Success();
         }},
        {"press", "x y", "the pointer down at x, y (screen pixels from the bottom-left), next frame",
         [](Automation& a, const Json& command) { return PointerCommand(a, command, "press", &Automation::Press); }},
        {"move", "x y", "the pressed pointer to x, y",
         [](Automation& a, const Json& command) { return PointerCommand(a, command, "move", &Automation::Move); }},
        {"release", "x y", "the pointer up at x, y",
         [](Automation& a, const Json& command) { return PointerCommand(a, command, "release", &Automation::Release); }},
        {"tap", "x y", "press, one frame, release, one frame",
         [](Automation& a, const Json& command) { return PointerCommand(a, command, "tap", &Automation::Tap); }},
        {"tap_object", "name", "tap the first active object of that name (\"Placed/Child\": a child of it)",
         [](Automation& a, const Json& command) {
             auto objectName = command.find("name");
             if (objectName == command.end() || !objectName->is_string())
                 return Failure("tap_object needs \"name\" (a string)");
             Engine::Vector2 point;
             std::string error;
             if (!a.ObjectScreenPoint(objectName->get<std::string>(), point, error)) return Failure(error);
             a.Tap(point);
             return SuccessAt(point);
         }},
        {"swipe", "x0 y0 x1 y1 seconds", "press at x0, y0, move to x1, y1 over the seconds (0 to 10), release",
         [](Automation& a, const Json& command) {
             Engine::Vector2 from, to;
             const Engine::Vector2 screen = a.ScreenSize();
             auto seconds = command.find("seconds");
             // The tests run left to right, so "seconds" is read only once it is known to exist
             // and to be a number.
             if (!ReadPoint(command, "x0", "y0", screen, from) || !ReadPoint(command, "x1", "y1", screen, to) ||
                 seconds == command.end() || !seconds->is_number() || !(seconds->get<double>() >= 0) ||
                 seconds->get<double>() > 10)
                 return Failure("swipe needs \"x0\", \"y0\", \"x1\", \"y1\"" + OnScreenRule(screen) +
                                " and \"seconds\" (0 to 10)");
             // At least one frame, so that 0 seconds still moves to the end point and the division
             // for t has no zero below it.
             const int frames = std::max(1, static_cast<int>(std::ceil(seconds->get<double>() * 60 - 1e-9)));
             a.Press(from);
             a._session.StepFrames(1);
             // Starts at 1 because the press already put the pointer at the start. From x = 100 to
             // 400 in 0.05 s there are 3 moves, to about 200, 300 and 400. With the press and
             // release frames the command takes 5 frames.
             for (int i = 1; i <= frames; ++i) {
                 const float t = static_cast<float>(i) / static_cast<float>(frames);
                 a.Move(from + (to - from) * t);
                 a._session.StepFrames(1);
             }
             a.Release(to);
             a._session.StepFrames(1);
             return Success();
         }},
        {"click", "view element path", "tap the element named by a view's field, or the node at path",
         [](Automation& a, const Json& command) {
             Engine::Vector2 centre;
             std::string error;
             auto view = command.find("view");
             auto element = command.find("element");
             auto path = command.find("path");
             // A complete view and element pair takes precedence, and when its lookup fails "path"
             // is not tried instead. If either is missing or not a string, "path" is used when it
             // is given.
             if (view != command.end() && element != command.end() && view->is_string() && element->is_string()) {
                 if (!ViewElementCentre(a._session.World(), view->get<std::string>(), element->get<std::string>(),
                                        centre, error))
                     return Failure(error);
             } else if (path != command.end() && path->is_string()) {
                 if (!Engine::UI::UILookup::ScreenCentre(a._session.World(), path->get<std::string>(), centre))
                     return Failure("no element with a rectangle at '" + path->get<std::string>() + "'");
             } else {
                 return Failure("click needs \"view\" and \"element\", or \"path\" (strings)");
             }
             a.Tap(centre);
             return SuccessAt(centre);
         }},
        {"state", "keys", "the game's state; with keys, only those members",
         [](Automation& a, const Json& command) {
             auto keys = command.find("keys");
             // No "keys" member means the whole state. An empty list is different: it passes a
             // pointer to an empty vector and asks for no optional members.
             if (keys == command.end()) return a.State();
             std::vector<std::string> wanted;
             if (keys->is_array())
                 for (const Json& key : *keys)
                     if (key.is_string()) wanted.push_back(key.get<std::string>());
             // Entries that are not strings were left out above, so the sizes differ when there
             // was one: ["boss", 3] gives 1 against 2.
             if (!keys->is_array() || wanted.size() != keys->size())
                 return Failure("state \"keys\" must be a list of member names (strings)");
             return a.State(&wanted);
         }},
        {"ab", "test group", "set the group of an A/B test",
         [](Automation&, const Json& command) {
             auto test = command.find("test");
             auto group = command.find("group");
             if (test == command.end() || !test->is_string() || group == command.end() || !group->is_number_integer())
                 return Failure("ab needs \"test\" (a string) and \"group\" (a whole number)");
             // Set on the publisher's shared groups, not on the session, which is why the
             // Automation parameter has no name.
             Publisher::Analytics::Groups().SetOverride(test->get<std::string>(), group->get<int>());
             return Success();
         }},
        {"ads", "available reward", "whether the next rewarded adverts are available and pay out",
         [](Automation&, const Json& command) {
             auto& ads = Publisher::AdManager::Instance();
             // Both members are optional, but a command with neither is refused, not answered "ok"
             // after doing nothing.
             bool any = false;
             if (auto available = command.find("available"); available != command.end()) {
                 if (!available->is_boolean()) return Failure("ads \"available\" must be true or false");
                 ads.SetAvailable(available->get<bool>());
                 any = true;
             }
             if (auto reward = command.find("reward"); reward != command.end()) {
                 if (!reward->is_boolean()) return Failure("ads \"reward\" must be true or false");
                 ads.SetScriptedReward(reward->get<bool>());
                 any = true;
             }
             if (!any) return Failure("ads needs \"available\" and/or \"reward\"");
             return Success();
         }},
        {"screenshot", "path", "save the current frame as a PNG at path (window runs only)",
         [](Automation& a, const Json& command) {
             // An empty std::function would throw when called. This test comes first, so a run
             // without a window gets this reason whatever the path is.
             if (!a._takeScreenshot) return Failure("screenshot needs a window run (start without --headless)");
             const auto path = command.find("path");
             if (path == command.end() || !path->is_string() || path->get<std::string>().empty())
                 return Failure("screenshot needs \"path\" (a file name for the PNG)");
             std::string error;
             if (!a._takeScreenshot(path->get<std::string>(), error)) return Failure(error);
             return Success();
         }},
        {"quit", "", "exit 0",
         [](Automation& a, const Json&) {
             // Only sets the flag. Run looks at it after writing the answer, so the client still
             // receives the "ok" for quit.
             a._quit = true;
             return Success();
         }},
    };
    return table;
}

// Goes over the table twice, first for the widest name and arguments, then to lay out the rows.
// The longest name has 10 characters and the longest argument list 19, so arguments start after 14
// characters and help texts after 35.
std::string Automation::CommandHelp() {
    size_t nameWidth = 0, argumentsWidth = 0;
    for (const AutomationCommand& command : Commands()) {
        nameWidth = std::max(nameWidth, std::string_view(command.Name).size());
        argumentsWidth = std::max(argumentsWidth, std::string_view(command.Arguments).size());
    }
    std::string text = "Automation commands (one JSON object a line, {\"cmd\":NAME, ARGUMENT:VALUE...}):\n";
    for (const AutomationCommand& command : Commands()) {
        std::string entry = std::string("  ") + command.Name;
        // Only ever pads: the widths are maxima over the same table, so no name or argument list
        // is cut.
        entry.resize(2 + nameWidth + 2, ' ');
        entry += command.Arguments;
        entry.resize(2 + nameWidth + 2 + argumentsWidth + 2, ' ');
        text.append(entry).append(command.Help).append("\n");
    }
    return text;
}

Engine::Vector2 Automation::ScreenSize() const {
    return {static_cast<float>(_session.ScreenWidth()), static_cast<float>(_session.ScreenHeight())};
}

std::string Automation::OverlongLineAnswer() {
    return Failure("a command line is at most " + std::to_string(MaxLineBytes) + " bytes; this one was skipped");
}

std::string Automation::Handle(std::string_view line) {
    // Handle is public and can be called without ReadLine, so the limit is checked here as well,
    // before parsing.
    if (line.size() > MaxLineBytes) return OverlongLineAnswer();
    std::string parseError;
    std::optional<Json> parsed = Engine::JsonParse::ParseOrdered(line, parseError);
    if (!parsed) return Failure(parseError);
    const Json& command = *parsed;
    if (!command.is_object()) return Failure("a command is a JSON object");
    auto name = command.find("cmd");
    if (name == command.end() || !name->is_string()) return Failure("missing \"cmd\" (a string)");
    // A reference into the parsed document, valid as long as parsed lives. get_ref throws on
    // another type, hence the is_string test above.
    const std::string& cmd = name->get_ref<const std::string&>();
    // The name must match exactly, including case.
    for (const AutomationCommand& entry : Commands())
        if (cmd == entry.Name) return entry.Run(*this, command);
    return Failure("unknown command '" + cmd + "'");
}

Automation::LineStatus Automation::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // Reading from the buffer directly does not set the stream's eof or fail flags, so callers
    // must go by the returned status.
    std::streambuf* buffer = in.rdbuf();
    bool any = false, overlong = false;
    // c stays an int so that a byte of value 255 is not mistaken for eof.
    for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') return overlong ? LineStatus::TooLong : LineStatus::Line;
        if (overlong) continue;  // the rest of an overlong line is skipped, never kept
        // A line of exactly MaxLineBytes is accepted; it is the next byte that makes it too long.
        if (line.size() == MaxLineBytes) {
            overlong = true;
            line.clear();
            // clear() keeps the capacity, so this asks for the memory to be given back while the
            // rest is skipped.
            line.shrink_to_fit();
            continue;
        }
        line.push_back(static_cast<char>(c));
    }
    // Input that stops without a newline still yields its last line; End means that nothing at all
    // was read.
    if (!any) return LineStatus::End;
    return overlong ? LineStatus::TooLong : LineStatus::Line;
}

// Each line that is not blank gets one answer, in order, so a client can pair them by counting.
int Automation::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_quit) {
        const LineStatus status = ReadLine(in, line);
        if (status == LineStatus::End) break;
        if (status == LineStatus::TooLong) {
            out << OverlongLineAnswer() << '\n';
            // Flushed after each answer, because a client that waits for it before sending more
            // would otherwise hang on a buffered pipe.
            out.flush();
            continue;
        }
        // Blank lines get no answer. The '\r' covers input with Windows line ends, since ReadLine
        // removes only the '\n'.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(line) << '\n';
        out.flush();
    }
    // Failed commands do not affect the exit code; they show only in their answers.
    return 0;
}

}  // namespace App
